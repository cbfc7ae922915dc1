#include "gameplay/Components/AI/BaseAIControllerComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/PhysComponent.h"
#include "engine/events/SequenceEvents.h"

namespace ZOR
{
void BaseAIControllerComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
}

void BaseAIControllerComponent::onActorLoaded(Pickable::HotReloadType hotReload)
{
    ActorComponent::onActorLoaded(hotReload);
    if (m_actor == nullptr)
        return;
    m_physComponent = m_actor->GetComponent<PhysComponent>();
    m_actor->registerEvent(EventSequenceActorActivate::GetClassCRCStatic(), this);
}

void BaseAIControllerComponent::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    if (event != nullptr && event->IsClassCRC(EventSequenceActorActivate::GetClassCRCStatic()))
        m_sequenceDisabled = static_cast<const EventSequenceActorActivate*>(event)->getControlled();
}

void BaseAIControllerComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
}
} // namespace ZOR
