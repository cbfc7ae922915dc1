#include "engine/scene/WorldGameplayHooks.h"

namespace ZOR
{
namespace
{
WorldGameplayHooks s_hooks;
} // namespace

void setWorldGameplayHooks(const WorldGameplayHooks* hooks)
{
    s_hooks = hooks != nullptr ? *hooks : WorldGameplayHooks();
}

const WorldGameplayHooks& getWorldGameplayHooks()
{
    return s_hooks;
}

void worldHooksUpdateSpawnPools(f32 dt)
{
    if (s_hooks.updateSpawnPools != nullptr)
        s_hooks.updateSpawnPools(dt);
}

void worldHooksFlushSpawnPools()
{
    if (s_hooks.flushSpawnPools != nullptr)
        s_hooks.flushSpawnPools();
}

void worldHooksUpdateStims(f32 dt)
{
    if (s_hooks.updateStims != nullptr)
        s_hooks.updateStims(dt);
}

void worldHooksBroadcastMapEnabled(World* world)
{
    if (s_hooks.broadcastMapEnabled != nullptr)
        s_hooks.broadcastMapEnabled(world);
}

void worldHooksBroadcastMapDisabled(World* world)
{
    if (s_hooks.broadcastMapDisabled != nullptr)
        s_hooks.broadcastMapDisabled(world);
}
} // namespace ZOR
