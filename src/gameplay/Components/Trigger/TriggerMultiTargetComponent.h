#pragma once

#include "core/container/vector.h"
#include "core/object/IRTTIObject.h"
#include "core/object/ObjectRef.h"
#include "core/serializer/SerializerMacros.h"
#include "core/string/StringID.h"
#include "engine/actors/ActorComponent.h"
#include "gameplay/Components/Trigger/Detector/DetectorComponent.h"

// Turns its actor's detector into per-actor events: each actor that enters
// sends the enter events with itself as activator, each actor that stays
// sends the stay events (at most once per period of each), each actor that
// leaves sends the exit events. Every event entry has its own destinations,
// a send-once option and a checkpoint policy; all are placed on the
// instance.

namespace ZOR
{
class Actor;
class Event;
class LinkComponent;

// One children selection of a multi-target event: a link tag, or
// "_AllChildren" (every child), or "_DiscardWithTag" (children linked
// without tags or with a "delay" tag).
struct ChildrenTagParam
{
    ZOR_DECLARE_SERIALIZE_STRUCT(ChildrenTagParam)

public:
    LinkComponent* m_linkComponent = nullptr;
    StringID m_tag;
};

extern const StringID ALL_CHILDREN_STIRNGID;
extern const StringID DISCARD_WITH_TAG_STIRNGID;

class MultiTargetEvent : public IRTTIObject
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(MultiTargetEvent, IRTTIObject)
    ZOR_DECLARE_SERIALIZE()

public:
    enum CheckpointMode : i32
    {
        Checkpoint_Nothing = 0,
        Checkpoint_SendAgain = 1,
        Checkpoint_Forget = 2,
    };
    using EventList = vector<Event*, MemoryId::mId_Vector>;

    MultiTargetEvent() = default;
    // Every setting, the sent mark, the owner and link pointers and the tag
    // list; the activator is left invalid; every event is cloned.
    MultiTargetEvent(const MultiTargetEvent& other);
    MultiTargetEvent(MultiTargetEvent&& other) noexcept;
    MultiTargetEvent& operator=(const MultiTargetEvent&) = delete;
    MultiTargetEvent& operator=(MultiTargetEvent&&) = delete;
    ~MultiTargetEvent() override;

    virtual void init(Actor* owner);
    virtual void sendEvent(Actor* activator, bool retrigger);
    void SerializePersistent(CSerializerObject* serializer, u32 flags);
    void onCheckpointLoaded();

    EventList m_events; // owned
    bool m_sendOnce = false;
    bool m_sendToSelf = false;
    bool m_sendToActivator = false;
    bool m_broadcast = false;
    bool m_sendToLinkParents = false;
    bool m_sendToLinkedChildren = false;
    vector<ChildrenTagParam, MemoryId::mId_Vector> m_childrenTags;
    bool m_sendToParent = false;
    bool m_sendToBoundChildren = false;
    ActorRef m_activator;
    Actor* m_owner = nullptr;
    LinkComponent* m_linkComponent = nullptr;
    bool m_sent = false;
    i32 m_checkpointMode = Checkpoint_Nothing;

protected:
    void serializeSettings(CSerializerObject* serializer, u32 flags);
};

class MultiTargetUpdateEvent : public MultiTargetEvent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(MultiTargetUpdateEvent, MultiTargetEvent)
    ZOR_DECLARE_SERIALIZE()

public:
    MultiTargetUpdateEvent() = default;
    MultiTargetUpdateEvent(const MultiTargetUpdateEvent& other) = default;
    MultiTargetUpdateEvent(MultiTargetUpdateEvent&& other) noexcept = default;

    // Also restarts the timer.
    void init(Actor* owner) override;
    // Nothing while the period has not passed; else the base send and the
    // timer restarts.
    void sendEvent(Actor* activator, bool retrigger) override;

    f32 m_period = -1.0f;
    f32 m_timer = 0.0f;
};

class TriggerMultiTargetComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(TriggerMultiTargetComponent, ActorComponent, 0x01A4CB72u)
    ZOR_DECLARE_SERIALIZE()

public:
    enum MultiTargetState : u32
    {
        State_Enter = 0,
        State_Stay = 1,
        State_Exit = 2,
    };

    TriggerMultiTargetComponent() = default;
    ~TriggerMultiTargetComponent() override = default;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void Update(f32 dt) override;
    void onSceneActive() override;
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    void onCheckpointLoaded() override;
    void SerializePersistent(CSerializerObject* serializer, u32 flags) override;
    void onBecomeInactive() override;
    void validate(bool& ok) override { ok = true; }

    void init();
    // Exits for the actors inside while the world is active; forgets them.
    void clear();
    void sendEvent(ActorRef ref, MultiTargetState state);

    const ActorList& getInsideActors() const { return m_insideActors; }

    // Instance data (cooked).
    vector<MultiTargetEvent, MemoryId::mId_Vector> m_onEnterEvents;
    vector<MultiTargetUpdateEvent, MemoryId::mId_Vector> m_onStayEvents;
    vector<MultiTargetEvent, MemoryId::mId_Vector> m_onExitEvents;
    bool m_alwaysActive = false;

private:
    DetectorComponent* m_detector = nullptr;
    LinkComponent* m_linkComponent = nullptr;
    ActorList m_insideActors;
    ActorList m_current; // the detector's list of this update
};

class TriggerMultiTargetComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TriggerMultiTargetComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(TriggerMultiTargetComponent)
};
} // namespace ZOR
