#include "gameplay/Components/Misc/CheckpointComponent.h"

#include "core/log/Log.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/events/Event.h"
#include "engine/events/EventFactory.h"
#include "engine/events/EventManager.h"
#include "engine/events/TriggerEvents.h"
#include "engine/scene/SceneObjectPathUtils.h"
#include "engine/scene/World.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/Components/Misc/LinkComponent.h"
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
    listenToTeleports(false);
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
    if (m_template == nullptr)
        return true;
    return getTemplateAs<CheckpointComponent_Template>()->m_canSpawnPlayer;
}

Vec2d CheckpointComponent::getPlayerSpawnPos(u32, u32 spawnRank, Actor** spawnActor) const
{
    if (m_actor == nullptr)
        return Vec2d::Zero();
    if (const LinkComponent* link = m_actor->GetComponent<LinkComponent>())
    {
        const StringID rankTag(SpawnRankTagId);
        for (const LinkComponent::ChildEntry& child : link->getChildren())
        {
            u32 rank = 0;
            if (!child.getTagValue(rankTag, rank) || rank != spawnRank)
                continue;
            Pickable* place = link->getChildObject(child.m_path);
            if (place == nullptr)
                continue;
            if (spawnActor != nullptr)
                *spawnActor = place->IsClassCRC(Actor::GetClassCRCStatic()) ? static_cast<Actor*>(place) : nullptr;
            return place->get2DPos();
        }
    }
    return m_actor->get2DPos();
}

Vec2d CheckpointComponent::getPrefetchPos() const
{
    return m_actor != nullptr ? m_actor->get2DPos() : Vec2d::Zero();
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
        const ObjectRef activator = trigger->getActivator();
        if (!m_enabled || !trigger->getActivated())
            return;
        checkpointReached(activator);
        sendReachFlags(activator);
        return;
    }
    if (event->IsClassCRC(EventTeleportToCheckpoint::GetClassCRCStatic()))
    {
        if (static_cast<const EventTeleportToCheckpoint*>(event)->getCheckpoint() == m_actor)
            triggerChildren();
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
    GameManager* manager = GameManager::s_instance;
    if (manager == nullptr || m_actor == nullptr)
        return;
    m_reachedCharacter = manager->getCurrentMainCharacter();
    manager->onReachedCheckpoint(m_actor->getRef(), activator, true);
}

void CheckpointComponent::sendReachFlags(ObjectRef activator)
{
    // A checkpoint made without data sends the flags' defaults.
    if (getOrCreateReachFlags() == nullptr)
        return;
    BaseObject* reached = activator.getObject();
    if (reached != nullptr && reached->IsClassCRC(Pickable::GetClassCRCStatic()))
        static_cast<Pickable*>(reached)->onEvent(m_reachFlags);
    const GameManager* manager = GameManager::s_instance;
    const ActorRef mainPlayer = manager != nullptr ? manager->getMainActivePlayer() : ActorRef();
    if (mainPlayer.getValue() == activator.getValue())
        return;
    if (Actor* player = mainPlayer.getActor())
        player->onEvent(m_reachFlags);
}

void CheckpointComponent::triggerChildren()
{
    LinkComponent* link = m_actor->GetComponent<LinkComponent>();
    if (link == nullptr)
        return;
    EventTrigger trigger;
    trigger.setSender(m_actor->getRef());
    trigger.setActivator(m_actor->getRef());
    trigger.setActivated(true);
    trigger.setFromRetriggerOnCheckpoint(false);
    // A child's handling may change the list: indices, checked each time.
    for (u32 i = 0; i < link->getChildren().size(); ++i)
    {
        if (Pickable* child = SceneObjectPathUtils::getObjectFromRelativePath(m_actor, link->getChildren()[i].m_path))
            child->onEvent(&trigger);
    }
}

void CheckpointComponent::listenToTeleports(bool listen)
{
    if (listen == m_listensToTeleports)
        return;
    EventManager* events = Singletons::m_this != nullptr ? Singletons::m_this->m_eventManager : nullptr;
    if (events == nullptr)
        return;
    if (listen)
        events->registerEvent(EventTeleportToCheckpoint::GetClassCRCStatic(), this);
    else
        events->unregisterEvent(EventTeleportToCheckpoint::GetClassCRCStatic(), this);
    m_listensToTeleports = listen;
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
    if (m_triggerChildrenOnTeleport)
        listenToTeleports(true);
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
    listenToTeleports(false);
}
} // namespace ZOR
