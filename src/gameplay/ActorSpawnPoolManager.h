#pragma once

#include "core/types.h"
#include "engine/actors/ActorsManager.h"

// Pools of pre-spawned actors, owned by the actors manager (made through the
// factory the gameplay layer installs). The world manager updates them first
// in its update and flushes them at shutdown. The pools come with the
// spawners; the manager counts its updates.

namespace ZOR
{
class ActorSpawnPoolManager : public ActorSpawnPoolsBase
{
public:
    // The pools of an actors manager; null while no factory is installed.
    static ActorSpawnPoolManager* of(ActorsManager& actors)
    {
        return static_cast<ActorSpawnPoolManager*>(actors.getSpawnPools());
    }

    ActorSpawnPoolManager() = default;
    ~ActorSpawnPoolManager() override = default;

    void update(f32 dt)
    {
        (void)dt;
        ++m_updateCount;
    }
    // Destroys the pooled actors.
    void flushPools() { m_pooledActorCount = 0; }

    u32 getUpdateCount() const { return m_updateCount; }
    u32 getPooledActorCount() const { return m_pooledActorCount; }

private:
    u32 m_updateCount = 0;
    u32 m_pooledActorCount = 0;
};
} // namespace ZOR
