#pragma once

#include "core/TemplateSingleton.h"
#include "core/container/SafeArray.h"
#include "core/container/vector.h"
#include "core/thread/Mutex.h"
#include "core/types.h"
#include "engine/scene/WorldLoadInfo.h"
#include "engine/scene/WorldUpdate.h"

// The world manager: owns every world, hands scene files and spawns to the
// scene-loading thread, finalizes what the thread hands back (worlds in
// slices of 300 pickables a frame), defers every deletion until the object
// is no longer in flight, and runs the world's share of each frame (finished
// loads, requests, deletions, spawn pools, physics, menus, the world update,
// the worlds' own update, particles, stims and cameras).
//
// Everything runs on the main thread except the worldLogicAsync*_async
// operations, which the scene-loading thread calls.

namespace ZOR
{
class Actor;
class Pickable;
class Scene;
class SubSceneActor;
class TemplateLoadRequestBase;
class View;
class World;
class WorldLogicLoaderRequests;
class WorldLogicLoaderThread;

// Observers of scene and pickable events, registered on the world manager.
class Interface_WorldEventsListener
{
public:
    virtual ~Interface_WorldEventsListener() = default;
    virtual void onWorldRootSceneLoaded(Scene* rootScene) = 0;
    virtual void onSceneDelete(const Scene* scene) = 0;
    virtual void onPickableSceneEnabled(const Scene* scene, Pickable* pickable) = 0;
    virtual void onPickableSceneDisabled(const Scene* scene, Pickable* pickable) = 0;
};
class FrustumDesc;

class WorldManager : public TemplateSingleton<WorldManager>
{
public:
    // Becomes the instance.
    WorldManager();
    // Destroys what is left (worlds, queued deletions) and stops the thread.
    virtual ~WorldManager();

    WorldManager(const WorldManager&) = delete;
    WorldManager& operator=(const WorldManager&) = delete;

    // ---- start-up and shutdown
    // Creates the scene-loading thread object and starts its thread.
    void init();
    // Deactivates every live world, then destroy().
    void prepareShutDown();
    // Deletes every world, drains every list and stops the loading thread.
    void destroy();
    // Stops the loading thread; with fast the wait is bounded and the
    // requests in hand are dropped.
    void fastStopAsyncLoad(bool fast);
    // Finishes what the thread handed back and hands the queued requests over.
    void flushPendingLoad();
    // Runs the deletion lists until they are empty.
    void flushPendingDelete();

    // ---- frame
    void startFrame();
    void update(f32 dt);
    void draw();
    void endFrame();
    // Queued requests, finished loads not yet taken, or work in the thread.
    bool isLoadingPending() const;
    // Requests gathered and not yet handed to the loading thread.
    bool hasRequestPending() const;
    // Asks the loading thread to clean the unused templates.
    void requestCleanTemplateDatabase();

    // ---- worlds
    World* createAndLoadWorld(LoadWorldInfo& info);
    void deleteWorld(World* world);
    // The live worlds, in order of completion.
    u32 getWorldCount() const { return m_worlds.size(); }
    World* getWorldAt(u32 index) const { return m_worlds[index]; }
    // Adds a world made elsewhere to the live list (once) / takes it out.
    void addWorld(World* world);
    void removeWorld(World* world);

    // ---- spawning and deleting
    // Null when info names no file and holds no archive, or when a
    // synchronous spawn is refused by the loading thread.
    Actor* spawnActor(SpawnActorInfo& info);
    SubSceneActor* spawnSubsceneActor(SpawnActorInfo& info, bool hidden);
    void deletePickable(Pickable* pickable);
    void addPickableForDelete(Pickable* pickable);
    // Deletions waiting for the pickable's spawn to end.
    u32 getPendingDeleteCount() const { return m_pickablesToDelete.size(); }
    u32 getPendingSpawnCount() const { return m_pendingSpawns.size(); }
    // Template requests: loaded on the loading thread; a release waits until
    // the request is no longer loading, then deletes it.
    void loadTemplateRequest(TemplateLoadRequestBase* request);
    void releaseTemplateRequest(TemplateLoadRequestBase* request);

    // ---- hooks of the pickables, forwarded to the world update
    WorldUpdate& getWorldUpdate() { return m_worldUpdate; }
    void requestUpdateElement(Pickable* pickable);
    void releaseUpdateElement(Pickable* pickable);
    void registerForUpdate(Pickable* pickable, bool singlePiece);
    void unregisterForUpdate(Pickable* pickable);
    bool isRegisteredForUpdate(const Pickable* pickable) const;
    void registerDependencies(Pickable* pickable);
    void unregisterDependencies(Pickable* pickable);
    void unregisterChildDependencies(Pickable* pickable);
    bool isFrustrumPhysicallyReady(const FrustumDesc& frustum, u32 viewMask);

    // ---- listeners (told in order of registration)
    void addWorldEventsListener(Interface_WorldEventsListener* listener);
    void removeWorldEventsListener(Interface_WorldEventsListener* listener);
    void broadcastSceneDelete(const Scene* scene);
    void broadcastPickableSceneEnabled(const Scene* scene, Pickable* pickable);
    void broadcastPickableSceneDisabled(const Scene* scene, Pickable* pickable);

    // ---- called by the scene-loading thread
    void worldLogicAsyncLoadedDone_async(World* world);
    // A request flagged failed was refused: the spawn ends and the
    // actor is deleted.
    void worldLogicAsyncLoadedDone_async(const SpawnActorInfo& info);
    void worldLogicAsyncLoadedDone_async(TemplateLoadRequestBase* request);

    WorldLogicLoaderThread* getLoaderThread() const { return m_loaderThread; }

private:
    struct PendingPickableSpawn
    {
        Pickable* pickable = nullptr;
        ObjectRef world;
    };

    void processFinishedOps();
    void processPendingDelete();
    void processPendingStartDestroy();
    void finalizeLoadWorld(World* world);
    void finalizeLoadActor(const SpawnActorInfo& record);
    void loadWorld(LoadWorldInfo& info);
    // False when a synchronous spawn was refused.
    bool spawnActorImpl(Actor* actor, SpawnActorInfo& info);
    void internalDeleteWorld(World* world);
    void internalDeletePickable(Pickable* pickable);
    void syncRequests();
    // Without a running loading thread the queued requests are carried out
    // here, on the calling thread.
    void runRequestsHere();
    bool isWorldQueuedForDelete(const World* world) const;
    static bool mustWaitForDelete(const Pickable* pickable);

    SafeArray<World*, 8> m_worlds;
    SafeArray<Interface_WorldEventsListener*> m_worldEventsListeners;
    mutable Mutex m_finishedLock;
    WorldLogicLoaderRequests* m_pendingRequests = nullptr;
    vector<World*, MemoryId::mId_Vector> m_loadedWorlds;
    vector<SpawnActorInfo, MemoryId::mId_Vector> m_loadedActors;
    vector<TemplateLoadRequestBase*, MemoryId::mId_Vector> m_loadedTemplates;
    vector<Pickable*, MemoryId::mId_Vector> m_pickablesToDelete;
    vector<World*, MemoryId::mId_Vector> m_worldsToDelete;
    vector<World*, MemoryId::mId_Vector> m_worldsToStartDestroy;
    vector<TemplateLoadRequestBase*, MemoryId::mId_Vector> m_templatesToRelease;
    vector<PendingPickableSpawn, MemoryId::mId_Vector> m_pendingSpawns;
    vector<SubSceneActor*, MemoryId::mId_Vector> m_subSceneScratch;
    WorldLogicLoaderThread* m_loaderThread = nullptr;
    WorldUpdate m_worldUpdate;

    // The actor a synchronous spawn waits for, whether its request came back
    // and whether it came back refused.
    const Pickable* m_syncSpawnActor = nullptr;
    bool m_syncSpawnFailed = false;
    bool m_syncSpawnDone = false;
};
} // namespace ZOR
