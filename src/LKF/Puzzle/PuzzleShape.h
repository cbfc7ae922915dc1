#pragma once

#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/object/ObjectRef.h"
#include "core/string/StringID.h"
#include "engine/actors/ActorComponent.h"
#include "gameplay/AI/ActorSpawner.h"

// Hands out puzzle pieces: every activating EventTrigger makes one new set of
// actors at the spawner's position (one per template path, spawned through
// an actor spawner, and a copy of each actor linked with the tag "SPAWN").
// The first usable item of a set is its anchor and the other actors are
// bound to it. Only maxSets sets exist at once: the oldest goes first, or
// the second oldest while the player holds the oldest one's anchor.

namespace ZOR
{
class Actor;
class Event;

class LKF_PuzzleShape : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_PuzzleShape, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    // One source of every set: a template path and its spawner, or a linked
    // actor that is copied.
    struct puzzleShapeData
    {
        puzzleShapeData() = default;
        puzzleShapeData(const puzzleShapeData&) = delete;
        puzzleShapeData& operator=(const puzzleShapeData&) = delete;

        ActorSpawner m_spawner;
        Path m_path;
        ActorRef m_source;
    };
    struct puzzleShapeItem
    {
        ActorRef m_actor;
        bool m_bound = false;
    };
    struct puzzleShapeList
    {
        vector<puzzleShapeItem> m_items;
        ActorRef m_anchor;
        bool m_dirty = true;
    };

    LKF_PuzzleShape() = default;
    ~LKF_PuzzleShape() override;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void Update(f32 dt) override;
    void onFinalizeLoad() override;
    void onStartDestroy(bool hotReload) override;
    void onSceneActive() override;
    void onSceneInactive() override;
    void onEvent(Event* event) override;

    void clearSpawnerList();
    // One new set (nothing without spawn entries).
    void spawnPuzzleShape();
    static void actorSpawner_SpawneeReadyCB(void* userData, Actor* spawned);

    const vector<puzzleShapeData*>& getSpawnEntries() const { return m_spawnEntries; }
    const vector<puzzleShapeList>& getSets() const { return m_sets; }

    vector<Path> m_shapePaths;
    i32 m_itemType = 0;
    StringID m_spawnSound;
    u32 m_maxSets = 1;
    f32 m_waistCarryAngle = 30.0f;

private:
    Actor* copyLinkedActor(const Actor& source) const;
    void addDetectLinks(Actor* spawned);
    static void destroySet(const puzzleShapeList& set);

    vector<puzzleShapeData*> m_spawnEntries; // owned
    vector<puzzleShapeList> m_sets;
};

class LKF_PuzzleShape_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_PuzzleShape_Template, ActorComponent_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_PuzzleShape)
};
} // namespace ZOR
