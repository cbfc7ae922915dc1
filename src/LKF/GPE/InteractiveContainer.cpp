#include "LKF/GPE/InteractiveContainer.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/events/TriggerEvents.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/Managers/GameManager.h"

namespace ZOR
{
namespace
{
// The spawner's pool: one item kept ready, three at most.
constexpr u32 PoolCount = 1;
constexpr u32 PoolMax = 3;
constexpr u32 Tag_Music = 0x337E2A2Cu;

// The item types the data declares after 0 to 53, in their declared order.
constexpr i32 LaterSpawnedItemTypes[] = {55, 56, 54, 58, 59, 60, -1};

void serializeSpawnedItemType(CSerializerObject* serializer, u32& type)
{
    i32 raw = static_cast<i32>(type);
    serializer->SerializeEnumBegin("spawnedItemType", raw);
    if (serializer->IamDescriptor())
    {
        for (i32 value = 0; value <= 53; ++value)
            serializer->SerializeEnumVar(value, "");
        for (i32 value : LaterSpawnedItemTypes)
            serializer->SerializeEnumVar(value, "");
    }
    serializer->SerializeEnumEnd();
    type = static_cast<u32>(raw);
}
} // namespace

void LKF_InteractiveContainer::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("LKF_InteractiveGenComponent");
    LKF_InteractiveGenComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("LKF_InteractiveGenComponent");
    serializer->Serialize("itemPath", m_itemPath);
    serializeSpawnedItemType(serializer, m_spawnedItemType);
    serializer->Serialize("itemInHands", m_itemInHands);
    if (serializer->OpenGroup("onSpawnEvent"))
    {
        m_onSpawnEvent.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
    serializer->Serialize("maxSpawnedItems", m_maxSpawnedItems);
}

// ---- life

void LKF_InteractiveContainer::onActorLoaded(Pickable::HotReloadType kind)
{
    LKF_InteractiveGenComponent::onActorLoaded(kind);
    m_itemSpawner.m_callback = &LKF_InteractiveContainer::onItemReady;
    m_itemSpawner.m_callbackUserData = this;
}

void LKF_InteractiveContainer::onFinalizeLoad()
{
    LKF_InteractiveGenComponent::onFinalizeLoad();
    m_spawnCount = 0;
    if (m_actor == nullptr)
        return;
    if (!m_itemPath.isEmpty() && !m_itemSpawner.isRegistered())
        m_itemSpawner.registerInPool(m_actor->getRef(), &m_actor->getResourceContainer(), m_itemPath, PoolCount,
                                     PoolMax);
    m_onSpawnEvent.init(m_actor, false);
}

void LKF_InteractiveContainer::onSceneActive()
{
    LKF_InteractiveGenComponent::onSceneActive();
    AIUtils::setAlwaysActive(m_actor, true);
}

void LKF_InteractiveContainer::onSceneInactive()
{
    LKF_InteractiveGenComponent::onSceneInactive();
    AIUtils::setAlwaysActive(m_actor, false);
}

void LKF_InteractiveContainer::onStartDestroy(bool hotReload)
{
    LKF_InteractiveGenComponent::onStartDestroy(hotReload);
    m_itemSpawner.clear();
    for (const SpawnedItem& entry : m_spawnedItems)
    {
        if (Actor* item = entry.actor.getActor())
            item->requestDestruction();
    }
    m_spawnedItems.clear();
}

void LKF_InteractiveContainer::Update(f32 dt)
{
    LKF_InteractiveGenComponent::Update(dt);
    if (GameManager::s_instance != nullptr)
    {
        if (const Actor* player = GameManager::s_instance->getMainActivePlayer().getActor())
            m_itemSpawner.update(player->getScene());
    }
    for (u32 i = 0; i < m_spawnedItems.size();)
    {
        if (m_spawnedItems[i].actor.getActor() == nullptr)
            m_spawnedItems.erase(m_spawnedItems.begin() + i);
        else
            ++i;
    }
    if (m_maxSpawnedItems != 0 && m_spawnedItems.size() > m_maxSpawnedItems)
    {
        if (Actor* oldest = m_spawnedItems[0].actor.getActor())
            oldest->requestDestruction();
        m_spawnedItems.erase(m_spawnedItems.begin());
    }
}

// ---- spawning

void LKF_InteractiveContainer::triggerMusicChildren(bool wake) const
{
    EventTrigger trigger;
    trigger.setSender(m_actor->getRef());
    trigger.setActivated(true);
    if (wake)
        pauseTaggedChildren(StringID(Tag_Music), false);
    sendToChildren(&trigger, StringID(Tag_Music));
}

u32 LKF_InteractiveContainer::spawn(const Vec3d& position)
{
    if (m_actor == nullptr)
        return m_spawnCount;
    const bool linked = m_actor->GetComponent<LinkComponent>() != nullptr;
    if (!m_itemPath.isEmpty() && m_itemSpawner.isRegistered())
    {
        ActorSpawner::Spawn& request = m_itemSpawner.spawnActor(position, 0.0f, false, nullptr);
        if (Actor* item = request.m_actorRef.getActor(); item != nullptr && item->hasStatus(Pickable::Status_Loaded))
            item->setPos(position);
        ++m_spawnCount;
        m_spawnedItems.push_back(SpawnedItem{request.m_actorRef, m_spawnCount});
        if (linked)
        {
            triggerMusicChildren(true);
            m_onSpawnEvent.sendEvent(nullptr, false);
        }
    }
    if (linked)
        triggerMusicChildren(false);
    return m_spawnCount;
}

void LKF_InteractiveContainer::onItemReady(void* userData, Actor* item)
{
    auto* self = static_cast<LKF_InteractiveContainer*>(userData);
    if (self == nullptr || item == nullptr || self->m_actor == nullptr)
        return;
    if (LKF_InteractiveGenComponent* spawned = item->GetComponent<LKF_InteractiveGenComponent>())
        spawned->setSpawnerRef(ActorRef(self->m_actor->getRef()));
    AIUtils::propagateDetectLink(self->m_actor, item);
}

ActorRef LKF_InteractiveContainer::getSpawnedItem(u32 key) const
{
    for (const SpawnedItem& entry : m_spawnedItems)
    {
        if (entry.key == key)
            return entry.actor.getActor() != nullptr ? entry.actor : ActorRef();
    }
    return ActorRef();
}

bool LKF_InteractiveContainer::freeItem(const ActorRef& item)
{
    for (auto it = m_spawnedItems.begin(); it != m_spawnedItems.end(); ++it)
    {
        if (it->actor == item)
        {
            m_spawnedItems.erase(it);
            return true;
        }
    }
    return false;
}
} // namespace ZOR
