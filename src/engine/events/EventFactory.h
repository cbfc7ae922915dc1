#pragma once

#include "core/object/ObjectFactory.h"
#include "core/types.h"

// The event factory: the class-id map through which cooked data creates
// events and against which per-actor registrations test the class hierarchy.
// The game interface constructs it and makes it current at start-up (before
// any data is read); the engine reaches it only through these functions.

namespace ZOR
{
class Event;

// The current event factory, or null before start-up made one.
ObjectFactory* getEventFactory();
void setEventFactory(ObjectFactory* factory);

// Registers the engine's 86 event classes that cooked data may name, in the
// engine's registration order (the game interface adds the gameplay
// library's events after them). EventTimeFactor, EventUiMask,
// EventMobileCallbacks, EventAppRatingCallbacks and EventAchievementUnlocked
// are left out: only code creates them, and a cooked list naming one of them
// fails to read.
void registerEngineEventClasses(ObjectFactory& factory);

// Registers the gameplay events whose classes the engine holds because its
// components listen for them: EventViewportVisibility and EventShow (graphic
// components), EventQueryPhysicsData (physics components), EventAnimUpdated
// (animated components to their actor), EventQueryPhysShape
// and EventDisableCollision (water and friezes) and the animation
// frame events AnimFXEvent, AnimAnimationEvent, AnimGameplayEvent and
// AnimPolylineEvent (sent to actors by animations; cooked data names them
// too). An actor accepts a listener only for a class the current event
// factory knows, so the game interface registers these with the gameplay
// library's events.
void registerEngineHeldGameplayEventClasses(ObjectFactory& factory);

// The factory record of an event class (class id and static class test), or
// null when the class is not registered in the current event factory (or
// there is none).
const ObjectFactory::ClassInfo* getEventClassInfo(u32 classId);

// Whether the class of the record is the class baseClassId or derives from
// it (its static class test accepts the id).
inline bool isEventClassOrDerived(const ObjectFactory::ClassInfo& eventClass, u32 baseClassId)
{
    return eventClass.m_isClassCRC != nullptr && eventClass.m_isClassCRC(baseClassId);
}

// A copy of a prototype event: a new object of its class, read back from the
// prototype written with 0x80 and read with 0x40, so it carries the sender
// and every serialized field while the fields that are not serialized keep
// their constructor defaults. Null (with a log line) when the copy cannot be
// made.
Event* cloneEvent(Event* prototype);

// The same into an existing event of the same class; false when the classes
// differ or the read failed.
bool cloneEventInto(Event* prototype, Event* target);
} // namespace ZOR
