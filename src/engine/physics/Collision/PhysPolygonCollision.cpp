// Polygons against polygons (separating axes on the face normals, clipped
// contact points), and rays against polygons.

#include "engine/physics/Collision/PhysPolygonCollision.h"

#include "core/math/Geometry2d.h"
#include "core/math/Transform2d.h"
#include "engine/physics/Collision/CollisionCommon.h"
#include "engine/physics/PhysCollisionSolver.h"
#include "engine/physics/PhysShapes.h"

#include <cfloat>
#include <cmath>

namespace ZOR
{
using CollisionDetail::unit;

namespace
{
// v expressed in the frame of xf's columns: each component divided by the
// squared length of its column; (0, 0) for a degenerate column.
Vec2d intoFrame(const Transform2d& xf, const Vec2d& v)
{
    const Vec2d& x = xf.m_rot.m_xAxis;
    const Vec2d& y = xf.m_rot.m_yAxis;
    const f32 xx = x.sqrnorm();
    const f32 yy = y.sqrnorm();
    if (xx < 1e-5f || yy < 1e-5f)
        return Vec2d(0.0f, 0.0f);
    return Vec2d(v.dot(x) / xx, v.dot(y) / yy);
}

// Edges with their data: the corner count, unless the edge arrays are
// shorter.
u32 edgeCount(const PhysShapePolygon& polygon)
{
    return std::min(polygon.getEdgeCount(), polygon.getVertexCount());
}
} // namespace

Transform2d makeShapeTransform(const Vec2d& pos, f32 angle)
{
    const f32 c = std::cos(angle);
    const f32 s = std::sin(angle);
    return Transform2d(matrix2d(Vec2d(c, s), Vec2d(-s, c)), pos);
}

f32 EdgeSeparation(const PhysShapePolygon* p1, const Transform2d& xf1, u32 edge1, const PhysShapePolygon* p2,
                   const Transform2d& xf2)
{
    if (edge1 >= edgeCount(*p1) || p2->getVertexCount() == 0)
        return FLT_MAX;
    const Vec2d n = xf1.transformVector(p1->getNormals()[edge1]);
    const Vec2d m = intoFrame(xf2, n);
    const PhysShapePolygon::Points& corners = p2->getVertex();
    u32 deepest = 0;
    f32 smallest = FLT_MAX;
    for (u32 i = 0; i < corners.size(); ++i)
    {
        const f32 along = corners[i].dot(m);
        if (along < smallest)
        {
            smallest = along;
            deepest = i;
        }
    }
    const Vec2d v = xf2.transformPos(corners[deepest]);
    return n.dot(v - xf1.transformPos(p1->getVertex()[edge1]));
}

f32 FindMaxSeparation(const PhysShapePolygon* p1, const Transform2d& xf1, const PhysShapePolygon* p2,
                      const Transform2d& xf2, u32* edgeIndex)
{
    const u32 count = edgeCount(*p1);
    if (count == 0 || p2->getVertexCount() == 0)
        return FLT_MAX;
    const Vec2d d = intoFrame(xf1, xf2.transformPos(p2->getCentroid()) - xf1.transformPos(p1->getCentroid()));
    u32 edge = 0;
    f32 facing = -FLT_MAX;
    for (u32 i = 0; i < count; ++i)
    {
        const f32 dot = p1->getNormals()[i].dot(d);
        if (dot > facing)
        {
            facing = dot;
            edge = i;
        }
    }
    const f32 s = EdgeSeparation(p1, xf1, edge, p2, xf2);
    if (s > 0.0f)
        return s;
    const u32 prevEdge = edge > 0 ? edge - 1 : count - 1;
    const f32 sPrev = EdgeSeparation(p1, xf1, prevEdge, p2, xf2);
    if (sPrev > 0.0f)
        return sPrev;
    const u32 nextEdge = edge + 1 < count ? edge + 1 : 0;
    const f32 sNext = EdgeSeparation(p1, xf1, nextEdge, p2, xf2);
    if (sNext > 0.0f)
        return sNext;

    bool forward = false;
    u32 best = 0;
    f32 bestSep = 0.0f;
    if (sPrev > s && sPrev > sNext)
    {
        best = prevEdge;
        bestSep = sPrev;
    }
    else if (sNext > s)
    {
        forward = true;
        best = nextEdge;
        bestSep = sNext;
    }
    else
    {
        if (edgeIndex != nullptr)
            *edgeIndex = edge;
        return s;
    }
    // The walk climbs while the separation grows; it cannot pass every edge.
    for (u32 step = 0; step < count; ++step)
    {
        const u32 candidate = forward ? (best + 1 < count ? best + 1 : 0) : (best > 0 ? best - 1 : count - 1);
        const f32 sep = EdgeSeparation(p1, xf1, candidate, p2, xf2);
        if (sep > 0.0f)
            return sep;
        if (!(sep > bestSep))
            break;
        best = candidate;
        bestSep = sep;
    }
    if (edgeIndex != nullptr)
        *edgeIndex = best;
    return bestSep;
}

u32 ClipSegmentToLine(const ClipVertex in[2], const Vec2d& normal, f32 offset, ClipVertex out[2])
{
    u32 written = 0;
    const f32 d0 = normal.dot(in[0].m_pos) - offset;
    const f32 d1 = normal.dot(in[1].m_pos) - offset;
    if (d0 <= 0.0f)
        out[written++] = in[0];
    if (d1 <= 0.0f)
        out[written++] = in[1];
    if (d0 * d1 < 0.0f && written < 2)
    {
        const f32 interp = d0 / (d0 - d1);
        ClipVertex& v = out[written++];
        v = d0 > 0.0f ? in[0] : in[1];
        v.m_pos = in[0].m_pos + (in[1].m_pos - in[0].m_pos) * interp;
    }
    return written;
}

bool PhysCollisionSolver::collidePolygonPolygon(const PhysSweepInfo& a, const PhysSweepInfo& b,
                                                PhysContactsContainer& contacts)
{
    const PhysShapePolygon* polyA = static_cast<const PhysShapePolygon*>(a.m_shape);
    const PhysShapePolygon* polyB = static_cast<const PhysShapePolygon*>(b.m_shape);
    if (edgeCount(*polyA) == 0 || edgeCount(*polyB) == 0)
        return false;
    const Transform2d xfA = makeShapeTransform(a.m_pos, a.m_angle);
    const Transform2d xfB = makeShapeTransform(b.m_pos, b.m_angle);
    u32 edgeA = 0;
    const f32 sepA = FindMaxSeparation(polyA, xfA, polyB, xfB, &edgeA);
    if (sepA > 0.0f)
        return false;
    u32 edgeB = 0;
    const f32 sepB = FindMaxSeparation(polyB, xfB, polyA, xfA, &edgeB);
    if (sepB > 0.0f)
        return false;

    const PhysShapePolygon* reference = polyA;
    const PhysShapePolygon* incident = polyB;
    const Transform2d* xfRef = &xfA;
    const Transform2d* xfInc = &xfB;
    u32 refEdge = edgeA;
    bool flip = false;
    if (sepB > 0.98f * sepA + 0.001f)
    {
        reference = polyB;
        incident = polyA;
        xfRef = &xfB;
        xfInc = &xfA;
        refEdge = edgeB;
        flip = true;
    }

    // The incident edge: the one facing most against the reference face.
    const Vec2d refNormal = intoFrame(*xfInc, xfRef->transformVector(reference->getNormals()[refEdge]));
    const u32 incCount = edgeCount(*incident);
    u32 incEdge = 0;
    f32 lowest = FLT_MAX;
    for (u32 i = 0; i < incCount; ++i)
    {
        const f32 dot = incident->getNormals()[i].dot(refNormal);
        if (dot < lowest)
        {
            lowest = dot;
            incEdge = i;
        }
    }
    const u32 incCorners = incident->getVertexCount();
    ClipVertex incidentEdge[2];
    incidentEdge[0].m_pos = xfInc->transformPos(incident->getVertex()[incEdge]);
    incidentEdge[1].m_pos = xfInc->transformPos(incident->getVertex()[incEdge + 1 < incCorners ? incEdge + 1 : 0]);
    for (u32 i = 0; i < 2; ++i)
    {
        incidentEdge[i].m_referenceEdge = refEdge;
        incidentEdge[i].m_incidentEdge = incEdge;
        incidentEdge[i].m_incidentVertex = i;
    }

    const u32 refCorners = reference->getVertexCount();
    const Vec2d ref1 = xfRef->transformPos(reference->getVertex()[refEdge]);
    const Vec2d ref2 = xfRef->transformPos(reference->getVertex()[refEdge + 1 < refCorners ? refEdge + 1 : 0]);
    const Vec2d side = unit(ref2 - ref1);
    const Vec2d frontNormal(-side.y, side.x);
    const f32 frontOffset = frontNormal.dot(ref1);

    ClipVertex clipped1[2];
    ClipVertex clipped2[2];
    if (ClipSegmentToLine(incidentEdge, -side, -side.dot(ref1), clipped1) < 2)
        return false;
    if (ClipSegmentToLine(clipped1, side, side.dot(ref2), clipped2) < 2)
        return false;

    bool found = false;
    for (const ClipVertex& v : clipped2)
    {
        if (frontNormal.dot(v.m_pos) - frontOffset > 0.0f)
            continue;
        found = true;
        SCollidableContact contact;
        contact.m_contactPoint = v.m_pos;
        contact.m_pos = a.m_pos;
        contact.m_normal = flip ? -frontNormal : frontNormal;
        contact.m_t = 1.0f;
        if (!contacts.full())
            contacts.push_back(contact);
    }
    return found;
}

bool PhysCollisionSolver::rayCast(const Vec2d& from, const Vec2d& to, const PhysShapePolygon& polygon,
                                  const Vec2d& pos, f32 angle, RayCastContacts& contacts)
{
    const u32 corners = polygon.getVertexCount();
    if (corners < 2 || from == to || contacts.full())
        return false;
    // The ray in the polygon's frame.
    const f32 c = std::cos(angle);
    const f32 s = std::sin(angle);
    const auto local = [&](const Vec2d& p)
    {
        const Vec2d d = p - pos;
        return Vec2d(c * d.x + s * d.y, -s * d.x + c * d.y);
    };
    const Vec2d start = local(from);
    const Vec2d end = local(to);
    const Vec2d u = unit(end - start);
    const u32 count = edgeCount(polygon);
    bool found = false;
    bool startsInside = false;
    f32 lo = 0.0f;
    f32 hi = 0.0f;
    for (u32 i = 0; i < count; ++i)
    {
        const Vec2d& p0 = polygon.getVertex()[i];
        const Vec2d& p1 = polygon.getVertex()[i + 1 < corners ? i + 1 : 0];
        Vec2d crossing;
        f32 w = 0.0f;
        if (!Segment_Segment(start, end, p0, p1, crossing, &w))
            continue;
        if (!found)
        {
            found = true;
            lo = hi = w;
            startsInside = u.dot(polygon.getNormals()[i]) >= 0.0f;
            continue;
        }
        if (w < lo)
        {
            lo = w;
            startsInside = u.dot(polygon.getNormals()[i]) >= 0.0f;
        }
        if (w > hi)
            hi = w;
    }
    if (!found)
        return false;
    SRayCastContact contact;
    contact.m_enterT = startsInside ? 0.0f : lo;
    contact.m_exitT = startsInside ? hi : (lo != hi ? hi : 1.0f);
    return contacts.push_back(contact);
}
} // namespace ZOR
