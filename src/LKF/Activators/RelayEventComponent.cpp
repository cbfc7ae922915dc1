#include "LKF/Activators/RelayEventComponent.h"

#include "LKF/Activators/OwnedGroupList.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/events/Event.h"
#include "engine/events/EventFactory.h"
#include "engine/events/EventManager.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/AI/EventDelayHandler.h"
#include "gameplay/Components/Misc/LinkComponent.h"

namespace ZOR
{
LKF_RelayEventComponent::RelayData::~RelayData()
{
    delete m_triggerEvent;
    deleteOwnedList(m_relayedEvents);
}

void LKF_RelayEventComponent::RelayData::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->SerializeObject("triggerEvent", m_triggerEvent, getEventFactory(), flags);
    serializer->Serialize("relayedEvents", m_relayedEvents, getEventFactory(), flags);
    serializer->Serialize("delay", m_delay);
    serializer->Serialize("matchesNeeded", m_matchesNeeded);
    serializer->Serialize("sendToOwner", m_sendToOwner);
    serializer->Serialize("sendToChildren", m_sendToChildren);
    serializer->Serialize("untaggedChildrenOnly", m_untaggedChildrenOnly);
    serializer->Serialize("broadcast", m_broadcast);
    serializer->Serialize("senderIsOwner", m_senderIsOwner);
    serializer->Serialize("senderIsActivator", m_senderIsActivator);
    serializer->Serialize("restartDelay", m_restartDelay);
    serializer->Serialize("once", m_once);
}

bool LKF_RelayEventComponent::RelayData::isUsable() const
{
    return m_triggerEvent != nullptr && !m_relayedEvents.empty();
}

void LKF_RelayEventComponent::RelayData::resetState(LKF_RelayEventComponent* owner)
{
    m_matchCount = 0;
    m_pendingTime = -1.0f;
    m_hasFired = false;
    m_firing = false;
    m_owner = owner;
}

void LKF_RelayEventComponent::RelayData::onEvent(Event* received)
{
    if (!isUsable() || received == nullptr || !AIUtils::matchEvent(m_triggerEvent, received))
        return;
    ++m_matchCount;
    if (m_matchCount < m_matchesNeeded)
        return;
    m_matchCount = 0;
    ObjectRef sender = received->getSender();
    if (m_senderIsOwner && m_owner != nullptr && m_owner->getActor() != nullptr)
        sender = m_owner->getActor()->getRef();
    if (m_senderIsActivator)
        sender = received->getActivator();
    for (Event* event : m_relayedEvents)
    {
        if (event == nullptr)
            continue;
        event->setSender(sender);
        event->setActivator(received->getActivator());
    }
    if (m_delay <= 0.0f)
        relayEvent();
    else if (m_pendingTime <= 0.0f || m_restartDelay)
        m_pendingTime = m_delay;
}

void LKF_RelayEventComponent::RelayData::relayEvent()
{
    if (m_firing || (m_once && m_hasFired))
        return;
    m_hasFired = true;
    m_firing = true;
    Actor* actor = m_owner != nullptr ? m_owner->getActor() : nullptr;
    if (m_sendToOwner && actor != nullptr)
        for (Event* event : m_relayedEvents)
            if (event != nullptr)
                actor->onEvent(event);
    if (m_sendToChildren && m_owner != nullptr)
        for (Event* event : m_relayedEvents)
            if (event != nullptr)
                m_owner->sendEventToChildren(event, m_untaggedChildrenOnly);
    if (m_broadcast && Singletons::m_this != nullptr && Singletons::m_this->m_eventManager != nullptr)
        for (Event* event : m_relayedEvents)
            if (event != nullptr)
                Singletons::m_this->m_eventManager->broadcastEvent(event);
    m_firing = false;
}

LKF_RelayEventComponent::~LKF_RelayEventComponent()
{
    deleteOwnedList(m_relays);
}

void LKF_RelayEventComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    serializeOwnedGroupList(serializer, "relays", m_relays, flags);
    if ((flags & 0x01u) != 0 && (serializer->getKindFlags() & 0x04u) == 0)
        for (RelayData* relay : m_relays)
            relay->resetState(this);
}

void LKF_RelayEventComponent::onActorLoaded(Pickable::HotReloadType)
{
    m_linkComponent = m_actor != nullptr ? m_actor->GetComponent<LinkComponent>() : nullptr;
    for (RelayData* relay : m_relays)
    {
        if (!relay->isUsable())
            continue;
        relay->resetState(this);
        if (m_actor != nullptr)
            m_actor->registerEvent(relay->m_triggerEvent->GetObjectClassCRC(), this);
    }
}

void LKF_RelayEventComponent::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    if (event == nullptr || m_actor == nullptr || !m_actor->isEnabled())
        return;
    for (RelayData* relay : m_relays)
        relay->onEvent(event);
}

void LKF_RelayEventComponent::Update(f32 dt)
{
    for (RelayData* relay : m_relays)
    {
        if (relay->m_pendingTime < 0.0f)
            continue;
        relay->m_pendingTime -= dt;
        if (relay->m_pendingTime < 0.0f)
        {
            relay->relayEvent();
            relay->m_pendingTime = -1.0f;
        }
    }
}

void LKF_RelayEventComponent::sendEventToChildren(Event* event, bool untaggedOnly)
{
    if (m_linkComponent == nullptr || event == nullptr)
        return;
    if (EventDelayHandler* delays = EventDelayHandler::s_instance)
        delays->sendEventToChildren(m_linkComponent, event, untaggedOnly, event->getFromRetriggerOnCheckpoint());
    else
        m_linkComponent->sendEventToChildren(event, untaggedOnly);
}
} // namespace ZOR
