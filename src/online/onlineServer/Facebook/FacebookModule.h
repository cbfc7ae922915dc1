#pragma once

#include "core/container/SmartPtr.h"
#include "core/container/vector.h"
#include "core/thread/Mutex.h"
#include "core/types.h"
#include "engine/online/Module.h"
#include "engine/online/OnlineHooks.h"
#include "online/onlineServer/MSDKAchievement.h"

// The social-network module: signs the player in through the mobile SDK,
// loads the game's achievement list as part of connecting, announces the
// sign-in to the game and posts messages to the player's wall. It never
// connects by itself: the SDK's automatic sign-in or the game asks.

struct msdk_Message;
struct msdk_UserAchievement;

namespace ZOR
{
class Event;
}

namespace ZOR::online
{
// A post under construction. Copies share the SDK message, which is released
// with the last of them.
class FacebookMessage
{
public:
    // The SDK's share types.
    enum Share_Type : u32
    {
        Share_Link = 0,
        Share_Photo = 1,
        Share_Video = 2,
        Share_OpenGraph = 3,
    };

    class MSDKMessageInternal : public RefCountedObject
    {
    public:
        explicit MSDKMessageInternal(msdk_Message* message) : m_message(message) {}
        ~MSDKMessageInternal() override;
        MSDKMessageInternal(const MSDKMessageInternal&) = delete;
        MSDKMessageInternal& operator=(const MSDKMessageInternal&) = delete;
        msdk_Message* get() const { return m_message; }

    private:
        msdk_Message* m_message;
    };

    // The SDK message exists only when a player is signed in to the network;
    // otherwise the setters do nothing and a post fails in the SDK.
    explicit FacebookMessage(const char* text);

    void addLink(const char* url);
    // Only when all three texts are given.
    void addLinkFacebook(const char* name, const char* caption, const char* description);
    void addPicture(const char* path);
    void setUseFacebookDialog(bool use);
    void addShareType(Share_Type type);

    msdk_Message* getMessage() const { return m_internal ? m_internal->get() : nullptr; }

    SmartPtr<MSDKMessageInternal> m_internal;
    // For the sharing statistics: what is shared (EventShare's contents) and
    // which item (-1 none).
    u32 shareContent = 0;
    i32 shareId = -1;
};

// The requests of the social-network module (the part generated from its
// request list): call functions that queue operations and notifiers that
// tell the listeners.
class FacebookModuleGenerated : public Module, public FacebookModuleEvents
{
public:
    explicit FacebookModuleGenerated(Module* parent = nullptr);
    ~FacebookModuleGenerated() override;

    // The live module (the last one made), null when there is none.
    static FacebookModuleEvents* live() { return s_live; }

    // Queues a post of the message; its request id (also stored through
    // outRequestId, before the post is queued).
    u32 callFBPostMessage(FacebookMessage& message, u32 volatile* outRequestId);
    // The game's post: its message built, then queued as callFBPostMessage.
    u32 postMessage(const FacebookPost& post) override;

    void notifyForFBPostMessage(u32 id);
    void notifyErrorForFBPostMessage(u32 id, const Error& error);

    bool addListener(FacebookModuleListener* listener) override;
    void removeListener(FacebookModuleListener* listener) override;
    bool hasListener(const FacebookModuleListener* listener) const;

protected:
    static inline FacebookModuleEvents* s_live = nullptr;
    Mutex m_listenerLock;
    u32 volatile m_requestCounter = 0;
    ModuleListeners<FacebookModuleListener> m_listeners;
};

// A wall post.
class FacebookFBPostMessage : public Operation
{
public:
    FacebookFBPostMessage(u32 requestId, FacebookMessage& message) : Operation(requestId), m_message(message) {}

    void start() override;
    void update() override;
    void cancel() override;
    void notifySuccess() override;
    void notifyError() override;

    const FacebookMessage& getMessage() const { return m_message; }

private:
    void broadcastShare(i32 result) const;

    FacebookMessage m_message;
};

class FacebookModule : public FacebookModuleGenerated
{
public:
    // State steps after a return to the foreground before the running
    // operations are cancelled.
    static constexpr i32 ResumeCancelSteps = 10;

    explicit FacebookModule(Module* parent = nullptr);
    ~FacebookModule() override;

    // Back to Disconnected and signed out, so that the next connection signs
    // in afresh.
    void initConnection() override;
    // The application returned to the foreground: no operation starts for a
    // few state steps, then the ones still running are cancelled.
    void resume() { m_cancelCountdown = ResumeCancelSteps; }

    // The SDK's automatic sign-in found a session.
    void setHasSession(bool hasSession) { m_sessionOpen = hasSession; }
    bool hasSession() const { return m_sessionOpen; }
    bool isConnectRequested() const { return m_connectRequested; }
    bool areAchievementsLoaded() const { return m_achievementsLoaded; }
    const vector<MSDKAchievement>& getAchievements() const { return m_achievements; }
    i32 getCancelCountdown() const { return m_cancelCountdown; }

    void updateConnecting() override;
    void updateDisconnecting() override;
    void onConnected() override;
    void executeSync() override;
    bool freezeOperationStart() override { return m_cancelCountdown != -1; }

private:
    void loadAchievements();
    void signIn();

    bool m_connectRequested = false;
    bool m_sessionOpen = false;
    bool m_achievementsRequested = false;
    bool m_achievementsLoaded = false;
    vector<MSDKAchievement> m_achievements;
    i32 m_cancelCountdown = -1;
};

// The signed-in network player's gender and age range as the social events
// carry them (gender 1 male, 2 female, 0 unknown; ages -1 unknown).
struct SocialPlayerTraits
{
    i32 gender = 0;
    i32 ageMin = -1;
    i32 ageMax = -1;
};
SocialPlayerTraits facebookPlayerTraits();
// Broadcasts an event through the engine's event manager, when there is one.
void broadcastOnlineEvent(Event& event);
} // namespace ZOR::online
