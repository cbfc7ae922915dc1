#include "gameplay/Components/Trigger/LD_TriggerComponent.h"

#include "core/object/ObjectFactory.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/events/CollisionEvents.h"
#include "engine/events/EventFactory.h"
#include "engine/events/EventManager.h"
#include "engine/events/TriggerEvents.h"
#include "engine/scene/World.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/AI/EventDelayHandler.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/Components/Trigger/Detector/DetectorComponent.h"

namespace ZOR
{
namespace
{
void deleteEvents(LD_TriggerComponent::EventList& events)
{
    for (Event* event : events)
        delete event;
    events.clear();
}

bool contains(const LD_TriggerComponent::ActorRefList& list, const ActorRef& ref)
{
    for (u32 i = 0; i < list.size(); ++i)
    {
        if (list[i] == ref)
            return true;
    }
    return false;
}
} // namespace

void LD_TriggerComponent_Template::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    serializer->CloseGroupSuper("ActorComponent_Template");
}

LD_TriggerComponent::~LD_TriggerComponent()
{
    delete m_enterEvent;
    delete m_exitEvent;
    delete m_timedEvent;
    deleteEvents(m_extraEnterEvents);
    deleteEvents(m_extraExitEvents);
}

void LD_TriggerComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    serializer->CloseGroupSuper("ActorComponent");
    serializer->SerializeEnum("triggerMode", m_triggerMode);
    serializer->SerializeEnum("checkpointMode", m_checkpointMode);
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_Checkpoint))
    {
        serializer->Serialize("triggered", m_triggered);
        serializer->Serialize("activator", static_cast<ObjectRef&>(m_activator));
    }
    serializer->endMeetsConditionFlags();
    ObjectFactory* events = getEventFactory();
    serializer->SerializeObject("enterEvent", m_enterEvent, events, flags);
    serializer->Serialize("extraEnterEvents", m_extraEnterEvents, events, flags);
    serializer->SerializeObject("exitEvent", m_exitEvent, events, flags);
    serializer->Serialize("extraExitEvents", m_extraExitEvents, events, flags);
    serializer->Serialize("groupMode", m_groupMode);
    if (m_groupMode)
        serializer->Serialize("perActorExit", m_perActorExit);
    serializer->Serialize("repeatPeriod", m_repeatPeriod);
    serializer->Serialize("useDetector", m_useDetector);
    serializer->Serialize("sendToSelf", m_sendToSelf);
    serializer->Serialize("sendToLinkedChildren", m_sendToLinkedChildren);
    serializer->Serialize("untaggedChildrenOnly", m_untaggedChildrenOnly);
    serializer->Serialize("sendToBoundChildren", m_sendToBoundChildren);
    serializer->Serialize("sendToParent", m_sendToParent);
    serializer->Serialize("sendToActivator", m_sendToActivator);
    serializer->Serialize("broadcast", m_broadcast);
    serializer->Serialize("activationDelay", m_activationDelay);
    serializer->Serialize("delay", m_delay);
    serializer->Serialize("extraFlag", m_extraFlag);
    serializer->Serialize("keepAlwaysActive", m_keepAlwaysActive);
    serializer->SerializeObject("timedEvent", m_timedEvent, events, flags);
}

void LD_TriggerComponent::SerializePersistent(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("triggered", m_triggered);
    if ((flags & ESerializeGroup_Checkpoint) != 0)
        serializer->Serialize("activator", static_cast<ObjectRef&>(m_activator));
    else
        SerializePersistentActorRef(serializer, flags, "activator", m_activator, this);
}

void LD_TriggerComponent::onActorLoaded(Pickable::HotReloadType)
{
    if (m_actor == nullptr)
        return;
    m_detector = m_actor->GetComponent<DetectorComponent>();
    m_linkComponent = m_actor->GetComponent<LinkComponent>();
    m_actor->registerEvent(EventDisableCollision::GetClassCRCStatic(), this);
    m_actor->registerEvent(EventTrigger::GetClassCRCStatic(), this);
    m_timer = m_delay;
    m_activationTimer = m_activationDelay;
    if (m_repeatPeriod > 0.0f)
        m_repeatTimer = m_repeatPeriod + 1.0f;
    if (m_enterEvent == nullptr)
    {
        const ObjectFactory* events = getEventFactory();
        EventTrigger* trigger = events != nullptr
                                    ? events->CreateObject<EventTrigger>(EventTrigger::GetClassCRCStatic())
                                    : EventTrigger::CreateNewObjectStatic();
        if (trigger != nullptr)
            trigger->setActivated(true);
        m_enterEvent = trigger;
    }
}

void LD_TriggerComponent::setAlwaysActive(bool alwaysActive)
{
    m_alwaysActiveSet = alwaysActive;
    AIUtils::setAlwaysActive(m_actor, alwaysActive);
}

void LD_TriggerComponent::onFinalizeLoad()
{
    if (m_keepAlwaysActive)
        setAlwaysActive(true);
}

void LD_TriggerComponent::onStartDestroy(bool)
{
    if (!m_alwaysActiveSet)
        return;
    clear();
    setAlwaysActive(false);
}

void LD_TriggerComponent::onBecomeInactive()
{
    m_activationTimer = m_activationDelay;
    clear();
}

void LD_TriggerComponent::onCheckpointLoaded()
{
    if (m_checkpointMode == CheckpointMode_Reset)
        m_triggered = false;
    else if (m_triggered)
        sendEvent(m_activator, true, true);
    m_activationTimer = m_activationDelay;
    if (m_repeatPeriod > 0.0f)
        m_repeatTimer = m_repeatPeriod + 1.0f;
}

void LD_TriggerComponent::Update(f32 dt)
{
    if (m_disabled)
        return;
    if (m_timedEvent != nullptr)
    {
        updateTimer(dt);
    }
    else if (m_useDetector && m_detector != nullptr)
    {
        const ActorRefList& current = m_detector->m_actorsInside;
        checkSendEvent(current, dt);
        // Actors waiting out the activation delay are not counted; once
        // the exits of an emptied zone are sent, the empty list is.
        if (m_activationTimer <= 0.0f || current.empty())
            m_previousActors = current;
    }
    // Delayed sends are counted down in every mode.
    updateDelayedEvents(dt);
}

void LD_TriggerComponent::updateTimer(f32 dt)
{
    m_timer -= dt < m_timer ? dt : m_timer;
    if (m_timer != 0.0f)
        return;
    if (m_triggerMode == TriggerMode_EveryTime || !m_triggered)
    {
        m_timedEvent->setSender(m_actor->getRef());
        m_timedEvent->setActivator(m_actor->getRef());
        if (m_sendToSelf)
            m_actor->onEvent(m_timedEvent);
        if (m_broadcast && Singletons::m_this != nullptr && Singletons::m_this->m_eventManager != nullptr)
            Singletons::m_this->m_eventManager->broadcastEvent(m_timedEvent);
        m_triggered = true;
        m_timer = m_delay;
    }
    else if (m_keepAlwaysActive)
    {
        setAlwaysActive(false);
    }
}

void LD_TriggerComponent::updateDelayedEvents(f32 dt)
{
    // The due sends are taken out before any is delivered: a delivery may
    // queue new sends (a relayed EventTrigger) or empty the queue (clear()).
    m_dueEvents.clear();
    for (u32 i = m_delayedEvents.size(); i-- > 0;)
    {
        DelayedEventData& entry = m_delayedEvents[i];
        entry.m_timeLeft -= dt < entry.m_timeLeft ? dt : entry.m_timeLeft;
        if (entry.m_timeLeft != 0.0f)
            continue;
        m_dueEvents.push_back(entry);
        m_delayedEvents.erase(m_delayedEvents.begin() + i);
    }
    for (u32 i = 0; i < m_dueEvents.size(); ++i)
    {
        const DelayedEventData entry = m_dueEvents[i];
        sendEvent(entry.m_actor, eventOf(entry.m_isEnter, entry.m_eventIndex), entry.m_retrigger);
    }
    m_dueEvents.clear();
}

void LD_TriggerComponent::checkSendEvent(const ActorRefList& current, f32 dt)
{
    ActorRefList& prev = m_previousActors;
    const ActorRef owner = m_actor->getRef();
    if (m_triggerMode == TriggerMode_EveryTime || !m_triggered)
    {
        if (current.empty())
        {
            m_activationTimer = m_activationDelay;
        }
        else
        {
            m_activationTimer -= dt;
            if (m_activationTimer > 0.0f)
            {
                prev.clear();
            }
            else if (m_repeatPeriod > 0.0f)
            {
                m_repeatTimer += dt;
                if (m_repeatTimer > m_repeatPeriod)
                {
                    m_repeatTimer = 0.0f;
                    for (u32 i = 0; i < current.size(); ++i)
                        sendEvent(current[i], true, false);
                }
            }
            else
            {
                for (u32 i = 0; i < current.size(); ++i)
                {
                    if (m_groupMode || !contains(prev, current[i]))
                        sendEvent(current[i], true, false);
                }
            }
        }
    }

    if (!m_groupMode || m_perActorExit)
    {
        if (current.size() == prev.size())
            return;
        // A send may refresh the previous list (a relayed event that clears
        // the trigger): it is walked on a copy.
        const ActorRefList left = prev;
        for (u32 i = 0; i < left.size(); ++i)
        {
            if (!contains(current, left[i]))
                sendEvent(left[i], false, false);
        }
        return;
    }
    if (m_repeatPeriod > 0.0f)
    {
        if (current.empty())
            sendEvent(owner, false, false);
        return;
    }
    sendEvent(owner, !current.empty(), false);
}

Event* LD_TriggerComponent::eventOf(bool isEnter, u32 index) const
{
    const EventList& extras = isEnter ? m_extraEnterEvents : m_extraExitEvents;
    if (index == 0)
        return isEnter ? m_enterEvent : m_exitEvent;
    return index - 1 < extras.size() ? extras[index - 1] : nullptr;
}

void LD_TriggerComponent::sendEvent(ActorRef actor, bool isEnter, bool retrigger)
{
    // Every extra event is walked: a list may hold more than 255.
    const EventList& extras = isEnter ? m_extraEnterEvents : m_extraExitEvents;
    for (u32 index = 0; index <= extras.size(); ++index)
    {
        Event* event = eventOf(isEnter, index);
        if (event == nullptr)
            continue;
        if (m_delay > 0.0f)
        {
            DelayedEventData entry;
            entry.m_actor = actor;
            entry.m_isEnter = isEnter;
            entry.m_retrigger = retrigger;
            entry.m_timeLeft = m_delay;
            entry.m_eventIndex = index;
            m_delayedEvents.push_back(entry);
        }
        else
        {
            sendEvent(actor, event, retrigger);
        }
    }
}

void LD_TriggerComponent::sendEvent(ActorRef actor, Event* event, bool retrigger)
{
    if (event == nullptr || m_actor == nullptr)
        return;
    m_activator = actor;
    m_triggered = true;
    Actor* activator = actor.getActor();
    if (activator == nullptr)
        return;
    event->setSender(m_actor->getRef());
    event->setActivator(actor);
    event->setFromRetriggerOnCheckpoint(retrigger);
    if (m_sendToSelf)
        m_actor->onEvent(event);
    if (m_sendToActivator && activator != m_actor)
        activator->onEvent(event);
    if (m_sendToLinkedChildren && m_linkComponent != nullptr)
    {
        if (EventDelayHandler::s_instance != nullptr)
            EventDelayHandler::s_instance->sendEventToChildren(m_linkComponent, event, m_untaggedChildrenOnly,
                                                               retrigger);
        else
            m_linkComponent->sendEventToChildren(event, m_untaggedChildrenOnly);
    }
    if (m_sendToBoundChildren)
        AIUtils::sendEventToBoundChildren(m_actor, event);
    if (m_sendToParent)
    {
        if (Actor* parent = AIUtils::getBindParent(m_actor))
            parent->onEvent(event);
    }
    if (m_broadcast && Singletons::m_this != nullptr && Singletons::m_this->m_eventManager != nullptr)
        Singletons::m_this->m_eventManager->broadcastEvent(event);
}

void LD_TriggerComponent::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    if (event == nullptr)
        return;
    if (const EventDisableCollision* disable =
            event->DynamicCast<EventDisableCollision>(EventDisableCollision::GetClassCRCStatic()))
    {
        m_disabled = disable->getDisable();
        if (m_disabled)
            m_previousActors.clear();
        return;
    }
    if (m_disabled || (m_triggerMode == TriggerMode_Once && m_triggered))
        return;
    if (event->IsClassCRC(EventTrigger::GetClassCRCStatic()) && m_actor != nullptr &&
        event->getSender() != m_actor->getRef())
        sendEvent(ActorRef(event->getSender()), true, false);
}

void LD_TriggerComponent::clear()
{
    if (m_actor != nullptr && m_actor->getScene() != nullptr)
    {
        const World* world = m_actor->getWorld();
        if (world != nullptr && world->isActive() && !m_disabled && !m_previousActors.empty())
            checkSendEvent(ActorRefList(), 0.0f);
        m_previousActors.clear();
    }
    m_delayedEvents.clear();
}
} // namespace ZOR
