#include "gameplay/Components/Misc/RelayEventComponent.h"

#include "core/log/Log.h"
#include "core/serializer/CSerializerObject.h"
#include "core/serializer/CSerializerObjectBinary.h"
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
namespace
{
// A new event of the source's class holding its serialized fields; null
// for no source, or when the copy is not an event or cannot be read back.
Event* relayCloneEvent(const Event* source)
{
    if (source == nullptr)
        return nullptr;
    IRTTIObject* made = source->CreateNewObject();
    if (made == nullptr || !made->IsClassCRC(Event::GetClassCRCStatic()))
    {
        delete made;
        return nullptr;
    }
    Event* copy = static_cast<Event*>(made);
    if (!BinaryClone(const_cast<Event*>(source), copy, 0x80, 0x40))
    {
        ZOR_LOG_ERROR("RelayEventComponent: a copy of a %s could not be read back", source->GetObjectClassName());
        delete copy;
        return nullptr;
    }
    return copy;
}
} // namespace

// ---------------------------------------------------------------- RelayData

RelayData::RelayData(const RelayData& other)
    : IRTTIObject(other), m_inputEvent(relayCloneEvent(other.m_inputEvent)),
      m_outputEvent(relayCloneEvent(other.m_outputEvent)), m_delay(other.m_delay), m_sendToSelf(other.m_sendToSelf),
      m_sendToChildren(other.m_sendToChildren), m_broadcast(other.m_broadcast), m_senderIsOwner(other.m_senderIsOwner),
      m_senderIsActivator(other.m_senderIsActivator), m_restartDelay(other.m_restartDelay)
{
}

RelayData& RelayData::operator=(const RelayData& other)
{
    if (this == &other)
        return *this;
    Event* input = relayCloneEvent(other.m_inputEvent);
    Event* output = relayCloneEvent(other.m_outputEvent);
    delete m_inputEvent;
    delete m_outputEvent;
    m_inputEvent = input;
    m_outputEvent = output;
    m_delay = other.m_delay;
    m_sendToSelf = other.m_sendToSelf;
    m_sendToChildren = other.m_sendToChildren;
    m_broadcast = other.m_broadcast;
    m_senderIsOwner = other.m_senderIsOwner;
    m_senderIsActivator = other.m_senderIsActivator;
    m_restartDelay = other.m_restartDelay;
    return *this;
}

RelayData::~RelayData()
{
    delete m_inputEvent;
    delete m_outputEvent;
}

void RelayData::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->SerializeObject("inputEvent", m_inputEvent, getEventFactory(), flags);
    serializer->SerializeObject("outputEvent", m_outputEvent, getEventFactory(), flags);
    serializer->Serialize("delay", m_delay);
    serializer->Serialize("sendToSelf", m_sendToSelf);
    serializer->Serialize("sendToChildren", m_sendToChildren);
    serializer->Serialize("broadcast", m_broadcast);
    serializer->Serialize("senderIsOwner", m_senderIsOwner);
    serializer->Serialize("senderIsActivator", m_senderIsActivator);
    serializer->Serialize("restartDelay", m_restartDelay);
}

// ---------------------------------------------------------------- Relay

void RelayEventComponent::Relay::init(RelayEventComponent* owner, const RelayData* relayData)
{
    data = relayData;
    pattern = relayCloneEvent(relayData->m_inputEvent);
    output = relayCloneEvent(relayData->m_outputEvent);
    Actor* actor = owner->GetActor();
    if (output != nullptr && relayData->m_senderIsOwner && actor != nullptr)
        output->setSender(actor->getRef());
    if (pattern == nullptr || output == nullptr || actor == nullptr)
        return;
    component = owner;
    actor->registerEvent(pattern->GetObjectClassCRC(), owner);
    if (relayData->m_sendToSelf)
        actor->registerEvent(output->GetObjectClassCRC(), owner);
}

void RelayEventComponent::Relay::onEvent(Event* event)
{
    // An event of the pattern's class or of a subclass matches, never one of
    // a base class: the listener is registered for the pattern's class, and a
    // relay waiting for a particular kind of event must not fire on a more
    // general one that reaches it through its output's registration.
    if (component == nullptr || !AIUtils::matchEvent(pattern, event))
        return;
    if (!data->m_senderIsOwner)
        output->setSender(event->getSender());
    if (data->m_senderIsActivator)
        output->setSender(event->getActivator());
    output->setActivator(event->getActivator());
    if (data->m_delay <= 0.0f)
    {
        relayEvent();
        return;
    }
    if (timer <= 0.0f || data->m_restartDelay)
        timer = data->m_delay;
}

void RelayEventComponent::Relay::relayEvent()
{
    if (busy || component == nullptr)
        return;
    busy = true;
    Actor* actor = component->GetActor();
    if (data->m_sendToSelf && actor != nullptr)
        actor->onEvent(output);
    if (data->m_sendToChildren)
        component->sendEventToChildren(output);
    if (data->m_broadcast && Singletons::m_this != nullptr && Singletons::m_this->m_eventManager != nullptr)
        Singletons::m_this->m_eventManager->broadcastEvent(output);
    busy = false;
}

void RelayEventComponent::Relay::release()
{
    delete pattern;
    delete output;
    pattern = nullptr;
    output = nullptr;
    component = nullptr;
}

// ---------------------------------------------------------------- component

RelayEventComponent::~RelayEventComponent()
{
    releaseRelays();
}

void RelayEventComponent::releaseRelays()
{
    for (Relay& relay : m_activeRelays)
        relay.release();
    m_activeRelays.clear();
}

void RelayEventComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    serializer->Serialize("instanceRelays", m_instanceRelays, flags);
}

void RelayEventComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->Serialize("relays", m_relays, flags);
}

void RelayEventComponent::onActorLoaded(Pickable::HotReloadType hotReload)
{
    ActorComponent::onActorLoaded(hotReload);
    m_linkComponent = m_actor != nullptr ? m_actor->GetComponent<LinkComponent>() : nullptr;
    releaseRelays();
    const RelayEventComponent_Template* tpl = getTemplateAs<RelayEventComponent_Template>();
    const u32 templateCount = tpl != nullptr ? tpl->getRelays().size() : 0;
    // Sized once, before any relay is prepared: the relays keep pointers
    // to their data, not to each other.
    m_activeRelays.resize(templateCount + m_instanceRelays.size());
    for (u32 i = 0; i < templateCount; ++i)
        m_activeRelays[i].init(this, &tpl->getRelays()[i]);
    for (u32 j = 0; j < m_instanceRelays.size(); ++j)
        m_activeRelays[templateCount + j].init(this, &m_instanceRelays[j]);
}

void RelayEventComponent::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    if (event == nullptr)
        return;
    // A relay's send may reach this component again: indices.
    for (u32 i = 0; i < m_activeRelays.size(); ++i)
        m_activeRelays[i].onEvent(event);
}

void RelayEventComponent::Update(f32 dt)
{
    for (u32 i = 0; i < m_activeRelays.size(); ++i)
    {
        Relay& relay = m_activeRelays[i];
        if (relay.timer < 0.0f)
            continue;
        relay.timer -= dt;
        if (relay.timer < 0.0f)
        {
            relay.relayEvent();
            m_activeRelays[i].timer = -1.0f;
        }
    }
}

void RelayEventComponent::sendEventToChildren(Event* event)
{
    if (m_linkComponent == nullptr || event == nullptr || EventDelayHandler::s_instance == nullptr)
        return;
    EventDelayHandler::s_instance->sendEventToChildren(m_linkComponent, event, true,
                                                       event->getFromRetriggerOnCheckpoint());
}
} // namespace ZOR
