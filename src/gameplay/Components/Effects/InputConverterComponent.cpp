#include "gameplay/Components/Effects/InputConverterComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/events/TriggerEvents.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/Misc/LinkComponent.h"

namespace ZOR
{
void InputConverterComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_DataEditable))
    {
        serializer->Serialize("inputName", m_inputName);
        serializer->SerializeEnum("conversion", m_conversion);
    }
    serializer->endMeetsConditionFlags();
}

void InputConverterComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
}

void InputConverterComponent::onActorLoaded(Pickable::HotReloadType)
{
    if (m_actor == nullptr)
        return;
    m_actor->registerEvent(EventSetFloatInput::GetClassCRCStatic(), this);
    m_linkComponent = m_actor->GetComponent<LinkComponent>();
}

void InputConverterComponent::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    if (event == nullptr || !event->IsClassCRC(EventSetFloatInput::GetClassCRCStatic()))
        return;
    const auto* input = static_cast<const EventSetFloatInput*>(event);
    if (input->getInputId() == m_inputName)
        convertFloatInput(input->getValue());
}

void InputConverterComponent::convertFloatInput(f32 value)
{
    if (m_conversion != ConvertToAlpha)
        return;
    AIUtils::setAlpha(m_actor, value);
    if (m_linkComponent == nullptr)
        return;
    AIUtils::LinkIterator links(m_linkComponent);
    while (Pickable* linked = links.getNextPickable())
        AIUtils::setAlpha(linked, value);
}
} // namespace ZOR
