#pragma once

#include "core/object/ObjectRef.h"
#include "core/types.h"
#include "engine/events/IEventListener.h"

// The signs shown over actors (exclamation marks and the like). From init to
// destroyInternal it listens, through the event manager, to the requests to
// show a sign and keeps the latest one. One instance, made by create
// (memory category 10) in s_instance.

namespace ZOR
{
class SignFeedbackManager : public IEventListener
{
public:
    static SignFeedbackManager* s_instance;

    // Replaces s_instance by a new manager (null when it cannot be made).
    static void create();
    // destroyInternal, then deletes the instance and clears s_instance.
    static void destroy();

    SignFeedbackManager() = default;
    ~SignFeedbackManager() override;
    SignFeedbackManager(const SignFeedbackManager&) = delete;
    SignFeedbackManager& operator=(const SignFeedbackManager&) = delete;

    // Starts listening to the sign requests.
    void init();
    // Once per frame, before the world update.
    void update(f32 dt) { m_time += dt; }
    // Forgets the request it holds.
    void unloadGameResources();
    // A map starts (the gameplay screen becomes active) or a checkpoint was
    // loaded: the signs shown are dropped.
    void startMap() { clearSigns(); }
    void onCheckpointLoaded() { clearSigns(); }
    // Stops listening and forgets the request it holds.
    void destroyInternal();

    // LKF_EventPlaySignFeedback: kept as the latest request.
    void onEvent(Event* event) override;

    bool isListening() const { return m_listening; }
    bool hasRequest() const { return m_requestSender.isValid(); }
    ObjectRef getRequestSender() const { return m_requestSender; }
    u32 getRequestSignIndex() const { return m_requestSignIndex; }
    // Seconds of updates since the manager was made.
    f32 getTime() const { return m_time; }

private:
    void clearSigns();

    bool m_listening = false;
    ObjectRef m_requestSender = ObjectRef::InvalidRef;
    u32 m_requestSignIndex = 0xFFFFFFFFu;
    f32 m_time = 0.0f;
};
} // namespace ZOR
