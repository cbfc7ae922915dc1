#pragma once

#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "core/object/ObjectRef.h"
#include "core/string/String8.h"
#include "core/types.h"

// Spawns instances of one actor template through the actor spawn pools.
// Every requested actor waits in a pending list; each update places the ones
// that have finished loading into a scene (unique name, position, angle,
// flip and scale), registers them, enables them on request, delivers the
// events queued for them and calls the optional callback. Owners call
// clear() before they go or change template.

namespace ZOR
{
class Actor;
class ActorSpawnPoolManager;
class Event;
class ResourceContainer;
class Scene;

class ActorSpawner
{
public:
    // One pending request; spawnActor returns it so that the caller can
    // fill the optional fields.
    struct Spawn
    {
        Spawn() = default;
        ~Spawn() { clear(); }
        Spawn(const Spawn&) = delete;
        Spawn& operator=(const Spawn&) = delete;

        // Deletes the queued events.
        void clear();

        ActorRef m_actorRef;
        Actor* m_actor = nullptr;
        // Prefix of the actor's scene name.
        String8 m_name;
        Vec3d m_position = Vec3d(0.0f, 0.0f, 0.0f);
        bool m_place2D = false;
        f32 m_angle = 0.0f;
        bool m_flip = false;
        // Applied unless (0, 0).
        Vec2d m_scale = Vec2d(0.0f, 0.0f);
        bool m_enable = false;
        // The scene used when update is given none.
        ObjectRef m_targetScene;
        // Delivered right after placing; owned.
        vector<Event*, MemoryId::mId_Vector> m_events;
    };

    using SpawnCallback = void (*)(void* userData, Actor* actor);

    ActorSpawner() = default;
    // Destroys the pending records without destroying their actors or
    // leaving the pool (clear() does both).
    ~ActorSpawner();
    ActorSpawner(const ActorSpawner&) = delete;
    ActorSpawner& operator=(const ActorSpawner&) = delete;

    // Records owner and path and asks the pools to keep actors of the path
    // (count in advance, maxCount at most).
    void registerInPool(ObjectRef owner, ResourceContainer* resources, const Path& path, u32 count, u32 maxCount);
    bool isRegistered() const { return !m_path.isEmpty(); }
    // A new pending request with the pool's actor (null when it gave none).
    Spawn& spawnActor();
    Spawn& spawnActor(const Vec3d& position, const f32& angle, bool flip, Scene* scene);
    // Places the pending actors that have loaded (in request order) and
    // drops the ones gone or being destroyed.
    void update(Scene* scene);
    // Requests destruction of every pending actor and forgets them.
    void destroyPendingActors();
    // destroyPendingActors, leaves the pool, forgets owner and path.
    void clear();

    u32 getPendingCount() const { return m_pending.size(); }
    // The pending request of that index (in request order), null past the end.
    const Spawn* getPending(u32 index) const { return index < m_pending.size() ? m_pending[index] : nullptr; }
    const Path& getPath() const { return m_path; }
    // The pools spawned from; by default those of the running actors
    // manager.
    void setSpawnPools(ActorSpawnPoolManager* pools) { m_pools = pools; }
    static ActorSpawnPoolManager* getRunningSpawnPools();

    SpawnCallback m_callback = nullptr;
    void* m_callbackUserData = nullptr;

private:
    // Whether the spawn is done with (placed, or its actor destroyed).
    bool checkReadyAndRegister(const Spawn& spawn, Scene* scene);
    ActorSpawnPoolManager* getPools() const;

    ObjectRef m_owner;
    Path m_path;
    vector<Spawn*, MemoryId::mId_Vector> m_pending; // owned, in request order
    ActorSpawnPoolManager* m_pools = nullptr;
};
} // namespace ZOR
