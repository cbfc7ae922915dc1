#pragma once

#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/serializer/SerializerMacros.h"
#include "engine/actors/ActorComponent.h"
#include "gameplay/Components/Common/OnEventSpawner.h"
#include "gameplay/GameplayEvents.h"

// Spawns instances of one actor template at the spawn points linked to its
// actor (OnEventSpawner), group by group, for every EventSpawn it receives
// (queued in arrival order; one with an activator pre-empts a running one
// without), and obeys EventSpawnCommand: 0 flush, 1 stop, 2 pause (for its
// pause time, or until resumed), 3 resume, 4 restart. Every spawned actor
// receives eventsToSend with the request's activator set.
//
// Readable form (the cooking tool's descriptions), per placed actor:
//   {"class": "OnEventSpawnerComponent", "actorPath": "...",
//    "eventsToSend": [...], "hasInitialSpawn": true,
//    "initialSpawn": {"pattern": 0, "cycleCount": 1, ...}}

namespace ZOR
{
class Event;

class OnEventSpawnerComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(OnEventSpawnerComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    OnEventSpawnerComponent() = default;
    // Deletes the events and the queued requests left.
    ~OnEventSpawnerComponent() override;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void validate(bool& ok) override { ok = true; }
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    void onFinalizeLoad() override;
    void onStartDestroy(bool hotReload) override;
    void onEvent(Event* event) override;
    void Update(f32 dt) override;

    OnEventSpawner& getOnEventSpawner() { return m_spawner; }
    u32 getQueuedCount() const { return m_spawnQueue.size(); }

    Path m_actorPath;
    // Sent to every spawned actor; owned.
    vector<Event*> m_eventsToSend;
    bool m_hasInitialSpawn = false;
    EventSpawn m_initialSpawn;

private:
    void clearQueue();

    vector<EventSpawn*> m_spawnQueue; // owned copies
    OnEventSpawner m_spawner;
};

class OnEventSpawnerComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(OnEventSpawnerComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(OnEventSpawnerComponent)

public:
    OnEventSpawnerComponent_Template() = default;
    ~OnEventSpawnerComponent_Template() override = default;
};
} // namespace ZOR
