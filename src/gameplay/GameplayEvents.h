#pragma once

#include "core/math/Color.h"
#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "core/string/StringID.h"
#include "engine/events/Event.h"
#include "gameplay/GameplayEventField.h"

#include <cfloat>

// The gameplay library's event catalogue: the payloads its components
// exchange (polyline contact, hanging, swimming, physics queries, ...). An
// event holds no behaviour; its class, its fields and their defaults are its
// meaning. Query events are sent with their defaults and the receiver writes
// its answer into the answer fields; a receiver that does not handle one
// leaves the defaults, which then are the answer.
//
// Payload (SerializeImpl): the "Event" group with the base part, then the
// serialized fields of the class in the order each class's comment gives;
// classes whose comment names none serialize only the base part.

namespace ZOR
{
class ObjectFactory;

// Registers the event classes of this library (the event and stim classes
// that cooked data may name) in an event factory or a staging factory.
void registerGameplayEventClasses(ObjectFactory& factory);

constexpr u32 k_noEdge = 0xFFFFFFFFu;

// --- Polyline contact, hanging, swimming and physics queries ---------------

// Plays the material effect fxId on the receiver's effect controller; an
// angle or a position left at FLT_MAX is not applied.
class GamePlayFXEvent : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(GamePlayFXEvent, Event)
    ZOR_EVENT_FIELD(StringID, FxId, fxId, StringID::Invalid)
    ZOR_EVENT_FIELD(f32, Angle, angle, FLT_MAX)
    ZOR_EVENT_FIELD(Vec3d, Pos, pos, Vec3d(FLT_MAX, FLT_MAX, FLT_MAX))
};

// A hanging actor (the sender) starts or stops hanging on an edge; edgeRatio
// places it on the edge (start + ratio * edge vector).
class EventHanging : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventHanging, Event)
    ZOR_EVENT_FIELD(ObjectRef, HangRef, hangRef, ObjectRef::InvalidRef)
    ZOR_EVENT_FIELD(ObjectRef, Polyline, polyline, ObjectRef::InvalidRef)
    ZOR_EVENT_FIELD(u32, EdgeIndex, edgeIndex, k_noEdge)
    ZOR_EVENT_FIELD(f32, Weight, weight, 0.0f)
    ZOR_EVENT_FIELD(Vec2d, Speed, speed, Vec2d::Zero())
    ZOR_EVENT_FIELD(f32, EdgeRatio, edgeRatio, 0.0f)
    ZOR_EVENT_FIELD(u32, CharacterSize, characterSize, 1u)
    ZOR_EVENT_FIELD(bool, IsHanging, isHanging, false)
};

// Updates the entry of a hanging actor (matched by sender).
class EventHangUpdate : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventHangUpdate, Event)
    ZOR_EVENT_FIELD(ObjectRef, Polyline, polyline, ObjectRef::InvalidRef)
    ZOR_EVENT_FIELD(u32, EdgeIndex, edgeIndex, k_noEdge)
    ZOR_EVENT_FIELD(f32, Weight, weight, 0.0f)
    ZOR_EVENT_FIELD(Vec2d, Speed, speed, Vec2d::Zero())
    ZOR_EVENT_FIELD(f32, EdgeRatio, edgeRatio, 0.0f)
};

// A mover (the sender) leaves (isSticked false) or lands on (true) an edge of
// a polyline. Serialized: isSticked, speed, polyline.
class EventStickOnPolyline : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventStickOnPolyline, Event)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(ObjectRef, Polyline, polyline, ObjectRef::InvalidRef)
    ZOR_EVENT_FIELD(u32, EdgeIndex, edgeIndex, k_noEdge)
    ZOR_EVENT_FIELD(f32, RelDist, relDist, 0.0f)
    ZOR_EVENT_FIELD(f32, Weight, weight, 0.0f)
    ZOR_EVENT_FIELD(Vec2d, Pos, pos, Vec2d::Zero())
    ZOR_EVENT_FIELD(Vec2d, Speed, speed, Vec2d::Zero())
    ZOR_EVENT_FIELD(bool, IsSticked, isSticked, false)
};

// A sticked mover moved to another edge of the same polyline.
class EventStickOnPolylineChangeEdge : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventStickOnPolylineChangeEdge, Event)
    ZOR_EVENT_FIELD(ObjectRef, Polyline, polyline, ObjectRef::InvalidRef)
    ZOR_EVENT_FIELD(u32, EdgeIndex, edgeIndex, k_noEdge)
    ZOR_EVENT_FIELD(f32, Weight, weight, 0.0f)
    ZOR_EVENT_FIELD(Vec2d, Pos, pos, Vec2d::Zero())
    ZOR_EVENT_FIELD(Vec2d, Speed, speed, Vec2d::Zero())
};

// To the mover's own actor after every change of sticked polyline or edge
// (none and k_noEdge once it left every polyline).
class EventStickOnPolylineUpdate : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventStickOnPolylineUpdate, Event)
    ZOR_EVENT_FIELD(ObjectRef, Polyline, polyline, ObjectRef::InvalidRef)
    ZOR_EVENT_FIELD(u32, EdgeIndex, edgeIndex, k_noEdge)
    ZOR_EVENT_FIELD(Vec2d, Speed, speed, Vec2d::Zero())
};

// An edge blocked the mover: the speed it had, the contact point and its
// position (both always set by the sender).
class EventBlockedByPolyline : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventBlockedByPolyline, Event)
    ZOR_EVENT_FIELD(ObjectRef, Polyline, polyline, ObjectRef::InvalidRef)
    ZOR_EVENT_FIELD(u32, EdgeIndex, edgeIndex, k_noEdge)
    ZOR_EVENT_FIELD(Vec2d, Speed, speed, Vec2d::Zero())
    ZOR_EVENT_FIELD(Vec2d, ContactPoint, contactPoint, Vec2d::Zero())
    ZOR_EVENT_FIELD(Vec2d, Pos, pos, Vec2d::Zero())
};

// The same blocking contact, to the owner of the blocking polyline.
class EventPolylineBlockingContact : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventPolylineBlockingContact, Event)
    ZOR_EVENT_FIELD(ObjectRef, Polyline, polyline, ObjectRef::InvalidRef)
    ZOR_EVENT_FIELD(u32, EdgeIndex, edgeIndex, k_noEdge)
    ZOR_EVENT_FIELD(Vec2d, Speed, speed, Vec2d::Zero())
    ZOR_EVENT_FIELD(Vec2d, ContactPoint, contactPoint, Vec2d::Zero())
};

// An impulse on a rope edge, split between the edge's two bodies by
// edgeRatio; k_noEdge does nothing.
class EventRopeSwingImpulse : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventRopeSwingImpulse, Event)
    ZOR_EVENT_FIELD(ObjectRef, Polyline, polyline, ObjectRef::InvalidRef)
    ZOR_EVENT_FIELD(u32, EdgeIndex, edgeIndex, k_noEdge)
    ZOR_EVENT_FIELD(f32, EdgeRatio, edgeRatio, 0.0f)
    ZOR_EVENT_FIELD(f32, Mass, mass, 0.0f)
    ZOR_EVENT_FIELD(Vec2d, Impulse, impulse, Vec2d::Zero())
    ZOR_EVENT_FIELD(u32, CharacterSize, characterSize, 1u)
};

// Tells an actor to leave the polyline it sticks to or hangs on.
class EventDetach : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventDetach, Event)
    ZOR_EVENT_FIELD(ObjectRef, Polyline, polyline, ObjectRef::InvalidRef)
    ZOR_EVENT_FIELD(u32, EdgeIndex, edgeIndex, k_noEdge)
};

// Query to a polyline's owner before a mover sticks to one of its edges
// (canStick) or treats it as an obstacle (canCollide); false refuses.
class EventQueryCanStickOrCollide : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventQueryCanStickOrCollide, Event)
    ZOR_EVENT_FIELD(bool, CanStick, canStick, true)
    ZOR_EVENT_FIELD(bool, CanCollide, canCollide, true)
};

// To a water frieze: entering adds the swimmer with the four parameters and
// the two flags; leaving removes it with fluidParamA and fluidFlagB. Not
// registered: code builds it.
class EventSwiming : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventSwiming, Event)
    ZOR_EVENT_FIELD(ObjectRef, Swimmer, swimmer, ObjectRef::InvalidRef)
    ZOR_EVENT_FIELD(bool, Entering, entering, false)
    ZOR_EVENT_FIELD(f32, FluidParamA, fluidParamA, 0.0f)
    ZOR_EVENT_FIELD(f32, FluidParamB, fluidParamB, 0.0f)
    ZOR_EVENT_FIELD(f32, FluidParamC, fluidParamC, 1.0f)
    ZOR_EVENT_FIELD(f32, FluidParamD, fluidParamD, 1.0f)
    ZOR_EVENT_FIELD(bool, FluidFlagA, fluidFlagA, false)
    ZOR_EVENT_FIELD(bool, FluidFlagB, fluidFlagB, false)
};

// A splash at pos on a water surface. Not registered.
class EventSwimingPlouf : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventSwimingPlouf, Event)
    ZOR_EVENT_FIELD(Vec2d, Pos, pos, Vec2d::Zero())
    ZOR_EVENT_FIELD(f32, SplashA, splashA, 0.0f)
    ZOR_EVENT_FIELD(f32, SplashB, splashB, 1.0f)
    ZOR_EVENT_FIELD(bool, SplashFlag, splashFlag, false)
};

// Named by data only.
class EventCollide : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventCollide, Event)
    ZOR_EVENT_FIELD(Vec2d, Point, point, Vec2d::Zero())
    ZOR_EVENT_FIELD(u32, Value, value, 0u)
    ZOR_EVENT_FIELD(void*, Reference, reference, nullptr)
    ZOR_EVENT_FIELD(bool, Flag, flag, false)
};

// A mover's position before and after a fixed physics step.
class EventPhysicsUpdated : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventPhysicsUpdated, Event)
    ZOR_EVENT_FIELD(Vec2d, PrevPos, prevPos, Vec2d::Zero())
    ZOR_EVENT_FIELD(Vec2d, Pos, pos, Vec2d::Zero())
};

// An actor is crushed. Serialized: crushMode (enum 0..2), crushDir,
// crushPos, crushFlag, crushScale.
class EventCrushed : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventCrushed, Event)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(u32, CrushMode, crushMode, 1u)
    ZOR_EVENT_FIELD(Vec2d, CrushDir, crushDir, Vec2d::Zero())
    ZOR_EVENT_FIELD(Vec3d, CrushPos, crushPos, Vec3d(0.0f, 0.0f, 0.0f))
    ZOR_EVENT_FIELD(bool, CrushFlag, crushFlag, true)
    ZOR_EVENT_FIELD(f32, CrushScale, crushScale, 1.0f)
};
} // namespace ZOR
