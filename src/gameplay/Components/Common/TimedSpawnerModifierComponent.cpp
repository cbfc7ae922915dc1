#include "gameplay/Components/Common/TimedSpawnerModifierComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/events/TriggerEvents.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/GameplayEvents.h"

namespace ZOR
{
void TimedSpawnerModifierComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    serializer->CloseGroupSuper("ActorComponent_Template");
    if (serializer->OpenGroup("data"))
    {
        m_data.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
    serializer->Serialize("useInstanceData", m_useInstanceData);
    serializer->Serialize("listenToTrigger", m_listenToTrigger);
}

void TimedSpawnerModifierComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    serializer->CloseGroupSuper("ActorComponent");
    if (serializer->OpenGroup("data"))
    {
        m_data.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
}

void TimedSpawnerModifierComponent::onActorLoaded(Pickable::HotReloadType)
{
    const auto* t = getTemplateAs<TimedSpawnerModifierComponent_Template>();
    if (t != nullptr && t->m_listenToTrigger && m_actor != nullptr)
        m_actor->registerEvent(EventTrigger::GetClassCRCStatic(), this);
}

void TimedSpawnerModifierComponent::onEvent(Event* event)
{
    if (event != nullptr && event->IsClassCRC(EventTrigger::GetClassCRCStatic()))
        sendEventToChildren();
}

void TimedSpawnerModifierComponent::sendEventToChildren()
{
    const auto* t = getTemplateAs<TimedSpawnerModifierComponent_Template>();
    LinkComponent* links = m_actor != nullptr ? m_actor->GetComponent<LinkComponent>() : nullptr;
    if (t == nullptr || links == nullptr)
        return;
    const TimedSpawnerData& data = t->m_useInstanceData ? m_data : t->m_data;
    EventTimedSpawnerDataSet event;
    event.setSender(m_actor->getRef());
    event.setInitialDelay(data.m_initialDelay);
    event.setSpawnPeriod(data.m_spawnPeriod);
    event.setSpawnsPerBurst(data.m_spawnsPerBurst);
    event.setBurstCount(data.m_burstCount);
    event.setBurstDelay(data.m_burstDelay);
    links->sendEventToChildren(&event, false);
}
} // namespace ZOR
