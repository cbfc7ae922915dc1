#pragma once

#include "core/types.h"
#include "engine/online/Module.h"

// The game's online modules over the mobile SDK (their base is the engine's
// online::Module).

namespace ZOR::online
{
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
