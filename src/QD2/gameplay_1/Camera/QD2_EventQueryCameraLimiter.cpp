#include "QD2/gameplay_1/Camera/QD2_EventQueryCameraLimiter.h"

#include "engine/actors/Actor.h"
#include "engine/actors/components/Camera/CameraModifierComponent.h"

namespace ZOR
{
void QD2_CameraLimiterData::setConstraint(const CameraModifierComponent* zone)
{
    if (zone == nullptr)
        return;
    m_zoneBox = zone->getModifierAABBMax();
    m_zoneDepth = zone->getActor() != nullptr ? zone->getActor()->getDepth() : 0.0f;
    const CamModifierUpdate& params = zone->getModifierUpdate();
    m_zoneConstraintSides[0] = params.m_constraintLeftIsActive;
    m_zoneConstraintSides[1] = params.m_constraintRightIsActive;
    m_zoneConstraintSides[2] = params.m_constraintTopIsActive;
    m_zoneConstraintSides[3] = params.m_constraintBottomIsActive;
}
} // namespace ZOR
