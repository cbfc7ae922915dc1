#include "gameplay/Components/Trigger/TriggerMultiTargetComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/events/Event.h"
#include "engine/events/EventFactory.h"
#include "engine/events/EventManager.h"
#include "engine/scene/World.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/AI/EventDelayHandler.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/Components/Trigger/TriggerComponent.h"
#include "gameplay/Managers/LinkManager.h"

namespace ZOR
{
const StringID ALL_CHILDREN_STIRNGID("_AllChildren");
const StringID DISCARD_WITH_TAG_STIRNGID("_DiscardWithTag");

void ChildrenTagParam::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("tag", m_tag);
}

// ---- MultiTargetEvent

MultiTargetEvent::MultiTargetEvent(const MultiTargetEvent& other)
    : IRTTIObject(), m_sendOnce(other.m_sendOnce), m_sendToSelf(other.m_sendToSelf),
      m_sendToActivator(other.m_sendToActivator), m_broadcast(other.m_broadcast),
      m_sendToLinkParents(other.m_sendToLinkParents), m_sendToLinkedChildren(other.m_sendToLinkedChildren),
      m_childrenTags(other.m_childrenTags), m_sendToParent(other.m_sendToParent),
      m_sendToBoundChildren(other.m_sendToBoundChildren), m_owner(other.m_owner),
      m_linkComponent(other.m_linkComponent), m_sent(other.m_sent), m_checkpointMode(other.m_checkpointMode)
{
    for (Event* event : other.m_events)
        m_events.push_back(event != nullptr ? cloneEvent(event) : nullptr);
}

MultiTargetEvent::MultiTargetEvent(MultiTargetEvent&& other) noexcept
    : IRTTIObject(), m_events(static_cast<EventList&&>(other.m_events)), m_sendOnce(other.m_sendOnce),
      m_sendToSelf(other.m_sendToSelf), m_sendToActivator(other.m_sendToActivator), m_broadcast(other.m_broadcast),
      m_sendToLinkParents(other.m_sendToLinkParents), m_sendToLinkedChildren(other.m_sendToLinkedChildren),
      m_childrenTags(static_cast<vector<ChildrenTagParam, MemoryId::mId_Vector>&&>(other.m_childrenTags)),
      m_sendToParent(other.m_sendToParent), m_sendToBoundChildren(other.m_sendToBoundChildren),
      m_activator(other.m_activator), m_owner(other.m_owner), m_linkComponent(other.m_linkComponent),
      m_sent(other.m_sent), m_checkpointMode(other.m_checkpointMode)
{
}

MultiTargetEvent::~MultiTargetEvent()
{
    for (Event* event : m_events)
        delete event;
}

void MultiTargetEvent::serializeSettings(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("sendOnce", m_sendOnce);
    serializer->Serialize("sendToSelf", m_sendToSelf);
    serializer->Serialize("sendToActivator", m_sendToActivator);
    serializer->Serialize("broadcast", m_broadcast);
    serializer->Serialize("sendToLinkParents", m_sendToLinkParents);
    serializer->Serialize("sendToLinkedChildren", m_sendToLinkedChildren);
    if (m_sendToLinkedChildren)
        serializer->Serialize("childrenTags", m_childrenTags, flags);
    serializer->Serialize("sendToParent", m_sendToParent);
    serializer->Serialize("sendToBoundChildren", m_sendToBoundChildren);
    serializer->SerializeEnumBegin("checkpointMode", m_checkpointMode);
    serializer->SerializeEnumVar(Checkpoint_Nothing, "Nothing");
    serializer->SerializeEnumVar(Checkpoint_SendAgain, "SendAgain");
    serializer->SerializeEnumVar(Checkpoint_Forget, "Forget");
    serializer->SerializeEnumEnd();
    if (serializer->meetsConditionFlags(flags, 0xC))
        SerializePersistent(serializer, flags);
    serializer->endMeetsConditionFlags();
    serializer->Serialize("events", m_events, getEventFactory(), flags);
}

void MultiTargetEvent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializeSettings(serializer, flags);
}

void MultiTargetEvent::SerializePersistent(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("sent", m_sent);
    if ((flags & (ESerialize_Checkpoint_Load | ESerialize_Checkpoint_Save)) != 0)
        serializer->Serialize("activator", static_cast<ObjectRef&>(m_activator));
    else
        ActorComponent::SerializePersistentActorRef(serializer, flags, "activator", m_activator, nullptr);
}

void MultiTargetEvent::init(Actor* owner)
{
    m_owner = owner;
    m_linkComponent = owner != nullptr ? owner->GetComponent<LinkComponent>() : nullptr;
    for (ChildrenTagParam& param : m_childrenTags)
        param.m_linkComponent = m_linkComponent;
}

void MultiTargetEvent::onCheckpointLoaded()
{
    if (m_checkpointMode == Checkpoint_Forget)
        m_sent = false;
    else if (m_checkpointMode == Checkpoint_SendAgain && m_sent)
        sendEvent(m_activator.getActor(), true);
}

void MultiTargetEvent::sendEvent(Actor* activator, bool retrigger)
{
    if (m_events.empty() || (m_sendOnce && m_sent))
        return;
    m_sent = true;
    m_activator = activator != nullptr ? ActorRef(activator->getRef()) : ActorRef();
    EventDelayHandler* delays = EventDelayHandler::s_instance;
    for (u32 i = 0; i < m_events.size(); ++i)
    {
        Event* event = m_events[i];
        if (event == nullptr)
            continue;
        if (m_owner != nullptr)
            event->setSender(m_owner->getRef());
        event->setActivator(m_activator);
        event->setFromRetriggerOnCheckpoint(retrigger);
        if (m_sendToSelf && m_owner != nullptr)
            m_owner->onEvent(event);
        if (m_sendToActivator && activator != nullptr)
            activator->onEvent(event);
        if (m_broadcast && Singletons::m_this != nullptr && Singletons::m_this->m_eventManager != nullptr)
            Singletons::m_this->m_eventManager->broadcastEvent(event);
        if (m_sendToLinkedChildren && m_linkComponent != nullptr)
        {
            for (const ChildrenTagParam& param : m_childrenTags)
            {
                const bool all = param.m_tag == ALL_CHILDREN_STIRNGID;
                const bool discardTagged = param.m_tag == DISCARD_WITH_TAG_STIRNGID;
                if (delays != nullptr)
                {
                    if (all || discardTagged)
                        delays->sendEventToChildren(m_linkComponent, event, discardTagged, false);
                    else
                        delays->sendEventToChildren(m_linkComponent, event, param.m_tag, false);
                }
                else if (all || discardTagged)
                    m_linkComponent->sendEventToChildren(event, discardTagged);
                else
                    m_linkComponent->sendEventToChildren(event, param.m_tag);
            }
        }
        if (m_sendToLinkParents && m_owner != nullptr && LinkManager::s_instance != nullptr)
        {
            if (const LinkManager::ObjectRefList* parents = LinkManager::s_instance->getParents(m_owner->getRef()))
            {
                for (u32 p = 0; p < parents->size(); ++p)
                    if (Actor* parent = AIUtils::getActor((*parents)[p]))
                        parent->onEvent(event);
            }
        }
        if (m_sendToParent)
            if (Actor* parent = AIUtils::getBindParent(m_owner))
                parent->onEvent(event);
        if (m_sendToBoundChildren && m_owner != nullptr)
            AIUtils::sendEventToBoundChildren(m_owner, event);
    }
}

// ---- MultiTargetUpdateEvent

void MultiTargetUpdateEvent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("MultiTargetEvent");
    MultiTargetEvent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("MultiTargetEvent");
    serializer->Serialize("period", m_period);
}

void MultiTargetUpdateEvent::init(Actor* owner)
{
    MultiTargetEvent::init(owner);
    m_timer = 0.0f;
}

void MultiTargetUpdateEvent::sendEvent(Actor* activator, bool retrigger)
{
    if (m_period > 0.0f && m_timer <= m_period)
        return;
    MultiTargetEvent::sendEvent(activator, retrigger);
    m_timer = 0.0f;
}

// ---- component

void TriggerMultiTargetComponent_Template::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    serializer->CloseGroupSuper("ActorComponent_Template");
}

void TriggerMultiTargetComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    serializer->CloseGroupSuper("ActorComponent");
    serializer->Serialize("onEnterEvents", m_onEnterEvents, flags);
    serializer->Serialize("onStayEvents", m_onStayEvents, flags);
    serializer->Serialize("onExitEvents", m_onExitEvents, flags);
    serializer->Serialize("alwaysActive", m_alwaysActive);
    if ((flags & 1u) != 0 && serializer->isReading())
        init();
}

void TriggerMultiTargetComponent::SerializePersistent(CSerializerObject* serializer, u32 flags)
{
    for (MultiTargetEvent& event : m_onEnterEvents)
        event.SerializePersistent(serializer, flags);
    for (MultiTargetUpdateEvent& event : m_onStayEvents)
        event.SerializePersistent(serializer, flags);
    for (MultiTargetEvent& event : m_onExitEvents)
        event.SerializePersistent(serializer, flags);
}

void TriggerMultiTargetComponent::init()
{
    for (MultiTargetEvent& event : m_onEnterEvents)
        event.init(m_actor);
    for (MultiTargetUpdateEvent& event : m_onStayEvents)
        event.init(m_actor);
    for (MultiTargetEvent& event : m_onExitEvents)
        event.init(m_actor);
}

void TriggerMultiTargetComponent::onActorLoaded(Pickable::HotReloadType)
{
    if (m_actor == nullptr)
        return;
    m_detector = m_actor->GetComponent<DetectorComponent>();
    m_linkComponent = m_actor->GetComponent<LinkComponent>();
    init();
}

void TriggerMultiTargetComponent::onSceneActive()
{
    if (m_alwaysActive && m_actor != nullptr)
        AIUtils::setAlwaysActive(m_actor, true);
}

void TriggerMultiTargetComponent::onCheckpointLoaded()
{
    for (MultiTargetEvent& event : m_onEnterEvents)
        event.onCheckpointLoaded();
    for (MultiTargetUpdateEvent& event : m_onStayEvents)
        event.onCheckpointLoaded();
    for (MultiTargetEvent& event : m_onExitEvents)
        event.onCheckpointLoaded();
}

void TriggerMultiTargetComponent::onBecomeInactive()
{
    clear();
}

void TriggerMultiTargetComponent::clear()
{
    World* world = m_actor != nullptr ? m_actor->getWorld() : nullptr;
    if (world != nullptr && world->isActive())
        for (u32 i = 0; i < m_insideActors.size(); ++i)
            sendEvent(m_insideActors[i], State_Exit);
    m_insideActors.resize(0);
}

void TriggerMultiTargetComponent::sendEvent(ActorRef ref, MultiTargetState state)
{
    Actor* actor = ref.getActor();
    switch (state)
    {
    case State_Enter:
        for (u32 i = 0; i < m_onEnterEvents.size(); ++i)
            m_onEnterEvents[i].sendEvent(actor, false);
        break;
    case State_Stay:
        for (u32 i = 0; i < m_onStayEvents.size(); ++i)
            m_onStayEvents[i].sendEvent(actor, false);
        break;
    case State_Exit:
        for (u32 i = 0; i < m_onExitEvents.size(); ++i)
            m_onExitEvents[i].sendEvent(actor, false);
        break;
    }
}

void TriggerMultiTargetComponent::Update(f32 dt)
{
    for (MultiTargetUpdateEvent& event : m_onStayEvents)
        event.m_timer += dt;
    if (m_detector == nullptr)
        return;
    // A copy: a send may change the detector's list.
    ActorList& inside = m_current;
    copyActorList(inside, m_detector->m_actorsInside);
    for (u32 i = 0; i < inside.size(); ++i)
        sendEvent(inside[i], containsActor(m_insideActors, inside[i]) ? State_Stay : State_Enter);
    for (u32 i = 0; i < m_insideActors.size(); ++i)
        if (!containsActor(inside, m_insideActors[i]))
            sendEvent(m_insideActors[i], State_Exit);
    copyActorList(m_insideActors, inside);
}
} // namespace ZOR
