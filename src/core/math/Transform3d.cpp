#include "core/math/Transform3d.h"

#include <cmath>

namespace ZOR
{
const Transform3d& Transform3d::Identity()
{
    static const Transform3d identity(matrix2d(Vec2d(1.0f, 0.0f), Vec2d(-0.0f, 1.0f)), Vec3d::Zero());
    return identity;
}

void Transform3d::setFrom(const Vec3d& position, const Vec2d& direction, const Vec2d& scale, bool flip)
{
    m_rot.m_xAxis = direction * (flip ? -scale.x : scale.x);
    m_rot.m_yAxis = direction.getPerpendicular() * scale.y;
    m_pos = position;
}

f32 Transform3d::getAngle() const
{
    return std::atan2(-m_rot.m_yAxis.x, m_rot.m_yAxis.y);
}

void Transform3d::mul(const Transform3d& a, const Transform3d& b)
{
    const Vec3d pos = a.transformPosAddDepth(b.m_pos);
    m_rot.mul(a.m_rot, b.m_rot);
    m_pos = pos;
}

bool Transform3d::inverse(const Transform3d& src)
{
    const Vec3d pos = src.m_pos;
    const bool invertible = m_rot.inverse(src.m_rot);
    m_pos = invertible ? Vec3d(-m_rot.transformVector(pos.truncateTo2D()), -pos.z) : Vec3d::Zero();
    return invertible;
}
} // namespace ZOR
