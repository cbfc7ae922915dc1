#include "LKF/LDonly/NPCSpawnerComponent.h"

#include "LKF/NPC/Wendle.h"
#include "core/math/DataBounds.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/GameplayEvents.h"

namespace ZOR
{
namespace
{
constexpr u32 NPCSpawnerTagStart = 0xD1710A85u;        // ROAMINGSTART
constexpr u32 NPCSpawnerTagNetworkStart = 0x59E0D9D3u; // ROAMINGNETWORKSTART
constexpr u32 NPCSpawnerTagStartWalk = 0x9C7F6F74u;    // ROAMINGSTARTWALK
constexpr u32 NPCSpawnerTagStartWalk2 = 0x7F060530u;
} // namespace

void LKF_NPCSpawnerComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    serializer->Serialize("npcPath", m_npcPath);
    serializer->Serialize("count", m_count);
    serializer->SerializeEnumBegin("spawnTrigger", m_spawnTrigger);
    if (serializer->IamDescriptor())
        for (i32 value : {-1, 0, 2, 1})
            serializer->SerializeEnumVar(value, "");
    serializer->SerializeEnumEnd();
    serializer->Serialize("spacing", m_spacing);
}

void LKF_NPCSpawnerComponent::onFinalizeLoad()
{
    if (m_actor == nullptr)
        return;
    m_actor->registerEvent(EventSpawn::GetClassCRCStatic(), this);
    m_count = boundDataCount(m_count, MaxSpawnCount, m_actor->getUserFriendly().cStr(), "count");
    if (!m_npcPath.isEmpty())
        m_spawner.registerInPool(ObjectRef(m_actor->getRef()), &m_actor->getResourceContainer(), m_npcPath, m_count,
                                 m_count);
    m_linkComponent = m_actor->GetComponent<LinkComponent>();
}

void LKF_NPCSpawnerComponent::onBecomeActive()
{
    m_roamingStartFound = false;
    m_startWalking = false;
    m_roamingStart = ObjectRef::InvalidRef;
    parseLink();
    if (m_spawnTrigger == Trigger_OnActive)
        spawnNPC();
}

void LKF_NPCSpawnerComponent::onCheckpointLoaded()
{
    if (m_spawnTrigger == Trigger_OnCheckpoint)
        spawnNPC();
}

void LKF_NPCSpawnerComponent::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    if (event != nullptr && event->IsClassCRC(EventSpawn::GetClassCRCStatic()) && m_spawnTrigger == Trigger_OnEvent)
        spawnNPC();
}

void LKF_NPCSpawnerComponent::Update(f32)
{
    m_spawner.update(m_actor != nullptr ? m_actor->getScene() : nullptr);
    if (!m_allInitialized)
        updateInformationAtSpawned();
}

void LKF_NPCSpawnerComponent::onStartDestroy(bool)
{
    m_spawner.destroyPendingActors();
    m_spawner.clear();
    for (const stNPCSpawnInfo& info : m_spawned)
        if (Actor* actor = info.m_actor.getActor())
            actor->requestDestruction();
}

void LKF_NPCSpawnerComponent::parseLink()
{
    if (m_linkComponent == nullptr)
        return;
    for (const LinkComponent::ChildEntry& link : m_linkComponent->getChildren())
    {
        if (link.hasTag(StringID(NPCSpawnerTagNetworkStart)) || link.hasTag(StringID(NPCSpawnerTagStart)))
        {
            m_roamingStartFound = true;
            if (Pickable* child = m_linkComponent->getChildObject(link.m_path))
                m_roamingStart = child->getRef();
        }
        if (link.hasTag(StringID(NPCSpawnerTagStartWalk)) || link.hasTag(StringID(NPCSpawnerTagStartWalk2)))
            m_startWalking = true;
    }
}

void LKF_NPCSpawnerComponent::spawnNPC()
{
    m_allInitialized = false;
    cleanListSpawned();
    if (m_npcPath.isEmpty() || m_actor == nullptr)
        return;
    const Vec3d origin = m_actor->getPos();
    f32 k = 1.0f;
    for (u32 i = 0; i < m_count; ++i)
    {
        Vec3d pos = origin;
        if (i % 2 == 1)
        {
            pos.x -= k * m_spacing.x;
            pos.y -= k * m_spacing.y;
        }
        else if (i > 0)
        {
            pos.x += k * m_spacing.x;
            pos.y += k * m_spacing.y;
            k += 1.0f;
        }
        ActorSpawner::Spawn& spawn = m_spawner.spawnActor(pos, 0.0f, false, nullptr);
        m_spawned.push_back(stNPCSpawnInfo{spawn.m_actorRef, false});
    }
}

void LKF_NPCSpawnerComponent::cleanListSpawned()
{
    vector<stNPCSpawnInfo> kept;
    for (const stNPCSpawnInfo& info : m_spawned)
        if (!info.m_initialized || info.m_actor.getActor() != nullptr)
            kept.push_back(info);
    m_spawned = kept;
}

void LKF_NPCSpawnerComponent::updateInformationAtSpawned()
{
    m_allInitialized = true;
    for (stNPCSpawnInfo& info : m_spawned)
    {
        Actor* actor = info.m_actor.getActor();
        if (actor != nullptr && !info.m_initialized && actor->hasStatus(Pickable::Status_Finalized))
        {
            info.m_initialized = true;
            if (Wendle* wendle = actor->GetComponent<Wendle>())
            {
                wendle->setStartWalking(m_startWalking);
                wendle->setRoamingStart(m_roamingStart);
                if (m_roamingStartFound)
                {
                    wendle->setMode(Wendle::Mode_Roaming);
                    wendle->setRoamingFlags(true, false, false);
                }
            }
        }
        if (!info.m_initialized)
            m_allInitialized = false;
    }
}
} // namespace ZOR
