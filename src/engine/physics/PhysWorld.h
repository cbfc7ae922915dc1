#pragma once

#include "core/container/vector.h"
#include "core/math/Vec2d.h"
#include "core/types.h"
#include "engine/physics/PhysCollisionSolver.h"
#include "engine/scene/DepthRange.h"

// The 2D physics world. The registry creates it (memory category 14) and the
// world manager steps it once per update. It keeps its step count and
// accumulated time, and answers ray casts against the environment: the
// collision polylines inserted at a depth, each with its collision filter.
// Everything is keyed by depth: a query at depth z only sees what was
// inserted at z's depth range (z rounded to the nearest whole number).
//
// Bodies, phantoms and their pools come with the physics subsystem; until
// then an environment polyline stands for the body of a collision polyline.

namespace ZOR
{
class PolyLine;

class PhysWorld
{
public:
    PhysWorld() = default;
    PhysWorld(const PhysWorld&) = delete;
    PhysWorld& operator=(const PhysWorld&) = delete;

    // Steps the world by dt seconds.
    void update(f32 dt);

    u32 getStepCount() const { return m_stepCount; }
    f64 getTotalTime() const { return m_totalTime; }

    // Makes the polyline part of the environment of z's depth range, found by
    // ray casts whose filter shares a bit with collisionFilter. A polyline
    // already inserted moves to the new depth and filter. False for null.
    // The polyline is not owned and must be removed before it is destroyed.
    bool insertEnvironmentPolyLine(PolyLine* polyline, u32 collisionFilter, f32 z);
    // Takes it out again (nothing when it is not inserted).
    void removeEnvironmentPolyLine(const PolyLine* polyline);
    u32 getEnvironmentPolyLineCount() const { return m_environment.size(); }

    // Casts the segment from..to against the environment of z's depth range
    // whose filter shares a bit with `filter` and whose box meets the
    // segment's box, in insertion order, appending one contact per polyline
    // crossed (collidable and owner: the polyline) until the array is full.
    // Contacts are not sorted. True when the array holds a contact after the
    // call; the array is never cleared.
    bool rayCastEnvironment(const Vec2d& from, const Vec2d& to, u32 filter, f32 z, RayCastContacts& contacts) const;

private:
    struct EnvironmentEntry
    {
        PolyLine* m_polyline = nullptr;
        u32 m_collisionFilter = 0;
        DepthRange m_depth;
    };

    u32 m_stepCount = 0;
    f64 m_totalTime = 0.0;
    vector<EnvironmentEntry, MemoryId::mId_Physics> m_environment;
};
} // namespace ZOR
