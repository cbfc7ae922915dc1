#pragma once

#include "core/types.h"
#include "engine/online/Module.h"

// The game's root online modules over the mobile SDK (their base is the
// engine's online::Module): the mobile SDK module, which starts the SDK and
// restores the social sessions it remembers.

namespace ZOR::online
{
// The module that starts the mobile SDK. It enters Connecting straight after
// the SDK's initialisation, runs the SDK's automatic sign-in, hands the
// sessions found to the social-network and game-centre modules, and is
// Connected once the sign-in has ended, whatever its outcome.
class MobileSDKModule : public Module
{
public:
    // The SDK functions the module calls (the real SDK unless replaced, as
    // headless runs without a sign-in service do).
    struct SdkFunctions
    {
        void (*init)(const char* databaseKey);
        void (*uninit)();
        void (*callAutoConnect)();
        // The status of the automatic sign-in: 1 in progress, 2 ended.
        i32 (*statusAutoConnect)();
        void (*releaseAutoConnect)();
        // Whether the SDK holds a session of the network (1 social network,
        // 2 game centre).
        bool (*isConnected)(i32 network);
        void (*pause)();
        void (*resume)();
    };
    static const SdkFunctions& realSdk();
    static inline const SdkFunctions* s_sdk = nullptr;

    MobileSDKModule() : Module(nullptr, Level_Full, false) {}

    // Broadcasts the end of the session, then pauses the SDK.
    static void pause();
    // Resumes the SDK, broadcasts the start of a session, and reconnects the
    // game-centre module when the SDK still holds its session.
    static void resume();
    static u32 getSessionCount() { return s_sessionCount; }

    // Starts the SDK with the database key of this machine's settings, then
    // Connecting.
    void init() override;
    // The module's release, then the SDK's shutdown (the SDK lives as long
    // as the module).
    void release() override;
    void updateConnecting() override;
    void executeSync() override {}

    bool isAutoConnectStarted() const { return m_autoConnectStarted; }
    bool isAutoConnectDone() const { return m_autoConnectDone; }

private:
    static const SdkFunctions& sdk() { return s_sdk ? *s_sdk : realSdk(); }

    bool m_autoConnectStarted = false;
    bool m_autoConnectDone = false;
    static u32 s_sessionCount;
};
} // namespace ZOR::online
