#pragma once

#include "core/types.h"

// Game-flow services the world manager and the worlds call each frame or on
// a change of activation: the actor spawn pools, the stims, and the game
// manager's map broadcasts. Their classes live in the gameplay layer, which
// installs this table at start-up; the engine never includes that layer.
// A missing entry (or no table) is skipped.

namespace ZOR
{
class World;

struct WorldGameplayHooks
{
    // The actor spawn pools' per-frame update (first step after the world
    // manager's own lists) and their shutdown flush (destroys pooled actors).
    void (*updateSpawnPools)(f32 dt) = nullptr;
    void (*flushSpawnPools)() = nullptr;
    // The stims manager's update (after the particle flush).
    void (*updateStims)(f32 dt) = nullptr;
    // The game manager's broadcast when a world becomes active / inactive.
    void (*broadcastMapEnabled)(World* world) = nullptr;
    void (*broadcastMapDisabled)(World* world) = nullptr;
};

// Installs the table (copied; null removes it).
void setWorldGameplayHooks(const WorldGameplayHooks* hooks);
// The installed table; every entry null when none is installed.
const WorldGameplayHooks& getWorldGameplayHooks();

// Call the installed entry, or do nothing.
void worldHooksUpdateSpawnPools(f32 dt);
void worldHooksFlushSpawnPools();
void worldHooksUpdateStims(f32 dt);
void worldHooksBroadcastMapEnabled(World* world);
void worldHooksBroadcastMapDisabled(World* world);
} // namespace ZOR
