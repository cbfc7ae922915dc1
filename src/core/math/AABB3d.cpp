#include "core/math/AABB3d.h"

#include "core/math/MathTools.h"

namespace ZOR
{
void AABB3d::grow(const Vec3d& point)
{
    m_min.x = Math::min(m_min.x, point.x);
    m_min.y = Math::min(m_min.y, point.y);
    m_min.z = Math::min(m_min.z, point.z);
    m_max.x = Math::max(m_max.x, point.x);
    m_max.y = Math::max(m_max.y, point.y);
    m_max.z = Math::max(m_max.z, point.z);
}

void AABB3d::grow(const AABB3d& box)
{
    grow(box.m_min);
    grow(box.m_max);
}
} // namespace ZOR
