#include "gameplay/Components/ActorPlug/ActorPlugInterface.h"

#include "core/archive/ArchiveCount.h"
#include "core/log/Log.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "gameplay/Components/ActorPlug/ActorPlugComponent.h"
#include "gameplay/GameplayEvents.h"

namespace ZOR
{
namespace
{
// Bytes a plug configuration takes at least: its id, its slot and the
// presence of its snap.
constexpr u32 k_plugConfigMinBytes = 12;

// Messages currently nested inside one another (main thread only).
u32 s_plugMessageDepth = 0;

void serializePlugConfigList(CSerializerObject* serializer, const char* name, vector<PlugConfig*>& list, u32 flags)
{
    u32 count = list.size();
    if (serializer->isReading())
    {
        for (PlugConfig* config : list)
            delete config;
        list.clear();
        count = readRecordCount(*serializer, name, k_plugConfigMinBytes, "plug configuration list", "configurations");
        if (serializer->hasFailed())
            return;
        list.reserve(count);
        for (u32 i = 0; i < count && !serializer->hasFailed(); ++i)
        {
            auto* config = new PlugConfig();
            config->Serialize(serializer, flags);
            list.push_back(config);
        }
        return;
    }
    serializer->WriteArrayCount(name, count);
    for (PlugConfig* config : list)
    {
        if (config != nullptr)
            config->Serialize(serializer, flags);
        else
        {
            PlugConfig empty;
            empty.Serialize(serializer, flags);
        }
    }
}
} // namespace

void PlugSnapConfig::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("duration", m_duration);
    serializer->Serialize("bone", m_bone);
    serializer->Serialize("flipTarget", m_flipTarget);
    serializer->Serialize("zOffset", m_zOffset);
}

PlugConfig::~PlugConfig()
{
    delete m_snap;
}

void PlugConfig::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("plugId", m_plugId);
    serializer->Serialize("slot", m_slot);
    serializer->SerializeObject("snap", m_snap, flags);
}

ActorPlugInterface_Parameters::~ActorPlugInterface_Parameters()
{
    for (PlugConfig* config : m_configs)
        delete config;
    m_configs.clear();
}

void ActorPlugInterface_Parameters::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializePlugConfigList(serializer, "configs", m_configs, flags);
}

const PlugConfig* ActorPlugInterface_Parameters::getConfigFromPlugId(const StringID& plugId, u32 slot) const
{
    for (const PlugConfig* config : m_configs)
    {
        if (config != nullptr && config->m_plugId == plugId &&
            (config->m_slot == ActorPlugInterface::NoSlot || config->m_slot == slot))
            return config;
    }
    return nullptr;
}

u32 ActorPlugInterface_Parameters::countConfigs(const StringID& plugId) const
{
    u32 count = 0;
    for (const PlugConfig* config : m_configs)
        count += config != nullptr && config->m_plugId == plugId ? 1u : 0u;
    return count;
}

ActorPlugInterface::ActorPlugInterface()
{
    m_plugs.reserve(8);
}

ActorPlugInterface::~ActorPlugInterface()
{
    for (PlugData* entry : m_plugs)
        delete entry;
    m_plugs.clear();
    delete m_ownPlug;
}

ActorPlugInterface* ActorPlugInterface::getActorPlugInterface(ActorRef ref)
{
    Actor* actor = ref.getActor();
    if (actor == nullptr || actor->hasStatus(Pickable::Status_Loading))
        return nullptr;
    if (auto* component = actor->GetComponent<ActorPlugComponent>())
        return &component->getInterface();
    EventGetActorPlugInterface query;
    actor->onEvent(&query);
    return query.getPlugInterface();
}

ActorRef ActorPlugInterface::getTarget(u32 slot) const
{
    if (m_ownPlug != nullptr)
        return m_ownPlug->m_target;
    if (slot < m_plugs.size() && m_plugs[slot] != nullptr)
        return m_plugs[slot]->m_target;
    return ActorRef();
}

const PlugSnapConfig* ActorPlugInterface::getSnapConfig(u32 slot) const
{
    return getSnapConfigAtDepth(slot, 0);
}

const PlugSnapConfig* ActorPlugInterface::getSnapConfigAtDepth(u32 slot, u32 depth) const
{
    if (depth >= MaxChainDepth)
    {
        ZOR_LOG_WARNING("[ActorPlugInterface] plug chain deeper than %u: no snap configuration", MaxChainDepth);
        return nullptr;
    }
    if (m_ownPlug != nullptr)
    {
        ActorPlugInterface* target = getActorPlugInterface(m_ownPlug->m_target);
        return target != nullptr && target != this ? target->getSnapConfigAtDepth(slot, depth + 1) : nullptr;
    }
    if (slot >= m_plugs.size() || m_plugs[slot] == nullptr || m_parameters == nullptr)
        return nullptr;
    const PlugConfig* config = m_parameters->getConfigFromPlugId(m_plugs[slot]->m_plugId, slot);
    return config != nullptr ? config->m_snap : nullptr;
}

void ActorPlugInterface::sendCommunication(ActorPlugInterface* receiver, PlugComMSG type, const StringID& plugId,
                                           u32 slot)
{
    m_currentMessage.m_type = type;
    m_currentMessage.m_sender = this;
    m_currentMessage.m_plugId = plugId;
    m_currentMessage.m_slot = slot;
    if (receiver == nullptr)
        return;
    if (s_plugMessageDepth >= MaxNestedMessages)
    {
        ZOR_LOG_ERROR("[ActorPlugInterface] more than %u nested plug messages: message %u dropped", MaxNestedMessages,
                      static_cast<u32>(type));
        return;
    }
    // A copy: the receiver's answers overwrite this interface's message.
    const PlugCom message = m_currentMessage;
    ++s_plugMessageDepth;
    receiver->onPlugCommunication(message);
    --s_plugMessageDepth;
}

bool ActorPlugInterface::callback(PlugStateCBType reason, const StringID& plugId, u32 slot) const
{
    if (m_stateCallback == nullptr)
        return true;
    return m_stateCallback(reason, m_userData, plugId, slot);
}

ActorPlugInterface::PlugData* ActorPlugInterface::findEntry(const PlugCom& message) const
{
    if (m_ownPlug != nullptr && m_ownPlug->m_targetInterface == message.m_sender)
        return m_ownPlug;
    if (message.m_slot < m_plugs.size())
        return m_plugs[message.m_slot];
    return nullptr;
}

bool ActorPlugInterface::holdsPlug() const
{
    return (m_ownPlug != nullptr && m_ownPlug->m_state == PlugData::Plugged) || !m_plugs.empty();
}

void ActorPlugInterface::onPlugCommunication(const PlugCom& message)
{
    m_lastMessageType = message.m_type;
    ActorPlugInterface* sender = message.m_sender;
    switch (message.m_type)
    {
    case PlugComMSG_PlugRequest:
    {
        bool accepted = m_ownPlug == nullptr;
        if (accepted && !m_plugs.empty())
        {
            const u32 configs = m_parameters != nullptr ? m_parameters->countConfigs(message.m_plugId) : 0u;
            accepted = configs > m_plugs.size();
        }
        if (accepted)
            accepted = callback(CanPlug, message.m_plugId, m_plugs.size());
        if (accepted)
            sendCommunication(sender, PlugComMSG_PlugAccepted, message.m_plugId, NoSlot);
        else
            sendCommunication(sender, PlugComMSG_PlugRefused, message.m_plugId, NoSlot);
        break;
    }
    case PlugComMSG_Plug:
    {
        if (message.m_slot == NoSlot)
        {
            auto* entry = new PlugData();
            entry->m_target =
                sender != nullptr && sender->m_owner != nullptr ? ActorRef(sender->m_owner->getRef()) : ActorRef();
            entry->m_targetInterface = sender;
            entry->m_plugId = message.m_plugId;
            entry->m_slot = m_plugs.size();
            m_plugs.push_back(entry);
            const u32 slot = entry->m_slot;
            const bool ready = callback(ReadyToPlug, message.m_plugId, slot);
            entry->m_state = ready ? PlugData::Ready : PlugData::NotReady;
            sendCommunication(sender, ready ? PlugComMSG_Ready : PlugComMSG_NotReady, message.m_plugId, slot);
            break;
        }
        PlugData* entry = findEntry(message);
        if (entry == nullptr)
            break;
        if (entry->m_state == PlugData::PeerReady || entry->m_state == PlugData::NotReady)
        {
            if (callback(ReadyToPlug, entry->m_plugId, entry->m_slot))
            {
                entry->m_state = entry->m_state == PlugData::NotReady ? PlugData::Ready : PlugData::ReadyLate;
                sendCommunication(sender, PlugComMSG_Ready, entry->m_plugId, entry->m_slot);
            }
            else
            {
                sendCommunication(sender, PlugComMSG_NotReady, entry->m_plugId, entry->m_slot);
            }
        }
        else if (entry->m_state == PlugData::Ready)
        {
            sendCommunication(sender, PlugComMSG_Ready, entry->m_plugId, entry->m_slot);
        }
        break;
    }
    case PlugComMSG_Ready:
    {
        PlugData* entry = findEntry(message);
        if (entry == nullptr)
            break;
        entry->m_slot = message.m_slot;
        if (entry->m_state == PlugData::Ready)
        {
            entry->m_state = PlugData::Plugged;
            const StringID plugId = entry->m_plugId;
            const u32 slot = entry->m_slot;
            callback(PlugDone, plugId, slot);
            sendCommunication(sender, PlugComMSG_PlugConfirmed, plugId, slot);
        }
        else
        {
            entry->m_state = PlugData::PeerReady;
        }
        break;
    }
    case PlugComMSG_PlugConfirmed:
    {
        PlugData* entry = findEntry(message);
        if (entry == nullptr)
            break;
        entry->m_state = PlugData::Plugged;
        callback(PlugDone, entry->m_plugId, entry->m_slot);
        break;
    }
    case PlugComMSG_Unplug:
        stop(findEntry(message));
        break;
    default:
        // Refusals, acceptances and not-ready answers are read by the sender
        // from the last message type once its call returns.
        break;
    }
}

void ActorPlugInterface::tryToUnplug(PlugData* entry)
{
    if (entry == nullptr || entry->m_state != PlugData::Plugged)
        return;
    entry->m_state = PlugData::Unplugging;
    if (ActorPlugInterface* target = getActorPlugInterface(entry->m_target))
        sendCommunication(target, PlugComMSG_Unplug, entry->m_plugId, entry->m_slot);
    stop(entry);
}

void ActorPlugInterface::stop(PlugData* entry)
{
    if (entry == nullptr)
        return;
    if (entry->m_state == PlugData::Plugged || entry->m_state == PlugData::Unplugging)
    {
        const StringID plugId = entry->m_plugId;
        const u32 slot = entry->m_slot;
        callback(PlugStop, plugId, slot);
        entry->m_target = ActorRef();
        entry->m_targetInterface = nullptr;
        entry->m_plugId = StringID();
        entry->m_slot = NoSlot;
    }
    entry->m_state = PlugData::Free;
}

void ActorPlugInterface::unplugRequest(u32 slot)
{
    if (m_ownPlug != nullptr)
    {
        tryToUnplug(m_ownPlug);
        return;
    }
    if (slot != 0 && slot != NoSlot)
    {
        if (slot >= m_plugs.size())
            return;
        PlugData* entry = m_plugs[slot];
        tryToUnplug(entry);
        // The callbacks may have changed the list: the entry is looked up
        // again before it goes.
        for (u32 i = 0; i < m_plugs.size(); ++i)
        {
            if (m_plugs[i] == entry)
            {
                m_plugs.erase(m_plugs.begin() + i);
                delete entry;
                break;
            }
        }
        return;
    }
    // Every relation ends; the entries stay listed while their ends are
    // told, so that the callbacks see how many there were.
    for (u32 i = 0; i < m_plugs.size(); ++i)
        tryToUnplug(m_plugs[i]);
    for (PlugData* entry : m_plugs)
        delete entry;
    m_plugs.clear();
}

bool ActorPlugInterface::plugInto(ActorPlugInterface* socket, const StringID& plugId)
{
    if (socket == nullptr || socket == this || !m_plugs.empty() ||
        (m_ownPlug != nullptr && m_ownPlug->m_state != PlugData::Free))
        return false;
    m_lastMessageType = PlugComMSG_None;
    sendCommunication(socket, PlugComMSG_PlugRequest, plugId, NoSlot);
    if (m_lastMessageType != PlugComMSG_PlugAccepted)
        return false;
    if (m_ownPlug == nullptr)
        m_ownPlug = new PlugData();
    m_ownPlug->m_state = PlugData::Ready;
    m_ownPlug->m_target = socket->m_owner != nullptr ? ActorRef(socket->m_owner->getRef()) : ActorRef();
    m_ownPlug->m_targetInterface = socket;
    m_ownPlug->m_plugId = plugId;
    m_ownPlug->m_slot = NoSlot;
    m_lastMessageType = PlugComMSG_None;
    sendCommunication(socket, PlugComMSG_Plug, plugId, NoSlot);
    if (m_ownPlug->m_state == PlugData::Plugged)
        return true;
    if (m_lastMessageType == PlugComMSG_NotReady)
    {
        // The socket keeps the relation in the slot its answer named.
        m_ownPlug->m_slot = socket->m_currentMessage.m_slot;
    }
    else
    {
        // No answer: the socket took no relation.
        m_ownPlug->m_state = PlugData::Free;
        m_ownPlug->m_targetInterface = nullptr;
        m_ownPlug->m_target = ActorRef();
    }
    return false;
}

bool ActorPlugInterface::retryPlug()
{
    if (m_ownPlug == nullptr || m_ownPlug->m_state != PlugData::Ready || m_ownPlug->m_slot == NoSlot)
        return m_ownPlug != nullptr && m_ownPlug->m_state == PlugData::Plugged;
    ActorPlugInterface* socket = getActorPlugInterface(m_ownPlug->m_target);
    if (socket == nullptr || socket != m_ownPlug->m_targetInterface)
        return false;
    sendCommunication(socket, PlugComMSG_Plug, m_ownPlug->m_plugId, m_ownPlug->m_slot);
    return m_ownPlug->m_state == PlugData::Plugged;
}
} // namespace ZOR
