#pragma once

// The online modules as the game's social managers see them: modules that
// connect in one state step and record what the game asks of them, and a
// reward adapter whose rewards are registered. Each module is the live
// service of OnlineModuleHooks (the reward adapter the registry's) while it
// exists.

#include "LiveOnlineService.h"
#include "engine/AdaptersInterfaces/RewardAdapter.h"
#include "engine/online/Module.h"
#include "engine/online/OnlineHooks.h"
#include "engine/online/SocialModuleEvents.h"

#include <string>
#include <vector>

namespace ZOR::Test
{
// A module that is connected at once (or disconnected).
inline void setModuleConnected(online::Module& module, bool connected)
{
    if (!module.isInitialized())
        module.init();
    module.setState(connected ? online::Module::State_Connected : online::Module::State_Disconnected);
}

class FakeFacebookModule : public online::Module, public online::FacebookModuleEvents
{
public:
    struct Post
    {
        std::string text, picture, link, name, caption, description;
        u32 shareType = 0;
        bool useDialog = false;
        u32 shareContent = 0;
        i32 shareId = -1;
    };

    FakeFacebookModule() : m_live(this) {}
    bool addListener(online::FacebookModuleListener* listener) override
    {
        listeners.push_back(listener);
        return true;
    }
    void removeListener(online::FacebookModuleListener* listener) override { std::erase(listeners, listener); }
    void initConnection() override { ++freshSignIns; }
    u32 postMessage(const online::FacebookPost& post) override
    {
        const auto text = [](const char* t) { return std::string(t != nullptr ? t : "(null)"); };
        posts.push_back(Post{text(post.text), text(post.picture), text(post.link), text(post.linkName),
                             text(post.linkCaption), text(post.linkDescription), post.shareType, post.useDialog,
                             post.shareContent, post.shareId});
        return nextRequest++;
    }

    std::vector<online::FacebookModuleListener*> listeners;
    std::vector<Post> posts;
    u32 freshSignIns = 0;
    u32 nextRequest = 7;

private:
    ZOR::Test::LiveFacebook m_live;
};

class FakeFriendsModule : public online::Module, public online::FriendsMSDKModuleEvents
{
public:
    FakeFriendsModule() : m_live(this) {}
    u32 callRequestFriends(online::SocialNetwork network, u32 volatile* outRequestId) override
    {
        friendRequests.push_back(network);
        return answer(outRequestId);
    }
    u32 callSendInvitationToPlayGame(const online::FriendList& friends, const String8& title, const String8& message,
                                     u32 volatile* outRequestId) override
    {
        std::vector<std::string> names;
        for (u32 i = 0; i < friends.size(); ++i)
            names.emplace_back(friends[i].getName().cStr());
        invitations.push_back(Invitation{names, title.cStr(), message.cStr()});
        return answer(outRequestId);
    }
    void addListener(online::FriendsMSDKModuleListener* listener) override { listeners.push_back(listener); }
    void removeListener(online::FriendsMSDKModuleListener* listener) override { std::erase(listeners, listener); }
    bool isInvitationSent() const override { return invitationSent; }

    struct Invitation
    {
        std::vector<std::string> friends;
        std::string title, message;
    };
    std::vector<online::FriendsMSDKModuleListener*> listeners;
    std::vector<online::SocialNetwork> friendRequests;
    std::vector<Invitation> invitations;
    bool invitationSent = false;
    u32 nextRequest = 30;

private:
    u32 answer(u32 volatile* outRequestId)
    {
        if (outRequestId != nullptr)
            *outRequestId = nextRequest;
        return nextRequest++;
    }

private:
    ZOR::Test::LiveFriendsMSDK m_live;
};

class FakeTwitterModule : public online::Module, public online::TwitterModuleEvents
{
public:
    FakeTwitterModule() : m_live(this) {}
    u32 callTWPostMessage(const online::TwitterMessage& message, u32 volatile* outRequestId) override
    {
        (void)outRequestId;
        posts.push_back(message);
        return 50 + static_cast<u32>(posts.size());
    }
    void addListener(online::TwitterModuleListener* listener) override { listeners.push_back(listener); }
    void removeListener(online::TwitterModuleListener* listener) override { std::erase(listeners, listener); }

    std::vector<online::TwitterModuleListener*> listeners;
    std::vector<online::TwitterMessage> posts;

private:
    ZOR::Test::LiveTwitter m_live;
};

class FakeGameCenterModule : public online::Module, public online::GameCenterAchievements
{
public:
    FakeGameCenterModule() : m_live(this) {}
    bool isConnected() const override { return online::Module::isConnected(); }
    void AchievementShowCompletionBanner(char show) override { banners = show != 0; }
    u32 callGCPostAchievement(u64 achievementId, u32 volatile* outRequestId) override
    {
        (void)achievementId, (void)outRequestId;
        return 1;
    }
    u32 callGCAchievementShowNativeInterface(u32 volatile* outRequestId) override
    {
        (void)outRequestId;
        return ++screensOpened;
    }
    bool isUserCancel() override { return cancelled; }
    bool addListener(online::GameCenterModuleListener* listener) override
    {
        listeners.push_back(listener);
        return true;
    }
    void removeListener(online::GameCenterModuleListener* listener) override { std::erase(listeners, listener); }

    std::vector<online::GameCenterModuleListener*> listeners;
    u32 screensOpened = 0;
    bool cancelled = false;
    bool banners = false;

private:
    ZOR::Test::LiveGameCenter m_live;
};

// A reward adapter whose rewards are registered (or not).
class RegisteredRewards : public RewardAdapter
{
public:
    explicit RegisteredRewards(bool ready = true) { setRewardsReady(ready); }
    bool unlock(StringID id) override
    {
        (void)id;
        return true;
    }
    bool isLocked(StringID id) const override
    {
        (void)id;
        return false;
    }
};
} // namespace ZOR::Test
