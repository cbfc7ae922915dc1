#pragma once

#include "core/container/SafeArray.h"
#include "core/container/vector.h"
#include "core/object/ObjectRef.h"
#include "engine/actors/ActorComponent.h"

// A trigger configured entirely on the placed instance: enter and exit
// events (a main one and further ones per direction) for the actors in its
// actor's detector, with a send delay, an activation delay (the zone must
// stay occupied that long), a repeat period, a group mode that signals the
// zone as a whole, a timer mode that fires one event at a period instead,
// relaying of incoming EventTriggers, and enabling and disabling by
// EventDisableCollision.

namespace ZOR
{
class DetectorComponent;
class Event;
class LinkComponent;

class LD_TriggerComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LD_TriggerComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    using ActorRefList = SafeArray<ActorRef, 8>;
    using EventList = vector<Event*, MemoryId::mId_Vector>;

    enum TriggerMode : i32
    {
        TriggerMode_Once = 0,
        TriggerMode_EveryTime = 1,
    };
    enum CheckpointMode : i32
    {
        CheckpointMode_Retrigger = 0,
        CheckpointMode_Reset = 1,
    };

    // A send waiting for the delay: the event is the main one of its
    // direction (m_eventIndex 0) or extra event m_eventIndex - 1.
    struct DelayedEventData
    {
        ActorRef m_actor;
        bool m_isEnter = true;
        bool m_retrigger = false;
        f32 m_timeLeft = 0.0f;
        u32 m_eventIndex = 0;
    };

    LD_TriggerComponent() = default;
    // Deletes the events it owns.
    ~LD_TriggerComponent() override;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void Update(f32 dt) override;
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    void onFinalizeLoad() override;
    void onStartDestroy(bool hotReload) override;
    void onCheckpointLoaded() override;
    void SerializePersistent(CSerializerObject* serializer, u32 flags) override;
    void onBecomeActive() override {}
    void onBecomeInactive() override;
    void onEvent(Event* event) override;
    void validate(bool& ok) override { ok = true; }

    // The main event and the extra events of a direction, each queued for
    // the delay when it is positive, else sent now.
    virtual void sendEvent(ActorRef actor, bool isEnter, bool retrigger);
    virtual void checkSendEvent(const ActorRefList& current, f32 dt);
    // One event to every destination.
    void sendEvent(ActorRef actor, Event* event, bool retrigger);
    // Exits for everyone counted inside (when the world runs), then forgets
    // them; drops the delayed sends.
    void clear();

    bool isTriggered() const { return m_triggered; }
    const ActorRef& getActivator() const { return m_activator; }
    const ActorRefList& getPreviousActors() const { return m_previousActors; }
    const vector<DelayedEventData, MemoryId::mId_Vector>& getDelayedEvents() const { return m_delayedEvents; }

    // Instance data.
    TriggerMode m_triggerMode = TriggerMode_Once;
    CheckpointMode m_checkpointMode = CheckpointMode_Reset;
    Event* m_enterEvent = nullptr;
    EventList m_extraEnterEvents;
    Event* m_exitEvent = nullptr;
    EventList m_extraExitEvents;
    bool m_groupMode = false;
    bool m_perActorExit = false;
    f32 m_repeatPeriod = -1.0f;
    bool m_useDetector = true;
    bool m_sendToSelf = false;
    bool m_sendToLinkedChildren = true;
    bool m_untaggedChildrenOnly = true;
    bool m_sendToBoundChildren = false;
    bool m_sendToParent = false;
    bool m_sendToActivator = false;
    bool m_broadcast = false;
    f32 m_activationDelay = 0.0f;
    f32 m_delay = 0.0f;
    bool m_extraFlag = false;
    bool m_keepAlwaysActive = false;
    Event* m_timedEvent = nullptr;

private:
    Event* eventOf(bool isEnter, u32 index) const;
    void updateTimer(f32 dt);
    void updateDelayedEvents(f32 dt);
    void setAlwaysActive(bool alwaysActive);

    DetectorComponent* m_detector = nullptr;
    LinkComponent* m_linkComponent = nullptr;
    bool m_disabled = false;
    ActorRefList m_previousActors;
    bool m_triggered = false;
    ActorRef m_activator;
    f32 m_timer = 0.0f;
    f32 m_activationTimer = 0.0f;
    f32 m_repeatTimer = 0.0f;
    bool m_alwaysActiveSet = false;
    vector<DelayedEventData, MemoryId::mId_Vector> m_delayedEvents;
    vector<DelayedEventData, MemoryId::mId_Vector> m_dueEvents;
};

class LD_TriggerComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LD_TriggerComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LD_TriggerComponent)

public:
    void onTemplateLoaded(bool) override {}
};
} // namespace ZOR
