#pragma once

#include "core/math/Vec2d.h"
#include "core/object/ObjectRef.h"
#include "core/string/StringID.h"
#include "engine/events/Event.h"
#include "engine/events/EventField.h"

// Events that push, stop or re-stick physical actors, tell stuck actors and
// fluids that collision polylines moved, register camera subjects and start
// camera shakes, and drive pad rumble and the menu cursor.
//
// Fields marked runtime are not serialized: senders fill them in code; a
// clone or an event read from cooked data has the constructor default.

namespace ZOR
{
// Adds a force to the receiver for its next physics step.
class EventAddForce : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventAddForce, Event, 0x67329674u)
    ZOR_DECLARE_SERIALIZE()

public:
    // Type 1 asks the receiver to apply its template's force multiplier.
    // Set by code only: the cooked form holds the force alone.
    ZOR_EVENT_FIELD(Vec2d, Force, force, Vec2d(0.f, 0.f))
    ZOR_EVENT_FIELD(u32, Type, type, 0)
};

// Sets the receiver's speed.
class EventSetSpeed : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventSetSpeed, Event, 0xAE569AD3u)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(Vec2d, Speed, speed, Vec2d(0.f, 0.f))
};

// Detaches the receiver from the polyline it stands on.
class EventUnstick : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventUnstick, Event, 0x03385B1Au)
};

// Disables (true) or enables (false) the receiver's physics.
class EventStickDisable : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventStickDisable, Event, 0xBB2DF121u)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(bool, Disable, disable, true)
};

// The polyline the receiver stands on changed shape: it searches again for
// an edge within searchDistance.
class EventPolylineChanged : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventPolylineChanged, Event, 0x1EEC7477u)
    ZOR_EVENT_FIELD(f32, SearchDistance, searchDistance, 0.1f) // runtime
};

// The collision polylines of a fluid string moved.
class EventFluidCollisionPolylineChanged : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventFluidCollisionPolylineChanged, Event, 0xE6C4F183u)
};

// Switches a fluid modifier on or off.
class EventFluidModifier : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventFluidModifier, Event, 0xB8C04557u)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(bool, Active, active, false)
};

// Links a wave generator to the receiving water frieze (true) or unlinks it.
// Neither registered nor created from data: it exists for its class id.
class EventOnLinkedToWaveGenerator : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventOnLinkedToWaveGenerator, Event, 0xE4DC7879u)
    ZOR_EVENT_FIELD(bool, Linked, linked, false)
    ZOR_EVENT_FIELD(ObjectRef, WaveGenerator, waveGenerator, ObjectRef::InvalidRef)
};

// Adds actors to the camera subjects or removes them: the activator by
// activatorAction, the actors linked from the sender by childrenAction.
class EventRegisterCameraSubject : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventRegisterCameraSubject, Event, 0x645157D0u)
    ZOR_DECLARE_SERIALIZE()

public:
    enum Action : i32
    {
        Action_None = 0,
        Action_Register = 1,
        Action_Unregister = 2,
    };

    ObjectRef getActivator() const override { return m_activator; }
    void setActivator(ObjectRef activator) override { m_activator = activator; }
    ZOR_EVENT_FIELD(Action, ActivatorAction, activatorAction, Action_None)
    ZOR_EVENT_FIELD(Action, ChildrenAction, childrenAction, Action_None)
    ZOR_EVENT_FIELD(f32, SubjectFactor, subjectFactor, 1.f)
    ObjectRef m_activator = ObjectRef::InvalidRef; // runtime
};

// Starts a named camera shake.
class EventCameraShake : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventCameraShake, Event, 0x1B58CF43u)
    ZOR_DECLARE_SERIALIZE()

public:
    const StringID& getShakeName() const { return m_shakeName; }
    void setShakeName(const StringID& name) { m_shakeName = name; }

protected:
    StringID m_shakeName;
};

// Makes the camera ignore (true) or accept (false) shakes.
class EventCameraIgnoreShake : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventCameraIgnoreShake, Event, 0x6D2CA7CBu)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(bool, Ignore, ignore, true)
};

// Starts a named pad rumble.
class EventPadRumbleStart : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventPadRumbleStart, Event, 0xAB107D88u)
    ZOR_DECLARE_SERIALIZE()

public:
    const StringID& getRumbleName() const { return m_rumbleName; }
    void setRumbleName(const StringID& name) { m_rumbleName = name; }

protected:
    StringID m_rumbleName;
};

// Stops the pad rumble.
class EventPadRumbleStop : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventPadRumbleStop, Event, 0x86461DD9u)
};

// Disables (true) or enables (false) the menu cursor driven by the pad.
class EventDisablePadCursor : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventDisablePadCursor, Event, 0x5B0A456Du)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(bool, Disable, disable, false)
};

} // namespace ZOR
