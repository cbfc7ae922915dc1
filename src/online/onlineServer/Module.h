#pragma once

#include "core/types.h"

// An online module (social network, game centre, analytics...): a connection
// state machine over the mobile SDK. This base holds the state and the
// queries; each module's steps come with the online subsystem.

namespace ZOR::online
{
class Module
{
public:
    enum State : u32
    {
        State_Disconnected = 0,
        State_Connecting = 1,
        State_Connected = 2,
        State_Disconnecting = 3,
        State_Resume = 10,
    };

    Module() = default;
    virtual ~Module() = default;

    bool isEnable() const { return m_enabled; }
    void setEnable(bool enable) { m_enabled = enable; }
    // Starts connecting (when enabled); 'silent' asks for no user interface.
    virtual void connect(bool silent);
    bool isConnecting() const { return m_state == State_Connecting || m_state == State_Resume; }
    bool isFullyConnected() const { return m_state == State_Connected; }
    bool isFullyDisconnected() const { return m_state == State_Disconnected; }
    bool isDisconnected() const { return m_state == State_Disconnected || m_state == State_Disconnecting; }
    State getState() const { return m_state; }

protected:
    State m_state = State_Disconnected;
    bool m_enabled = true;
};

// The module that drives the mobile SDK's session.
class MobileSDKModule : public Module
{
public:
    // Stops the session and pauses the SDK.
    static void pause();
    // Resumes the SDK and starts a session.
    static void resume();
    static u32 getSessionCount() { return s_sessionCount; }

private:
    static u32 s_sessionCount;
};

// The social-network module.
class FacebookModule : public Module
{
public:
    // The connection state becomes the resume state (10).
    void resume() { m_state = State_Resume; }
};
} // namespace ZOR::online
