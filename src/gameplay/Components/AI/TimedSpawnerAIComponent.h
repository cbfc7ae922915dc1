#pragma once

#include "core/serializer/SerializerMacros.h"
#include "gameplay/Components/AI/AIComponent.h"
#include "gameplay/Components/Common/TimedSpawner.h"
#include "gameplay/Components/Common/TimedSpawnerComponent.h"

// A timed spawner hosted in the classic AI, whose behaviours follow the
// spawner: inactive and active behaviours, one started shortly before each
// spawn (prepareTime seconds), one restarted at every spawn, and, with a hit
// reaction, the reaction (which suspends spawning) and a death after which
// start, stop and hits are ignored and the spawner no longer advances.
// Without a spawn path it is a pure timer whose spawns only the behaviours
// see.
//
// Readable form (the cooking tool's descriptions):
//   {"class": "TimedSpawnerAIComponent_Template", ...the AI's fields...,
//    "inactiveBehavior": {...}, "activeBehavior": {...},
//    "prepareBehavior": {...}, "spawnBehavior": {...},
//    "receiveHitBehavior": {...}, "deathBehavior": {...},
//    "spawner": {...a TimedSpawnerComponent_Template's fields...},
//    "prepareTime": 0.5}

namespace ZOR
{
class AIReceiveHitBehavior;
class AIReceiveHitBehavior_Template;
class TimedSpawnerAIComponent_Template;

class TimedSpawnerAIComponent : public AIComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TimedSpawnerAIComponent, AIComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    TimedSpawnerAIComponent() = default;
    ~TimedSpawnerAIComponent() override = default;

    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    void onFinalizeLoad() override;
    void onStartDestroy(bool hotReload) override;
    void onEvent(Event* event) override;
    void Update(f32 dt) override;
    void onBehaviorFinished() override;

    // ---- added virtual operation
    virtual void processHit(HitStim* stim);

    const TimedSpawnerAIComponent_Template* getSpawnerAITemplate() const;
    TimedSpawner& getTimedSpawner() { return m_timedSpawner; }
    TimedSpawnerData& getInstanceData() { return m_instanceData; }
    const TimedSpawnerData& getWorkingData() const { return m_workingData; }
    AIBehavior* getInactiveBehavior() const { return m_inactiveBehavior; }
    AIBehavior* getActiveBehavior() const { return m_activeBehavior; }
    AIBehavior* getPrepareBehavior() const { return m_prepareBehavior; }
    AIBehavior* getSpawnBehavior() const { return m_spawnBehavior; }
    AIReceiveHitBehavior* getReceiveHitBehavior() const { return m_receiveHitBehavior; }
    AIBehavior* getDeathBehavior() const { return m_deathBehavior; }

private:
    TimedSpawnerData m_instanceData;
    TimedSpawner m_timedSpawner;
    TimedSpawnerData m_workingData;
    AIBehavior* m_inactiveBehavior = nullptr;
    AIBehavior* m_activeBehavior = nullptr;
    AIBehavior* m_prepareBehavior = nullptr;
    AIBehavior* m_spawnBehavior = nullptr;
    AIReceiveHitBehavior* m_receiveHitBehavior = nullptr;
    AIBehavior* m_deathBehavior = nullptr;
};

class TimedSpawnerAIComponent_Template : public AIComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TimedSpawnerAIComponent_Template, AIComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(TimedSpawnerAIComponent)

public:
    TimedSpawnerAIComponent_Template() = default;
    // Deletes the behaviour templates.
    ~TimedSpawnerAIComponent_Template() override;

    TemplateAIBehavior* m_inactiveBehavior = nullptr;
    TemplateAIBehavior* m_activeBehavior = nullptr;
    // Played while the next spawn is near.
    TemplateAIBehavior* m_prepareBehavior = nullptr;
    // (Re)started at every spawn.
    TemplateAIBehavior* m_spawnBehavior = nullptr;
    AIReceiveHitBehavior_Template* m_receiveHitBehavior = nullptr;
    TemplateAIBehavior* m_deathBehavior = nullptr;
    TimedSpawnerComponent_Template m_spawner;
    // Seconds before a spawn at which the prepare behaviour starts.
    f32 m_prepareTime = 0.0f;
};
} // namespace ZOR
