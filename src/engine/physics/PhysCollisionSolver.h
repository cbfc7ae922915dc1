#pragma once

#include "core/container/FixedArray.h"
#include "core/math/Vec2d.h"
#include "core/object/ObjectRef.h"
#include "core/types.h"

// The records of physics queries and the stateless routines that fill them.
// Callers own the result arrays; the routines append to them and allocate
// nothing.

namespace ZOR
{
class PolyLine;

// One shape crossed by a ray.
struct SRayCastContact
{
    static constexpr u32 NoEdge = 0xFFFFFFFFu;

    // The collidable crossed and its owner (for a polyline, the polyline);
    // filled by the world, left empty by the routines.
    ObjectRef m_collidableRef;
    ObjectRef m_ownerRef;
    // Polyline edges of the nearest and of the farthest crossing; NoEdge for
    // shapes that are not polylines.
    u32 m_enterEdge = NoEdge;
    u32 m_exitEdge = NoEdge;
    // Fractions of the ray (0 at its start, 1 at its end) where it enters and
    // leaves the shape.
    f32 m_enterT = 0.0f;
    f32 m_exitT = 0.0f;
};

// The most contacts one ray cast keeps.
constexpr u32 RayCastContactMax = 15;
using RayCastContacts = FixedArray<SRayCastContact, RayCastContactMax>;

class PhysCollisionSolver
{
public:
    // The segment from..to against every edge of the polyline (hole modes
    // are not looked at): false for fewer than 2 points, for no crossing or
    // a full array; else one contact with the nearest and the farthest
    // crossing appended.
    static bool rayCast(const Vec2d& from, const Vec2d& to, const PolyLine& polyline, RayCastContacts& contacts);
};
} // namespace ZOR
