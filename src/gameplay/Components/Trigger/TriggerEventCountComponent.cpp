#include "gameplay/Components/Trigger/TriggerEventCountComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/events/Event.h"
#include "engine/events/EventFactory.h"
#include "gameplay/Components/Misc/LinkComponent.h"

namespace ZOR
{
TriggerEventCountComponent_Template::~TriggerEventCountComponent_Template()
{
    delete m_countedEvent;
    delete m_resultEvent;
}

void TriggerEventCountComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->SerializeObject("countedEvent", m_countedEvent, getEventFactory(), flags);
    serializer->SerializeObject("resultEvent", m_resultEvent, getEventFactory(), flags);
}

TriggerEventCountComponent::~TriggerEventCountComponent()
{
    delete m_resultEventCopy;
}

void TriggerEventCountComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    serializer->CloseGroupSuper("ActorComponent");
    if (serializer->meetsConditionFlags(flags, 0xC3))
        serializer->Serialize("countThreshold", m_countThreshold);
    serializer->endMeetsConditionFlags();
}

void TriggerEventCountComponent::onActorLoaded(Pickable::HotReloadType)
{
    const auto* tpl = getTemplateAs<TriggerEventCountComponent_Template>();
    if (m_actor == nullptr || tpl == nullptr)
        return;
    delete m_resultEventCopy;
    m_resultEventCopy = cloneEvent(tpl->m_resultEvent);
    if (m_resultEventCopy != nullptr)
        m_resultEventCopy->setSender(m_actor->getRef());
    m_linkComponent = m_actor->GetComponent<LinkComponent>();
    if (tpl->m_countedEvent != nullptr)
        m_actor->registerEvent(Event::GetClassCRCStatic(), this);
}

void TriggerEventCountComponent::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    const auto* tpl = getTemplateAs<TriggerEventCountComponent_Template>();
    if (event != nullptr && tpl != nullptr && tpl->m_countedEvent != nullptr &&
        event->IsClassCRC(tpl->m_countedEvent->GetObjectClassCRC()))
        ++m_count;
}

void TriggerEventCountComponent::Update(f32)
{
    if (m_done || m_count < m_countThreshold)
        return;
    if (m_resultEventCopy != nullptr && m_linkComponent != nullptr)
    {
        const LinkComponent::ChildList& children = m_linkComponent->getChildren();
        for (u32 i = 0; i < children.size(); ++i)
        {
            Pickable* object = m_linkComponent->getChildObject(children[i].m_path);
            if (object != nullptr && object->IsClassCRC(ActorRef::ActorClassCRC))
                static_cast<Actor*>(object)->onEvent(m_resultEventCopy);
        }
    }
    m_done = true;
}
} // namespace ZOR
