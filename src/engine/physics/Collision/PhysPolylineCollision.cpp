// Circles against polylines (resting, swept, and against a polyline's own
// motion), polylines against polygons, and rays against polylines.

#include "core/math/Geometry2d.h"
#include "core/math/Transform2d.h"
#include "engine/physics/Collision/CollisionCommon.h"
#include "engine/physics/Collision/Intersection.h"
#include "engine/physics/Collision/PhysPolygonCollision.h"
#include "engine/physics/PhysCollisionSolver.h"
#include "engine/physics/PhysShapes.h"
#include "engine/physics/PolyLine.h"

#include <utility>

namespace ZOR
{
using CollisionDetail::clampTo;
using CollisionDetail::unit;

namespace
{
struct Triangle
{
    Vec2d p;
    Vec2d q;
    Vec2d s;
};

// The corner order the triangle tests expect (clockwise for y up).
Triangle ordered(Vec2d p, const Vec2d& q, Vec2d s)
{
    if (unit(q - p).cross(unit(s - q)) > 0.0f)
        std::swap(p, s);
    return Triangle{p, q, s};
}

// The area edge i swept from its old place o0-o1 to its new place n0-n1, as
// one or two triangles; returns how many.
u32 sweptEdgeTriangles(const Vec2d& o0, const Vec2d& o1, const Vec2d& n0, const Vec2d& n1, Triangle out[2])
{
    Vec2d crossing;
    f32 v = 0.0f;
    if (Segment_Segment(o0, o1, n0, n1, crossing, &v))
    {
        if (v == 0.0f)
        {
            out[0] = ordered(o0, n1, o1);
            return 1;
        }
        if (v == 1.0f)
        {
            out[0] = ordered(o0, n1, n0);
            return 1;
        }
        out[0] = ordered(o0, crossing, n0);
        out[1] = ordered(crossing, o1, n1);
        return 2;
    }
    out[0] = ordered(o0, o1, n0);
    out[1] = ordered(o1, n1, n0);
    return 2;
}
} // namespace

bool PhysCollisionSolver::collideCirclePolyline(const PhysSweepInfo& circle, const PhysSweepInfo& polylineSweep,
                                                PhysContactsContainer& contacts)
{
    const PolyLine* polyline = static_cast<const PhysShapePolyline*>(polylineSweep.m_shape)->getPolyline();
    if (polyline == nullptr || polyline->getPosCount() < 2)
        return false;
    const f32 r = static_cast<const PhysShapeCircle*>(circle.m_shape)->getRadius() + 1e-5f;
    const bool moving = circle.m_moving && circle.m_movementLength > 0.0f;
    bool appended = false;
    const u32 count = polyline->getPosCount();
    for (u32 i = 0; i + 1 < count && !contacts.full(); ++i)
    {
        const PolyLineEdge& edge = polyline->getEdgeAt(i);
        SCollidableContact contact;
        contact.m_edgeIndex = i;
        if (moving)
        {
            if (!IntersectionMath::intersectMovingCircleWithSegment(
                    edge.m_pos, edge.m_pos + edge.m_vector, edge.m_direction, edge.m_length, circle.m_prevPos,
                    circle.m_pos, circle.m_movementDir, circle.m_movementLength, r, contact.m_t, contact.m_pos,
                    contact.m_contactPoint, contact.m_normal))
                continue;
        }
        else
        {
            if (!IntersectionMath::intersectCircleWithSegment(circle.m_pos, r, edge.m_pos, edge.m_direction,
                                                              edge.m_length, contact.m_contactPoint,
                                                              contact.m_normal))
                continue;
            contact.m_pos = circle.m_pos;
            contact.m_t = 0.0f;
        }
        contacts.push_back(contact);
        appended = true;
    }
    return appended;
}

bool PhysCollisionSolver::collideCircleMovingPolyline(const PhysSweepInfo& circle, const PhysSweepInfo& polylineSweep,
                                                      PhysContactsContainer& contacts)
{
    const PhysShapeMovingPolyline& shape = *static_cast<const PhysShapeMovingPolyline*>(polylineSweep.m_shape);
    if (!shape.isMoved())
        return collideCirclePolyline(circle, polylineSweep, contacts);
    const PolyLine* source = shape.getPolyline();
    if (source == nullptr || source->getPosCount() < 2)
        return false;
    const PolyLine& previous = shape.getPreviousState();
    const f32 r = static_cast<const PhysShapeCircle*>(circle.m_shape)->getRadius();
    const bool resting = !(circle.m_movementLength >= 1e-4f);
    // Edges are paired by index: when the point count changed since the
    // last sync, only the edges both states have are swept.
    const u32 count = std::min(source->getPosCount(), previous.getPosCount());
    bool found = false;
    for (u32 i = 0; i + 1 < count; ++i)
    {
        const PolyLineEdge& edge = source->getEdgeAt(i);
        Triangle triangles[2];
        const u32 triangleCount = sweptEdgeTriangles(previous.getPosAt(i), previous.getPosAt(i + 1), source->getPosAt(i),
                                                     source->getPosAt(i + 1), triangles);
        bool hit = false;
        f32 t = 0.0f;
        for (u32 k = 0; k < triangleCount && !hit; ++k)
        {
            const Triangle& tri = triangles[k];
            if (resting)
                hit = IntersectionMath::intersectTriangleWithCircle(tri.p, tri.q, tri.s, circle.m_pos, r);
            else
                hit = IntersectionMath::intersectCapsuleWithTriangle(tri.p, tri.q, tri.s, circle.m_prevPos,
                                                                     circle.m_pos, r, t);
        }
        if (!hit)
            continue;
        found = true;
        const Vec2d at = resting ? circle.m_pos : circle.m_prevPos + circle.m_movement * t;
        SCollidableContact contact;
        contact.m_contactPoint =
            edge.m_pos + edge.m_direction * clampTo((at - edge.m_pos).dot(edge.m_direction), 0.0f, edge.m_length);
        contact.m_pos = at;
        contact.m_normal = unit(contact.m_contactPoint - at);
        contact.m_edgeIndex = i;
        contact.m_t = resting ? 0.0f : t;
        if (!contacts.full())
            contacts.push_back(contact);
    }
    return found;
}

bool PhysCollisionSolver::collidePolylinePolygon(const PhysSweepInfo& polylineSweep, const PhysSweepInfo& polygonSweep,
                                                 PhysContactsContainer& contacts)
{
    const PolyLine* polyline = static_cast<const PhysShapePolyline*>(polylineSweep.m_shape)->getPolyline();
    const PhysShapePolygon& polygon = *static_cast<const PhysShapePolygon*>(polygonSweep.m_shape);
    const u32 corners = polygon.getVertexCount();
    const u32 edges = std::min(polygon.getEdgeCount(), corners);
    if (polyline == nullptr || edges == 0)
        return false;
    const Transform2d xf = makeShapeTransform(polygonSweep.m_pos, polygonSweep.m_angle);
    const u32 count = polyline->getPosCount();
    bool found = false;
    for (u32 i = 0; i < edges; ++i)
    {
        const Vec2d a0 = xf.transformPos(polygon.getVertex()[i]);
        const Vec2d a1 = xf.transformPos(polygon.getVertex()[i + 1 < corners ? i + 1 : 0]);
        for (u32 j = 0; j + 1 < count; ++j)
        {
            const PolyLineEdge& edge = polyline->getEdgeAt(j);
            Vec2d crossing;
            if (!Segment_Segment(a0, a1, edge.m_pos, edge.m_pos + edge.m_vector, crossing))
                continue;
            found = true;
            SCollidableContact contact;
            contact.m_contactPoint = crossing;
            contact.m_pos = polygonSweep.m_pos;
            contact.m_normal = Vec2d(edge.m_direction.y, -edge.m_direction.x);
            contact.m_edgeIndex = j;
            contact.m_t = 1.0f;
            if (!contacts.full())
                contacts.push_back(contact);
        }
    }
    return found;
}

bool PhysCollisionSolver::rayCast(const Vec2d& from, const Vec2d& to, const PolyLine& polyline,
                                  RayCastContacts& contacts)
{
    const u32 count = polyline.getPosCount();
    if (count < 2 || from == to || contacts.full())
        return false;
    bool found = false;
    SRayCastContact contact;
    for (u32 j = 0; j + 1 < count; ++j)
    {
        const PolyLineEdge& edge = polyline.getEdgeAt(j);
        // The fraction along from..to where it crosses the edge.
        f32 w = 0.0f;
        Vec2d crossing(0.0f, 0.0f);
        if (!Segment_Segment(from, to, edge.m_pos, edge.m_pos + edge.m_vector, crossing, &w))
            continue;
        if (!found)
        {
            found = true;
            contact.m_enterT = contact.m_exitT = w;
            contact.m_enterEdge = contact.m_exitEdge = j;
        }
        else if (w < contact.m_enterT)
        {
            contact.m_enterT = w;
            contact.m_enterEdge = j;
        }
        else if (w > contact.m_exitT)
        {
            contact.m_exitT = w;
            contact.m_exitEdge = j;
        }
    }
    if (!found)
        return false;
    return contacts.push_back(contact);
}
} // namespace ZOR
