#include "gameplay/WorldGameplayHooksInstall.h"

#include "core/memory/Memory.h"
#include "engine/actors/ActorsManager.h"
#include "engine/hooks/AnimationHooks.h"
#include "engine/hooks/FriseHooks.h"
#include "engine/hooks/WorldGameplayHooks.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/ActorSpawnPoolManager.h"
#include "gameplay/FriseFluidGameplayHook.h"
#include "gameplay/GameMaterial_Template.h"
#include "gameplay/Managers/GameManager.h"
#include "gameplay/RegionsManager.h"
#include "gameplay/StimsManager.h"

namespace ZOR
{
namespace gameplay
{
namespace
{
ActorsManager* actorsManager()
{
    return Singletons::m_this != nullptr ? Singletons::m_this->m_actorsManager : nullptr;
}

ActorSpawnPoolsBase* makeSpawnPools()
{
    return new (MemoryId::mId_System) ActorSpawnPoolManager();
}

ActorSpawnPoolManager* spawnPools()
{
    ActorsManager* manager = actorsManager();
    return manager != nullptr ? ActorSpawnPoolManager::of(*manager) : nullptr;
}

void updateSpawnPools(f32 dt)
{
    if (ActorSpawnPoolManager* pools = spawnPools())
        pools->update(dt);
}

void flushSpawnPools()
{
    if (ActorSpawnPoolManager* pools = spawnPools())
        pools->flushPools();
}

void updateStims(f32 dt)
{
    if (Singletons::m_this != nullptr && Singletons::m_this->m_stimsManager != nullptr)
        Singletons::m_this->m_stimsManager->update(dt);
}

void broadcastMapEnabled(World* world)
{
    if (GameManager::s_instance != nullptr)
        GameManager::s_instance->broadcastMapEnabled(world);
}

void broadcastMapDisabled(World* world)
{
    if (GameManager::s_instance != nullptr)
        GameManager::s_instance->broadcastMapDisabled(world);
}

f32 animSpeedFactor()
{
    return GameManager::s_instance != nullptr ? GameManager::s_instance->getSpeedFactor() : 1.0f;
}

RegionsManager* regionsManager()
{
    return Singletons::m_this != nullptr ? Singletons::m_this->m_regionsManager : nullptr;
}

void addFriezeRegion(const ObjectRef& polyline, const StringID& regionId, const DepthRange& depth)
{
    if (RegionsManager* regions = regionsManager())
        regions->addRegion(polyline, regionId, depth);
}

void removeFriezeRegion(const ObjectRef& polyline)
{
    if (RegionsManager* regions = regionsManager())
        regions->removeRegion(polyline);
}

u32 gameMaterialCollisionFilter(const GameMaterial_Template* material)
{
    return material != nullptr ? material->getBodyValue() : 0;
}

ResourceContainer* gameMaterialResources(const GameMaterial_Template* material)
{
    return material != nullptr ? material->getResourceContainer() : nullptr;
}
} // namespace

WorldGameplayHooks makeWorldGameplayHooks()
{
    WorldGameplayHooks hooks;
    hooks.updateSpawnPools = &updateSpawnPools;
    hooks.flushSpawnPools = &flushSpawnPools;
    hooks.makeSpawnPools = &makeSpawnPools;
    hooks.updateStims = &updateStims;
    hooks.broadcastMapEnabled = &broadcastMapEnabled;
    hooks.broadcastMapDisabled = &broadcastMapDisabled;
    return hooks;
}

AnimationHooks makeAnimationHooks()
{
    AnimationHooks hooks;
    hooks.speedFactor = &animSpeedFactor;
    return hooks;
}

FriseHooks makeFriseHooks()
{
    FriseHooks hooks;
    hooks.addRegion = &addFriezeRegion;
    hooks.removeRegion = &removeFriezeRegion;
    hooks.gameMaterialCollisionFilter = &gameMaterialCollisionFilter;
    hooks.gameMaterialResources = &gameMaterialResources;
    hooks.fluidEvent = &passFriseFluidEvent;
    hooks.queryWaterPosition = &queryWaterPosition;
    hooks.playFluidFx = &playFluidFx;
    return hooks;
}
} // namespace gameplay
} // namespace ZOR
