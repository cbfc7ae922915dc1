#pragma once

// The water events of the game that a water frieze hands to its water data:
// an actor sticking to or leaving the water's collision, swimming in or out,
// and a splash. Installed as the frieze's water-event hook.

namespace ZOR
{
class DataFluid;
class Event;

namespace gameplay
{
// False when the event is none of the game's water events.
bool passFriseFluidEvent(Event* event, DataFluid& fluid);
} // namespace gameplay
} // namespace ZOR
