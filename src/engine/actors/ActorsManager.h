#pragma once

#include "core/container/map.h"
#include "core/file/WatchDirectoryListener.h"
#include "core/object/ObjectRef.h"
#include "core/thread/Mutex.h"
#include "core/types.h"

// The actors manager keeps, for every actor that belongs to the level data and
// for every frieze, the serialized state from which the object is reset (the
// reinit archive) and into which its checkpoint state is saved. Scenes
// register their objects when they load them and unregister them when they
// remove them; actors and friezes find their own record when they save or
// restore a checkpoint or reload. It also owns the actor spawn pools, whose
// class lives in the gameplay layer: that layer installs the factory that
// makes them (the engine only sees the base below).
//
// Every operation holds the manager's recursive mutex for its whole length,
// serialization included, so records are made, read and removed from the
// scene-loading thread and the main thread alike. A record pointer returned
// by a lookup stays valid until its object is unregistered.

namespace ZOR
{
class Actor;
class ArchiveMemory;
class Frise;

// Base of the actor spawn pools, owned by the actors manager.
class ActorSpawnPoolsBase
{
public:
    virtual ~ActorSpawnPoolsBase() = default;
};

class ActorsManager : public WatchDirectoryListener
{
public:
    // Reserved bytes of a new checkpoint archive.
    static constexpr i32 ActorCheckpointReserve = 128;
    static constexpr i32 FriseCheckpointReserve = 28;

    class ActorDataContainer
    {
    public:
        // Deletes each archive present and clears its pointer.
        void dispose();

        ArchiveMemory* m_reinitData = nullptr;     // state at registration (written with 0x80)
        ArchiveMemory* m_spareData = nullptr;      // never filled; freed by dispose
        ArchiveMemory* m_checkpointData = nullptr; // checkpoint state
    };

    class FriseDataContainer
    {
    public:
        void dispose();

        ArchiveMemory* m_checkpointData = nullptr;
    };

    ActorsManager();
    ~ActorsManager() override;

    ActorsManager(const ActorsManager&) = delete;
    ActorsManager& operator=(const ActorsManager&) = delete;

    // Only actors of the level data are registered; a second registration
    // keeps the first record.
    void registerSerializeDataActor(Actor* actor);
    void unregisterSerializeDataActor(Actor* actor);
    ActorDataContainer* getSerializeDataActor(Actor* actor);
    bool isActorRegistered(Actor* actor) const;

    void registerSerializeDataFrise(Frise* frise);
    void unregisterSerializeDataFrise(Frise* frise);
    FriseDataContainer* getSerializeDataFrise(Frise* frise);
    bool isFriseRegistered(Frise* frise) const;

    // The spawn pools, made on first use (WorldGameplayHooks::makeSpawnPools)
    // and deleted with the manager; null while they cannot be made.
    ActorSpawnPoolsBase* getSpawnPools();
    u32 getActorRecordCount() const;
    // Empties the checkpoint archive of every actor record (the level's
    // checkpoint state is dropped; the records stay).
    void clearActorsCheckpointData();
    u32 getFriseRecordCount() const;

private:
    ActorSpawnPoolsBase* m_spawnPools = nullptr;
    map<ActorRef, ActorDataContainer> m_actorData;
    map<ObjectRef, FriseDataContainer> m_friseData;
    mutable Mutex m_mutex;
};
} // namespace ZOR
