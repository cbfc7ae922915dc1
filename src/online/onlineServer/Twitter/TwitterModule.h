#pragma once

#include "core/string/String8.h"
#include "core/thread/Mutex.h"
#include "core/types.h"
#include "engine/online/Module.h"
#include "engine/online/OnlineHooks.h"
#include "engine/online/SocialModuleEvents.h"

// The short-message module: posts through the platform's compose sheet,
// which the system adapter shows and watches. It needs no SDK and connects
// by itself.

namespace ZOR::online
{
// The short-message module's front; while it exists it is the short-message
// service of OnlineModuleHooks.
class TwitterModuleGenerated : public Module, public TwitterModuleEvents
{
public:
    explicit TwitterModuleGenerated(Module* parent = nullptr);
    ~TwitterModuleGenerated() override;

    // The live module (the last one made), null when there is none.
    static TwitterModuleEvents* live() { return s_live; }

    u32 callTWPostMessage(const TwitterMessage& message, u32 volatile* outRequestId) override;
    void notifyForTWPostMessage(u32 id);
    void notifyErrorForTWPostMessage(u32 id, const Error& error);
    void addListener(TwitterModuleListener* listener) override;
    void removeListener(TwitterModuleListener* listener) override;

protected:
    static inline TwitterModuleEvents* s_live = nullptr;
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
