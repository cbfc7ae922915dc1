#pragma once

#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/object/ObjectRef.h"
#include "core/types.h"
#include "engine/actors/ActorsManager.h"

// Pools of actors spawned in advance, one per actor path, owned by the
// actors manager (made through the factory the gameplay layer installs).
// Spawners register requests for a path: the pool spawns its source actor
// once, keeps a serialized copy of it once it has loaded, keeps the sum of
// the requests' counts spawned in advance (at most the largest maximum asked)
// and hands them out on request; the source actor's resources are linked to
// each requester's resources. A pool whose last request has gone is released
// 2 seconds later. The world manager steps the pools before physics and
// flushes them when it is destroyed. Main thread only.

namespace ZOR
{
class Actor;
class ArchiveMemory;
class ResourceContainer;
struct SpawnActorInfo;

class ActorSpawnPoolManager : public ActorSpawnPoolsBase
{
public:
    static constexpr f32 ReleaseDelay = 2.0f;

    struct Request
    {
        u32 count = 0; // advance actors this request added to the pool's wanted count
        ObjectRef requester;
        ResourceContainer* resourceContainer = nullptr; // not owned
    };

    struct Pool
    {
        u32 maxCount = 0;
        u32 wantedCount = 0;
        vector<Actor*, MemoryId::mId_Vector> actors; // spawned in advance, oldest first
        vector<Request, MemoryId::mId_Vector> requests;
        Actor* sourceActor = nullptr;
        ArchiveMemory* sourceArchive = nullptr; // owned
        Path path;
        bool ready = false;
        f32 releaseTimer = 0.0f;
    };

    // The pools of an actors manager; null while no factory is installed.
    static ActorSpawnPoolManager* of(ActorsManager& actors)
    {
        return static_cast<ActorSpawnPoolManager*>(actors.getSpawnPools());
    }

    ActorSpawnPoolManager() = default;
    // flushPools, then the pools go.
    ~ActorSpawnPoolManager() override;

    ActorSpawnPoolManager(const ActorSpawnPoolManager&) = delete;
    ActorSpawnPoolManager& operator=(const ActorSpawnPoolManager&) = delete;

    // The requester wants `count` actors of the path kept in advance, the
    // pool keeping at most `maxCount`; an empty path does nothing.
    void registerForRequest(ObjectRef requester, ResourceContainer* container, const Path& path, u32 count,
                            u32 maxCount);
    void unregisterForRequest(ObjectRef requester, const Path& path);
    // An actor of the path handed over to the caller (still loading when
    // freshly spawned); null for an empty path or a path without a pool.
    Actor* requestSpawn(const Path& path);
    bool isRegisteredSourceReady(const Path& path) const;
    // True while any pool's source actor has not been made ready.
    bool isBusyLoading() const;
    // The frame step: pools with requests get ready once their source actor
    // has loaded; pools without requests are released when their timer runs
    // out.
    void update(f32 dt);
    // Deletes the source actors and archives and removes every pool (the
    // advance actors still held are left to their world).
    void flushPools();

    u32 getPoolCount() const { return m_pools.size(); }
    const Pool* getPool(const Path& path) const;

protected:
    // The world manager's spawn and deletion; tests put their own.
    virtual Actor* spawnActor(SpawnActorInfo& info) const;
    virtual void deleteActor(Actor* actor) const;

private:
    Pool* findPool(const Path& path);
    Pool& createPool(const Path& path);
    void registerRequest(Pool& pool, ObjectRef requester, ResourceContainer* container, u32 count, u32 maxCount);
    void unregisterRequest(Pool& pool, ObjectRef requester);
    void updatePool(f32 dt, Pool& pool);
    void adjustPreallocations(Pool& pool);
    Actor* internalSpawnActor(const Path& path, const ArchiveMemory* archive) const;
    void releasePool(u32 index);

    vector<Pool*, MemoryId::mId_Vector> m_pools; // owned, in creation order
};
} // namespace ZOR
