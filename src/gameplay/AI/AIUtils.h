#pragma once

#include "core/types.h"

// Helpers shared by AI behaviours and the components that drive actors.

namespace ZOR
{
class Event;
class ObjectRef;
class Pickable;
class Vec2d;
class PolyLine;
class PolyLineEdge;
class Actor;
class LinkComponent;

class AIUtils
{
public:
    static constexpr u32 NoEdge = 0xFFFFFFFFu;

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

    // The referenced object when it is a live actor, else null.
    static Actor* getActor(const ObjectRef& ref);
    // The referenced object when it is a polyline, else null.
    static PolyLine* getPolyLine(const ObjectRef& ref);
    // The polyline and, when the index names one of its edges (below its
    // point count minus one), that edge; both null otherwise.
    static void getPolyLine(const ObjectRef& ref, u32 edgeIndex, PolyLine*& polyline, const PolyLineEdge*& edge);
    // The edge after (forward) or before the given one: on the same
    // polyline; at its ends round a looping polyline, else the first edge of
    // the next connected polyline (forward) or the last edge of the previous
    // one (backward). A null polyline and NoEdge when there is none (also
    // for a null polyline or an index that names no edge).
    static void getAdjacentEdge(PolyLine* polyline, u32 edgeIndex, bool forward, PolyLine*& adjacent,
                                u32& adjacentIndex);

    // Walks the links of a link component, in link order, giving the ones
    // that resolve (from the link component's actor) to an existing actor;
    // links to nothing or to another kind of object are skipped.
    class LinkIterator
    {
    public:
        explicit LinkIterator(const LinkComponent* links) : m_links(links) {}
        // The next linked actor, null when none is left.
        Actor* getNextActor();

    private:
        const LinkComponent* m_links = nullptr;
        u32 m_index = 0;
    };

    // Installs the engine's graphic-component hooks onto these helpers and
    // the polyline edges' game-material lookup (called at start-up).
    static void installEngineHooks();
};
} // namespace ZOR
