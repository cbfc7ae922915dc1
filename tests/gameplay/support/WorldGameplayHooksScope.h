#pragma once

// The gameplay layer's world hooks for the length of a scope. The engine keeps
// them in process-wide tables, and the other tests of the program expect
// those empty: the destructor empties every table and hook that
// installWorldGameplayHooks fills.

#include "engine/actors/ActorsManager.h"
#include "engine/actors/components/BasicIKComponent.h"
#include "engine/animation/AnimSpeedFactorHook.h"
#include "engine/display/frieze/Frise.h"
#include "engine/hooks/WorldGameplayHooks.h"
#include "gameplay/WorldGameplayHooksInstall.h"

namespace ZOR::Test
{
// Empties what installWorldGameplayHooks filled.
inline void removeWorldGameplayHooks()
{
    ActorsManager::setSpawnPoolsFactory(nullptr);
    setWorldGameplayHooks({});
    setAnimSpeedFactorHook(nullptr);
    BasicIKComponent::setRendererHooks(BasicIKComponent::RendererHooks());
    Frise::setGameHooks(Frise::GameHooks());
}

class WorldGameplayHooksScope
{
public:
    WorldGameplayHooksScope() { gameplay::installWorldGameplayHooks(); }
    ~WorldGameplayHooksScope() { removeWorldGameplayHooks(); }
    WorldGameplayHooksScope(const WorldGameplayHooksScope&) = delete;
    WorldGameplayHooksScope& operator=(const WorldGameplayHooksScope&) = delete;
};
} // namespace ZOR::Test
