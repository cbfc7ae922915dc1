#include "core/math/Transform2d.h"

#include "core/serializer/CSerializerObject.h"

#include <cmath>

namespace ZOR
{
void Transform2d::setFrom(const Vec2d& position, const Vec2d& direction, const Vec2d& scale, bool flip)
{
    m_rot.m_xAxis = direction * (flip ? -scale.x : scale.x);
    m_rot.m_yAxis = direction.getPerpendicular() * scale.y;
    m_pos = position;
}

void Transform2d::setFrom(const Vec2d& translation, f32 angle, const Vec2d& scale, const Vec2d& pivot)
{
    // An angle of 0 uses the exact axis (1, 0).
    const f32 c = angle == 0.0f ? 1.0f : std::cos(angle);
    const f32 s = angle == 0.0f ? 0.0f : std::sin(angle);
    m_rot.m_xAxis = Vec2d(c, s) * scale.x;
    m_rot.m_yAxis = Vec2d(-s, c) * scale.y;
    const Vec2d rotatedPivot(c * pivot.x - s * pivot.y, s * pivot.x + c * pivot.y);
    m_pos = translation + pivot - rotatedPivot;
}

void Transform2d::mul(const Transform2d& a, const Transform2d& b)
{
    const Vec2d pos = a.transformPos(b.m_pos);
    m_rot.mul(a.m_rot, b.m_rot);
    m_pos = pos;
}

bool Transform2d::inverse(const Transform2d& src)
{
    const Vec2d pos = src.m_pos;
    const bool invertible = m_rot.inverse(src.m_rot);
    m_pos = invertible ? -m_rot.transformVector(pos) : Vec2d::Zero();
    return invertible;
}

void Transform2d::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    // The matrix inside its own group, then the translation.
    m_rot.Serialize(serializer, flags);
    serializer->Serialize("pos", m_pos);
}
} // namespace ZOR
