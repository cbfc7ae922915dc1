#pragma once

#include "core/container/FixedArray.h"
#include "engine/physics/PhysCollisionSolver.h"
#include "gameplay/GameplayEvents.h"

// Stims: events that hit every actor a shape touches instead of one named
// receiver. A sender asks the stims manager for a stim of a class, fills
// its sweep (prevPos to pos, angle, depth) and its fields and sends it; the
// manager delivers it once per touched collidable, with the contacts of the
// receiving actor attached, and answers the sender with an EventStimNotify
// per delivery.

namespace ZOR
{
class PhysShape;

class EventStim : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventStim, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    using Contacts = FixedArray<SCollidableContact, CollidableContactMax>;

    // Back to a fresh delivery: no contacts, propagation on.
    virtual void reset();

    // The manager's pooled shape; null when the stim has none.
    PhysShape* getShape() const { return m_shape; }
    void setShape(PhysShape* shape) { m_shape = shape; }
    Contacts& getContacts() { return m_contacts; }
    const Contacts& getContacts() const { return m_contacts; }

    ZOR_EVENT_FIELD(ObjectRef, ReceiverCollidable, receiverCollidable, ObjectRef::InvalidRef)
    ZOR_EVENT_FIELD(Vec2d, Pos, pos, Vec2d::Zero())
    ZOR_EVENT_FIELD(Vec2d, PrevPos, prevPos, Vec2d::Zero())
    ZOR_EVENT_FIELD(f32, Angle, angle, 0.0f)
    ZOR_EVENT_FIELD(f32, Depth, depth, 0.0f)
    ZOR_EVENT_FIELD(bool, StopPropagation, stopPropagation, false)

protected:
    PhysShape* m_shape = nullptr;
    Contacts m_contacts;
};

// A hit. Serialized: the "EventStim" group with the stim's payload, then
// hitLevel, direction, faction, hitPos.
class HitStim : public EventStim
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(HitStim, EventStim)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr u32 OwnFaction = 0xFFFFFFFFu;

    void reset() override;
    virtual Vec2d getDirection() const { return m_direction; }
    void setDirection(const Vec2d& direction) { m_direction = direction; }
    // The action a receiver plays for this hit; none in this class.
    virtual u32 getActionFromHit() const { return 0xFFFFFFFFu; }

    ZOR_EVENT_FIELD(u32, HitLevel, hitLevel, 0u)
    ZOR_EVENT_FIELD(f32, HitValueA, hitValueA, 1.0f)
    ZOR_EVENT_FIELD(f32, HitValueB, hitValueB, 1.0f)
    ZOR_EVENT_FIELD(Vec3d, HitPos, hitPos, Vec3d(0.0f, 0.0f, 0.0f))
    ZOR_EVENT_FIELD(u32, Faction, faction, OwnFaction)
    ZOR_EVENT_FIELD(ObjectRef, HitSource, hitSource, ObjectRef::InvalidRef)

protected:
    Vec2d m_direction = Vec2d::Zero();
};

// The touch-screen stim. Serialized: the "EventStim" group, then
// touchLevel, direction, faction, touchPos.
class DRCStim : public EventStim
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(DRCStim, EventStim)
    ZOR_DECLARE_SERIALIZE()

public:
    void reset() override;
    virtual Vec2d getDirection() const { return m_direction; }
    void setDirection(const Vec2d& direction) { m_direction = direction; }

    ZOR_EVENT_FIELD(u32, TouchLevel, touchLevel, 0u)
    ZOR_EVENT_FIELD(Vec3d, TouchPos, touchPos, Vec3d(0.0f, 0.0f, 0.0f))
    ZOR_EVENT_FIELD(u32, Faction, faction, 0xFFFFFFFFu)
    ZOR_EVENT_FIELD(ObjectRef, TouchSource, touchSource, ObjectRef::InvalidRef)

protected:
    Vec2d m_direction = Vec2d::Zero();
};

// Wind along windDir. Serialized: the "EventStim" group only.
class WindStim : public EventStim
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(WindStim, EventStim)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(Vec2d, WindDir, windDir, Vec2d::Zero())
};

// Sent by a moving solid polyline point along its unit direction moveDir.
// Serialized: the "EventStim" group only.
class SolidStim : public EventStim
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(SolidStim, EventStim)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(Vec2d, MoveDir, moveDir, Vec2d::Zero())
};

// The answer to a stim's sender after each delivery; its sender is the
// actor that received the stim, its fields the delivered contact.
class EventStimNotify : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventStimNotify, Event)
    ZOR_EVENT_FIELD(ObjectRef, ContactCollidable, contactCollidable, ObjectRef::InvalidRef)
    ZOR_EVENT_FIELD(ObjectRef, ContactOwner, contactOwner, ObjectRef::InvalidRef)
    ZOR_EVENT_FIELD(Vec2d, ContactPoint, contactPoint, Vec2d::Zero())
    ZOR_EVENT_FIELD(Vec2d, ContactVecA, contactVecA, Vec2d::Zero())
    ZOR_EVENT_FIELD(Vec2d, ContactVecB, contactVecB, Vec2d::Zero())
    ZOR_EVENT_FIELD(u32, ContactEdgeIndex, contactEdgeIndex, k_noEdge)
    ZOR_EVENT_FIELD(f32, ContactValue, contactValue, -1.0f)
};
} // namespace ZOR
