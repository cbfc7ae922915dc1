#include "gameplay/Components/Misc/AnimTriggeredComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/AnimatedComponent.h"
#include "gameplay/Components/Trigger/Detector/DetectorComponent.h"

namespace ZOR
{
void AnimTriggeredComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->Serialize("occupiedAnim", m_occupiedAnim);
    serializer->Serialize("emptyAnim", m_emptyAnim);
}

void AnimTriggeredComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
}

void AnimTriggeredComponent::onActorLoaded(Pickable::HotReloadType hotReload)
{
    ActorComponent::onActorLoaded(hotReload);
    const auto* tpl = getTemplateAs<AnimTriggeredComponent_Template>();
    if (m_actor == nullptr || tpl == nullptr)
        return;
    m_animatedComponent = m_actor->GetComponent<AnimatedComponent>();
    m_detector = m_actor->GetComponent<DetectorComponent>();
    if (m_animatedComponent != nullptr)
        m_animatedComponent->setAnim(tpl->m_emptyAnim, 0xFFFFFFFFu, false, 0);
}

void AnimTriggeredComponent::Update(f32)
{
    const auto* tpl = getTemplateAs<AnimTriggeredComponent_Template>();
    if (m_animatedComponent == nullptr || m_detector == nullptr || tpl == nullptr ||
        m_animatedComponent->isInTransition())
        return;
    const bool occupied = m_detector->getActorsInsideCount() > 0;
    if (occupied == m_wasOccupied)
        return;
    m_wasOccupied = occupied;
    m_animatedComponent->setAnim(occupied ? tpl->m_occupiedAnim : tpl->m_emptyAnim, 0xFFFFFFFFu, false, 0);
}
} // namespace ZOR
