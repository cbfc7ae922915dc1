#include "gameplay/Components/Misc/PlayAnimOnTriggerComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/events/TriggerEvents.h"

namespace ZOR
{
namespace
{
// The generic signals it answers: "Close" and "open" only.
constexpr u32 k_playAnimOnTriggerClose = 0xE77B05F5u;
constexpr u32 k_playAnimOnTriggerOpen = 0x306CBB93u;
} // namespace

void PlayAnimOnTriggerComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->Serialize("activateAnim", m_activateAnim);
    serializer->Serialize("deactivateAnim", m_deactivateAnim);
    serializer->Serialize("useGenericEvent", m_useGenericEvent);
}

void PlayAnimOnTriggerComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
}

void PlayAnimOnTriggerComponent::onActorLoaded(Pickable::HotReloadType hotReload)
{
    ActorComponent::onActorLoaded(hotReload);
    const auto* tpl = getTemplateAs<PlayAnimOnTriggerComponent_Template>();
    if (m_actor == nullptr || tpl == nullptr)
        return;
    m_animComponent = m_actor->GetComponent<AnimLightComponent>();
    m_actor->registerEvent(
        tpl->m_useGenericEvent ? EventGeneric::GetClassCRCStatic() : EventTrigger::GetClassCRCStatic(), this);
}

void PlayAnimOnTriggerComponent::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    const auto* tpl = getTemplateAs<PlayAnimOnTriggerComponent_Template>();
    if (event == nullptr || tpl == nullptr || m_animComponent == nullptr)
        return;
    if (!tpl->m_useGenericEvent && event->IsClassCRC(EventTrigger::GetClassCRCStatic()))
    {
        const bool activated = static_cast<EventTrigger*>(event)->getActivated();
        m_animComponent->setAnim(activated ? tpl->m_activateAnim : tpl->m_deactivateAnim, 0xFFFFFFFFu, false, 0);
    }
    else if (tpl->m_useGenericEvent && event->IsClassCRC(EventGeneric::GetClassCRCStatic()))
    {
        const u32 id = static_cast<EventGeneric*>(event)->getId().getId();
        if (id == k_playAnimOnTriggerClose)
            m_animComponent->setAnim(tpl->m_deactivateAnim, 0xFFFFFFFFu, false, 0);
        else if (id == k_playAnimOnTriggerOpen)
            m_animComponent->setAnim(tpl->m_activateAnim, 0xFFFFFFFFu, false, 0);
    }
}
} // namespace ZOR
