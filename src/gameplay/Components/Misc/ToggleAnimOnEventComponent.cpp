#include "gameplay/Components/Misc/ToggleAnimOnEventComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/events/TriggerEvents.h"

namespace ZOR
{
void ToggleAnimOnEventComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_DataEditable))
        serializer->Serialize("startOn", m_startOn);
}

void ToggleAnimOnEventComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->Serialize("onAnim", m_onAnim);
    serializer->Serialize("offAnim", m_offAnim);
}

void ToggleAnimOnEventComponent::onActorLoaded(Pickable::HotReloadType hotReload)
{
    ActorComponent::onActorLoaded(hotReload);
    if (m_actor == nullptr)
        return;
    m_actor->registerEvent(EventTrigger::GetClassCRCStatic(), this);
    m_actor->registerEvent(EventGeneric::GetClassCRCStatic(), this);
    m_animComponent = m_actor->GetComponent<AnimLightComponent>();
    request(m_startOn);
    m_isOn = m_startOn;
}

void ToggleAnimOnEventComponent::request(bool on)
{
    const ToggleAnimOnEventComponent_Template* tpl = getTemplateAs<ToggleAnimOnEventComponent_Template>();
    if (m_animComponent == nullptr || tpl == nullptr)
        return;
    m_animComponent->setAnim(on ? tpl->getOnAnim() : tpl->getOffAnim(), 0xFFFFFFFFu, false, 0);
}

void ToggleAnimOnEventComponent::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    if (event == nullptr)
        return;
    if (event->IsClassCRC(EventTrigger::GetClassCRCStatic()))
    {
        m_isOn = !m_isOn;
        request(m_isOn);
        return;
    }
    if (!event->IsClassCRC(EventGeneric::GetClassCRCStatic()))
        return;
    const StringID& id = static_cast<const EventGeneric*>(event)->getId();
    if (id != StringID(CloseId) && id != StringID(OpenId))
        return;
    m_isOn = id == StringID(OpenId);
    if (m_animComponent != nullptr)
        m_animComponent->resetCurTime(false);
    request(m_isOn);
}
} // namespace ZOR
