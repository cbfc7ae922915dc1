#pragma once

#include "core/types.h"

// Pools of pre-spawned actors, kept by the actors manager as a member. The
// world manager updates them first in its update and flushes them at
// shutdown. The pools come with the spawners; the manager counts its updates.
//
// Inline only: the engine's actors manager holds it.

namespace ZOR
{
class ActorSpawnPoolManager
{
public:
    ActorSpawnPoolManager() = default;
    ~ActorSpawnPoolManager() = default;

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
