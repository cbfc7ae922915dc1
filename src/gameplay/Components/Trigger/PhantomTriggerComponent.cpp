#include "gameplay/Components/Trigger/PhantomTriggerComponent.h"

#include "engine/actors/Actor.h"
#include "gameplay/Components/Trigger/Detector/PhantomDetectorComponent.h"

namespace ZOR
{
void PhantomTriggerComponent::onActorLoaded(Pickable::HotReloadType hotReload)
{
    TriggerComponent::onActorLoaded(hotReload);
    m_detector = m_actor != nullptr ? m_actor->GetComponent<PhantomDetectorComponent>() : nullptr;
}
} // namespace ZOR
