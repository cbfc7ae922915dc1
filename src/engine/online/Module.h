#pragma once

#include "core/types.h"

// An online module (social network, game centre, analytics...): a connection
// state machine with its life-cycle steps, driven by the module manager.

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

    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    // Life cycle, called by the module manager: initialize on enabled modules
    // at start-up, update every frame, terminate before deletion.
    virtual void initialize() {}
    virtual void update() {}
    virtual void terminate() {}

    bool isEnable() const { return m_enabled; }
    void setEnable(bool enable) { m_enabled = enable; }
    // Starts connecting (when enabled); 'silent' asks for no user interface.
    virtual void connect(bool silent);
    bool isConnecting() const { return m_state == State_Connecting || m_state == State_Resume; }
    bool isFullyConnected() const { return m_state == State_Connected; }
    bool isConnected() const { return m_state == State_Connected; }
    bool isFullyDisconnected() const { return m_state == State_Disconnected; }
    bool isDisconnected() const { return m_state == State_Disconnected || m_state == State_Disconnecting; }
    State getState() const { return m_state; }

protected:
    State m_state = State_Disconnected;
    bool m_enabled = true;
};
} // namespace ZOR::online
