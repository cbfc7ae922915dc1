#pragma once

#include "core/container/SmartPtr.h"
#include "core/container/vector.h"
#include "core/string/String8.h"
#include "core/types.h"

// What the game uses of the SDK friends module and of the short-message
// module: their request calls, their listeners and the records they pass
// (friends, short messages). The modules sit beside the game and are the
// services of OnlineModuleHooks (engine/hooks) while they exist
// (OnlineHooks.cpp registers the listeners); the game reaches them only
// through these fronts. Everything
// runs on the main thread.

namespace ZOR::online
{
struct Error;

enum SocialNetwork : u32
{
    SocialNetwork_None = 0,
    SocialNetwork_Facebook = 2,
    SocialNetwork_GameCenter = 3,
};

// An account's id text on its network.
using PlatformID = String8;

// A friend's details on its network.
class FriendInfo
{
public:
    virtual ~FriendInfo() = default;
    virtual SocialNetwork getSocialNetwork() const = 0;
};

// A friend: name and id, with details shared between copies.
class Friend
{
public:
    class FriendInfoInternal : public RefCountedObject
    {
    public:
        explicit FriendInfoInternal(FriendInfo* info) : m_info(info) {}
        ~FriendInfoInternal() override { delete m_info; }
        FriendInfoInternal(const FriendInfoInternal&) = delete;
        FriendInfoInternal& operator=(const FriendInfoInternal&) = delete;
        FriendInfo* get() const { return m_info; }

    private:
        FriendInfo* m_info;
    };

    Friend() = default;
    // Takes the details.
    Friend(const String8& name, const PlatformID& platformId, FriendInfo* info);

    const String8& getName() const { return m_name; }
    const PlatformID& getPlatformId() const { return m_platformId; }
    const FriendInfo* getInfo() const { return m_info ? m_info->get() : nullptr; }

private:
    String8 m_name;
    PlatformID m_platformId;
    String8 m_extra;
    u32 m_value0 = 0;
    u32 m_value1 = 0;
    SmartPtr<FriendInfoInternal> m_info;
};

using FriendList = vector<Friend>;

// Receives the outcome of the SDK friends module's requests. Registration
// is kept by the listener; the destructor unregisters.
class FriendsMSDKModuleListener
{
public:
    explicit FriendsMSDKModuleListener(bool registerNow = false);
    virtual ~FriendsMSDKModuleListener();
    FriendsMSDKModuleListener(const FriendsMSDKModuleListener&) = delete;
    FriendsMSDKModuleListener& operator=(const FriendsMSDKModuleListener&) = delete;

    // Registers with the module once; nothing while there is no module.
    void registerFriendsMSDKModuleEvent();
    void unregisterFriendsMSDKModuleEvent();
    bool isRegistered() const { return m_registered; }

    virtual void onRequestFriendsDone(u32 id, const FriendList& friends) { (void)id, (void)friends; }
    virtual void onRequestFriendsError(u32 id, const Error& error) { (void)id, (void)error; }
    virtual void onSendInvitationToPlayGameDone(u32 id) { (void)id; }
    virtual void onSendInvitationToPlayGameError(u32 id, const Error& error) { (void)id, (void)error; }

private:
    bool m_registered = false;
};

// The SDK friends module's requests.
class FriendsMSDKModuleEvents
{
public:
    virtual ~FriendsMSDKModuleEvents() = default;
    // Queue the request; its id (never 0xFFFFFFFF), also stored through the
    // last argument before the request is queued.
    virtual u32 callRequestFriends(SocialNetwork network, u32 volatile* outRequestId) = 0;
    virtual u32 callSendInvitationToPlayGame(const FriendList& friends, const String8& title, const String8& message,
                                             u32 volatile* outRequestId) = 0;
    virtual void addListener(FriendsMSDKModuleListener* listener) = 0;
    virtual void removeListener(FriendsMSDKModuleListener* listener) = 0;
    // The last invitation was sent (a cancelled one clears it).
    virtual bool isInvitationSent() const { return false; }
};

// A short message: its texts (empty when unused) and, for the sharing
// statistics, what is shared and which item (-1 none).
class TwitterMessage
{
public:
    String8 text;
    String8 url;
    String8 image;
    u32 shareContent = 0;
    i32 shareId = -1;
};

// Receives the outcome of the short-message module's posts.
class TwitterModuleListener
{
public:
    explicit TwitterModuleListener(bool registerNow = false);
    virtual ~TwitterModuleListener();
    TwitterModuleListener(const TwitterModuleListener&) = delete;
    TwitterModuleListener& operator=(const TwitterModuleListener&) = delete;

    void registerTwitterModuleEvent();
    void unregisterTwitterModuleEvent();
    bool isRegistered() const { return m_registered; }

    virtual void onTWPostMessageDone(u32 id) { (void)id; }
    virtual void onTWPostMessageError(u32 id, const Error& error) { (void)id, (void)error; }

private:
    bool m_registered = false;
};

// The short-message module's requests.
class TwitterModuleEvents
{
public:
    virtual ~TwitterModuleEvents() = default;
    // Queues a post of a copy of the message; its request id (also stored
    // through outRequestId, before the post is queued).
    virtual u32 callTWPostMessage(const TwitterMessage& message, u32 volatile* outRequestId) = 0;
    virtual void addListener(TwitterModuleListener* listener) = 0;
    virtual void removeListener(TwitterModuleListener* listener) = 0;
};
} // namespace ZOR::online
