#pragma once

#include "core/math/Vec2d.h"
#include "core/types.h"

// Stateless 2D intersection tests: point in triangle, triangle against circle,
// swept circle (capsule) against triangle, triangle and segment against an
// axis-aligned rectangle, and circles against segments. "Unit" below means
// divided by the length, or (0, 0) for a length of at most 1e-5.

namespace ZOR
{
class IntersectionMath
{
public:
    // p lies on the inner side of the three edges (cross(p - a, b - a) >= 0
    // and so on): a clockwise triangle (y up) holds its interior and border,
    // a counter-clockwise one only its border. A triangle of three equal
    // points holds only that point.
    static bool isPointInTriangle(const Vec2d& a, const Vec2d& b, const Vec2d& c, const Vec2d& p);
    // The centre is in the triangle or within radius of one of its edges.
    static bool intersectTriangleWithCircle(const Vec2d& a, const Vec2d& b, const Vec2d& c, const Vec2d& centre,
                                            f32 radius);
    // The area a circle sweeps from start to end meets the triangle; t is 0
    // (met at the start), 1 (at the end) or 0.5 (in between), written only
    // on true.
    static bool intersectCapsuleWithTriangle(const Vec2d& a, const Vec2d& b, const Vec2d& c, const Vec2d& start,
                                             const Vec2d& end, f32 radius, f32& t);
    // The triangle, in the rectangle's frame, meets x in [0, length] and y in
    // [-halfHeight, halfHeight].
    static bool intersectTriangleWithRectangle(const Vec2d& a, const Vec2d& b, const Vec2d& c, f32 length,
                                               f32 halfHeight);
    // The segment a-b meets the rectangle (horizontal and vertical segments
    // never do: their span is empty or their slope infinite).
    static bool intersectLineWithRectangle(const Vec2d& a, const Vec2d& b, f32 xMin, f32 xMax, f32 yMin, f32 yMax);
    // A circle moving from start to end (unit moveDir, moveLength > 0)
    // against the segment p0-p1 (unit segDir, segLength): on true, t in
    // [0, 1] is the fraction of the move at the first touch, pos the centre
    // then, contact the touched segment point and normal unit(contact - pos).
    // The outputs are written only on true.
    static bool intersectMovingCircleWithSegment(const Vec2d& p0, const Vec2d& p1, const Vec2d& segDir, f32 segLength,
                                                 const Vec2d& start, const Vec2d& end, const Vec2d& moveDir,
                                                 f32 moveLength, f32 radius, f32& t, Vec2d& pos, Vec2d& contact,
                                                 Vec2d& normal);
    // The moving circle against one point known to be touched.
    static void intersectEndPointsMovingCircleEdge(const Vec2d& start, const Vec2d& moveDir, f32 moveLength,
                                                   f32 radiusSquared, const Vec2d& point, f32& t, Vec2d& pos,
                                                   Vec2d& contact, Vec2d& normal);
    // A resting circle against a segment: contact is the segment point
    // nearest the centre, normal unit(contact - centre); written only on true.
    static bool intersectCircleWithSegment(const Vec2d& centre, f32 radius, const Vec2d& p0, const Vec2d& segDir,
                                           f32 segLength, Vec2d& contact, Vec2d& normal);
};
} // namespace ZOR
