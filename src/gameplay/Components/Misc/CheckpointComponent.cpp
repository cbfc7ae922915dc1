#include "gameplay/Components/Misc/CheckpointComponent.h"

#include "core/log/Log.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/events/Event.h"
#include "engine/events/EventFactory.h"
#include "engine/events/TriggerEvents.h"
#include "engine/scene/World.h"
#include "gameplay/Components/Trigger/TriggerComponent.h"
#include "gameplay/Managers/GameManager.h"

namespace ZOR
{
namespace
{
// The playable characters a checkpoint may name, in the order the data lists
// them.
constexpr i32 k_mainCharacters[] = {1, 2, 3, 15, 8, 9, 4, 5, 6, 7, 10, 11, 12, 13, 14, 16};

void serializeMainCharacter(CSerializerObject* serializer, const char* name, i32& value)
{
    serializer->SerializeEnumBegin(name, value);
    for (i32 character : k_mainCharacters)
        serializer->SerializeEnumVar(character, nullptr);
    serializer->SerializeEnumVar(-1, nullptr);
    serializer->SerializeEnumEnd();
}

// The disguise element types the data may name.
constexpr i32 k_disguiseElementTypes[] = {0, 1, 2, 4, 8, 12, 14, 16, 32, 33, 64, 128, -1};

void serializeRenderSetting(CSerializerObject* serializer, const char* name, i32& value)
{
    serializer->SerializeEnumBegin(name, value);
    for (i32 setting = 0; setting < 3; ++setting)
        serializer->SerializeEnumVar(setting, nullptr);
    serializer->SerializeEnumEnd();
}
} // namespace

void CheckpointComponent::DisguiseElement::Serialize(CSerializerObject* serializer, u32)
{
    serializer->SerializeEnumBegin("type", m_type);
    for (i32 type : k_disguiseElementTypes)
        serializer->SerializeEnumVar(type, nullptr);
    serializer->SerializeEnumEnd();
}

CheckpointComponent::~CheckpointComponent()
{
    delete m_reachFlags;
}

Event* CheckpointComponent::getOrCreateReachFlags()
{
    if (m_reachFlags == nullptr)
    {
        if (ObjectFactory* events = getEventFactory())
            m_reachFlags = events->CreateObject<Event>(k_reachFlagsClassId);
    }
    return m_reachFlags;
}

void CheckpointComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->Serialize("canSpawnPlayer", m_canSpawnPlayer);
}

void CheckpointComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_DataEditable))
    {
        serializer->Serialize("checkpointIndex", m_index);
        serializer->Serialize("reservedSceneFlag", m_reservedSceneFlag);
    }
    serializer->Serialize("saveGameOnReach", m_saveGameOnReach);
    serializer->Serialize("saveOnlyOnce", m_saveOnlyOnce);
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_Checkpoint))
        SerializePersistent(serializer, flags);
    serializeMainCharacter(serializer, "mainCharacter", m_mainCharacter);
    serializer->Serialize("forceMainCharacter", m_forceMainCharacter);
    serializer->Serialize("forceMainCharacterOnRestart", m_forceMainCharacterOnRestart);
    serializer->Serialize("triggerChildrenOnTeleport", m_triggerChildrenOnTeleport);
    serializer->Serialize("dogPresent", m_dogPresent);
    serializer->Serialize("gasMask", m_gasMask);
    serializeReachFlags(serializer, flags);
    serializer->Serialize("boundActorPath", m_boundActorPath);
    if (!m_boundActorPath.isEmpty())
        serializer->Serialize("boundActorFollowsFlip", m_boundActorFollowsFlip);
    serializer->Serialize("heldItemPath", m_heldItemPath);
    serializer->Serialize("disguiseElements", m_disguiseElements, flags);
    serializeRenderSetting(serializer, "characterRenderSetting", m_characterRenderSetting);
    serializeRenderSetting(serializer, "dogRenderSetting", m_dogRenderSetting);
}

void CheckpointComponent::serializeReachFlags(CSerializerObject* serializer, u32 flags)
{
    if (serializer->hasFailed())
        return;
    Event* reachFlags = getOrCreateReachFlags();
    if (reachFlags == nullptr)
    {
        // Its layout is its class's: without the class the rest of the data
        // cannot be found.
        ZOR_LOG_ERROR("CheckpointComponent: the event factory does not know the reach flags class 0x%08X",
                      k_reachFlagsClassId);
        serializer->setFailed("checkpoint reach flags of an unknown class");
        return;
    }
    if (serializer->OpenGroup("reachFlags"))
    {
        reachFlags->Serialize(serializer, flags);
        serializer->CloseGroup();
    }
}

void CheckpointComponent::SerializePersistent(CSerializerObject* serializer, u32)
{
    serializer->Serialize("enabled", m_enabled);
    serializeMainCharacter(serializer, "reachedCharacter", m_reachedCharacter);
    serializer->Serialize("gameSaved", m_gameSaved);
}

bool CheckpointComponent::canSpawnPlayer() const
{
    if (m_template == nullptr || !m_template->IsClassCRC(CheckpointComponent_Template::GetClassCRCStatic()))
        return true;
    return static_cast<const CheckpointComponent_Template*>(m_template)->m_canSpawnPlayer;
}

void CheckpointComponent::getPlayerSpawnPos(u32, u32 order, Vec2d& out) const
{
    out = m_actor != nullptr ? m_actor->get2DPos() : Vec2d::Zero();
    out.x += static_cast<f32>(order) * m_playerSpacing;
}

i32 CheckpointComponent::getPlayerIndex(bool restart) const
{
    if (m_forceMainCharacter || (restart && m_forceMainCharacterOnRestart))
        return m_mainCharacter;
    return m_reachedCharacter != -1 ? m_reachedCharacter : m_mainCharacter;
}

bool CheckpointComponent::getPlayerSpawnFlipped() const
{
    return m_actor != nullptr && m_actor->isFlipped();
}

void CheckpointComponent::onActorLoaded(Pickable::HotReloadType)
{
    if (m_actor == nullptr)
        return;
    m_actor->registerEvent(EventActivateCheckpoint::GetClassCRCStatic(), this);
    m_actor->registerEvent(EventTrigger::GetClassCRCStatic(), this);
}

void CheckpointComponent::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    if (event == nullptr || m_actor == nullptr)
        return;
    if (event->IsClassCRC(EventTrigger::GetClassCRCStatic()))
    {
        const EventTrigger* trigger = static_cast<const EventTrigger*>(event);
        if (m_enabled && trigger->getActivated())
            checkpointReached(trigger->getActivator());
        return;
    }
    if (!event->IsClassCRC(EventActivateCheckpoint::GetClassCRCStatic()))
        return;
    m_enabled = static_cast<EventActivateCheckpoint*>(event)->getActivate();
    if (!m_enabled)
        return;
    if (TriggerComponent* trigger = m_actor->GetComponent<TriggerComponent>())
        trigger->setTriggered(false);
}

void CheckpointComponent::checkpointReached(ObjectRef activator)
{
    if (GameManager::s_instance != nullptr && m_actor != nullptr)
        GameManager::s_instance->onReachedCheckpoint(m_actor->getRef(), activator, true);
}

void CheckpointComponent::registerCheckpoint()
{
    if (m_registered)
        return;
    World* world = m_actor != nullptr ? m_actor->getWorld() : nullptr;
    if (GameManager::s_instance != nullptr && world != nullptr)
        GameManager::s_instance->registerCheckpoint(world->getRef(), m_actor->getRef());
    m_registered = true;
}

void CheckpointComponent::unregisterCheckpoint()
{
    if (!m_registered)
        return;
    World* world = m_actor != nullptr ? m_actor->getWorld() : nullptr;
    if (GameManager::s_instance != nullptr && world != nullptr)
        GameManager::s_instance->unregisterCheckpoint(world->getRef(), m_actor->getRef());
    m_registered = false;
}

void CheckpointComponent::onFinalizeLoad()
{
    ActorComponent::onFinalizeLoad();
    registerCheckpoint();
}

void CheckpointComponent::onSceneActive()
{
    ActorComponent::onSceneActive();
    registerCheckpoint();
}

void CheckpointComponent::onSceneInactive()
{
    ActorComponent::onSceneInactive();
    unregisterCheckpoint();
}

void CheckpointComponent::onStartDestroy(bool hotReload)
{
    ActorComponent::onStartDestroy(hotReload);
    unregisterCheckpoint();
}
} // namespace ZOR
