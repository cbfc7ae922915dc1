#pragma once

#include "core/container/vector.h"
#include "core/types.h"
#include "engine/online/Module.h"
#include "engine/online/OnlineHooks.h"

// The game-centre module of the online server: a connection to the device's
// game service and the achievement posts made through it. A post is queued by
// callGCPostAchievement and handed to the service at the module's next
// update, which tells the listeners of its completion or failure. While it
// exists the module is the game-centre service of OnlineHooks.

namespace ZOR::online
{
// The requests of the game-centre module (the part generated from its
// request list).
class GameCenterModuleGenerated : public Module, public GameCenterAchievements
{
public:
    explicit GameCenterModuleGenerated(Module* parent = nullptr);
    ~GameCenterModuleGenerated() override;

    bool isConnected() const override { return Module::isConnected(); }
    // Queues the post; its request id (never 0xFFFFFFFF).
    u32 callGCPostAchievement(u64 value, u32* requestIdOut) override;
    bool addListener(GameCenterModuleListener* listener) override { return m_listeners.add(listener); }
    void removeListener(GameCenterModuleListener* listener) override { m_listeners.remove(listener); }
    bool hasListener(const GameCenterModuleListener* listener) const { return m_listeners.contains(listener); }
    u32 getQueuedPostCount() const { return m_posts.size(); }

protected:
    struct Post
    {
        u32 request;
        u64 value;
    };

    vector<Post> m_posts;
    ModuleListeners<GameCenterModuleListener> m_listeners;
    u32 volatile m_requestCounter = 0;
};

class GameCenterModule : public GameCenterModuleGenerated
{
public:
    // Error code of a post the service refused.
    static constexpr i32 Error_NotPosted = 1;

    explicit GameCenterModule(Module* parent = nullptr);
    ~GameCenterModule() override = default;

    // The SDK's automatic sign-in found the player signed in.
    void setSignedIn(bool signedIn) { m_signedIn = signedIn; }
    bool isSignedIn() const { return m_signedIn; }

    void AchievementShowCompletionBanner(bool show) override { m_showCompletionBanner = show; }
    bool isCompletionBannerShown() const { return m_showCompletionBanner; }

    // A signed-in player connects, otherwise the module falls back to
    // disconnected.
    void updateConnecting() override;
    // The module's step, then the queued posts go to the game service,
    // oldest first, and the listeners hear of each outcome (they all fail
    // while the module is not connected).
    void update() override;
    // Back to disconnected; queued posts fail.
    void disconnect() override;

private:
    void failQueuedPosts();

    bool m_showCompletionBanner = false;
    bool m_signedIn = false;
};
} // namespace ZOR::online
