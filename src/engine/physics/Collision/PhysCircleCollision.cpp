// Circles against circles and polygons, and rays against circles.

#include "core/math/Geometry2d.h"
#include "core/math/Transform2d.h"
#include "engine/physics/Collision/CollisionCommon.h"
#include "engine/physics/Collision/PhysPolygonCollision.h"
#include "engine/physics/PhysCollisionSolver.h"
#include "engine/physics/PhysShapes.h"

#include <cfloat>
#include <cmath>

namespace ZOR
{
using CollisionDetail::clampTo;
using CollisionDetail::unit;

namespace
{
f32 radiusOf(const PhysSweepInfo& sweep)
{
    return static_cast<const PhysShapeCircle*>(sweep.m_shape)->getRadius();
}
} // namespace

bool PhysCollisionSolver::collideCircleCircle(const PhysSweepInfo& a, const PhysSweepInfo& b,
                                              PhysContactsContainer& contacts)
{
    const f32 ra = radiusOf(a);
    const f32 rb = radiusOf(b);
    SCollidableContact contact;
    if (a.m_moving && a.m_movementLength > 0.0f)
    {
        Vec2d closestA;
        Vec2d closestB;
        const f32 squared = Segment_Segment_Dist(a.m_prevPos, a.m_pos, b.m_prevPos, b.m_pos, &closestA, &closestB);
        if (squared > (ra + rb) * (ra + rb) + 1e-5f)
            return false;
        const Vec2d n = unit(closestB - closestA);
        contact.m_contactPoint = closestB - n * rb;
        contact.m_pos = closestA;
        contact.m_normal = n;
        contact.m_t = (closestA - a.m_prevPos).norm() / a.m_movementLength;
    }
    else
    {
        const Vec2d d = b.m_prevPos - a.m_prevPos;
        if (d.sqrnorm() > (ra + rb) * (ra + rb))
            return false;
        const Vec2d n = unit(d);
        contact.m_contactPoint = a.m_prevPos + n * (d.norm() - rb);
        contact.m_pos = a.m_prevPos;
        contact.m_normal = n;
        contact.m_t = 0.0f;
    }
    if (!contacts.full())
        contacts.push_back(contact);
    return true;
}

bool PhysCollisionSolver::collideCirclePolygon(const PhysSweepInfo& circle, const PhysSweepInfo& polygonSweep,
                                               PhysContactsContainer& contacts)
{
    const PhysShapePolygon& polygon = *static_cast<const PhysShapePolygon*>(polygonSweep.m_shape);
    const Transform2d xf = makeShapeTransform(polygonSweep.m_pos, polygonSweep.m_angle);
    const Vec2d c = circle.m_pos;
    const f32 reach = radiusOf(circle) + 1e-5f;
    f32 best = FLT_MAX;
    bool touching = false;
    bool deep = true;
    Vec2d recordedPoint(0.0f, 0.0f);
    Vec2d recordedNormal(0.0f, 0.0f);
    const u32 count = std::min(polygon.getEdgeCount(), polygon.getVertexCount());
    for (u32 i = 0; i < count; ++i)
    {
        const Vec2d p = xf.transformPos(polygon.getVertex()[i]);
        const Vec2d d = xf.transformVector(polygon.getEdges()[i]);
        const Vec2d toCentre = c - p;
        // How far c lies inside the edge's line (the outward normal is
        // (-d.y, d.x)).
        const f32 inside = toCentre.x * d.y - toCentre.y * d.x;
        if (!(inside < best))
            continue;
        const Vec2d nearest = p + d * clampTo(toCentre.dot(d), 0.0f, polygon.getEdgeLengths()[i]);
        if ((nearest - c).sqrnorm() <= reach * reach)
        {
            touching = true;
            deep = false;
            recordedPoint = nearest;
            recordedNormal = Vec2d(-d.y, d.x);
        }
        else if (deep && reach < inside)
        {
            recordedPoint = nearest;
            recordedNormal = Vec2d(-d.y, d.x);
        }
        else
        {
            deep = false;
        }
        best = inside;
    }
    SCollidableContact contact;
    contact.m_pos = c;
    contact.m_contactPoint = recordedPoint;
    contact.m_t = 1.0f;
    if (touching)
        contact.m_normal = unit(recordedPoint - c);
    else if (deep)
        contact.m_normal = -recordedNormal;
    else
        return false;
    if (!contacts.full())
        contacts.push_back(contact);
    return true;
}

bool PhysCollisionSolver::rayCast(const Vec2d& from, const Vec2d& to, const PhysShapeCircle& circle, const Vec2d& pos,
                                  f32, RayCastContacts& contacts)
{
    const Vec2d d = to - from;
    const f32 squaredLength = d.sqrnorm();
    // A ray of no length crosses nothing (and would divide by 0 below).
    if (squaredLength == 0.0f || contacts.full())
        return false;
    const f32 r = circle.getRadius();
    const Vec2d u = unit(d);
    const Vec2d f = from - pos;
    if (u.x * f.y - u.y * f.x > r)
        return false;
    const f32 b = 2.0f * d.dot(f);
    const f32 disc = b * b - 4.0f * squaredLength * (f.sqrnorm() - r * r);
    if (disc < 0.0f)
        return false;
    const f32 root = std::sqrt(disc);
    const f32 s1 = (-b - root) / (2.0f * squaredLength);
    const f32 s2 = (root - b) / (2.0f * squaredLength);
    const f32 lo = std::min(s1, s2);
    const f32 hi = std::max(s1, s2);
    if ((lo < 0.0f && hi < 0.0f) || (lo > 1.0f && hi > 1.0f))
        return false;
    SRayCastContact contact;
    contact.m_enterT = clampTo(lo, 0.0f, 1.0f);
    contact.m_exitT = clampTo(hi, 0.0f, 1.0f);
    return contacts.push_back(contact);
}
} // namespace ZOR
