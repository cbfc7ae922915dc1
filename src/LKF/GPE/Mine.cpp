#include "LKF/GPE/Mine.h"

#include "engine/actors/Actor.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/animation/AnimMarkerEvent.h"

namespace ZOR
{
void LKF_Mine::onFinalizeLoad()
{
    if (m_actor != nullptr)
        m_actor->registerEvent(AnimGameplayEvent::GetClassCRCStatic(), this);
}

void LKF_Mine::onStartDestroy(bool)
{
    if (m_actor != nullptr)
        m_actor->unregisterEvent(AnimGameplayEvent::GetClassCRCStatic(), this);
}

void LKF_Mine::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    if (event->IsClassCRC(AnimGameplayEvent::GetClassCRCStatic()))
        onAnimMarker(static_cast<const AnimGameplayEvent*>(event)->m_name.getId());
}

void LKF_Mine::onAnimMarker(u32 marker)
{
    if (marker == k_markerDangerOn)
        m_danger = true;
    else if (marker == k_markerDangerOff)
        m_danger = false;
}

AnimLightComponent* LKF_Mine::getAnimComponent() const
{
    return m_actor != nullptr ? m_actor->GetComponent<AnimLightComponent>() : nullptr;
}
} // namespace ZOR
