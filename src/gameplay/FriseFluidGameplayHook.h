#pragma once

// The water events of the game that a water frieze hands to its water data:
// an actor sticking to or leaving the water's collision, swimming in or out,
// and a splash; and the water's own questions and effects sent to actors as
// the game's events. Installed as the frieze's water hooks.

#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "core/object/ObjectRef.h"

namespace ZOR
{
class DataFluid;
class Event;
class StringID;

namespace gameplay
{
// False when the event is none of the game's water events.
bool passFriseFluidEvent(Event* event, DataFluid& fluid);
// Asks the actor where it touches the water (EventQueryWaterInfluence, the
// frieze as sender); the question carries the actor's own position, which
// stays the answer when nothing changes it. False for an actor that is gone.
bool queryWaterPosition(const ObjectRef& actor, const ObjectRef& sender, Vec2d& position);
// Has the water's effect actor play a named effect at a position
// (EventPlayFX, the frieze as sender).
void playFluidFx(const ObjectRef& fxActor, const ObjectRef& sender, const StringID& name, const Vec3d& position);
} // namespace gameplay
} // namespace ZOR
