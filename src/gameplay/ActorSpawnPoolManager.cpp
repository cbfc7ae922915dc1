#include "gameplay/ActorSpawnPoolManager.h"

#include "core/archive/ArchiveMemory.h"
#include "core/log/Log.h"
#include "core/memory/Memory.h"
#include "core/serializer/CSerializerObject.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "engine/actors/Actor.h"
#include "engine/resources/PreloadManager.h"
#include "engine/resources/ResourceContainer.h"
#include "engine/scene/WorldLoadInfo.h"
#include "engine/scene/WorldManager.h"
#include "engine/singleton/Singletons.h"

namespace ZOR
{
ActorSpawnPoolManager::~ActorSpawnPoolManager()
{
    flushPools();
}

Actor* ActorSpawnPoolManager::spawnActor(SpawnActorInfo& info) const
{
    WorldManager* world = Singletons::m_this != nullptr ? Singletons::m_this->m_worldManager : nullptr;
    return world != nullptr ? world->spawnActor(info) : nullptr;
}

void ActorSpawnPoolManager::deleteActor(Actor* actor) const
{
    if (actor == nullptr)
        return;
    if (WorldManager* world = Singletons::m_this != nullptr ? Singletons::m_this->m_worldManager : nullptr)
        world->deletePickable(actor);
}

Actor* ActorSpawnPoolManager::internalSpawnActor(const Path& path, const ArchiveMemory* archive) const
{
    SpawnActorInfo info;
    if (archive != nullptr)
        info.archive = *archive;
    else
        info.path = path;
    return spawnActor(info);
}

ActorSpawnPoolManager::Pool* ActorSpawnPoolManager::findPool(const Path& path)
{
    for (Pool* pool : m_pools)
    {
        if (pool->path == path)
            return pool;
    }
    return nullptr;
}

const ActorSpawnPoolManager::Pool* ActorSpawnPoolManager::getPool(const Path& path) const
{
    return const_cast<ActorSpawnPoolManager*>(this)->findPool(path);
}

ActorSpawnPoolManager::Pool& ActorSpawnPoolManager::createPool(const Path& path)
{
    Pool* pool = new (MemoryId::mId_Vector) Pool();
    pool->path = path;
    m_pools.push_back(pool);
    if (PreloadManager* preload = PreloadManager::getInstance())
    {
        if (const ArchiveMemory* preloaded = preload->getActorInstanceArchive(path))
            pool->sourceArchive = new (MemoryId::mId_Vector) ArchiveMemory(*preloaded);
    }
    pool->sourceActor = internalSpawnActor(path, pool->sourceArchive);
    return *pool;
}

void ActorSpawnPoolManager::registerForRequest(ObjectRef requester, ResourceContainer* container, const Path& path,
                                               u32 count, u32 maxCount)
{
    if (path.isEmpty())
        return;
    Pool* pool = findPool(path);
    if (pool == nullptr)
        pool = &createPool(path);
    registerRequest(*pool, requester, container, count, maxCount);
    adjustPreallocations(*pool);
}

void ActorSpawnPoolManager::registerRequest(Pool& pool, ObjectRef requester, ResourceContainer* container, u32 count,
                                            u32 maxCount)
{
    if (pool.maxCount < maxCount)
        pool.maxCount = maxCount;
    Request request;
    request.count = pool.wantedCount + count > pool.maxCount ? pool.maxCount - pool.wantedCount : count;
    request.requester = requester;
    request.resourceContainer = container;
    pool.requests.push_back(request);
    pool.wantedCount += request.count;
    pool.releaseTimer = 0.0f;
    if (container != nullptr && pool.ready && pool.sourceActor != nullptr)
        container->addChild(&pool.sourceActor->getResourceContainer());
}

void ActorSpawnPoolManager::unregisterForRequest(ObjectRef requester, const Path& path)
{
    if (path.isEmpty())
        return;
    if (Pool* pool = findPool(path))
        unregisterRequest(*pool, requester);
}

void ActorSpawnPoolManager::unregisterRequest(Pool& pool, ObjectRef requester)
{
    for (u32 i = 0; i < pool.requests.size(); ++i)
    {
        const Request& request = pool.requests[i];
        if (request.requester.getValue() != requester.getValue())
            continue;
        pool.wantedCount = pool.wantedCount < request.count ? 0u : pool.wantedCount - request.count;
        if (pool.ready && request.resourceContainer != nullptr && pool.sourceActor != nullptr)
            request.resourceContainer->removeChild(&pool.sourceActor->getResourceContainer());
        adjustPreallocations(pool);
        pool.requests.removeAtUnordered(i);
        break;
    }
    if (pool.requests.empty())
        pool.releaseTimer = ReleaseDelay;
}

Actor* ActorSpawnPoolManager::requestSpawn(const Path& path)
{
    if (path.isEmpty())
        return nullptr;
    Pool* pool = findPool(path);
    if (pool == nullptr)
        return nullptr;
    Actor* actor = nullptr;
    if (!pool->actors.empty())
    {
        actor = pool->actors.front();
        pool->actors.erase(pool->actors.begin());
    }
    else
    {
        actor = internalSpawnActor(pool->path, pool->sourceArchive);
    }
    adjustPreallocations(*pool);
    return actor;
}

void ActorSpawnPoolManager::adjustPreallocations(Pool& pool)
{
    if (!pool.ready)
        return;
    while (pool.actors.size() < pool.wantedCount)
    {
        Actor* actor = internalSpawnActor(pool.path, pool.sourceArchive);
        if (actor == nullptr)
        {
            // Retrying now would spin for as long as spawning fails: the
            // pool fills again at its next request or hand-out.
            ZOR_LOG_WARNING("ActorSpawnPoolManager: spawning %s in advance failed (%u of %u held)",
                            pool.path.getBasename(), pool.actors.size(), pool.wantedCount);
            break;
        }
        pool.actors.push_back(actor);
    }
    while (pool.actors.size() > pool.wantedCount)
    {
        deleteActor(pool.actors.back());
        pool.actors.pop_back();
    }
}

bool ActorSpawnPoolManager::isRegisteredSourceReady(const Path& path) const
{
    const Pool* pool = getPool(path);
    return pool != nullptr && pool->ready;
}

bool ActorSpawnPoolManager::isBusyLoading() const
{
    for (const Pool* pool : m_pools)
    {
        if (!pool->ready)
            return true;
    }
    return false;
}

void ActorSpawnPoolManager::update(f32 dt)
{
    for (u32 i = 0; i < m_pools.size();)
    {
        Pool& pool = *m_pools[i];
        if (!pool.requests.empty())
        {
            updatePool(dt, pool);
            ++i;
            continue;
        }
        pool.releaseTimer -= dt;
        if (pool.releaseTimer > 0.0f)
        {
            ++i;
            continue;
        }
        releasePool(i); // the last pool moves here and is stepped next
    }
}

void ActorSpawnPoolManager::releasePool(u32 index)
{
    Pool* pool = m_pools[index];
    deleteActor(pool->sourceActor);
    delete pool->sourceArchive;
    delete pool;
    m_pools.removeAtUnordered(index);
}

void ActorSpawnPoolManager::updatePool(f32, Pool& pool)
{
    if (pool.ready || (pool.sourceActor != nullptr && pool.sourceActor->hasStatus(Pickable::Status_Loading)))
        return;
    pool.ready = true;
    if (pool.sourceArchive == nullptr && pool.sourceActor != nullptr)
    {
        ArchiveMemory* archive = new (MemoryId::mId_Vector) ArchiveMemory();
        {
            CSerializerObjectBinary serializer(archive, false);
            pool.sourceActor->Serialize(&serializer, ESerialize_Data_Save);
        }
        archive->rewindForReading();
        pool.sourceArchive = archive;
    }
    if (pool.sourceActor != nullptr)
    {
        for (Request& request : pool.requests)
        {
            if (request.resourceContainer != nullptr)
                request.resourceContainer->addChild(&pool.sourceActor->getResourceContainer());
        }
    }
    adjustPreallocations(pool);
}

void ActorSpawnPoolManager::flushPools()
{
    auto countRequests = [this]()
    {
        u32 count = 0;
        for (const Pool* pool : m_pools)
            count += pool->requests.size();
        return count;
    };
    // Deleting a source actor can end the requests its own spawners held on
    // other pools: repeat while that frees requests.
    u32 count = countRequests();
    u32 previous = 0xFFFFFFFFu;
    u32 unchanged = 0;
    while (count != 0 && unchanged < 2)
    {
        for (Pool* pool : m_pools)
        {
            if (pool->requests.empty() && pool->sourceActor != nullptr)
            {
                Actor* source = pool->sourceActor;
                pool->sourceActor = nullptr;
                deleteActor(source);
            }
        }
        previous = count;
        count = countRequests();
        unchanged = count == previous ? unchanged + 1 : 0;
    }
    for (Pool* pool : m_pools)
    {
        pool->requests.clear();
        if (pool->sourceActor != nullptr)
            deleteActor(pool->sourceActor);
        delete pool->sourceArchive;
        delete pool;
    }
    m_pools.clear();
}
} // namespace ZOR
