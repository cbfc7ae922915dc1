#pragma once

#include "core/types.h"
#include "engine/online/Module.h"
#include "engine/online/OnlineHooks.h"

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

// The social-network module. While it exists it is the social-network
// listener registry of OnlineHooks.
class FacebookModule : public Module, public FacebookModuleEvents
{
public:
    FacebookModule();
    ~FacebookModule() override;

    // The connection state becomes the resume state (10).
    void resume() { m_state = State_Resume; }

    bool addListener(FacebookModuleListener* listener) override { return m_listeners.add(listener); }
    void removeListener(FacebookModuleListener* listener) override { m_listeners.remove(listener); }
    bool hasListener(const FacebookModuleListener* listener) const { return m_listeners.contains(listener); }

private:
    ModuleListeners<FacebookModuleListener> m_listeners;
};
} // namespace ZOR::online
