#include "LKF/GPE/MineLightComponent.h"

#include "LKF/Basic/LKF_GameplayEvents_Hit.h"
#include "engine/actors/Actor.h"
#include "gameplay/Components/FX/FXControllerComponent.h"

namespace ZOR
{
void MineLightComponent::onActorLoaded(Pickable::HotReloadType hotReload)
{
    ActorComponent::onActorLoaded(hotReload);
    if (m_actor != nullptr && !m_registered)
    {
        m_registered = true;
        m_actor->registerEvent(LKF_EventHit::GetClassCRCStatic(), this);
    }
}

void MineLightComponent::onStartDestroy(bool hotReload)
{
    ActorComponent::onStartDestroy(hotReload);
    if (m_actor != nullptr && m_registered)
    {
        m_registered = false;
        m_actor->unregisterEvent(LKF_EventHit::GetClassCRCStatic(), this);
    }
}

void MineLightComponent::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    const auto* hit = IRTTIObject::SafeDynamicCast<LKF_EventHit>(event, LKF_EventHit::GetClassCRCStatic());
    if (hit == nullptr || hit->getHitType() == HitType::harmless || m_actor == nullptr)
        return;
    if (FXControllerComponent* fx = m_actor->GetComponent<FXControllerComponent>())
        fx->playFX(StringID(k_lightFx));
}
} // namespace ZOR
