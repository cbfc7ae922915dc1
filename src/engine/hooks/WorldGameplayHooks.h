#pragma once

#include "core/hooks/HookTable.h"
#include "core/types.h"

// Game-flow services the world manager and the worlds call each frame or on
// a change of activation: the actor spawn pools, the stims, and the game
// manager's map broadcasts. Their classes live in the gameplay layer.

namespace ZOR
{
class ActorSpawnPoolsBase;
class World;

struct WorldGameplayHooks
{
    static constexpr const char* kName = "WorldGameplayHooks";

    // The actor spawn pools' per-frame update (first step after the world
    // manager's own lists) and their shutdown flush (destroys pooled actors).
    void (*updateSpawnPools)(f32 dt) = nullptr;
    void (*flushSpawnPools)() = nullptr;
    // Makes the actors manager's spawn pools (on their first use; the
    // manager owns and deletes them).
    ActorSpawnPoolsBase* (*makeSpawnPools)() = nullptr;
    // The stims manager's update (after the particle flush).
    void (*updateStims)(f32 dt) = nullptr;
    // The game manager's broadcast when a world becomes active / inactive.
    void (*broadcastMapEnabled)(World* world) = nullptr;
    void (*broadcastMapDisabled)(World* world) = nullptr;

    template <class Visit>
    void forEachEntry(Visit&& visit) const
    {
        visit("updateSpawnPools", updateSpawnPools != nullptr);
        visit("flushSpawnPools", flushSpawnPools != nullptr);
        visit("makeSpawnPools", makeSpawnPools != nullptr);
        visit("updateStims", updateStims != nullptr);
        visit("broadcastMapEnabled", broadcastMapEnabled != nullptr);
        visit("broadcastMapDisabled", broadcastMapDisabled != nullptr);
    }
};

inline void setWorldGameplayHooks(const WorldGameplayHooks& hooks)
{
    hooks::HookStorage<WorldGameplayHooks>::set(hooks);
}
inline const WorldGameplayHooks& worldGameplayHooks()
{
    return hooks::HookStorage<WorldGameplayHooks>::get();
}
} // namespace ZOR
