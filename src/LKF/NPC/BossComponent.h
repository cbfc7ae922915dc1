#pragma once

#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/math/Vec3d.h"
#include "core/object/ObjectRef.h"
#include "engine/actors/ActorComponent.h"
#include "gameplay/AI/ActorSpawner.h"

// A flying boss seen from the side: the boss actor and the visual parts
// linked to it hover around a base position, move between target points
// when hit, and attack with spawned grenades, shells and shots in two
// directions. In free states a small state machine spawns at random places
// and moves on after hits or time; in program states (4 to 6) a list of
// phases runs in order, each firing one shot, then grenades until the boss
// is hit, then a series of shells. Attacks run only with attack mode 0.

namespace ZOR
{
class LinkComponent;

class BossComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BossComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    // Shot and shell directions.
    enum SensTir : u32
    {
        SensTir_0 = 0,
        SensTir_1 = 1,
        SensTir_Random = 2,
    };
    enum SpawnType : u32
    {
        Spawn_None = 0,
        Spawn_Grenade = 1,
        Spawn_Shell = 2,
        Spawn_Shot0 = 3,
        Spawn_Shot1 = 4,
    };
    enum Step : u32
    {
        Step_Shot = 1,
        Step_Grenades = 2,
        Step_Shells = 3,
        Step_Done = 4,
    };
    static constexpr u32 SpawnerCount = 5;
    // The first state run by the phase program, and the shells a phase
    // fires before it ends.
    static constexpr u32 FirstProgramState = 4;
    static constexpr u32 ShellsPerPhase = 5;
    // EventGeneric ids.
    static constexpr u32 AdvanceStateSignal = 0x38AB3115u;
    static constexpr u32 ShotPlacedSignal = 0x5148F1F8u;
    static constexpr u32 ShotFireSignal = 0xB0D11D15u;
    static constexpr u32 ItemSignal = 0xDB1FF416u;

    struct PhaseData
    {
        ZOR_DECLARE_SERIALIZE_STRUCT(PhaseData)
    public:
        bool m_shotEnabled = true;
        u32 m_shotDirection = SensTir_Random;
        f32 m_shotOffsetX = -1.0f;
        f32 m_shotDelay = 1.0f;
        f32 m_reserved0 = 2.0f;
        f32 m_reserved1 = 5.0f;
        bool m_grenadesEnabled = true;
        f32 m_grenadeXMin = -1.0f;
        f32 m_grenadeXMax = 1.0f;
        f32 m_grenadeIntervalMin = 2.0f;
        f32 m_grenadeIntervalMax = 5.0f;
        bool m_shellsEnabled = true;
        u32 m_shellDirection = SensTir_Random;
        f32 m_shellStartX = -1.0f;
        f32 m_shellEndX = 1.0f;
        f32 m_shellIntervalMin = 2.0f;
        f32 m_shellIntervalMax = 5.0f;
        // Run time.
        bool m_active = false;
        u32 m_step = 0;
    };

    struct SpawnedData
    {
        ActorRef m_actor;
        u32 m_type = Spawn_None;
        Vec3d m_pos = Vec3d(0.0f, 0.0f, 0.0f);
        bool m_placed = false;
        u32 m_direction = SensTir_Random;
        f32 m_delay = 0.0f;
    };

    BossComponent();
    ~BossComponent() override;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void Update(f32 dt) override;
    void onFinalizeLoad() override;
    void onStartDestroy(bool hotReload) override;
    void onCheckpointLoaded() override {}
    void onBecomeActive() override;
    void onBecomeInactive() override {}
    void onEvent(Event* event) override;

    // Spawns an actor of the type's path; the type (0 when nothing was
    // asked of the pools).
    u32 spawn(const Vec3d& pos, u32 type, u32 direction, f32 delay);
    ActorRef getSpawnedItem(u32 key) const;
    void ExecuteSequenceTir(u8 phase);
    void ExecuteSequenceGrenade(u8 phase);
    void ExecuteSequenceObus(u8 phase);
    void ProgramExecute(f32 dt);
    void UpdateScroll(f32 dt);

    // The phase the program states index (state - 4); null outside the
    // phase list.
    PhaseData* getPhaseForState();
    void changeState(u32 state, const Vec3d& target);

    u32 getState() const { return m_state; }
    f32 getSpawnTimer() const { return m_spawnTimer; }
    u32 getHitCount() const { return m_hitCount; }
    bool isVulnerable() const { return m_vulnerable; }
    u8 getShellCount() const { return m_shellCount; }
    const vector<SpawnedData>& getSpawnedItems() const { return m_spawned; }
    const Vec3d& getBasePos() const { return m_basePos; }
    const Vec3d& getCurrentTarget() const { return m_currentTarget; }
    ActorSpawner& getSpawner(u32 type) { return m_spawners[type - 1]; }

    // Data.
    u32 m_initialState = 0;
    u32 m_attackMode = 1;
    vector<PhaseData> m_phases;
    Path m_grenadePath;
    Path m_shellPath;
    Path m_shot1Path;
    Path m_shot0Path;

private:
    const Path* getPathOfType(u32 type) const;
    f32 random() const;
    void advanceState();

    u32 m_state = 0;
    Vec3d m_basePos = Vec3d(0.0f, 0.0f, 0.0f);
    f32 m_spawnTimer = 0.0f;
    f32 m_attackClock = 0.0f;
    u32 m_hitCount = 0;
    f32 m_hitCooldown = 0.0f;
    // Hits count while vulnerable; the free states 1 and 3 take it away
    // during the hit cooldown.
    bool m_vulnerable = true;
    f32 m_stateTimer = 0.0f;
    f32 m_bobClock = 0.0f;
    Vec3d m_currentTarget = Vec3d(0.0f, 0.0f, 0.0f);
    Vec3d m_previousTarget = Vec3d(0.0f, 0.0f, 0.0f);
    LinkComponent* m_linkComponent = nullptr;
    bool m_poolRegistered[SpawnerCount] = {};
    ActorSpawner m_spawners[SpawnerCount];
    i32 m_watchedKey = -1;
    bool m_watchedHandled = false;
    bool m_shotFired = false;
    u8 m_shellCount = 0;
    vector<SpawnedData> m_spawned;
};

class BossComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BossComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(BossComponent)
};
} // namespace ZOR
