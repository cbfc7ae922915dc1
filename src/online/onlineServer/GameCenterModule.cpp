#include "online/onlineServer/GameCenterModule.h"

#include "core/log/Log.h"
#include "platform/gamecenter/GameCenter.h"

#include <cinttypes>
#include <cstdio>

namespace ZOR::online
{
GameCenterModuleGenerated::GameCenterModuleGenerated(Module* parent) : Module(parent, Level_Full, true)
{
    if (OnlineHooks::s_gameCenter)
        ZOR_LOG_WARNING("[GameCenterModule] a second module takes over the game-centre service");
    OnlineHooks::s_gameCenter = this;
}

GameCenterModuleGenerated::~GameCenterModuleGenerated()
{
    if (OnlineHooks::s_gameCenter == this)
        OnlineHooks::s_gameCenter = nullptr;
}

u32 GameCenterModuleGenerated::callGCPostAchievement(u64 value, u32* requestIdOut)
{
    const u32 request = nextRequestId(m_requestCounter);
    if (!m_posts.push_back(Post{request, value}))
        ZOR_LOG_ERROR("[GameCenterModule] no memory to queue achievement %" PRIu64, value);
    if (requestIdOut)
        *requestIdOut = request;
    return request;
}

GameCenterModule::GameCenterModule(Module* parent) : GameCenterModuleGenerated(parent)
{
    setReconnectMode(0);
}

void GameCenterModule::updateConnecting()
{
    setState(GameCenter::isAuthenticated() ? State_Connected : State_Disconnected);
}

void GameCenterModule::update()
{
    Module::update();
    if (m_state != State_Connected)
    {
        failQueuedPosts();
        return;
    }
    // The listeners may queue further posts: they wait for the next update.
    const vector<Post> posts = m_posts;
    m_posts.clear();
    for (u32 i = 0; i < posts.size(); ++i)
    {
        const Post post = posts[i];
        char identifier[24];
        std::snprintf(identifier, sizeof(identifier), "%" PRIu64, post.value);
        if (GameCenter::reportAchievement(identifier, 100.0))
            m_listeners.forEach([&](GameCenterModuleListener& l) { l.onGCPostAchievementDone(post.request); });
        else
            m_listeners.forEach([&](GameCenterModuleListener& l)
                                { l.onGCPostAchievementError(post.request, Error_NotPosted, post.value); });
    }
}

void GameCenterModule::disconnect()
{
    if (m_state == State_Connected || m_state == State_Connecting)
        setState(State_Disconnected);
    failQueuedPosts();
}

void GameCenterModule::failQueuedPosts()
{
    const vector<Post> posts = m_posts;
    m_posts.clear();
    for (u32 i = 0; i < posts.size(); ++i)
    {
        const Post post = posts[i];
        m_listeners.forEach([&](GameCenterModuleListener& l)
                            { l.onGCPostAchievementError(post.request, Error_NotPosted, post.value); });
    }
}
} // namespace ZOR::online
