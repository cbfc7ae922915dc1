#pragma once

#include "core/container/vector.h"
#include "core/types.h"
#include "engine/online/Module.h"

// The services of the online modules that the layers below the online
// server (the adapters) and the game use: the game-centre module's
// achievements, the social-network module's posts, and their listeners. The
// live modules are reached through engine/hooks/OnlineModuleHooks.h.
// Everything runs on the main thread.

namespace ZOR::online
{
struct Error;
class FriendsMSDKModuleEvents;
class LocalNotificationSDK;
class TwitterModuleEvents;

// What no request could be started answers in place of a request id.
constexpr u32 InvalidRequestId = 0xFFFFFFFFu;

// Receives the outcome of the game-centre module's requests. The listener
// remembers its registration; the destructor unregisters it.
class GameCenterModuleListener
{
public:
    explicit GameCenterModuleListener(bool registerNow = false);
    virtual ~GameCenterModuleListener();

    GameCenterModuleListener(const GameCenterModuleListener&) = delete;
    GameCenterModuleListener& operator=(const GameCenterModuleListener&) = delete;

    // Registers with the module once; nothing when there is no module or the
    // listener is already registered. True when registered afterwards.
    bool registerGameCenterModuleEvent();
    void unregisterGameCenterModuleEvent();
    bool isRegistered() const { return m_registered; }

    virtual void onGCPostAchievementDone(u32 request) { (void)request; }
    // 'achievementId' is the numeric id of the achievement the failed request
    // posted.
    virtual void onGCPostAchievementError(u32 request, const Error& error, u64 achievementId)
    {
        (void)request, (void)error, (void)achievementId;
    }
    virtual void onGCAchievementShowNativeInterfaceDone(u32 request) { (void)request; }
    virtual void onGCAchievementShowNativeInterfaceError(u32 request, const Error& error)
    {
        (void)request, (void)error;
    }

private:
    bool m_registered = false;
};

// Receives the outcome of the social-network module's requests.
class FacebookModuleListener
{
public:
    explicit FacebookModuleListener(bool registerNow = false);
    virtual ~FacebookModuleListener();

    FacebookModuleListener(const FacebookModuleListener&) = delete;
    FacebookModuleListener& operator=(const FacebookModuleListener&) = delete;

    bool registerFacebookModuleEvent();
    void unregisterFacebookModuleEvent();
    bool isRegistered() const { return m_registered; }

    // The achievement pair is part of the interface; the module never calls it.
    virtual void onFBPostAchievementDone(u32 request) { (void)request; }
    virtual void onFBPostAchievementError(u32 request, const Error& error, u64 achievementId)
    {
        (void)request, (void)error, (void)achievementId;
    }
    virtual void onFBPostMessageDone(u32 request) { (void)request; }
    virtual void onFBPostMessageError(u32 request, const Error& error) { (void)request, (void)error; }

private:
    bool m_registered = false;
};

// A module's list of listeners, in registration order.
template <typename Listener>
class ModuleListeners
{
public:
    bool add(Listener* listener)
    {
        if (!listener)
            return false;
        // Appended each time: a listener added twice hears each event twice,
        // and one removal takes all of its entries away.
        return m_listeners.push_back(listener);
    }
    void remove(Listener* listener)
    {
        for (u32 index = m_listeners.find(listener); index < m_listeners.size(); index = m_listeners.find(listener))
            m_listeners.erase(m_listeners.begin() + index);
    }
    bool contains(const Listener* listener) const
    {
        return m_listeners.find(const_cast<Listener*>(listener)) < m_listeners.size();
    }
    void clear() { m_listeners.clear(); }
    u32 size() const { return m_listeners.size(); }
    // Calls f on every listener; a copy is walked, so listeners may
    // unregister meanwhile (the ones removed are no longer called).
    template <typename F>
    void forEach(F f)
    {
        const vector<Listener*> copy = m_listeners;
        for (u32 i = 0; i < copy.size(); ++i)
        {
            if (contains(copy[i]))
                f(*copy[i]);
        }
    }

private:
    vector<Listener*> m_listeners;
};

// The game-centre module's achievement service.
class GameCenterAchievements
{
public:
    virtual ~GameCenterAchievements() = default;
    virtual bool isConnected() const = 0;
    // Switches the platform's achievement-completion banner on.
    virtual void AchievementShowCompletionBanner(char show) = 0;
    // Queues the post of an achievement (its numeric id); its request id
    // (also written to requestIdOut when given, before the post is queued).
    // The outcome reaches the listeners.
    virtual u32 callGCPostAchievement(u64 achievementId, u32 volatile* requestIdOut) = 0;
    virtual bool addListener(GameCenterModuleListener* listener) = 0;
    virtual void removeListener(GameCenterModuleListener* listener) = 0;
    // Queues the opening of the service's achievements screen; its request
    // id (InvalidRequestId when nothing can open it).
    virtual u32 callGCAchievementShowNativeInterface(u32 volatile* outRequestId)
    {
        (void)outRequestId;
        return InvalidRequestId;
    }
    // The player cancelled the last sign-in.
    virtual bool isUserCancel() { return false; }
};

// A wall post as the game describes it; the social-network module turns it
// into the SDK's message. Null texts are left out; the link's name, caption
// and description go only all three together.
struct FacebookPost
{
    // The SDK's share types.
    static constexpr u32 Share_Link = 0;
    static constexpr u32 Share_Photo = 1;

    const char* text = "";
    u32 shareType = Share_Link;
    const char* picture = nullptr;
    const char* link = nullptr;
    const char* linkName = nullptr;
    const char* linkCaption = nullptr;
    const char* linkDescription = nullptr;
    bool useDialog = false;
    // For the sharing statistics: what is shared (EventShare's contents)
    // and which item (-1 none).
    u32 shareContent = 0;
    i32 shareId = -1;
};

// The social-network module's listener registry.
class FacebookModuleEvents
{
public:
    virtual ~FacebookModuleEvents() = default;
    virtual bool addListener(FacebookModuleListener* listener) = 0;
    virtual void removeListener(FacebookModuleListener* listener) = 0;
    // Starts a sign-in from a clean state (the previous session closed).
    virtual void initConnection() {}
    // Queues the post; its request id, which the listeners' post results
    // carry, or InvalidRequestId when nothing can post.
    virtual u32 postMessage(const FacebookPost& post)
    {
        (void)post;
        return InvalidRequestId;
    }
};
} // namespace ZOR::online
