#include "gameplay/AI/EventSender.h"

#include "core/archive/ArchiveCount.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/events/EventFactory.h"
#include "engine/events/EventManager.h"
#include "engine/events/TriggerEvents.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/AI/EventDelayHandler.h"
#include "gameplay/Components/Misc/LinkComponent.h"

namespace ZOR
{
EventSender::~EventSender()
{
    delete m_event;
}

void EventSender::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    if (serializer->meetsConditionFlags(flags, 0xC3))
    {
        serializer->SerializeObject("event", m_event, getEventFactory(), flags);
        serializer->Serialize("once", m_once);
        serializer->Serialize("toOwner", m_toOwner);
        serializer->Serialize("toChildren", m_toChildren);
        serializer->Serialize("untaggedChildrenOnly", m_untaggedChildrenOnly);
        serializer->Serialize("toActivator", m_toActivator);
        serializer->Serialize("broadcast", m_broadcast);
    }
    serializer->endMeetsConditionFlags();
}

void EventSender::setEvent(Event* event)
{
    if (event != m_event)
        delete m_event;
    m_event = event;
}

void EventSender::init(Actor* owner, bool createDefault)
{
    m_owner = owner;
    m_linkComponent = owner != nullptr ? owner->GetComponent<LinkComponent>() : nullptr;
    if (m_event == nullptr && createDefault)
    {
        auto* trigger = new EventTrigger();
        trigger->setActivated(true);
        m_event = trigger;
    }
}

void EventSender::sendEvent(Actor* activator, bool fromCheckpoint)
{
    if (m_event == nullptr || (m_once && m_sent))
        return;
    m_sent = true;
    m_event->setSender(m_owner != nullptr ? m_owner->getRef() : ObjectRef::InvalidRef);
    m_event->setActivator(activator != nullptr ? activator->getRef() : ObjectRef::InvalidRef);
    m_event->setFromRetriggerOnCheckpoint(fromCheckpoint);
    if (m_toOwner && m_owner != nullptr)
        m_owner->onEvent(m_event);
    if (m_toChildren && m_linkComponent != nullptr)
    {
        if (EventDelayHandler* delays = EventDelayHandler::s_instance)
            delays->sendEventToChildren(m_linkComponent, m_event, m_untaggedChildrenOnly, false);
        else
        {
            // No handler (a tool, a bare test world): at once, without delays.
            m_linkComponent->sendEventToChildren(m_event, m_untaggedChildrenOnly);
        }
    }
    if (m_toActivator && activator != nullptr)
        activator->onEvent(m_event);
    if (m_broadcast && Singletons::m_this != nullptr && Singletons::m_this->m_eventManager != nullptr)
        Singletons::m_this->m_eventManager->broadcastEvent(m_event);
}

void EventSender::serializeGroup(CSerializerObject* serializer, const char* name, EventSender& sender, u32 flags)
{
    if (serializer->OpenGroup(name))
    {
        sender.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
}

void EventSender::serializeList(CSerializerObject* serializer, const char* name, vector<EventSender*>& senders,
                                u32 flags)
{
    if (serializer->isReading())
    {
        for (EventSender* sender : senders)
            delete sender;
        senders.clear();
        // Each sender takes at least its event's class id: a count the data
        // left cannot hold is refused before any sender is made.
        const u32 count =
            readRecordCount(*serializer, name, 4, name != nullptr ? name : "event sender list", "senders");
        for (u32 i = 0; i < count && !serializer->hasFailed(); ++i)
            senders.push_back(new EventSender());
    }
    else
    {
        u32 count = senders.size();
        serializer->Serialize(name, count);
    }
    for (EventSender* sender : senders)
    {
        if (serializer->OpenGroup("VAL"))
        {
            sender->Serialize(serializer, flags);
            serializer->CloseGroup();
        }
    }
}

} // namespace ZOR
