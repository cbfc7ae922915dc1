#pragma once

#include "core/container/vector.h"
#include "core/object/ObjectRef.h"
#include "engine/actors/ActorComponent.h"
#include "gameplay/Components/Trigger/Detector/DetectorComponent.h"

// A trigger compares its actor's detector list with the list it saw on the
// previous update and sends the template's enter event for the actors that
// came in and its exit event for those that left (per actor, once for the
// group, continuously, or only when every counted player is inside). It also
// fires on a hit stimulus, on an EventTrigger from another actor, on being
// crushed, or on a timer. Its mode says whether it fires once, re-fires
// after a checkpoint load, re-arms on a checkpoint load or fires every time;
// the template's flags say where the events go. A positive delay queues the
// sends, counted down on every update.

namespace ZOR
{
class LinkComponent;
class TriggerComponent_Template;

class TriggerComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TriggerComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    enum Mode : u32
    {
        Mode_Once = 1,
        Mode_RetriggerOnCheckpoint = 2,
        Mode_RearmOnCheckpoint = 3,
        Mode_Always = 4,
    };

    struct DelayedEventData
    {
        ActorRef m_activator;
        bool m_enter = true;
        bool m_retrigger = false;
        f32 m_remaining = 0.0f;
    };
    using DelayedEventList = vector<DelayedEventData, MemoryId::mId_Vector>;

    TriggerComponent() = default;
    // Deletes the owned events.
    ~TriggerComponent() override;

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
    void onBecomeInactive() override;
    void onEvent(Event* event) override;
    void validate(bool& ok) override { ok = true; }

    // The enter (or exit) event to the activator: queued for m_delay seconds
    // when the delay is positive, else delivered at once. Nothing without
    // that event.
    virtual void sendEvent(ActorRef activator, bool enter, bool retrigger);
    // Compares the actors inside with m_previousActors and sends what is
    // due; may empty actors (re-armed by an exit).
    virtual void checkSendEvent(ActorList& actors);

    // Sends the exits still due (while the world is active and the trigger
    // enabled), forgets the actors seen and drops the pending sends.
    void clear();

    bool isTriggered() const { return m_triggered; }
    // The checkpoint component re-arms the trigger through this.
    void setTriggered(bool triggered) { m_triggered = triggered; }
    const ActorRef& getActivator() const { return m_activator; }
    DetectorComponent* getDetector() const { return m_detector; }
    const ActorList& getPreviousActors() const { return m_previousActors; }
    const DelayedEventList& getDelayedEvents() const { return m_delayedEvents; }
    Event* getEnterEvent() const { return m_enterEvent; }
    Event* getExitEvent() const { return m_exitEvent; }
    bool isDisabled() const { return m_disabled; }

    // Instance data (cooked).
    u32 m_mode = 0;
    f32 m_delay = 0.0f;
    bool m_extraFlag = false;
    bool m_keepAlwaysActive = false;
    Event* m_timedEvent = nullptr; // owned

protected:
    const TriggerComponent_Template* getTemplate() const;
    // True while the once rule stops new sends.
    bool isFiringBlocked() const { return m_mode != Mode_Always && m_triggered; }
    // The delivery of one event to the template's targets.
    void deliver(Event* event, const ActorRef& activator, bool retrigger);
    // Counts the queued sends down by dt and delivers the due ones.
    void updateDelayedEvents(f32 dt);
    // Counted players (all slots, active, with a controller, in the game
    // modes of bit 0x1000).
    static u32 countPlayers();

    DetectorComponent* m_detector = nullptr;
    LinkComponent* m_linkComponent = nullptr;
    bool m_disabled = false;
    ActorList m_previousActors;
    Event* m_enterEvent = nullptr; // owned copy
    Event* m_exitEvent = nullptr;  // owned copy
    f32 m_timer = 0.0f;
    bool m_alwaysActiveSet = false;
    DelayedEventList m_delayedEvents;
    bool m_triggered = false;
    ActorRef m_activator;
    // The detector's list of this update (kept for its storage).
    ActorList m_currentActors;
    // Sends taken out of m_delayedEvents for delivery (kept for its storage).
    DelayedEventList m_dueEvents;
};

class TriggerComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TriggerComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(TriggerComponent)

public:
    TriggerComponent_Template() = default;
    // Deletes both events.
    ~TriggerComponent_Template() override;

    void onTemplateLoaded(bool) override {}

    Event* m_onEnterEvent = nullptr; // owned
    Event* m_onExitEvent = nullptr;  // owned
    bool m_resetOnExit = false;
    bool m_perActor = true;
    bool m_allPlayers = false;
    bool m_continuous = false;
    bool m_useDetector = true;
    bool m_triggerOnHitStim = false;
    bool m_triggerOnCrush = false;
    bool m_triggerOnEventTrigger = false;
    bool m_sendToSelf = true;
    bool m_sendToLinkedChildren = false;
    bool m_sendToBoundChildren = false;
    bool m_sendToParent = false;
    bool m_sendToActivator = false;
    bool m_sendToGameManager = false;
    bool m_broadcast = false;
};
} // namespace ZOR
