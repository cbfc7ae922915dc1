#pragma once

#include "core/file/Path.h"
#include "core/object/ObjectRef.h"
#include "core/serializer/SerializerMacros.h"
#include "core/types.h"
#include "gameplay/AI/ActorSpawner.h"

// The timetable of a timed spawner: after a start delay one spawn every
// spawn period, in bursts of spawnsPerBurst separated by burstDelay, for
// burstCount bursts (negative: for ever). The owner keeps the data record
// (and may change it at any time); TimedSpawner counts and spawns through an
// ActorSpawner, or only counts (countOnly) for owners that make their own
// objects when spawnedThisFrame is set.
//
// The start delay and the period must be exceeded, the burst delay only
// reached; the spawn timer starts full, so the first spawn happens at the
// first update past the start delay. A spawn counts when its actor has
// entered the scene, not when it is requested.

namespace ZOR
{
class Actor;
class Event;

struct TimedSpawnerData
{
    ZOR_DECLARE_SERIALIZE_STRUCT(TimedSpawnerData)
public:
    // Seconds before the first spawn after activation.
    f32 m_initialDelay = 0.0f;
    // Seconds between two spawns of a burst.
    f32 m_spawnPeriod = 1.0f;
    // Negative: no bursts, one spawn per period without pause.
    i32 m_spawnsPerBurst = -1;
    // Negative: unlimited; 0 behaves as 1.
    i32 m_burstCount = -1;
    // Seconds between the end of a burst and the start of the next.
    f32 m_burstDelay = 0.0f;

    // The five fields without a group of their own (the component forms).
    void serializeFields(CSerializerObject* serializer);
};

class TimedSpawner
{
public:
    TimedSpawner() = default;
    virtual ~TimedSpawner();
    TimedSpawner(const TimedSpawner&) = delete;
    TimedSpawner& operator=(const TimedSpawner&) = delete;

    // Binds owner and data, installs the spawnee-ready callback, clones the
    // event sent to every spawned actor, resets the counters. Nothing
    // without an owner. Leaves the active flag alone.
    void initialize(Actor* owner, const TimedSpawnerData* data, const Event* spawnEvent);
    // Resets the counters when turning on with reset; nothing without owner
    // or data.
    void setActivate(bool activate, bool reset);
    // Registers the path with the spawn pools; ignored in count-only mode
    // or for an empty path.
    void declareSpawnee(const Path& path, u32 preload, u32 poolMax);
    void update(f32 dt);
    // Seconds until the next spawn: the largest float without data or while
    // inactive.
    f32 getNextSpawnDelay() const;
    // Clears the spawner: pending actors destroyed, pool request withdrawn.
    void destroy();

    bool isActive() const { return m_active; }
    bool isFinished() const { return m_finished; }
    bool hasSpawnedThisFrame() const { return m_spawnedThisFrame; }
    Actor* getLastSpawned() const { return m_lastSpawned; }
    bool isSpawneeDeclared() const { return m_spawneeDeclared; }
    void setReuseActor(bool reuse) { m_reuseActor = reuse; }
    bool getReuseActor() const { return m_reuseActor; }
    void setCountOnly(bool countOnly) { m_countOnly = countOnly; }
    bool getCountOnly() const { return m_countOnly; }
    const ActorRef& getReusedActor() const { return m_reusedActor; }
    i32 getSpawnedInBurst() const { return m_spawnedInBurst; }
    i32 getBurstsDone() const { return m_burstsDone; }
    ActorSpawner& getSpawner() { return m_spawner; }

private:
    static void onSpawneeReady(void* self, Actor* actor);
    void resetCounters();
    void createSpawnee();

    ActorSpawner m_spawner;
    ActorRef m_reusedActor;
    bool m_spawneeDeclared = false;
    bool m_finished = false;
    f32 m_elapsed = 0.0f;
    f32 m_spawnTimer = 0.0f;
    f32 m_burstTimer = 0.0f;
    i32 m_spawnedInBurst = 0;
    i32 m_burstsDone = 0;
    bool m_active = false;
    bool m_reuseActor = false;
    bool m_countOnly = false;
    bool m_spawnedThisFrame = false;
    Event* m_spawnEvent = nullptr; // owned
    const TimedSpawnerData* m_data = nullptr;
    Actor* m_owner = nullptr;
    Actor* m_lastSpawned = nullptr;
};
} // namespace ZOR
