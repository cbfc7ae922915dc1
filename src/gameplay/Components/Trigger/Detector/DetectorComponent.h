#pragma once

#include "core/container/SafeArray.h"
#include "core/container/vector.h"
#include "core/math/Vec2d.h"
#include "core/object/ObjectRef.h"
#include "engine/actors/ActorComponent.h"

// A detector keeps the list of the actors inside it: the specialised
// detectors refill it in their Update by their own rule, and triggers,
// trigger selections and other readers read it (never fill it). The base
// owns the list, a parallel list of contact positions (filled only by the
// detectors that know contact points) and the disabled flag that
// EventDisableCollision sets; it empties the list on a checkpoint load (when
// its template says so) and when the actor becomes inactive.

namespace ZOR
{
using ActorList = SafeArray<ActorRef, 8>;

class DetectorComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(DetectorComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    DetectorComponent() = default;
    ~DetectorComponent() override = default;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    // Registers for EventDisableCollision.
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    // Empties the list when the template resets on checkpoints.
    void onCheckpointLoaded() override;
    void onBecomeInactive() override;
    // EventDisableCollision: the disabled flag takes the event's flag (the
    // list itself is left to the next refill).
    void onEvent(Event* event) override;
    void validate(bool& ok) override { ok = true; }

    const ActorList& getActorsInside() const { return m_actorsInside; }
    u32 getActorsInsideCount() const { return m_actorsInside.size(); }
    const vector<Vec2d>& getContactPositions() const { return m_contactPositions; }
    bool isDisabled() const { return m_disabled; }
    // Whether an actor with that reference's id is in the list.
    bool isActorInside(const ActorRef& ref) const;

    // Read directly by the readers of the list (and filled by hand in tests).
    ActorList m_actorsInside;
    vector<Vec2d> m_contactPositions;
    bool m_disabled = false;

protected:
    const class DetectorComponent_Template* getTemplate() const;
    // Appends the reference unless an entry has its id; true when appended.
    bool addActorUnique(const ActorRef& ref);
};

class DetectorComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(DetectorComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(DetectorComponent)

public:
    DetectorComponent_Template() = default;
    ~DetectorComponent_Template() override = default;

    bool getResetOnCheckpoint() const { return m_resetOnCheckpoint; }

    bool m_resetOnCheckpoint = true;
};

// Whether the list holds an entry with the reference's id.
bool containsActor(const ActorList& list, const ActorRef& ref);
// Makes dst a copy of src in order, allocating only when dst must grow.
void copyActorList(ActorList& dst, const ActorList& src);
} // namespace ZOR
