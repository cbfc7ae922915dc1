#pragma once

#include "core/math/AABB.h"
#include "core/math/Vec3d.h"
#include "core/types.h"

namespace ZOR
{
// Axis-aligned 3D box from m_min to m_max.
class AABB3d
{
public:
    Vec3d m_min;
    Vec3d m_max;

    constexpr AABB3d() = default;
    constexpr explicit AABB3d(const Vec3d& point) : m_min(point), m_max(point) {}
    constexpr AABB3d(const Vec3d& min, const Vec3d& max) : m_min(min), m_max(max) {}

    const Vec3d& getMin() const { return m_min; }
    const Vec3d& getMax() const { return m_max; }
    void setMin(const Vec3d& min) { m_min = min; }
    void setMax(const Vec3d& max) { m_max = max; }
    constexpr Vec3d getCenter() const { return (m_min + m_max) * 0.5f; }
    void setPoint(const Vec3d& point)
    {
        m_min = point;
        m_max = point;
    }
    // The x and y extents.
    constexpr AABB get2D() const { return AABB(m_min.truncateTo2D(), m_max.truncateTo2D()); }

    void grow(const Vec3d& point);
    void grow(const AABB3d& box);
    constexpr bool contains(const Vec3d& p) const
    {
        return p.x >= m_min.x && p.x <= m_max.x && p.y >= m_min.y && p.y <= m_max.y && p.z >= m_min.z && p.z <= m_max.z;
    }
    constexpr bool contains(const AABB3d& box) const { return contains(box.m_min) && contains(box.m_max); }
    void Translate(const Vec3d& offset)
    {
        m_min += offset;
        m_max += offset;
    }

    constexpr bool operator==(const AABB3d& o) const { return m_min == o.m_min && m_max == o.m_max; }
    constexpr bool operator!=(const AABB3d& o) const { return !(*this == o); }
};
} // namespace ZOR
