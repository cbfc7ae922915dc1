#pragma once

#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/math/Vec3d.h"
#include "core/object/ObjectRef.h"
#include "core/random/Seeder.h"
#include "engine/actors/ActorComponent.h"

// A developer aid that fills the world with copies of test actors to measure
// how the game copes with many of them. Once the spawn pools hold every test
// template, each update advances a grid offset like an odometer (x by the x
// step up to the x extent, then y, then z) and spawns a random template at
// the new offset and at its mirror images through the world origin (at most
// 8 a update), until the offset has reached the extent. An axis whose step
// is zero counts as complete at once, so that a zero step cannot spawn
// without end.

namespace ZOR
{
class ActorSpawnPoolManager;

class PerformanceTestComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(PerformanceTestComponent, ActorComponent, 0x9A10D672u)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr u32 NoSeed = 0xFFFFFFFFu;
    static constexpr u32 MaxSpawnsPerUpdate = 8;

    struct SpawnInfo
    {
        Vec3d pos;
        ActorRef spawned;
    };

    PerformanceTestComponent() = default;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void Update(f32 dt) override;
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    void onFinalizeLoad() override;
    void onStartDestroy(bool hotReload) override;

    // One grid step and its spawns (nothing once complete).
    void processSpawn();
    // Ready once the pool source of every non-empty test path is ready.
    void checkReadyToSpawn();
    // Places the spawned actors that have finished loading.
    void processPendingSpawns();
    void prepareSpawn(const Vec3d& pos);
    const Path& getRandomPath();
    Seeder& getSeeder();

    bool isReady() const { return m_ready; }
    bool isComplete() const;
    const Vec3d& getOffset() const { return m_offset; }
    const vector<SpawnInfo>& getPending() const { return m_pending; }
    // The pools used instead of the running world's (tests).
    void setSpawnPools(ActorSpawnPoolManager* pools) { m_pools = pools; }

private:
    const class PerformanceTestComponent_Template* getTestTemplate() const;
    ActorSpawnPoolManager* getPools() const;

    Vec3d m_offset = Vec3d(0.0f, 0.0f, 0.0f);
    vector<SpawnInfo> m_pending;
    bool m_ready = false;
    Seeder m_random{0};
    ActorSpawnPoolManager* m_pools = nullptr; // not owned
};

class PerformanceTestComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(PerformanceTestComponent_Template, ActorComponent_Template, 0x8EB59A46u)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(PerformanceTestComponent)

public:
    // The templates of the actors to spawn.
    vector<Path> m_actorPaths;
    // Grid spacing and extent per axis (their absolute values are used).
    Vec3d m_step = Vec3d(0.0f, 0.0f, 0.0f);
    Vec3d m_extent = Vec3d(0.0f, 0.0f, 0.0f);
    // NoSeed: the generator shared by every instance, seeded from the clock.
    u32 m_seed = PerformanceTestComponent::NoSeed;
};
} // namespace ZOR
