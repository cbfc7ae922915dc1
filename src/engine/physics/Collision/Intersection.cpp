#include "engine/physics/Collision/Intersection.h"

#include "core/math/Geometry2d.h"
#include "engine/physics/Collision/CollisionCommon.h"

#include <algorithm>
#include <cmath>

namespace ZOR
{
namespace
{
using CollisionDetail::clampTo;
using CollisionDetail::SmallValue;
using CollisionDetail::unit;

// Whether the squared distance from centre to segment s-e is at most r².
bool segmentWithinRadius(const Vec2d& s, const Vec2d& e, const Vec2d& centre, f32 radius)
{
    const Vec2d along = e - s;
    const f32 squaredLength = along.sqrnorm();
    f32 f = 0.0f;
    if (squaredLength > 0.0f)
        f = clampTo((centre - s).dot(along) / squaredLength, 0.0f, 1.0f);
    const Vec2d nearest = s + along * f;
    return (centre - nearest).sqrnorm() <= radius * radius;
}
} // namespace

bool IntersectionMath::isPointInTriangle(const Vec2d& a, const Vec2d& b, const Vec2d& c, const Vec2d& p)
{
    if ((p - a).cross(b - a) < 0.0f || (p - b).cross(c - b) < 0.0f || (p - c).cross(a - c) < 0.0f)
        return false;
    if (a == b && b == c)
        return p == a;
    return true;
}

bool IntersectionMath::intersectTriangleWithCircle(const Vec2d& a, const Vec2d& b, const Vec2d& c,
                                                   const Vec2d& centre, f32 radius)
{
    if (isPointInTriangle(a, b, c, centre))
        return true;
    return segmentWithinRadius(a, b, centre, radius) || segmentWithinRadius(b, c, centre, radius) ||
           segmentWithinRadius(c, a, centre, radius);
}

bool IntersectionMath::intersectCapsuleWithTriangle(const Vec2d& a, const Vec2d& b, const Vec2d& c,
                                                    const Vec2d& start, const Vec2d& end, f32 radius, f32& t)
{
    if (intersectTriangleWithCircle(a, b, c, start, radius))
    {
        t = 0.0f;
        return true;
    }
    if (intersectTriangleWithCircle(a, b, c, end, radius))
    {
        t = 1.0f;
        return true;
    }
    const Vec2d move = end - start;
    const Vec2d d = unit(move);
    const f32 length = move.norm();
    const Vec2d side(-d.y, d.x);
    const auto local = [&](const Vec2d& v) { return Vec2d((v - start).dot(d), (v - start).dot(side)); };
    if (intersectTriangleWithRectangle(local(a), local(b), local(c), length, radius))
    {
        t = 0.5f;
        return true;
    }
    return false;
}

bool IntersectionMath::intersectTriangleWithRectangle(const Vec2d& a, const Vec2d& b, const Vec2d& c, f32 length,
                                                      f32 halfHeight)
{
    if ((a.x < 0.0f && b.x < 0.0f && c.x < 0.0f) || (a.x > length && b.x > length && c.x > length))
        return false;
    if ((a.y > halfHeight && b.y > halfHeight && c.y > halfHeight) ||
        (a.y < -halfHeight && b.y < -halfHeight && c.y < -halfHeight))
        return false;
    const auto strictlyInside = [&](const Vec2d& v)
    { return v.x > 0.0f && v.x < length && v.y > -halfHeight && v.y < halfHeight; };
    if (strictlyInside(a) || strictlyInside(b) || strictlyInside(c))
        return true;
    return intersectLineWithRectangle(a, b, 0.0f, length, -halfHeight, halfHeight) ||
           intersectLineWithRectangle(b, c, 0.0f, length, -halfHeight, halfHeight) ||
           intersectLineWithRectangle(c, a, 0.0f, length, -halfHeight, halfHeight);
}

bool IntersectionMath::intersectLineWithRectangle(const Vec2d& a, const Vec2d& b, f32 xMin, f32 xMax, f32 yMin,
                                                  f32 yMax)
{
    // A vertical segment has no slope: it never counts.
    if (b.x == a.x)
        return false;
    const f32 slope = (b.y - a.y) / (b.x - a.x);
    const f32 intercept = a.y - a.x * slope;
    f32 spanLow = intercept + slope * (slope > 0.0f ? xMin : xMax);
    f32 spanHigh = intercept + slope * (slope > 0.0f ? xMax : xMin);
    spanLow = std::max(spanLow, std::min(a.y, b.y));
    spanHigh = std::min(spanHigh, std::max(a.y, b.y));
    return spanLow < spanHigh && spanHigh >= yMin && spanLow <= yMax;
}

bool IntersectionMath::intersectMovingCircleWithSegment(const Vec2d& p0, const Vec2d& p1, const Vec2d& segDir,
                                                        f32 segLength, const Vec2d& start, const Vec2d&,
                                                        const Vec2d& moveDir, f32 moveLength, f32 radius, f32& t,
                                                        Vec2d& pos, Vec2d& contact, Vec2d& normal)
{
    const f32 radiusSquared = radius * radius;
    // Touching at the start.
    {
        const f32 f = clampTo((start - p0).dot(segDir), 0.0f, segLength);
        const Vec2d nearest = p0 + segDir * f;
        if ((nearest - start).sqrnorm() <= radiusSquared)
        {
            t = 0.0f;
            pos = start;
            contact = nearest;
            normal = unit(nearest - start);
            return true;
        }
    }
    // Touching inside the segment: the centre where the circle first meets
    // the segment's line, when that lies on the move and over the segment.
    Vec2d crossing;
    if (Line_Line(start, moveDir, p0, segDir, crossing))
    {
        const Vec2d projection = p0 + segDir * (start - p0).dot(segDir);
        const f32 perp = (start - projection).norm();
        const Vec2d touch = perp <= SmallValue ? crossing - moveDir * radius
                                               : crossing - moveDir * (radius * (crossing - start).norm() / perp);
        const f32 travel = (touch - start).dot(moveDir);
        const f32 along = (touch - p0).dot(segDir);
        if (travel >= -SmallValue && travel <= moveLength && along >= 0.0f && along <= segLength)
        {
            pos = touch;
            contact = p0 + segDir * along;
            t = (touch - start).norm() / moveLength;
            normal = unit(contact - pos);
            return true;
        }
    }
    // Touching an end point, the one nearer the start first.
    const bool p1First = (p1 - start).sqrnorm() <= (start - p0).sqrnorm();
    const Vec2d* ends[2] = {p1First ? &p1 : &p0, p1First ? &p0 : &p1};
    for (const Vec2d* end : ends)
    {
        const f32 g = clampTo((*end - start).dot(moveDir), 0.0f, moveLength);
        if ((start + moveDir * g - *end).sqrnorm() <= radiusSquared)
        {
            intersectEndPointsMovingCircleEdge(start, moveDir, moveLength, radiusSquared, *end, t, pos, contact,
                                               normal);
            return true;
        }
    }
    return false;
}

void IntersectionMath::intersectEndPointsMovingCircleEdge(const Vec2d& start, const Vec2d& moveDir, f32 moveLength,
                                                          f32 radiusSquared, const Vec2d& point, f32& t, Vec2d& pos,
                                                          Vec2d& contact, Vec2d& normal)
{
    const Vec2d foot = start + moveDir * (point - start).dot(moveDir);
    const f32 distance = (point - foot).norm();
    const f32 back = std::sqrt(std::max(radiusSquared - distance * distance, 0.0f));
    pos = foot - moveDir * back;
    contact = point;
    t = (pos - start).norm() / moveLength;
    normal = unit(contact - pos);
}

bool IntersectionMath::intersectCircleWithSegment(const Vec2d& centre, f32 radius, const Vec2d& p0,
                                                  const Vec2d& segDir, f32 segLength, Vec2d& contact, Vec2d& normal)
{
    const f32 f = clampTo((centre - p0).dot(segDir), 0.0f, segLength);
    const Vec2d nearest = p0 + segDir * f;
    if ((centre - nearest).sqrnorm() > radius * radius)
        return false;
    contact = nearest;
    normal = unit(nearest - centre);
    return true;
}
} // namespace ZOR
