#include "gameplay/Components/Misc/VirtualLinkComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/actors/ActorsManager.h"
#include "engine/events/Event.h"
#include "engine/events/EventFactory.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/Managers/VirtualLinksManager.h"

namespace ZOR
{
namespace
{
const VirtualLinkComponent_Template* virtualLinkTemplate(const ActorComponent_Template* base)
{
    return base != nullptr && base->IsClassCRC(VirtualLinkComponent_Template::GetClassCRCStatic())
               ? static_cast<const VirtualLinkComponent_Template*>(base)
               : nullptr;
}
} // namespace

void VirtualLinkComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    serializer->Serialize("channelOverride", m_channelOverride);
}

VirtualLinkComponent_Template::~VirtualLinkComponent_Template()
{
    for (Event* event : m_broadcastEvents)
        delete event;
}

void VirtualLinkComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->Serialize("channel", m_channel);
    serializer->Serialize("isBroadcaster", m_isBroadcaster);
    serializer->Serialize("isReceiver", m_isReceiver);
    serializer->Serialize("broadcastEvents", m_broadcastEvents, getEventFactory(), flags);
}

bool VirtualLinkComponent_Template::isEventInBoadcastList(const Event* event) const
{
    if (event == nullptr)
        return false;
    for (const Event* listed : m_broadcastEvents)
        if (listed != nullptr && listed->GetObjectClassCRC() == event->GetObjectClassCRC())
            return true;
    return false;
}

StringID VirtualLinkComponent::getChannel() const
{
    if (m_channelOverride.isValid())
        return m_channelOverride;
    const VirtualLinkComponent_Template* tpl = virtualLinkTemplate(getTemplate());
    return tpl != nullptr ? tpl->getChannel() : StringID();
}

bool VirtualLinkComponent::isBroadcaster() const
{
    const VirtualLinkComponent_Template* tpl = virtualLinkTemplate(getTemplate());
    return tpl != nullptr && tpl->isBroadcaster();
}

bool VirtualLinkComponent::isReceiver() const
{
    const VirtualLinkComponent_Template* tpl = virtualLinkTemplate(getTemplate());
    return tpl == nullptr || tpl->isReceiver();
}

void VirtualLinkComponent::onActorLoaded(Pickable::HotReloadType hotReload)
{
    ActorComponent::onActorLoaded(hotReload);
    const VirtualLinkComponent_Template* tpl = virtualLinkTemplate(getTemplate());
    if (m_actor == nullptr || tpl == nullptr)
        return;
    if (tpl->isBroadcaster())
    {
        for (const Event* listed : tpl->getBroadcastEvents())
            if (listed != nullptr)
                m_actor->registerEvent(listed->GetObjectClassCRC(), this);
        m_receivers.clear();
    }
    if (tpl->isReceiver())
        m_actor->registerEvent(EventVirtualLinkBroadcast::GetClassCRCStatic(), this);
}

void VirtualLinkComponent::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    if (event == nullptr || m_actor == nullptr)
        return;
    if (isReceiver() && event->IsClassCRC(EventVirtualLinkBroadcast::GetClassCRCStatic()))
    {
        const EventVirtualLinkBroadcast* broadcast = static_cast<const EventVirtualLinkBroadcast*>(event);
        const ObjectRef sender = broadcast->getBroadcaster();
        if (broadcast->getChannel() == getChannel() && sender.getValue() != m_actor->getRef().getValue())
        {
            m_lastSender = ActorRef(sender);
            if (Event* wrapped = broadcast->getEvent())
            {
                const Event* outer = m_unwrapping;
                m_unwrapping = wrapped;
                m_actor->onEvent(wrapped);
                m_unwrapping = outer;
            }
        }
    }
    if (event == m_unwrapping)
        return;
    const VirtualLinkComponent_Template* tpl = virtualLinkTemplate(getTemplate());
    if (tpl != nullptr && tpl->isBroadcaster() && tpl->isEventInBoadcastList(event))
        broadcastEventToChildren(event);
}

void VirtualLinkComponent::broadcastEventToChildren(Event* event)
{
    if (!isBroadcaster() || m_actor == nullptr)
        return;
    if (m_retryRequest)
        requestChildren();
    EventVirtualLinkBroadcast broadcast;
    broadcast.setSender(m_actor->getRef());
    broadcast.setBroadcaster(m_actor->getRef());
    broadcast.setChannel(getChannel());
    broadcast.setEvent(event);
    // A receiver's handling may change this list (a refetch): indices.
    for (u32 i = 0; i < m_receivers.size(); ++i)
        if (Actor* actor = AIUtils::getActor(m_receivers[i]))
            actor->onEvent(&broadcast);
}

void VirtualLinkComponent::onFinalizeLoad()
{
    ActorComponent::onFinalizeLoad();
    VirtualLinksManager* manager = VirtualLinksManager::getInstance();
    if (manager != nullptr && m_actor != nullptr)
        manager->registerVirtualLink(m_actor->getRef(), getChannel(), isReceiver(), isBroadcaster());
}

void VirtualLinkComponent::onSceneActive()
{
    ActorComponent::onSceneActive();
    requestChildren();
}

void VirtualLinkComponent::onCheckpointLoaded()
{
    ActorComponent::onCheckpointLoaded();
    requestChildren();
}

void VirtualLinkComponent::onStartDestroy(bool hotReload)
{
    if (VirtualLinksManager* manager = VirtualLinksManager::getInstance(); manager != nullptr && m_actor != nullptr)
        manager->unregisterVirtualLink(m_actor->getRef());
    ActorComponent::onStartDestroy(hotReload);
}

void VirtualLinkComponent::broadcastEventToChannel(ActorRef sender, const StringID& channel, Event* event)
{
    const VirtualLinksManager* links = VirtualLinksManager::getInstance();
    if (links == nullptr)
        return;
    vector<ActorRef> receivers;
    links->getReceivers(channel, sender, receivers);
    EventVirtualLinkBroadcast broadcast;
    broadcast.setSender(sender);
    broadcast.setBroadcaster(sender);
    broadcast.setChannel(channel);
    broadcast.setEvent(event);
    for (const ActorRef& receiver : receivers)
        if (Actor* actor = AIUtils::getActor(receiver))
            actor->onEvent(&broadcast);
}

void VirtualLinkComponent::requestChildren()
{
    if (m_requested && !m_retryRequest)
        return;
    m_requested = true;
    m_retryRequest = false;
    const VirtualLinksManager* manager = VirtualLinksManager::getInstance();
    if (!isBroadcaster() || manager == nullptr)
        return;
    manager->getReceivers(getChannel(), m_actor != nullptr ? m_actor->getRef() : ActorRef(), m_receivers);
    const ActorsManager* records = Singletons::m_this != nullptr ? Singletons::m_this->m_actorsManager : nullptr;
    for (const ActorRef& receiver : m_receivers)
    {
        // A receiver the actors manager keeps no record of yet (one still
        // being set up, or spawned at run time) may not be all the channel
        // will have: the list is fetched again before it is used.
        Actor* actor = AIUtils::getActor(receiver);
        if (actor != nullptr && (records == nullptr || !records->isActorRegistered(actor)))
        {
            m_retryRequest = true;
            break;
        }
    }
}
} // namespace ZOR
