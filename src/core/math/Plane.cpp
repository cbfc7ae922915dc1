#include "core/math/Plane.h"

namespace ZOR
{
void Plane::computeFromPoints(const Vec3d& a, const Vec3d& b, const Vec3d& c)
{
    Vec3d normal = (b - a).cross(c - a);
    if (normal.normalize() == 0.0f)
    {
        m_normal = Vec3d::Zero();
        m_dist = 0.0f;
        return;
    }
    m_normal = normal;
    m_dist = normal.dot(a);
}

bool Plane::testLineIntersection(const Vec3d& origin, const Vec3d& direction, Vec3d& point, f32& t) const
{
    const f32 along = m_normal.dot(direction);
    if (along == 0.0f)
        return false;
    t = (m_dist - m_normal.dot(origin)) / along;
    point = origin + direction * t;
    return true;
}
} // namespace ZOR
