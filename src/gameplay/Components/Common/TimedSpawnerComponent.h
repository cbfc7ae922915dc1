#pragma once

#include "core/file/Path.h"
#include "core/serializer/SerializerMacros.h"
#include "engine/actors/ActorComponent.h"
#include "gameplay/Components/Common/TimedSpawner.h"

// Spawns instances of one actor template on a timetable (TimedSpawner): from
// load, or from the start event on (the actor waits paused until then),
// until the stop event or the end of its bursts, when it pauses its actor.
// EventTimedSpawnerDataSet replaces the timetable for good without
// resetting the counts.
//
// Readable form (the cooking tool's descriptions):
//   {"class": "TimedSpawnerComponent_Template",
//    "spawnPath": "world/game/actors/critter.tpl",
//    "initialDelay": 0, "spawnPeriod": 2, "spawnsPerBurst": 3,
//    "burstCount": 1, "burstDelay": 0}

namespace ZOR
{
class Event;
class TimedSpawnerComponent_Template;

class TimedSpawnerComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TimedSpawnerComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    TimedSpawnerComponent() = default;
    ~TimedSpawnerComponent() override = default;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    void onFinalizeLoad() override;
    void onCheckpointLoaded() override;
    void onStartDestroy(bool hotReload) override;
    void onEvent(Event* event) override;
    void Update(f32 dt) override;

    // ---- added virtual operations, in slot order
    virtual const Path& getSpawnActorPath() const;
    virtual void declareSpawnee(const Path& path, u32 preload, u32 poolMax);
    virtual void processStartEvent();
    virtual void processStopEvent();
    // Pauses the actor (its running flag).
    virtual void disable();

    const TimedSpawnerComponent_Template* getSpawnerTemplate() const;
    TimedSpawner& getTimedSpawner() { return m_timedSpawner; }
    const TimedSpawnerData& getWorkingData() const { return m_workingData; }
    TimedSpawnerData& getInstanceData() { return m_instanceData; }
    bool isDataSetByEvent() const { return m_dataSetByEvent; }

private:
    void refreshWorkingData();

    TimedSpawnerData m_instanceData;
    TimedSpawner m_timedSpawner;
    TimedSpawnerData m_workingData;
    bool m_dataSetByEvent = false;
};

class TimedSpawnerComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TimedSpawnerComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(TimedSpawnerComponent)

public:
    TimedSpawnerComponent_Template() = default;
    // Deletes the three events.
    ~TimedSpawnerComponent_Template() override;

    Path m_spawnPath;
    TimedSpawnerData m_data;
    // Use the placed instance's timetable instead of this one.
    bool m_useInstanceData = false;
    // Read by the AI variant only: one actor re-used for every spawn.
    bool m_reuseSpawnedActor = false;
    Event* m_startEvent = nullptr;
    Event* m_stopEvent = nullptr;
    // Sent to every spawned actor.
    Event* m_spawnEventTemplate = nullptr;
};

// Whether the event counts as the configured one: of its class and, for
// EventGeneric, of the same generic id.
bool timedSpawnerEventMatches(const Event* event, const Event* configured);
} // namespace ZOR
