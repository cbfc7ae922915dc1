#pragma once

#include "core/math/Vec2d.h"
#include "core/serializer/SerializerMacros.h"
#include "core/types.h"

namespace ZOR
{
// Axis-aligned 2D box from m_min (lower left) to m_max (upper right).
class AABB
{
public:
    Vec2d m_min;
    Vec2d m_max;

    constexpr AABB() = default;
    constexpr explicit AABB(const Vec2d& point) : m_min(point), m_max(point) {}
    constexpr AABB(const Vec2d& min, const Vec2d& max) : m_min(min), m_max(max) {}

    const Vec2d& getMin() const { return m_min; }
    const Vec2d& getMax() const { return m_max; }
    void setMin(const Vec2d& min) { m_min = min; }
    void setMax(const Vec2d& max) { m_max = max; }
    constexpr f32 getWidth() const { return m_max.x - m_min.x; }
    constexpr f32 getHeight() const { return m_max.y - m_min.y; }
    constexpr Vec2d getSize() const { return m_max - m_min; }
    constexpr Vec2d getCenter() const { return (m_min + m_max) * 0.5f; }
    // The box reduced to one point.
    void setPoint(const Vec2d& point)
    {
        m_min = point;
        m_max = point;
    }
    // Min not above max on both axes.
    constexpr bool isValid() const { return m_min.x <= m_max.x && m_min.y <= m_max.y; }

    // Grows the box to contain point or box.
    void grow(const Vec2d& point);
    void grow(const AABB& box);
    // Containment and overlap, edges included.
    constexpr bool contains(const Vec2d& p) const
    {
        return p.x >= m_min.x && p.x <= m_max.x && p.y >= m_min.y && p.y <= m_max.y;
    }
    constexpr bool contains(const AABB& box) const { return contains(box.m_min) && contains(box.m_max); }
    constexpr bool checkOverlap(const AABB& box) const
    {
        return box.m_min.x <= m_max.x && box.m_max.x >= m_min.x && box.m_min.y <= m_max.y && box.m_max.y >= m_min.y;
    }
    void Translate(const Vec2d& offset)
    {
        m_min += offset;
        m_max += offset;
    }
    // Replaces the box by the bounding box of its four corners rotated by
    // angle radians around the origin (or around pivot).
    void Rotate(f32 angle);
    void RotateAround(f32 angle, const Vec2d& pivot);

    constexpr bool operator==(const AABB& o) const { return m_min == o.m_min && m_max == o.m_max; }
    constexpr bool operator!=(const AABB& o) const { return !(*this == o); }

    // A group holding m_min and m_max.
    ZOR_DECLARE_SERIALIZE_STRUCT(AABB)
};
} // namespace ZOR
