#pragma once

#include "core/string/String8.h"
#include "core/thread/Mutex.h"
#include "core/types.h"
#include "engine/online/Module.h"
#include "engine/online/OnlineHooks.h"

// The short-message module: posts through the platform's compose sheet,
// which the system adapter shows and watches. It needs no SDK and connects
// by itself.

namespace ZOR::online
{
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

class TwitterModuleGenerated : public Module
{
public:
    explicit TwitterModuleGenerated(Module* parent = nullptr);
    ~TwitterModuleGenerated() override;

    // The module listeners register with (the last one built).
    static inline TwitterModuleGenerated* s_module = nullptr;

    // Queues a post of a copy of the message; its request id (also stored
    // through outRequestId, before the post is queued).
    u32 callTWPostMessage(const TwitterMessage& message, u32 volatile* outRequestId);
    void notifyForTWPostMessage(u32 id);
    void notifyErrorForTWPostMessage(u32 id, const Error& error);
    void addListener(TwitterModuleListener* listener);
    void removeListener(TwitterModuleListener* listener);

protected:
    Mutex m_listenerLock;
    u32 volatile m_requestCounter = 0;
    ModuleListeners<TwitterModuleListener> m_listeners;
};

// A post through the compose sheet.
class TwitterTWPostMessage : public Operation
{
public:
    // Errors of a post (category 13).
    static constexpr u32 Code_Twitter = 19;

    TwitterTWPostMessage(u32 requestId, const TwitterMessage& message) : Operation(requestId), m_message(message) {}

    void start() override;
    void update() override;
    void notifySuccess() override;
    void notifyError() override;

private:
    void broadcastShare(i32 result) const;

    TwitterMessage m_message;
};

class TwitterModule : public TwitterModuleGenerated
{
public:
    TwitterModule() : TwitterModuleGenerated(nullptr) {}

    // Announces the sign-in when the device can post.
    void onConnected() override;
};
} // namespace ZOR::online
