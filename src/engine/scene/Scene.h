#pragma once

#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/object/BaseObject.h"
#include "core/types.h"

// A scene: the placed objects of one scene file (or of a scene stored inside
// a sub-scene actor), its state bits, its path, the world that holds it and
// the sub-scene actor that owns it (null for a top scene).
//
// The scene keeps every object in one list and, beside it, its actors and its
// friezes; it drives their life cycle (load, finalize, activation,
// destruction) in list order. The objects it lists are its own from the
// moment the scene's life cycle reaches them: destroy() deletes them, and a
// scene read from cooked data deletes what it still holds when it dies.

namespace ZOR
{
class Actor;
class CSerializerObject;
class Frise;
class ObjectFactory;
class Pickable;
class String8;
class SubSceneActor;
class World;

class Scene : public BaseObject
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(Scene, BaseObject)
    ZOR_DECLARE_SERIALIZE()

public:
    // State bits.
    enum : u32
    {
        State_Loaded = 0x1,
        State_Active = 0x2,
        State_Finalized = 0x4,
    };
    // Object kind of scenes (BaseObject).
    static constexpr u32 SceneObjectKind = 6;

    using PickableList = vector<Pickable*, MemoryId::mId_Vector>;
    using ActorList = vector<Actor*, MemoryId::mId_Vector>;
    using FriseList = vector<Frise*, MemoryId::mId_Vector>;

    Scene();
    // Deletes the objects still held when the scene read them from cooked
    // data (a scene built in code leaves its objects to their owner).
    ~Scene() override;
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // ---- content
    // Adds the pickable to the scene's lists. Once the scene is loaded, an
    // object added later goes through the same steps as a loaded one
    // (onCreate, setScene, onLoaded and the actors manager's record).
    void registerPickable(Pickable* pickable);
    // Queues the pickable's removal (and deletion when asked): it leaves the
    // lists now and waits in the pending list for the scene's next steps.
    void unregisterPickable(Pickable* pickable, bool deleteIt);
    // Takes the actor (frieze) out of the actors manager's records.
    void unregisterActor(Actor* actor);
    void unregisterFrise(Frise* frise);
    // Deletes the queued objects that asked for it and empties the queue.
    void processPendingUnregisters();
    // The scene's pickable with that user-friendly name, or null.
    Pickable* getPickableFromUserFriendly(const String8& name) const;
    f32 getReferenceDepth() const { return m_referenceDepth; }
    void setReferenceDepth(f32 depth) { m_referenceDepth = depth; }

    const PickableList& getPickableList() const { return m_pickables; }
    const ActorList& getActors() const { return m_actors; }
    const FriseList& getFrises() const { return m_frises; }
    u32 getPickableCount() const { return m_pickables.size(); }
    Pickable* getPickableAt(u32 index) const { return m_pickables[index]; }
    u32 getPendingUnregisterCount() const { return m_pendingUnregister.size(); }

    // ---- owner, world, path, state
    World* getWorld() const { return m_world; }
    void setWorld(World* world) { m_world = world; }
    SubSceneActor* getSubSceneActorHolder() const { return m_subSceneActor; }
    void setSubSceneActorHolder(SubSceneActor* owner) { m_subSceneActor = owner; }
    const Path& getPath() const { return m_path; }
    void setPath(const Path& path) { m_path = path; }
    u32 getState() const { return m_state; }
    void setState(u32 state) { m_state = state; }
    bool isLoaded() const { return (m_state & State_Loaded) != 0; }
    bool isActive() const { return (m_state & State_Active) != 0; }
    bool isFinalized() const { return (m_state & State_Finalized) != 0; }
    // The scene's objects are deleted with it (set when they were read from
    // cooked data).
    void setOwnsContent(bool owns) { m_ownsContent = owns; }

    // ---- life cycle (each step reaches the objects in list order)
    // Once: keeps the objects of this platform (the others are skipped),
    // records the friezes with the actors manager, gives each kept object
    // onCreate, setScene and onLoaded, then records the actors other than
    // sub-scene actors.
    void onLoaded();
    // Once: onFinalizeLoad of every object; sets the finalized bit.
    void onFinalizeLoad();
    void onFinalizeLoadDelayed();
    void onSceneActive();
    void onSceneInactive();
    void onSceneInactiveDelayed();
    // When active: the content of nested sub scenes goes inactive and the
    // active objects get onBecomeInactive.
    void setContentInactive();
    // Processes the queued removals, gives every object onStartDestroy(false)
    // and releases the scene's object id (once).
    void onStartDestroy();
    void onStartDestroyDelayed();
    // Every object gets onDestroy, leaves the actors manager's records and is
    // deleted; the lists are emptied.
    void destroy();
    // Actors that do not belong to the level data are asked to destroy
    // themselves, here and in nested sub scenes.
    void deleteSpawnedActors();
    // Every actor other than a sub-scene actor records its current state as
    // its reinit state; nested sub scenes likewise.
    void replaceReinitDataByCurrent();
    // Marks an object skipped (a sub-scene actor's whole content with it).
    static void skipActor(Pickable* pickable);

private:
    void addToLists(Pickable* pickable);
    void removeFromLists(Pickable* pickable);
    // onCreate, setScene, onLoaded(1) of one kept object.
    void loadPickable(Pickable* pickable);
    void recordWithActorsManager(Pickable* pickable);
    void deletePickable(Pickable* pickable);

    PickableList m_pickables;
    ActorList m_actors;
    FriseList m_frises;
    PickableList m_pendingUnregister;
    PickableList m_pendingDelete;
    Path m_path;
    World* m_world = nullptr;
    SubSceneActor* m_subSceneActor = nullptr;
    f32 m_referenceDepth = 0.0f;
    u32 m_state = 0;
    bool m_ownsContent = false;
    bool m_idReleased = false;
};

// The classes of placed objects a scene reads from cooked data (actors,
// sub-scene actors, friezes).
ObjectFactory* getPickableFactory();
} // namespace ZOR
