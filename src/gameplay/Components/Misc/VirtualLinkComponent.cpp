#include "gameplay/Components/Misc/VirtualLinkComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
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

void VirtualLinkComponent::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("channelOverride", m_channelOverride);
}

void VirtualLinkComponent_Template::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("channel", m_channel);
    serializer->Serialize("isBroadcaster", m_isBroadcaster);
    serializer->Serialize("isReceiver", m_isReceiver);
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
    for (const ActorRef& receiver : m_receivers)
    {
        // A receiver still loading may not be listed by the next fetch as
        // it is now: fetch again before the list is used.
        const Actor* actor = AIUtils::getActor(receiver);
        if (actor != nullptr && !actor->hasStatus(Pickable::Status_Finalized))
        {
            m_retryRequest = true;
            break;
        }
    }
}
} // namespace ZOR
