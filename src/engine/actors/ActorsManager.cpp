#include "engine/actors/ActorsManager.h"

#include "core/archive/ArchiveMemory.h"
#include "core/log/Log.h"
#include "core/memory/Memory.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "engine/actors/Actor.h"
#include "engine/display/frieze/Frise.h"
#include "engine/hooks/WorldGameplayHooks.h"

namespace ZOR
{
namespace
{
// Memory categories of the records' archives.
constexpr MemoryId::ZOR_ALLOCATOR_IDS ReinitArchiveCategory = MemoryId::mId_Checkpoint;
constexpr MemoryId::ZOR_ALLOCATOR_IDS CheckpointArchiveCategory = MemoryId::mId_ActorSerializeData;
static_assert(ReinitArchiveCategory == 25 && CheckpointArchiveCategory == 33, "archive categories");

void deleteArchive(ArchiveMemory*& archive)
{
    delete archive;
    archive = nullptr;
}

// An empty archive with size bytes reserved, or null (logged) when memory
// is short.
ArchiveMemory* newCheckpointArchive(i32 size)
{
    ArchiveMemory* archive = new (CheckpointArchiveCategory) ArchiveMemory();
    if (archive == nullptr)
    {
        ZOR_LOG_ERROR("ActorsManager: no memory for a checkpoint archive");
        return nullptr;
    }
    if (!archive->reserve(size))
    {
        delete archive;
        return nullptr;
    }
    return archive;
}

// The key of an actor: its reference, with the cached address filled.
ActorRef actorKey(Actor* actor)
{
    return ActorRef(actor, actor->getRef().getValue());
}
} // namespace

void ActorsManager::ActorDataContainer::dispose()
{
    deleteArchive(m_reinitData);
    deleteArchive(m_spareData);
    deleteArchive(m_checkpointData);
}

void ActorsManager::FriseDataContainer::dispose()
{
    deleteArchive(m_checkpointData);
}

ActorsManager::ActorsManager()
{
    // The pool manager is a class of the gameplay layer: its hook makes it.
    // Without the hook installed yet (programs that set it up later), the
    // first getSpawnPools makes it.
    if (auto make = worldGameplayHooks().makeSpawnPools)
        m_spawnPools = make();
}

ActorSpawnPoolsBase* ActorsManager::getSpawnPools()
{
    ScopeLock<Mutex> lock(m_mutex);
    if (m_spawnPools != nullptr)
        return m_spawnPools;
    if (auto make = ZOR_HOOK(worldGameplayHooks(), makeSpawnPools))
    {
        m_spawnPools = make();
        if (m_spawnPools == nullptr)
            ZOR_LOG_ERROR("ActorsManager: the actor spawn pools could not be made");
    }
    return m_spawnPools;
}

ActorsManager::~ActorsManager()
{
    ScopeLock<Mutex> lock(m_mutex);
    for (auto it = m_actorData.begin(); it != m_actorData.end(); ++it)
        it->second.dispose();
    for (auto it = m_friseData.begin(); it != m_friseData.end(); ++it)
        it->second.dispose();
    m_actorData.clear();
    m_friseData.clear();
    delete m_spawnPools;
    m_spawnPools = nullptr;
}

void ActorsManager::registerSerializeDataActor(Actor* actor)
{
    if (actor == nullptr)
        return;
    ScopeLock<Mutex> lock(m_mutex);
    if (!actor->hasStatus(Pickable::Status_LevelData))
        return;
    const ActorRef key = actorKey(actor);
    if (!key.isValid())
    {
        // Without a reference the record could never be told from another.
        ZOR_LOG_ERROR("ActorsManager: actor '%s' has no object reference; not registered",
                      actor->getUserFriendly().cStr());
        return;
    }
    if (m_actorData.find(key) != m_actorData.end())
        return;

    ActorDataContainer record;
    record.m_reinitData = new (ReinitArchiveCategory) ArchiveMemory();
    if (record.m_reinitData == nullptr)
    {
        ZOR_LOG_ERROR("ActorsManager: no memory for the reinit archive of '%s'", actor->getUserFriendly().cStr());
        return;
    }
    {
        CSerializerObjectBinary serializer(record.m_reinitData, false);
        actor->Serialize(&serializer, ESerialize_Data_Save);
    }
    record.m_checkpointData = newCheckpointArchive(ActorCheckpointReserve);
    if (record.m_checkpointData == nullptr || record.m_reinitData->hasFailed())
    {
        ZOR_LOG_ERROR("ActorsManager: the record of '%s' could not be made", actor->getUserFriendly().cStr());
        record.dispose();
        return;
    }
    auto inserted = m_actorData.insert(key, record);
    if (!inserted.second)
    {
        ZOR_LOG_ERROR("ActorsManager: the record of '%s' could not be stored", actor->getUserFriendly().cStr());
        record.dispose();
    }
}

void ActorsManager::unregisterSerializeDataActor(Actor* actor)
{
    if (actor == nullptr)
        return;
    ScopeLock<Mutex> lock(m_mutex);
    if (!actor->hasStatus(Pickable::Status_LevelData))
        return;
    auto it = m_actorData.find(actorKey(actor));
    if (it == m_actorData.end())
        return;
    it->second.dispose();
    m_actorData.erase(it);
}

ActorsManager::ActorDataContainer* ActorsManager::getSerializeDataActor(Actor* actor)
{
    if (actor == nullptr)
        return nullptr;
    ScopeLock<Mutex> lock(m_mutex);
    auto it = m_actorData.find(actorKey(actor));
    return it != m_actorData.end() ? &it->second : nullptr;
}

bool ActorsManager::isActorRegistered(Actor* actor) const
{
    if (actor == nullptr)
        return false;
    ScopeLock<Mutex> lock(m_mutex);
    return m_actorData.find(actorKey(actor)) != m_actorData.end();
}

void ActorsManager::registerSerializeDataFrise(Frise* frise)
{
    if (frise == nullptr)
        return;
    ScopeLock<Mutex> lock(m_mutex);
    const ObjectRef key = frise->getRef();
    if (!key.isValid())
    {
        ZOR_LOG_ERROR("ActorsManager: frieze '%s' has no object reference; not registered",
                      frise->getUserFriendly().cStr());
        return;
    }
    if (m_friseData.find(key) != m_friseData.end())
        return;
    FriseDataContainer record;
    record.m_checkpointData = newCheckpointArchive(FriseCheckpointReserve);
    if (record.m_checkpointData == nullptr)
        return;
    auto inserted = m_friseData.insert(key, record);
    if (!inserted.second)
    {
        ZOR_LOG_ERROR("ActorsManager: the record of frieze '%s' could not be stored", frise->getUserFriendly().cStr());
        record.dispose();
    }
}

void ActorsManager::unregisterSerializeDataFrise(Frise* frise)
{
    if (frise == nullptr)
        return;
    ScopeLock<Mutex> lock(m_mutex);
    auto it = m_friseData.find(frise->getRef());
    if (it == m_friseData.end())
        return;
    it->second.dispose();
    m_friseData.erase(it);
}

ActorsManager::FriseDataContainer* ActorsManager::getSerializeDataFrise(Frise* frise)
{
    if (frise == nullptr)
        return nullptr;
    ScopeLock<Mutex> lock(m_mutex);
    auto it = m_friseData.find(frise->getRef());
    return it != m_friseData.end() ? &it->second : nullptr;
}

bool ActorsManager::isFriseRegistered(Frise* frise) const
{
    if (frise == nullptr)
        return false;
    ScopeLock<Mutex> lock(m_mutex);
    return m_friseData.find(frise->getRef()) != m_friseData.end();
}

u32 ActorsManager::getActorRecordCount() const
{
    ScopeLock<Mutex> lock(m_mutex);
    return m_actorData.size();
}

u32 ActorsManager::getFriseRecordCount() const
{
    ScopeLock<Mutex> lock(m_mutex);
    return m_friseData.size();
}

void ActorsManager::clearActorsCheckpointData()
{
    ScopeLock<Mutex> lock(m_mutex);
    for (auto it = m_actorData.begin(); it != m_actorData.end(); ++it)
    {
        if (ArchiveMemory* archive = (*it).second.m_checkpointData)
            archive->clear();
    }
}
} // namespace ZOR
