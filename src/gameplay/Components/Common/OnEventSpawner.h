#pragma once

#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/object/ObjectRef.h"
#include "core/string/StringID.h"
#include "core/types.h"
#include "gameplay/AI/ActorSpawner.h"

// Spawns instances of one actor template at the spawn points linked to its
// owner, group after group, for the running EventSpawn request: the points
// are the linked children tagged with a group number (tag 0x05190876); a
// child may name a bone of the owner's skeleton to spawn at instead (tag
// 0xD0AFF05C). A group's points are used one after the other, one instance
// at a time (the next once the last is in the scene), then, after the
// request's group delay, the next group, forwards, backwards or back and
// forth, for the request's number of cycles. Without any tagged child the
// owner is the single point of a single group.

namespace ZOR
{
class Actor;
class Event;
class EventSpawn;
class LinkComponent;
class Pickable;

class OnEventSpawner
{
public:
    static constexpr u32 GroupTagId = 0x05190876u;
    static constexpr u32 BoneTagId = 0xD0AFF05Cu;

    OnEventSpawner() = default;
    ~OnEventSpawner();
    OnEventSpawner(const OnEventSpawner&) = delete;
    OnEventSpawner& operator=(const OnEventSpawner&) = delete;

    // Binds the owner and its link component and shares the list of events
    // sent to every spawned actor (not owned).
    void initialize(Actor* owner, const vector<Event*>& events);
    void declareSpawnee(const Path& path, u32 preload, u32 poolMax);
    // Starts a copy of the request: false when none is given, when one runs
    // and force is clear, or when it asks for 0 cycles. With force the
    // running request is dropped first.
    bool setSpawnData(const EventSpawn* data, bool force);
    // Back to the first group of the first cycle (the running flag stays).
    void reset();
    void update(f32 dt);
    void createSpawnee();
    // Clears the spawner: pending actors destroyed, pool request withdrawn.
    void destroy();
    // Drops the running request.
    void flush();

    u32 getChildrenGroupNb(u32 tag) const;
    u32 getChildrenGroupElementNb(u32 group, u32 tag) const;
    // The index-th point of the group (link order), and its bone tag; null
    // when there is none or it does not resolve.
    void getChildren(u32 group, u32 index, u32 tag, Pickable*& point, StringID& bone) const;

    bool isFinished() const { return m_finished; }
    bool isRunning() const { return m_running; }
    void setRunning(bool running) { m_running = running; }
    void setResume(bool pending, f32 delay)
    {
        m_resumePending = pending;
        m_resumeDelay = delay;
    }
    bool isResumePending() const { return m_resumePending; }
    bool hasOwner() const { return m_owner != nullptr; }
    const EventSpawn* getSpawnData() const { return m_spawnData; }
    bool usesOwnerAsSpawnPoint() const { return m_useOwnerAsSpawnPoint; }
    u32 getGroupIndex() const { return m_groupIndex; }
    u32 getGroupCount() const { return m_groupCount; }
    u32 getSpawnedInGroup() const { return m_spawnedInGroup; }
    i32 getCyclesDone() const { return m_cyclesDone; }
    ActorSpawner& getSpawner() { return m_spawner; }

private:
    static void onSpawneeReady(void* self, Actor* actor);
    void startCycle();
    bool isBackward() const { return m_direction == 2; }

    ActorSpawner m_spawner;
    ActorRef m_pendingSpawn;
    Actor* m_owner = nullptr;
    LinkComponent* m_links = nullptr;
    bool m_useOwnerAsSpawnPoint = false;
    vector<Event*> m_eventsToSend;     // not owned
    EventSpawn* m_spawnData = nullptr; // owned
    bool m_spawneeDeclared = false;
    bool m_finished = true;
    bool m_running = true;
    bool m_resumePending = false;
    f32 m_resumeDelay = 0.0f;
    i32 m_cyclesDone = 0;
    u32 m_direction = 0;
    f32 m_cycleTimer = 0.0f;
    u32 m_groupIndex = 0;
    u32 m_groupCount = 0;
    f32 m_groupGapTimer = 0.0f;
    u32 m_spawnedInGroup = 0;
    u32 m_groupSize = 0;
};
} // namespace ZOR
