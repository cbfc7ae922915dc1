#pragma once

#include "core/container/SafeArray.h"
#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/math/Vec2d.h"
#include "core/object/BaseObject.h"
#include "core/object/ObjectPath.h"
#include "core/string/String8.h"
#include "core/types.h"
#include "engine/boot/PrefetchFactory.h"
#include "engine/scene/SceneConfigs.h"

#include <memory>

// A scene: the in-memory form of one scene file (".isc") or of a scene
// embedded in a sub-scene actor. It owns the friezes, meta-friezes and actors
// placed in it (its serialized lists), keeps the list of every pickable
// currently registered in it (those that passed the platform filter plus the
// actors spawned into it), knows its sub-scene actors, and drives the life
// cycle of its pickables: load, finalize, activation and start-destroy.
//
// Removing a pickable is always deferred: unregisterPickable records the
// request, and processUnregisterPending carries it out (and deletes the
// pickable when asked), so pickables may be unregistered while the scene's
// lists are being walked.
//
// The scene file: a binary-serializer archive (big-endian, no names, no size
// records) read with flags 0x40 and written with flags 0x80:
//   data version (the serializer's header), saved value (u32),
//   dependency paths (u32 count + paths; blocks of kind 1024),
//   friezes (u32 count + objects, no class id),
//   meta-friezes (u32 count + objects, no class id),
//   actors (u32 count + per actor its class id then its fields),
//   frieze connections (u32 count + records), scene configurations.
// A read that fails (an unknown class id, truncated or damaged data) stops,
// is logged, deletes what it read and leaves the scene empty.

namespace ZOR
{
class Actor;
class ArchiveMemory;
class CSerializerObject;
class Frise;
class MetaFrieze;
class Pickable;
class SceneNameIndex;
class SubSceneActor;
class World;

// One cooked connection between two friezes.
class FriezeConnectionResult
{
public:
    FriezeConnectionResult() = default;
    FriezeConnectionResult(const FriezeConnectionResult& other) = default;
    FriezeConnectionResult& operator=(const FriezeConnectionResult& other) = default;

    ZOR_DECLARE_SERIALIZE_STRUCT(FriezeConnectionResult)

    // Run-time words (not stored).
    uPtr m_runtimeA = 0;
    uPtr m_runtimeB = 0;
    Vec2d m_position;
    ObjectPath m_friezeA;
    u32 m_indexA = 0xFFFFFFFFu;
    ObjectPath m_friezeB;
    u32 m_indexB = 0xFFFFFFFFu;
};

class Scene : public BaseObject
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(Scene, BaseObject, 0x0C75B172u)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr MemoryId::ZOR_ALLOCATOR_IDS s_objectMemoryCategory = MemoryId::mId_Scene;
    static const char* getObjName() { return nullptr; }

    // m_flags bits.
    enum : u8
    {
        Flag_Loaded = 0x01,
        Flag_Active = 0x02,
        Flag_Finalized = 0x04,
        Flag_Destroyed = 0x08,     // no longer in the id server
        Flag_OwnsMapBundle = 0x10, // destroy() unregisters the map bundle of the path
    };
    // Object kind of scenes (BaseObject).
    static constexpr u32 SceneObjectKind = 6;
    // Serialize flags and serializer options of scene files.
    static constexpr u32 ReadFlags = 0x40;
    static constexpr u32 WriteFlags = 0x80;
    static constexpr u32 FileSerializerOptions = 0x11;

    using PickableList = vector<Pickable*, MemoryId::mId_Vector>;
    using ActorList = vector<Actor*, MemoryId::mId_Vector>;
    using FriseList = vector<Frise*, MemoryId::mId_Vector>;
    using MetaFriezeList = vector<MetaFrieze*, MemoryId::mId_Vector>;
    using SubSceneActorList = vector<SubSceneActor*, MemoryId::mId_Vector>;
    using PathList = vector<Path, MemoryId::mId_Vector>;
    using FriezeConnectionList = vector<FriezeConnectionResult, MemoryId::mId_Vector>;

    // A pending removal: the pickable and whether it is deleted afterwards.
    struct PendingUnregister
    {
        Pickable* m_pickable = nullptr;
        bool m_delete = false;
    };
    using PendingList = SafeArray<PendingUnregister, 8>;

    Scene();
    // Deletes every actor, frieze and meta-frieze still in the lists.
    ~Scene() override;
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // ---- scene file
    // Reads the scene from a scene-file archive (bytes from position 0,
    // serializer options 0x11, flags 0x40). False on a failed read: logged,
    // the scene is left empty.
    [[nodiscard]] bool readSceneFile(ArchiveMemory& archive);
    // Writes the scene as a scene file (flags 0x80 by default) into an empty
    // archive open for writing. False when the serializer failed.
    [[nodiscard]] bool writeSceneFile(ArchiveMemory& archive, u32 flags = WriteFlags);
    // Moves out of m_actors / m_friezes what must not be written (no template
    // path, not scene content, flagged for destruction), and makes the local
    // initial scale of every registered pickable positive.
    void preSerializeSave();
    void removeUnserializableFromLists();
    void restoreUnserializableFromLists();

    // ---- content
    void registerPickable(Pickable* pickable);
    // Dispatches by object kind to unregisterFrise / unregisterMetaFrieze /
    // unregisterActor.
    void unregisterPickable(Pickable* pickable, bool deleteIt);
    void unregisterFrise(Frise* frise, bool deleteIt);
    void unregisterMetaFrieze(MetaFrieze* metaFrieze, bool deleteIt);
    void unregisterActor(Actor* actor, bool deleteIt);
    // Carries out the pending removals; deleted pickables go through the
    // world manager when asked, else they are destroyed and deleted at once.
    void processUnregisterPending(bool deleteThroughManager);
    // processUnregisterPending until nothing is pending; with recursive, the
    // same for every sub-scene.
    void flushPending(bool recursive, bool deleteThroughManager);
    bool hasPendingUnregister() const;
    u32 getPendingUnregisterCount() const;

    // First pickable whose user-friendly name equals name, ignoring case;
    // searched in the registered pickables, or, while none is registered, in
    // the actors and then the friezes.
    Pickable* getPickableFromUserFriendly(const String8& name) const;
    // For the unique-name search: the first number n at or above `from`
    // such that no pickable is found under the name made from `base` (0:
    // `base` itself; n: `base` "@" n). `base` holds no "@". Registered
    // pickables are looked up in the scene's name index, one hash look-up
    // per name tried; while none is registered, by getPickableFromUserFriendly.
    u32 findFreeNameNumber(const String8& base, u32 from) const;
    // A pickable's user-friendly name changed: the name index follows
    // (nothing when the pickable is not registered here).
    void onPickableRenamed(const Pickable* pickable);
    // Names tried by findFreeNameNumber in this scene so far.
    u64 getNameProbeCount() const;
    void getContainedPickables(PickableList& list, bool sceneContentOnly) const;
    void getContainedPickables(ActorList& actors, FriseList& friezes, bool sceneContentOnly) const;
    void collectPickablesSaveCheckpoint(PickableList& list) const;
    void getFriezes(FriseList& list) const;
    void getFriezesRecursiveForFriezeConnection(FriseList& list) const;
    bool isPhysicalReady() const;
    // The depth of the owning sub-scene actor; 0 for a root scene.
    f32 getReferenceDepth() const;

    const PickableList& getPickableList() const { return m_pickables; }
    const ActorList& getActors() const { return m_actors; }
    const FriseList& getFrises() const { return m_friezes; }
    const MetaFriezeList& getMetaFriezes() const { return m_metaFriezes; }
    const SubSceneActorList& getSubSceneActors() const { return m_subSceneActors; }
    const FriezeConnectionList& getFriezeConnections() const { return m_friezeConnections; }
    FriezeConnectionList& getFriezeConnections() { return m_friezeConnections; }
    const PathList& getDependencyPaths() const { return m_dependencyPaths; }
    PathList& getDependencyPaths() { return m_dependencyPaths; }
    const SceneConfigs& getConfigs() const { return m_configs; }
    SceneConfigs& getConfigs() { return m_configs; }
    u32 getPickableCount() const { return m_pickables.size(); }
    Pickable* getPickableAt(u32 index) const { return m_pickables[index]; }
    u32 getSavedValue() const { return m_savedValue; }
    void setSavedValue(u32 value) { m_savedValue = value; }

    // Appends to the serialized lists without registering (building a scene
    // in code before it is loaded or written; the scene owns the object).
    void addActor(Actor* actor);
    void addFrise(Frise* frise);
    void addMetaFrieze(MetaFrieze* metaFrieze);

    // ---- owner, world, name, path, state
    World* getWorld() const { return m_world; }
    void setWorld(World* world) { m_world = world; }
    SubSceneActor* getSubSceneActorHolder() const { return m_ownerSubSceneActor; }
    void setSubSceneActorHolder(SubSceneActor* owner) { m_ownerSubSceneActor = owner; }
    const String8& getName() const { return m_name; }
    void setName(const String8& name) { m_name = name; }
    const Path& getPath() const { return m_path; }
    void setPath(const Path& path) { m_path = path; }
    u8 getFlags() const { return m_flags; }
    bool isLoaded() const { return (m_flags & Flag_Loaded) != 0; }
    bool isActive() const { return (m_flags & Flag_Active) != 0; }
    bool isFinalized() const { return (m_flags & Flag_Finalized) != 0; }
    bool isDestroyed() const { return (m_flags & Flag_Destroyed) != 0; }
    bool ownsMapBundle() const { return (m_flags & Flag_OwnsMapBundle) != 0; }
    void setOwnsMapBundle(bool owns);

    // ---- life cycle
    // Once: keeps the pickables of this platform (the others get their skip
    // mark), gives each onCreate, setScene and onLoaded(1), records the
    // snapshots with the actors manager.
    void onLoaded();
    static void skipActor(Actor* actor);
    void onFinalizeLoad();
    void onFinalizeLoadDelayed();
    void onSceneActive();
    void onSceneInactive();
    void onSceneActiveDelayed();
    void onSceneInactiveDelayed();
    void setContentInactive();
    void onStartDestroy();
    void onStartDestroyDelayed();
    // Unregisters and deletes every pickable of the serialized lists; clears
    // loaded and finalized.
    void clear();
    // clear(), leaves the world, unregisters the map bundle it owns.
    void destroy();
    void deleteSpawnedActors();
    void replaceReinitDataByCurrent();

    // The prefetch function of scene files ("isc", "tsc"): prefetches
    // nothing and answers false.
    [[nodiscard]] static bool PrefetchScene(const Path& path, PrefetchFactory::Params& params);

private:
    void releaseIdServerEntry();
    // Deletes everything read (a failed read) and logs.
    void discardAfterFailedRead(CSerializerObject* serializer);
    void deleteContent();
    // Appends to m_pickables and its name index.
    void addRegistered(Pickable* pickable);
    PendingList* pendingListOf(const Pickable* pickable);
    void recordPending(PendingList& list, Pickable* pickable, bool deleteIt);
    void destroyAndDelete(Pickable* pickable);
    bool isInScene(const Pickable* pickable) const;

    FriseList m_friezes;
    ActorList m_actors;
    MetaFriezeList m_metaFriezes;
    PickableList m_pickables;
    // The names of m_pickables, kept with it.
    std::unique_ptr<SceneNameIndex> m_nameIndex;
    // Names tried while no pickable was registered.
    mutable u64 m_unindexedNameProbes = 0;
    String8 m_name;
    Path m_path;
    PendingList m_friezesToUnregister;
    PendingList m_actorsToUnregister;
    PendingList m_metaFriezesToUnregister;
    SubSceneActorList m_subSceneActors;
    u8 m_flags = 0;
    World* m_world = nullptr;
    SceneConfigs m_configs;
    SubSceneActor* m_ownerSubSceneActor = nullptr;
    FriseList m_unserializedFriezes;
    ActorList m_unserializedActors;
    u32 m_savedValue = 0;
    PathList m_dependencyPaths;
    FriezeConnectionList m_friezeConnections;
};
} // namespace ZOR
