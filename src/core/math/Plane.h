#pragma once

#include "core/math/Vec3d.h"
#include "core/types.h"

namespace ZOR
{
// The plane normal . p = dist.
class Plane
{
public:
    Vec3d m_normal;
    f32 m_dist = 0.0f;

    constexpr Plane() = default;
    constexpr Plane(const Vec3d& normal, f32 dist) : m_normal(normal), m_dist(dist) {}

    // Through three points, normal (b - a) x (c - a) normalised; the whole
    // plane is 0 when the points are collinear.
    void computeFromPoints(const Vec3d& a, const Vec3d& b, const Vec3d& c);
    // Intersection with the unbounded line origin + t direction; false when
    // the line is parallel to the plane (normal . direction = 0).
    bool testLineIntersection(const Vec3d& origin, const Vec3d& direction, Vec3d& point, f32& t) const;
    // normal . p - dist: positive on the side the normal points to.
    constexpr f32 getSignedDistance(const Vec3d& p) const { return m_normal.dot(p) - m_dist; }
};
} // namespace ZOR
