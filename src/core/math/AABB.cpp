#include "core/math/AABB.h"

#include "core/math/MathTools.h"
#include "core/serializer/CSerializerObject.h"

#include <cmath>

namespace ZOR
{
void AABB::grow(const Vec2d& point)
{
    m_min.x = Math::min(m_min.x, point.x);
    m_min.y = Math::min(m_min.y, point.y);
    m_max.x = Math::max(m_max.x, point.x);
    m_max.y = Math::max(m_max.y, point.y);
}

void AABB::grow(const AABB& box)
{
    grow(box.m_min);
    grow(box.m_max);
}

void AABB::Rotate(f32 angle)
{
    const f32 c = std::cos(angle);
    const f32 s = std::sin(angle);
    const Vec2d corners[4] = {m_min, Vec2d(m_max.x, m_min.y), m_max, Vec2d(m_min.x, m_max.y)};
    for (int i = 0; i < 4; ++i)
    {
        const Vec2d& p = corners[i];
        const Vec2d rotated(c * p.x - s * p.y, s * p.x + c * p.y);
        if (i == 0)
            setPoint(rotated);
        else
            grow(rotated);
    }
}

void AABB::RotateAround(f32 angle, const Vec2d& pivot)
{
    Translate(-pivot);
    Rotate(angle);
    Translate(pivot);
}

void AABB::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("MIN", m_min);
    serializer->Serialize("MAX", m_max);
}
} // namespace ZOR
