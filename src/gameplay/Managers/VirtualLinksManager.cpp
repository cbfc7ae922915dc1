#include "gameplay/Managers/VirtualLinksManager.h"

namespace ZOR
{
VirtualLinksManager::VirtualLinksManager()
{
    _instance = this;
}

// The singleton base forgets the instance when it still is this manager.
VirtualLinksManager::~VirtualLinksManager() = default;

void VirtualLinksManager::registerVirtualLink(ActorRef actor, StringID channel, bool isReceiver, bool isBroadcaster)
{
    if ((!isReceiver && !isBroadcaster) || !channel.isValid())
        return;
    if (m_registers.find(actor.getValue()) != m_registers.end())
        return;
    VirtualLinkRegister entry;
    entry.actor = actor;
    entry.channel = channel;
    entry.flags = static_cast<u8>((isReceiver ? VirtualLinkRegister::Flag_Receiver : 0) |
                                  (isBroadcaster ? VirtualLinkRegister::Flag_Broadcaster : 0));
    m_registers[actor.getValue()] = entry;
    if (isReceiver)
        m_receivers[channel].push_back(actor);
}

void VirtualLinksManager::unregisterVirtualLink(ActorRef actor)
{
    auto found = m_registers.find(actor.getValue());
    if (found == m_registers.end())
        return;
    const VirtualLinkRegister& entry = found->second;
    if (entry.flags & VirtualLinkRegister::Flag_Receiver)
    {
        auto channel = m_receivers.find(entry.channel);
        if (channel != m_receivers.end())
        {
            vector<ActorRef>& receivers = channel->second;
            for (u32 i = 0; i < receivers.size(); ++i)
            {
                if (receivers[i].getValue() == actor.getValue())
                {
                    receivers[i] = receivers[receivers.size() - 1];
                    receivers.pop_back();
                    break;
                }
            }
            if (receivers.empty())
                m_receivers.erase(channel);
        }
    }
    m_registers.erase(found);
}

void VirtualLinksManager::getReceivers(StringID channel, ActorRef exclude, vector<ActorRef>& out) const
{
    out.clear();
    auto found = m_receivers.find(channel);
    if (found == m_receivers.end())
        return;
    for (const ActorRef& receiver : found->second)
    {
        if (exclude.getValue() == 0 || receiver.getValue() != exclude.getValue())
            out.push_back(receiver);
    }
}

const VirtualLinksManager::VirtualLinkRegister* VirtualLinksManager::getRegister(ActorRef actor) const
{
    auto found = m_registers.find(actor.getValue());
    return found != m_registers.end() ? &found->second : nullptr;
}
} // namespace ZOR
