#pragma once

#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/math/Vec2d.h"
#include "core/object/ObjectRef.h"
#include "engine/actors/ActorComponent.h"
#include "gameplay/AI/ActorSpawner.h"

// Creates a number of characters from one actor template at its own
// position, side by side (0, -1, +1, -2, +2, ... times the spacing), on
// EventSpawn, on becoming active or on checkpoint loads. When its links mark
// a roaming start point, the guards it spawned roam from that point once
// they have finished loading.

namespace ZOR
{
class LinkComponent;

class LKF_NPCSpawnerComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_NPCSpawnerComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    enum SpawnTrigger : i32
    {
        Trigger_Never = -1,
        Trigger_OnEvent = 0,
        Trigger_OnActive = 1,
        Trigger_OnCheckpoint = 2,
    };

    struct stNPCSpawnInfo
    {
        ActorRef m_actor;
        bool m_initialized = false;
    };

    // Upper bound of the characters one spawn places.
    static constexpr u32 MaxSpawnCount = 1024;

    LKF_NPCSpawnerComponent() = default;
    ~LKF_NPCSpawnerComponent() override = default;
    LKF_NPCSpawnerComponent(const LKF_NPCSpawnerComponent&) = delete;
    LKF_NPCSpawnerComponent& operator=(const LKF_NPCSpawnerComponent&) = delete;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }

    void onFinalizeLoad() override;
    void onBecomeActive() override;
    void onBecomeInactive() override {}
    void onCheckpointLoaded() override;
    void onEvent(Event* event) override;
    void Update(f32 dt) override;
    void onStartDestroy(bool hotReload) override;

    void parseLink();
    void spawnNPC();
    void cleanListSpawned();
    void updateInformationAtSpawned();

    const vector<stNPCSpawnInfo>& getSpawned() const { return m_spawned; }
    bool isAllInitialized() const { return m_allInitialized; }
    ActorSpawner& getSpawner() { return m_spawner; }

    Path m_npcPath;
    u32 m_count = 0;
    i32 m_spawnTrigger = Trigger_Never;
    Vec2d m_spacing = Vec2d(0.0f, 0.0f);

private:
    ActorSpawner m_spawner;
    vector<stNPCSpawnInfo> m_spawned;
    bool m_allInitialized = false;
    LinkComponent* m_linkComponent = nullptr;
    bool m_roamingStartFound = false;
    bool m_startWalking = false;
    ObjectRef m_roamingStart;
};

class LKF_NPCSpawnerComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_NPCSpawnerComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_NPCSpawnerComponent)
};
} // namespace ZOR
