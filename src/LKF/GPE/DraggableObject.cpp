#include "LKF/GPE/DraggableObject.h"

#include "engine/actors/Actor.h"

#include <cmath>

namespace ZOR
{
i32 LKF_DraggableObject::getSnapIndex(f32 x) const
{
    if (m_snapStep == 0.0f)
        return 0;
    return static_cast<i32>(std::floor((x - m_snapOrigin) / m_snapStep + 0.5f));
}

i32 LKF_DraggableObject::getCurrentSnapId() const
{
    return m_actor != nullptr ? getSnapIndex(m_actor->get2DPos().x) : 0;
}

bool LKF_DraggableObject::isOnSnap() const
{
    return isOnSnap(getCurrentSnapId());
}

bool LKF_DraggableObject::isOnSnap(i32 index) const
{
    if (m_actor == nullptr)
        return false;
    return getCurrentSnapId() == index && std::fabs(m_actor->get2DPos().x - getSnapPosition(index)) <= SnapTolerance;
}
} // namespace ZOR
