#pragma once

// Helpers shared by AI behaviours and the components that drive actors.

namespace ZOR
{
class Event;
class Pickable;

class AIUtils
{
public:
    // True when the second event is of the first one's class (or a
    // subclass) and, for EventTrigger, has the same activated state, for
    // EventGeneric the same id; false for a null first event.
    static bool matchEvent(const Event* expected, const Event* received);
    // Puts a 3D pickable into (takes it out of) the world update's
    // always-active set; 2D pickables and null are ignored.
    static void setAlwaysActive(Pickable* pickable, bool alwaysActive);
};
} // namespace ZOR
