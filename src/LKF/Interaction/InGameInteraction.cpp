#include "LKF/Interaction/InGameInteraction.h"

namespace ZOR
{
Vec3d InGameInteraction::getPositionAndOffset() const
{
    if (!m_hasPosition)
        return Vec3d(0.0f, 0.0f, 0.0f);
    return Vec3d(m_position.x + m_offsetX, m_position.y + m_offsetY, m_position.z);
}

void InGameInteraction::setValid(bool valid)
{
    if (valid && m_valid)
        return;
    m_valid = valid;
    m_timeValid = 0.0f;
    m_timeInvalid = 0.0f;
}
} // namespace ZOR
