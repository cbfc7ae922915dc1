#include "LKF/GPE/Obus.h"

#include <cmath>

#include "engine/actors/Actor.h"

namespace ZOR
{
AABB LKF_Obus::getShadowBox() const
{
    const Vec2d origin = (m_actor != nullptr ? m_actor->get2DPos() : Vec2d(0.0f, 0.0f)) + m_shadowOffset;
    return AABB(m_detectorBox.m_min + origin, m_detectorBox.m_max + origin);
}

bool LKF_Obus::isShadowOver(const AABB& playerBox, f32 playerDepth) const
{
    if (m_actor == nullptr || std::fabs(playerDepth - m_actor->getDepth()) > ShadowDepthRange)
        return false;
    return getShadowBox().checkOverlap(playerBox);
}
} // namespace ZOR
