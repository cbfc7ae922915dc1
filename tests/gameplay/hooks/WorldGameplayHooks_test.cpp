#include "engine/actors/ActorsManager.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/display/frieze/Frise.h"
#include "engine/hooks/AnimationHooks.h"
#include "engine/hooks/FriseHooks.h"
#include "engine/hooks/WorldGameplayHooks.h"
#include "engine/scene/DepthRange.h"
#include "engine/scene/World.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/ActorSpawnPoolManager.h"
#include "gameplay/GameMaterial_Template.h"
#include "gameplay/Managers/GameManager.h"
#include "gameplay/RegionsManager.h"
#include "gameplay/StimsManager.h"
#include <gtest/gtest.h>

#include "../../engine/physics/CookedBytes.h"
#include "GameplayHooksScope.h"
#include "InstalledHooksScope.h"
#include "gameplay/EngineHooksInstall.h"

using namespace ZOR;

// The engine's world code reaches the spawn pools, the stims and the game
// manager's map broadcasts only through the table the gameplay layer
// installs.
TEST(WorldGameplayHooks, TheInstalledTableReachesTheGameplayManagers)
{
    Singletons& registry = Singletons::get();
    ActorsManager actors;
    StimsManager stims;
    ActorsManager* previousActors = registry.m_actorsManager;
    StimsManager* previousStims = registry.m_stimsManager;
    registry.m_actorsManager = &actors;
    registry.m_stimsManager = &stims;
    GameManager game;
    GameManager::s_instance = &game;
    // A tenth of a second of one of the world's gameplay steps, as the world
    // runs it: skipped when the entry is not installed.
    const auto step = [](void (*WorldGameplayHooks::*entry)(f32))
    {
        if (auto update = worldGameplayHooks().*entry)
            update(0.1f);
    };

    // Nothing installed: every call is skipped, and the actors manager has
    // no way to make the pools.
    const ZOR::Test::GameplayHooksScope scope;
    hooks::clearEngineHooks();
    EXPECT_EQ(getAnimSpeedFactor(), 1.0f);
    step(&WorldGameplayHooks::updateSpawnPools);
    step(&WorldGameplayHooks::updateStims);
    EXPECT_EQ(ActorSpawnPoolManager::of(actors), nullptr);
    EXPECT_EQ(stims.getUpdateCount(), 0u);

    // Installed: the actors manager owns the gameplay layer's pools.
    const ZOR::Test::InstalledHooksScope<ZOR::Test::GameplayHooksScope, &gameplay::installEngineHooks> installed;
    step(&WorldGameplayHooks::updateSpawnPools);
    step(&WorldGameplayHooks::updateStims);
    ActorSpawnPoolManager* pools = ActorSpawnPoolManager::of(actors);
    ASSERT_NE(pools, nullptr);
    EXPECT_EQ(pools, ActorSpawnPoolManager::of(actors));
    // The step reaches them: a pool (whose spawns yield nothing without a
    // world manager) gets its ready step.
    pools->registerForRequest(ObjectRef(7u), nullptr, Path("pooled.act"), 1, 1);
    EXPECT_FALSE(pools->isRegisteredSourceReady(Path("pooled.act")));
    step(&WorldGameplayHooks::updateSpawnPools);
    EXPECT_TRUE(pools->isRegisteredSourceReady(Path("pooled.act")));
    EXPECT_EQ(stims.getUpdateCount(), 1u);

    // A world that becomes active is an enabled map until it goes inactive.
    World world;
    world.setActive(true);
    EXPECT_TRUE(game.isMapEnabled(&world));
    EXPECT_EQ(game.getEnabledMapCount(), 1u);
    world.setActive(false);
    EXPECT_FALSE(game.isMapEnabled(&world));
    EXPECT_EQ(game.getEnabledMapCount(), 0u);

    // Root motion is sped up with the game.
    game.setSpeedFactor(0.25f);
    EXPECT_EQ(getAnimSpeedFactor(), 0.25f);
    setAnimationHooks({});
    EXPECT_EQ(getAnimSpeedFactor(), 1.0f);

    registry.m_actorsManager = previousActors;
    registry.m_stimsManager = previousStims;
}

// Friezes register their visual polylines as regions with the region manager
// and take their bodies' collision filter from the game material, through
// the hooks the gameplay layer installs.
TEST(WorldGameplayHooks, FriezesReachTheRegionsAndTheGameMaterials)
{
    Singletons& registry = Singletons::get();
    RegionsManager regions;
    RegionsManager* previousRegions = registry.m_regionsManager;
    registry.m_regionsManager = &regions;
    const ZOR::Test::GameplayHooksScope scope;
    setFriseHooks({});
    // The filter is the material's cooked body value (the last-but-one
    // value after the effect ids), here 6.
    CookedBytes::Writer cooked;
    cooked.u32v(0);                                         // fxIds
    cooked.u32v(1).u32v(0).u32v(0).u32v(0).u32v(0).u32v(0); // isSolid .. noShadow
    cooked.f32v(0.0f).f32v(0.0f).f32v(1.0f).f32v(1.0f);     // edgeMoveDistance .. materialValue4
    cooked.f32v(0.0f).f32v(0.0f).f32v(0.0f);                // region frictions, airFriction
    cooked.u32v(0).u32v(6).u32v(0xFFFFFFFFu);               // materialInt, bodyValue, soundSwitchId
    GameMaterial_Template material;
    ASSERT_TRUE(CookedBytes::read(cooked.bytes(), material));
    EXPECT_EQ(Frise::getGameMaterialCollisionFilter(&material), 0u);

    const ZOR::Test::InstalledHooksScope<ZOR::Test::GameplayHooksScope, &gameplay::installEngineHooks> installed;
    EXPECT_EQ(Frise::getGameMaterialCollisionFilter(&material), 6u);
    EXPECT_EQ(Frise::getGameMaterialCollisionFilter(nullptr), 0u);
    const ObjectRef polyline(0x1234u);
    friseHooks().addRegion(polyline, StringID("Swim"), DepthRange(2.2f));
    ASSERT_EQ(regions.getRegionCount(), 1u);
    const RegionsManager::RegionArray* band = regions.getRegions(DepthRange(2.0f));
    ASSERT_NE(band, nullptr);
    ASSERT_EQ(band->size(), 1u);
    EXPECT_EQ((*band)[0].object, polyline);
    EXPECT_EQ((*band)[0].regionId, StringID("Swim"));
    friseHooks().removeRegion(polyline);
    friseHooks().removeRegion(polyline);
    EXPECT_EQ(regions.getRegionCount(), 0u);

    registry.m_regionsManager = previousRegions;
}
