#pragma once

#include "core/types.h"

// Helpers shared by AI behaviours and the components that drive actors.

namespace ZOR
{
class Event;
class Pickable;
class Vec2d;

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
    // Sets the alpha of an actor (its graphic component, its text boxes and,
    // for a sub-scene actor, everything in its sub scene) or of a frieze;
    // other objects and null are ignored.
    static void setAlpha(Pickable* pickable, f32 alpha);
    // A fade that spreads out from a centre: the front leaves the centre at
    // the elapsed time 0 and moves outwards at 'spread' units per second (a
    // spread that is not positive reaches everything at once); each object
    // fades over 'duration' seconds from the moment the front reaches its
    // position, from 0 to 1 when fading in, from 1 to 0 otherwise. The
    // objects of a sub-scene actor each fade by their own distance.
    static void setRadialAlpha(Pickable* pickable, const Vec2d& centre, f32 spread, f32 elapsed, f32 duration,
                               bool fadeIn);
    // The alpha setRadialAlpha gives an object at that distance.
    static f32 getRadialAlpha(f32 distance, f32 spread, f32 elapsed, f32 duration, bool fadeIn);
};
} // namespace ZOR
