#pragma once

#include "common/social/SocialTypes.h"
#include "core/container/SmartPtr.h"
#include "core/container/vector.h"
#include "core/string/String8.h"
#include "core/thread/Mutex.h"
#include "core/types.h"
#include "engine/online/Module.h"
#include "engine/online/OnlineHooks.h"
#include "engine/online/SocialModuleEvents.h"

// The player's friends. The SDK friends module fetches a social network's
// friends list through the mobile SDK and sends invitations to play; the
// generic friends module is a front that keeps friend sources (delegates),
// the SDK friends module being the source for both social networks.

namespace ZOR::online
{
class FriendInfoMSDK : public FriendInfo
{
public:
    explicit FriendInfoMSDK(const msdk_UserInfo* record);
    SocialNetwork getSocialNetwork() const override { return m_socialNetwork; }
    const String8& getUserId() const { return m_userId; }
    const String8& getPictureUrl() const { return m_pictureUrl; }

private:
    String8 m_userId;
    SocialNetwork m_socialNetwork = SocialNetwork_GameCenter;
    String8 m_pictureUrl;
};

class FriendsModule;
class FriendsRequestFriends;

// What a friend source hands back for a request of the generic front: the
// generic request that receives the result. The requester owns it.
class FriendsRequestFriendsDelegate
{
public:
    virtual ~FriendsRequestFriendsDelegate() = default;
    FriendsRequestFriends* request = nullptr;
};

// A source of friends for the generic front.
class FriendsProtocol
{
public:
    virtual ~FriendsProtocol() = default;
    // Starts a friends request of the network; the delegate (owned by the
    // caller), or null when the source does not serve the network.
    virtual FriendsRequestFriendsDelegate* delegateRequestFriends(SocialNetwork network) = 0;
};

// -------------------------------------------------------------- generic front

class FriendsModuleListener
{
public:
    explicit FriendsModuleListener(bool registerNow = false);
    virtual ~FriendsModuleListener();
    FriendsModuleListener(const FriendsModuleListener&) = delete;
    FriendsModuleListener& operator=(const FriendsModuleListener&) = delete;

    void registerFriendsModuleEvent();
    void unregisterFriendsModuleEvent();
    bool isRegistered() const { return m_registered; }

    virtual void onRequestFriendsDone(u32 id, const FriendList& friends) { (void)id, (void)friends; }
    virtual void onRequestFriendsError(u32 id, const Error& error) { (void)id, (void)error; }

private:
    bool m_registered = false;
};

class FriendsModuleGenerated : public Module
{
public:
    explicit FriendsModuleGenerated(Module* parent = nullptr);
    ~FriendsModuleGenerated() override;

    // The module listeners register with (the last one built).
    static inline FriendsModuleGenerated* s_module = nullptr;

    u32 callRequestFriends(SocialNetwork network, u32 volatile* outRequestId);
    void notifyForRequestFriends(u32 id, const FriendList& friends);
    void notifyErrorForRequestFriends(u32 id, const Error& error);
    void addListener(FriendsModuleListener* listener);
    void removeListener(FriendsModuleListener* listener);

protected:
    Mutex m_listenerLock;
    u32 volatile m_requestCounter = 0;
    ModuleListeners<FriendsModuleListener> m_listeners;
};

// A friends request of the generic front: the first delegate that serves the
// network fills it.
class FriendsRequestFriends : public Operation
{
public:
    FriendsRequestFriends(u32 requestId, SocialNetwork network) : Operation(requestId), m_network(network) {}
    ~FriendsRequestFriends() override;

    void start() override;
    void update() override {}
    void notifySuccess() override;
    void notifyError() override;

    void onRequestFriendsDone(const FriendList& friends);
    void onRequestFriendsError(const Error& error);
    const FriendList& getFriends() const { return m_friends; }

private:
    SocialNetwork m_network;
    FriendList m_friends;
    FriendsRequestFriendsDelegate* m_delegate = nullptr;
};

class FriendsModule : public FriendsModuleGenerated
{
public:
    FriendsModule() : FriendsModuleGenerated(nullptr) {}

    void registerDelegate(FriendsProtocol* delegate);
    void unregisterDelegate(FriendsProtocol* delegate);
    const vector<FriendsProtocol*>& getDelegates() const { return m_delegates; }

private:
    vector<FriendsProtocol*> m_delegates;
};

// ------------------------------------------------------------------ SDK front

// The SDK friends module's front; while it exists it is the friends service
// of OnlineModuleHooks.
class FriendsMSDKModuleGenerated : public Module, public FriendsMSDKModuleEvents
{
public:
    explicit FriendsMSDKModuleGenerated(Module* parent = nullptr);
    ~FriendsMSDKModuleGenerated() override;

    // The live module (the last one made), null when there is none.
    static FriendsMSDKModuleEvents* live() { return s_live; }

    u32 callRequestFriends(SocialNetwork network, u32 volatile* outRequestId) override;
    u32 callSendInvitationToPlayGame(const FriendList& friends, const String8& title, const String8& message,
                                     u32 volatile* outRequestId) override;

    void notifyForRequestFriends(u32 id, const FriendList& friends);
    void notifyErrorForRequestFriends(u32 id, const Error& error);
    void notifyForSendInvitationToPlayGame(u32 id);
    void notifyErrorForSendInvitationToPlayGame(u32 id, const Error& error);
    void addListener(FriendsMSDKModuleListener* listener) override;
    void removeListener(FriendsMSDKModuleListener* listener) override;

protected:
    static inline FriendsMSDKModuleEvents* s_live = nullptr;
    Mutex m_listenerLock;
    u32 volatile m_requestCounter = 0;
    ModuleListeners<FriendsMSDKModuleListener> m_listeners;
};

// Forwards any friends result of the SDK friends module to the generic
// request it points to.
class FriendsMSDKRequestFriendsDelegate : public FriendsMSDKModuleListener, public FriendsRequestFriendsDelegate
{
public:
    FriendsMSDKRequestFriendsDelegate() : FriendsMSDKModuleListener(true) {}
    void onRequestFriendsDone(u32 id, const FriendList& friends) override;
    void onRequestFriendsError(u32 id, const Error& error) override;
};

class FriendsMSDKRequestFriends : public Operation
{
public:
    FriendsMSDKRequestFriends(u32 requestId, SocialNetwork network);

    void start() override;
    void update() override;
    // A started request gives its SDK slot back.
    void cancel() override;
    void notifySuccess() override;
    void notifyError() override;

    i32 getSdkNetwork() const { return m_sdkNetwork; }
    const FriendList& getFriends() const { return m_friends; }

private:
    void end();

    i32 m_sdkNetwork;
    FriendList m_friends;
};

class FriendsMSDKSendInvitationToPlayGame : public Operation
{
public:
    FriendsMSDKSendInvitationToPlayGame(u32 requestId, const FriendList& friends, const String8& title,
                                        const String8& message);
    ~FriendsMSDKSendInvitationToPlayGame() override;

    void start() override;
    void update() override;
    // A started invitation gives its SDK slot and request back.
    void cancel() override;
    void notifySuccess() override;
    void notifyError() override;

    u32 getRecipientCount() const { return m_recipientCount; }

private:
    void end();

    FriendList m_friends;
    String8 m_title;
    String8 m_message;
    u32 m_recipientCount = 0;
    msdk_UserInfo* m_recipients = nullptr;
    msdk_InvitationRequest* m_request = nullptr;
};

class FriendsMSDKModule : public FriendsMSDKModuleGenerated, public FriendsProtocol
{
public:
    // The generic friends module it serves as a source (may be null).
    explicit FriendsMSDKModule(Module* parent = nullptr, FriendsModule* friends = nullptr);

    // The base init, then the module registers as a source of friends.
    void init() override;
    void release() override;

    FriendsRequestFriendsDelegate* delegateRequestFriends(SocialNetwork network) override;

    bool isInvitationSent() const override { return m_invitationSent; }
    void setInvitationSent(bool sent) { m_invitationSent = sent; }

private:
    FriendsModule* m_friends;
    bool m_invitationSent = false;
};
} // namespace ZOR::online
