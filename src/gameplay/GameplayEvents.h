#pragma once

#include "core/math/Vec2d.h"
#include "core/object/ObjectRef.h"
#include "engine/events/Event.h"

// The gameplay library's own event classes. Each carries its payload only;
// the components that send and handle them give it its meaning.

namespace ZOR
{
class ObjectFactory;

// An actor sticks to (isSticked) or leaves a polyline; sent to the
// polyline's owner actor and frieze. Serialized: isSticked, speed, polyline.
class EventStickOnPolyline : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventStickOnPolyline, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    ObjectRef m_polyline;
    u32 m_edgeIndex = 0xFFFFFFFFu;
    f32 m_relDist = 0.0f;
    f32 m_weight = 0.0f;
    Vec2d m_pos = Vec2d(0.0f, 0.0f);
    Vec2d m_speed = Vec2d(0.0f, 0.0f);
    bool m_isSticked = false;
};

// An actor standing on a polyline passed to another of its edges; sent to
// the polyline's owner actor.
class EventStickOnPolylineChangeEdge : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventStickOnPolylineChangeEdge, Event)

public:
    ObjectRef m_polyline;
    u32 m_edgeIndex = 0xFFFFFFFFu;
    f32 m_weight = 0.0f;
    Vec2d m_pos = Vec2d(0.0f, 0.0f);
    Vec2d m_speed = Vec2d(0.0f, 0.0f);
};

// The actor's own edge changed (an empty polyline when it left); sent to
// the actor itself.
class EventStickOnPolylineUpdate : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventStickOnPolylineUpdate, Event)

public:
    ObjectRef m_polyline;
    u32 m_edgeIndex = 0xFFFFFFFFu;
    Vec2d m_speed = Vec2d(0.0f, 0.0f);
};

// A mover was stopped by a polyline edge; sent to the mover itself.
class EventBlockedByPolyline : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventBlockedByPolyline, Event)

public:
    ObjectRef m_polyline;
    u32 m_edgeIndex = 0xFFFFFFFFu;
    Vec2d m_speed = Vec2d(0.0f, 0.0f);
    Vec2d m_contactPoint = Vec2d(0.0f, 0.0f);
    Vec2d m_pos = Vec2d(0.0f, 0.0f);
};

// A mover was stopped by one of the receiver's polylines.
class EventPolylineBlockingContact : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventPolylineBlockingContact, Event)

public:
    ObjectRef m_polyline;
    u32 m_edgeIndex = 0xFFFFFFFFu;
    Vec2d m_speed = Vec2d(0.0f, 0.0f);
    Vec2d m_contactPoint = Vec2d(0.0f, 0.0f);
};

// Asks a polyline's owner whether a mover may stick to it and collide with
// it; the asker presets both to true, the receiver clears them to refuse.
class EventQueryCanStickOrCollide : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventQueryCanStickOrCollide, Event)

public:
    bool m_canStick = true;
    bool m_canCollide = true;
};

// The gameplay event classes built so far, in the event factory.
void registerGameplayEventClasses(ObjectFactory& factory);
} // namespace ZOR
