#pragma once

#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/types.h"

namespace ZOR
{
class Pickable;
class String8;
class SubSceneActor;
class World;

// A scene: the placed objects of one scene file, its state bits, its path,
// the world that holds it and the sub-scene actor that owns it (null for a
// top scene). Reading scene files and driving the objects' life cycle come
// with the scene subsystem.
class Scene
{
public:
    // State bits.
    enum : u32
    {
        State_Loaded = 0x1,
        State_Active = 0x2,
        State_Finalized = 0x4,
    };

    Scene() = default;
    ~Scene() = default;
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Adds the pickable to the scene's list.
    void registerPickable(Pickable* pickable);
    // Queues the pickable's removal (and deletion when asked): it leaves the
    // list now and waits in the pending list for the scene's next steps.
    void unregisterPickable(Pickable* pickable, bool deleteIt);
    // The scene's pickable with that user-friendly name, or null.
    Pickable* getPickableFromUserFriendly(const String8& name) const;
    f32 getReferenceDepth() const { return m_referenceDepth; }
    void setReferenceDepth(f32 depth) { m_referenceDepth = depth; }

    u32 getPickableCount() const { return m_pickables.size(); }
    Pickable* getPickableAt(u32 index) const { return m_pickables[index]; }
    u32 getPendingUnregisterCount() const { return m_pendingUnregister.size(); }

    World* getWorld() const { return m_world; }
    void setWorld(World* world) { m_world = world; }
    SubSceneActor* getSubSceneActorHolder() const { return m_subSceneActor; }
    void setSubSceneActorHolder(SubSceneActor* owner) { m_subSceneActor = owner; }
    const Path& getPath() const { return m_path; }
    void setPath(const Path& path) { m_path = path; }
    u32 getState() const { return m_state; }
    bool isActive() const { return (m_state & State_Active) != 0; }
    void setState(u32 state) { m_state = state; }

private:
    vector<Pickable*, MemoryId::mId_Vector> m_pickables;
    vector<Pickable*, MemoryId::mId_Vector> m_pendingUnregister;
    Path m_path;
    World* m_world = nullptr;
    SubSceneActor* m_subSceneActor = nullptr;
    f32 m_referenceDepth = 0.0f;
    u32 m_state = 0;
};
} // namespace ZOR
