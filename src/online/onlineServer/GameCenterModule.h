#pragma once

#include "core/container/vector.h"
#include "core/thread/Mutex.h"
#include "core/types.h"
#include "engine/online/Module.h"
#include "engine/online/OnlineHooks.h"
#include "online/onlineServer/MSDKAchievement.h"

// The game-centre module of the online server. It signs the player in to the
// game service through the mobile SDK, loads the game's achievement list as
// part of connecting, reports unlocked achievements and opens the service's
// achievements screen. It never connects by itself: the SDK's automatic
// sign-in, a return to the foreground with a session, or the game asks for
// it. While it exists the module is the game-centre service of
// OnlineModuleHooks.

namespace ZOR::online
{
// The requests of the game-centre module (the part generated from its
// request list): a listener lock, the request-id counter and the listeners,
// a call function per request and its two notifiers.
class GameCenterModuleGenerated : public Module, public GameCenterAchievements
{
public:
    explicit GameCenterModuleGenerated(Module* parent = nullptr, bool sequential = false);
    ~GameCenterModuleGenerated() override;

    // The live module (the last one made), null when there is none.
    static GameCenterAchievements* live() { return s_live; }

    bool isConnected() const override { return Module::isConnected(); }

    // Queue the request; its id (never 0xFFFFFFFF), also stored through the
    // last argument before the request is queued.
    u32 callGCPostAchievement(u64 achievementId, u32 volatile* outRequestId) override;
    u32 callGCAchievementShowNativeInterface(u32 volatile* outRequestId) override;

    // Tell every listener, in registration order, of a request's outcome.
    void notifyForGCPostAchievement(u32 id);
    void notifyErrorForGCPostAchievement(u32 id, const Error& error, u64 achievementId);
    void notifyForGCAchievementShowNativeInterface(u32 id);
    void notifyErrorForGCAchievementShowNativeInterface(u32 id, const Error& error);

    bool addListener(GameCenterModuleListener* listener) override;
    void removeListener(GameCenterModuleListener* listener) override;
    bool hasListener(const GameCenterModuleListener* listener) const { return m_listeners.contains(listener); }

protected:
    static inline GameCenterAchievements* s_live = nullptr;
    Mutex m_listenerLock;
    u32 volatile m_requestCounter = 0;
    ModuleListeners<GameCenterModuleListener> m_listeners;
};

class GameCenterModule : public GameCenterModuleGenerated
{
public:
    // The SDK's network number of the game service.
    static constexpr i32 Network = 2;

    explicit GameCenterModule(Module* parent = nullptr);
    ~GameCenterModule() override = default;

    // The SDK's automatic sign-in found the player signed in.
    void setSignedIn(bool signedIn) { m_signedIn = signedIn; }
    bool isSignedIn() const { return m_signedIn; }
    bool isAchievementsLoaded() const { return m_achievementsLoaded; }
    bool isConnectRequested() const { return m_connectRequested; }
    bool isAchievementsRequested() const { return m_achievementsRequested; }

    // The cached achievement of that numeric id once the list is loaded;
    // null before, or when none matches.
    MSDKAchievement* getAchievement(u64 id);
    u32 getAchievementCount() const { return m_achievements.size(); }
    // Whether the player cancelled the last sign-in.
    bool isUserCancel() override;
    // Switches the SDK's achievement-completion banner on (the argument is
    // not used).
    void AchievementShowCompletionBanner(char show) override;

    // Signs in through the SDK, then loads the achievement list; a failed or
    // cancelled sign-in, or no list, takes the module down.
    void updateConnecting() override;
    // Broadcasts the sign-in.
    void onConnected() override;

private:
    bool m_connectRequested = false;
    bool m_signedIn = false;
    bool m_achievementsRequested = false;
    bool m_achievementsLoaded = false;
    bool m_userCancelled = false;
    vector<MSDKAchievement> m_achievements;
};

// Reports an achievement of the module's cached list as completed.
class GameCenterGCPostAchievement : public Operation
{
public:
    GameCenterGCPostAchievement(u32 requestId, u64 achievementId);

    // Marks the cached record complete and hands it to the SDK; an id that is
    // not in the cached list fails here, with no request made.
    void start() override;
    void update() override;
    void notifySuccess() override;
    void notifyError() override;

    u64 getAchievementId() const { return m_achievementId; }
    signed char getSdkRequestId() const { return m_sdkRequestId; }

    // Error code of a post whose achievement is not in the cached list.
    static constexpr u32 Code_UnknownAchievement = 0;

private:
    GameCenterModuleGenerated* front() const;

    u64 m_achievementId = 0;
    signed char m_sdkRequestId = -1;
};

// Opens the service's achievements screen; ends when the player closes it.
class GameCenterGCAchievementShowNativeInterface : public Operation
{
public:
    explicit GameCenterGCAchievementShowNativeInterface(u32 requestId) : Operation(requestId) {}

    void start() override;
    void update() override;
    void notifySuccess() override;
    void notifyError() override;
};
} // namespace ZOR::online
