#include "gameplay/Components/Trigger/TriggerComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/actors/Bind.h"
#include "engine/events/CollisionEvents.h"
#include "engine/events/EventFactory.h"
#include "engine/events/EventManager.h"
#include "engine/events/TriggerEvents.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/scene/WorldUpdateElement.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/AI/EventDelayHandler.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/GameplayStims.h"
#include "gameplay/Managers/GameManager.h"
#include "gameplay/Managers/Player.h"

#include <cmath>

namespace ZOR
{
namespace
{
// The crush answer holds while the actor is within pi/4 - 0.01 of upright.
constexpr f32 k_crushUprightLow = 0.7753982f;
constexpr f32 k_crushUprightHigh = 5.5077877f;
constexpr f32 k_twoPi = 6.2831853f;
} // namespace

// ---- template

TriggerComponent_Template::~TriggerComponent_Template()
{
    delete m_onEnterEvent;
    delete m_onExitEvent;
}

void TriggerComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->SerializeObject("onEnterEvent", m_onEnterEvent, getEventFactory(), flags);
    serializer->SerializeObject("onExitEvent", m_onExitEvent, getEventFactory(), flags);
    serializer->Serialize("resetOnExit", m_resetOnExit);
    serializer->Serialize("perActor", m_perActor);
    serializer->Serialize("allPlayers", m_allPlayers);
    serializer->Serialize("continuous", m_continuous);
    serializer->Serialize("useDetector", m_useDetector);
    serializer->Serialize("triggerOnHitStim", m_triggerOnHitStim);
    serializer->Serialize("triggerOnCrush", m_triggerOnCrush);
    serializer->Serialize("triggerOnEventTrigger", m_triggerOnEventTrigger);
    serializer->Serialize("sendToSelf", m_sendToSelf);
    serializer->Serialize("sendToLinkedChildren", m_sendToLinkedChildren);
    serializer->Serialize("sendToBoundChildren", m_sendToBoundChildren);
    serializer->Serialize("sendToParent", m_sendToParent);
    serializer->Serialize("sendToActivator", m_sendToActivator);
    serializer->Serialize("sendToGameManager", m_sendToGameManager);
    serializer->Serialize("broadcast", m_broadcast);
}

// ---- component

TriggerComponent::~TriggerComponent()
{
    delete m_enterEvent;
    delete m_exitEvent;
    delete m_timedEvent;
}

const TriggerComponent_Template* TriggerComponent::getTemplate() const
{
    return getTemplateAs<TriggerComponent_Template>();
}

void TriggerComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    serializer->CloseGroupSuper("ActorComponent");
    if (serializer->meetsConditionFlags(flags, 0xC3))
    {
        i32 mode = static_cast<i32>(m_mode);
        serializer->SerializeEnumBegin("mode", mode);
        serializer->SerializeEnumVar(Mode_Once, "Once");
        serializer->SerializeEnumVar(Mode_RetriggerOnCheckpoint, "RetriggerOnCheckpoint");
        serializer->SerializeEnumVar(Mode_RearmOnCheckpoint, "RearmOnCheckpoint");
        serializer->SerializeEnumVar(Mode_Always, "Always");
        serializer->SerializeEnumEnd();
        m_mode = static_cast<u32>(mode);
    }
    serializer->endMeetsConditionFlags();
    if (serializer->meetsConditionFlags(flags, 0xC))
    {
        serializer->Serialize("triggered", m_triggered);
        serializer->Serialize("activator", static_cast<ObjectRef&>(m_activator));
    }
    serializer->endMeetsConditionFlags();
    serializer->Serialize("delay", m_delay);
    serializer->Serialize("extraFlag", m_extraFlag);
    serializer->Serialize("keepAlwaysActive", m_keepAlwaysActive);
    serializer->SerializeObject("timedEvent", m_timedEvent, getEventFactory(), flags);
}

void TriggerComponent::SerializePersistent(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("triggered", m_triggered);
    if ((flags & (ESerialize_Checkpoint_Load | ESerialize_Checkpoint_Save)) != 0)
        serializer->Serialize("activator", static_cast<ObjectRef&>(m_activator));
    else
        SerializePersistentActorRef(serializer, flags, "activator", m_activator, this);
}

void TriggerComponent::onActorLoaded(Pickable::HotReloadType)
{
    const TriggerComponent_Template* tpl = getTemplate();
    if (m_actor == nullptr || tpl == nullptr)
        return;
    delete m_enterEvent;
    delete m_exitEvent;
    m_enterEvent = cloneEvent(tpl->m_onEnterEvent);
    m_exitEvent = cloneEvent(tpl->m_onExitEvent);
    m_detector = m_actor->GetComponent<DetectorComponent>();
    m_linkComponent = m_actor->GetComponent<LinkComponent>();
    m_actor->registerEvent(EventDisableCollision::GetClassCRCStatic(), this);
    if (tpl->m_triggerOnEventTrigger)
        m_actor->registerEvent(EventTrigger::GetClassCRCStatic(), this);
    if (tpl->m_triggerOnHitStim)
        m_actor->registerEvent(HitStim::GetClassCRCStatic(), this);
    if (tpl->m_triggerOnCrush)
    {
        m_actor->registerEvent(EventInteractionQuery::GetClassCRCStatic(), this);
        m_actor->registerEvent(EventCrushed::GetClassCRCStatic(), this);
    }
    m_timer = m_delay;
}

void TriggerComponent::onFinalizeLoad()
{
    if (m_keepAlwaysActive && m_actor != nullptr)
    {
        m_alwaysActiveSet = true;
        AIUtils::setAlwaysActive(m_actor, true);
    }
}

void TriggerComponent::onStartDestroy(bool)
{
    if (!m_alwaysActiveSet)
        return;
    clear();
    m_alwaysActiveSet = false;
    AIUtils::setAlwaysActive(m_actor, false);
}

void TriggerComponent::onBecomeInactive()
{
    clear();
}

void TriggerComponent::onCheckpointLoaded()
{
    if (m_mode == Mode_RearmOnCheckpoint)
        m_triggered = false;
    else if (m_mode == Mode_RetriggerOnCheckpoint && m_triggered)
        sendEvent(m_activator, true, true);
}

void TriggerComponent::clear()
{
    Scene* scene = m_actor != nullptr ? m_actor->getScene() : nullptr;
    World* world = m_actor != nullptr ? m_actor->getWorld() : nullptr;
    if (scene != nullptr && world != nullptr && world->isActive() && !m_disabled && !m_previousActors.empty())
    {
        ActorList none;
        checkSendEvent(none);
    }
    if (scene != nullptr)
        m_previousActors.resize(0);
    m_delayedEvents.clear();
    m_dueEvents.clear();
}

u32 TriggerComponent::countPlayers()
{
    return PlayerIterator(0x1025u).getOccurrenceNum();
}

void TriggerComponent::sendEvent(ActorRef activator, bool enter, bool retrigger)
{
    Event* event = enter ? m_enterEvent : m_exitEvent;
    if (event == nullptr)
        return;
    if (m_delay > 0.0f)
    {
        DelayedEventData data;
        data.m_activator = activator;
        data.m_enter = enter;
        data.m_retrigger = retrigger;
        data.m_remaining = m_delay;
        m_delayedEvents.push_back(data);
        return;
    }
    deliver(event, activator, retrigger);
}

void TriggerComponent::deliver(Event* event, const ActorRef& activator, bool retrigger)
{
    m_activator = activator;
    m_triggered = true;
    Actor* target = activator.getActor();
    const TriggerComponent_Template* tpl = getTemplate();
    if (target == nullptr || event == nullptr || m_actor == nullptr || tpl == nullptr)
        return;
    event->setSender(m_actor->getRef());
    event->setActivator(activator);
    event->setFromRetriggerOnCheckpoint(retrigger);
    if (tpl->m_sendToSelf)
        m_actor->onEvent(event);
    if (tpl->m_sendToActivator)
    {
        // The activator may have gone while the owner handled the event.
        if (Actor* live = activator.getActor())
            live->onEvent(event);
    }
    if (tpl->m_sendToLinkedChildren && m_linkComponent != nullptr)
    {
        if (EventDelayHandler* delays = EventDelayHandler::s_instance)
            delays->sendEventToChildren(m_linkComponent, event, true, retrigger);
        else
            m_linkComponent->sendEventToChildren(event, true);
    }
    if (tpl->m_sendToBoundChildren)
        AIUtils::sendEventToBoundChildren(m_actor, event);
    if (tpl->m_sendToParent)
    {
        if (Actor* parent = AIUtils::getBindParent(m_actor))
            parent->onEvent(event);
    }
    if (tpl->m_sendToGameManager && GameManager::s_instance != nullptr)
        GameManager::s_instance->onEvent(event);
    if (tpl->m_broadcast && Singletons::m_this != nullptr && Singletons::m_this->m_eventManager != nullptr)
        Singletons::m_this->m_eventManager->broadcastEvent(event);
}

void TriggerComponent::checkSendEvent(ActorList& actors)
{
    const TriggerComponent_Template* tpl = getTemplate();
    if (tpl == nullptr)
        return;
    const ActorRef self = m_actor != nullptr ? ActorRef(m_actor->getRef()) : ActorRef();

    // Entries (the once rule applies).
    if (!isFiringBlocked())
    {
        if (tpl->m_perActor)
        {
            for (u32 i = 0; i < actors.size(); ++i)
                if (tpl->m_continuous || !containsActor(m_previousActors, actors[i]))
                    sendEvent(actors[i], true, false);
        }
        else if (!actors.empty())
        {
            bool send = false;
            if (!tpl->m_allPlayers)
                send = tpl->m_continuous || m_previousActors.empty();
            else
            {
                const u32 players = countPlayers();
                send = actors.size() == players && (tpl->m_continuous || m_previousActors.size() < players);
            }
            if (send)
                sendEvent(actors[0], true, false);
        }
    }

    // Exits (always).
    bool reset = false;
    auto exitSent = [&]()
    {
        if (tpl->m_resetOnExit)
        {
            m_triggered = false;
            reset = true;
        }
    };
    if (tpl->m_perActor)
    {
        for (u32 i = 0; i < m_previousActors.size(); ++i)
        {
            if (containsActor(actors, m_previousActors[i]))
                continue;
            sendEvent(m_previousActors[i], false, false);
            exitSent();
        }
    }
    else if (!tpl->m_continuous)
    {
        if (!tpl->m_allPlayers)
        {
            if (!m_previousActors.empty() && actors.empty())
            {
                for (u32 i = 0; i < m_previousActors.size(); ++i)
                {
                    sendEvent(m_previousActors[i], false, false);
                    exitSent();
                }
            }
        }
        else
        {
            const u32 players = countPlayers();
            if (m_previousActors.size() == players && actors.size() < players && !m_previousActors.empty())
            {
                sendEvent(m_previousActors[0], false, false);
                exitSent();
            }
        }
    }
    else if (!tpl->m_allPlayers)
    {
        if (!actors.empty())
            sendEvent(self, true, false);
        else
        {
            sendEvent(self, false, false);
            exitSent();
        }
    }
    else if (actors.size() < countPlayers())
    {
        sendEvent(self, false, false);
        exitSent();
    }
    if (reset)
        actors.resize(0);
}

void TriggerComponent::updateDelayedEvents(f32 dt)
{
    // The due sends leave the queue before any is delivered: a delivery may
    // queue new sends (a relayed EventTrigger) or empty the queue (clear()
    // when a target disables the actor).
    m_dueEvents.clear();
    for (u32 i = m_delayedEvents.size(); i-- > 0;)
    {
        DelayedEventData& data = m_delayedEvents[i];
        data.m_remaining -= dt < data.m_remaining ? dt : data.m_remaining;
        if (data.m_remaining > 0.0f)
            continue;
        m_dueEvents.push_back(data);
        m_delayedEvents.erase(m_delayedEvents.begin() + i);
    }
    // clear() during a delivery drops the sends not yet made.
    for (u32 i = 0; i < m_dueEvents.size(); ++i)
    {
        const DelayedEventData data = m_dueEvents[i];
        deliver(data.m_enter ? m_enterEvent : m_exitEvent, data.m_activator, data.m_retrigger);
    }
    m_dueEvents.clear();
}

void TriggerComponent::Update(f32 dt)
{
    if (m_disabled)
        return;
    const TriggerComponent_Template* tpl = getTemplate();
    if (m_timedEvent != nullptr)
    {
        m_timer -= dt < m_timer ? dt : m_timer;
        if (m_timer == 0.0f)
        {
            if (!isFiringBlocked())
            {
                if (m_actor != nullptr)
                {
                    m_timedEvent->setSender(m_actor->getRef());
                    m_timedEvent->setActivator(m_actor->getRef());
                    if (tpl != nullptr && tpl->m_sendToSelf)
                        m_actor->onEvent(m_timedEvent);
                    if (tpl != nullptr && tpl->m_sendToGameManager && GameManager::s_instance != nullptr)
                        GameManager::s_instance->onEvent(m_timedEvent);
                    if (tpl != nullptr && tpl->m_broadcast && Singletons::m_this != nullptr &&
                        Singletons::m_this->m_eventManager != nullptr)
                        Singletons::m_this->m_eventManager->broadcastEvent(m_timedEvent);
                }
                m_triggered = true;
                m_timer = m_delay;
            }
            else if (m_keepAlwaysActive)
            {
                m_alwaysActiveSet = false;
                AIUtils::setAlwaysActive(m_actor, false);
            }
        }
    }
    else if (tpl != nullptr && tpl->m_useDetector && m_detector != nullptr)
    {
        // A copy: the detector's list is not ours to empty.
        ActorList& current = m_currentActors;
        copyActorList(current, m_detector->m_actorsInside);
        checkSendEvent(current);
        copyActorList(m_previousActors, current);
    }
    // Queued sends are counted down on every update, with or without a
    // detector: a trigger fired by hits, crushes, EventTrigger or a
    // checkpoint retrigger without reading a detector would otherwise keep
    // its delayed sends forever and never deliver them.
    updateDelayedEvents(dt);
}

void TriggerComponent::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    if (event == nullptr)
        return;
    if (event->IsClassCRC(EventDisableCollision::GetClassCRCStatic()))
    {
        m_disabled = static_cast<EventDisableCollision*>(event)->getDisable();
        if (m_disabled)
            m_previousActors.resize(0);
        return;
    }
    const TriggerComponent_Template* tpl = getTemplate();
    if (tpl == nullptr || m_disabled || isFiringBlocked())
        return;
    const ActorRef sender(event->getSender());
    if (tpl->m_triggerOnHitStim && event->IsClassCRC(HitStim::GetClassCRCStatic()))
    {
        HitStim* stim = static_cast<HitStim*>(event);
        const ActorRef activator = stim->getHitSource().isValid() ? ActorRef(stim->getHitSource()) : sender;
        sendEvent(activator, true, false);
        if (Actor* emitter = sender.getActor())
        {
            EventHitSuccessful success;
            if (m_actor != nullptr)
                success.setSender(m_actor->getRef());
            emitter->onEvent(&success);
        }
        return;
    }
    if (tpl->m_triggerOnEventTrigger && event->IsClassCRC(EventTrigger::GetClassCRCStatic()))
    {
        if (m_actor == nullptr || sender != m_actor->getRef())
            sendEvent(sender, true, false);
        return;
    }
    if (tpl->m_triggerOnCrush)
    {
        if (event->IsClassCRC(EventInteractionQuery::GetClassCRCStatic()))
        {
            f32 angle = m_actor != nullptr ? std::fmod(m_actor->getAngle(), k_twoPi) : 0.0f;
            if (angle < 0.0f)
                angle += k_twoPi;
            if (angle <= k_crushUprightLow || angle >= k_crushUprightHigh)
                static_cast<EventInteractionQuery*>(event)->setInteraction(1u);
        }
        else if (event->IsClassCRC(EventCrushed::GetClassCRCStatic()))
            sendEvent(sender, true, false);
    }
}
} // namespace ZOR
