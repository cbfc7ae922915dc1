#pragma once

#include "core/TemplateSingleton.h"
#include "core/container/vector.h"
#include "core/types.h"
#include "engine/scene/WorldUpdate.h"

// The world manager: holds the worlds, loads them on the scene-loading thread
// and runs their update and drawing each frame. It keeps the state of the
// calls the framework makes (counts of frames, updates and draws, the last
// step, the clean-up request and the shutdown steps); worlds, scenes and the
// loading thread come with the scene subsystem.

namespace ZOR
{
class Pickable;
class Scene;
class World;
class WorldUpdateElement;

class WorldManager : public TemplateSingleton<WorldManager>
{
public:
    // Becomes the instance.
    WorldManager() { _instance = this; }
    // Frees the world-update entries it handed out.
    ~WorldManager();

    WorldManager(const WorldManager&) = delete;
    WorldManager& operator=(const WorldManager&) = delete;

    // Creates and starts the world loader.
    void init() { m_initialized = true; }
    void startFrame()
    {
        ++m_frameCount;
        processPendingDeletes();
    }
    void update(f32 dt)
    {
        ++m_updateCount;
        m_lastDt = dt;
    }
    void endFrame() { ++m_endFrameCount; }
    void draw() { ++m_drawCount; }
    // Asks the scene-loading thread to clean the template database.
    void requestCleanTemplateDatabase() { m_cleanTemplateDatabaseRequested = true; }
    // Deactivates and destroys the worlds.
    void prepareShutDown() { m_shutDownPrepared = true; }
    void fastStopAsyncLoad(bool fast)
    {
        (void)fast;
        m_asyncLoadStopped = true;
    }

    // The world update, on which entry links and relocations are made.
    WorldUpdate& getWorldUpdate() { return m_worldUpdate; }
    // Gives the pickable a world-update entry (update group 1, the 3D box of
    // the pickable) and stores it through setWorldUpdateElement.
    void requestUpdateElement(Pickable* pickable);
    // Takes the entry's dependency links away and returns it to the pool.
    void releaseUpdateElement(Pickable* pickable);
    // Deletes a pickable from its world: one still being loaded (status bit
    // 0), or an actor running one of its own relays (its update, drawing,
    // event dispatch or a life-cycle step), is queued and deleted at a frame
    // start once that is over (and at shutdown); any other is deleted at
    // once: taken out of the update,
    // its entry released, and handed to its scene for deletion, or destroyed
    // and deleted here when it has no scene.
    void deletePickable(Pickable* pickable);
    void addPickableForDelete(Pickable* pickable);
    // Deletes the queued pickables whose load is over.
    void processPendingDeletes();
    u32 getPendingDeleteCount() const { return m_pendingDelete.size(); }
    // Adds the pickable to (removes it from) the updated objects.
    void registerForUpdate(Pickable* pickable, bool singlePiece);
    void unregisterForUpdate(Pickable* pickable);
    bool isRegisteredForUpdate(const Pickable* pickable) const;
    // Tells the scene listeners that a pickable became enabled (disabled).
    void broadcastPickableSceneEnabled(const Scene* scene, Pickable* pickable);
    void broadcastPickableSceneDisabled(const Scene* scene, Pickable* pickable);
    u32 getSceneEnabledCount() const { return m_sceneEnabledCount; }
    u32 getSceneDisabledCount() const { return m_sceneDisabledCount; }
    // Records the pickable's dependency paths (resolved relative to it) as
    // dependencies of its entry; paths naming nothing are skipped.
    void registerDependencies(Pickable* pickable);
    void unregisterDependencies(Pickable* pickable);

    // The loaded worlds, in load order (the manager does not own them).
    void addWorld(World* world)
    {
        if (world != nullptr && m_worlds.find(world) >= m_worlds.size())
            m_worlds.push_back(world);
    }
    void removeWorld(World* world)
    {
        const u32 index = m_worlds.find(world);
        if (index < m_worlds.size())
            m_worlds.erase(m_worlds.begin() + index);
    }
    u32 getWorldCount() const { return m_worlds.size(); }
    World* getWorldAt(u32 index) const { return m_worlds[index]; }

    bool isInitialized() const { return m_initialized; }
    u64 getFrameCount() const { return m_frameCount; }
    u64 getUpdateCount() const { return m_updateCount; }
    u64 getEndFrameCount() const { return m_endFrameCount; }
    u64 getDrawCount() const { return m_drawCount; }
    f32 getLastDt() const { return m_lastDt; }
    bool isCleanTemplateDatabaseRequested() const { return m_cleanTemplateDatabaseRequested; }
    bool isShutDownPrepared() const { return m_shutDownPrepared; }
    bool isAsyncLoadStopped() const { return m_asyncLoadStopped; }

private:
    u64 m_frameCount = 0;
    u64 m_updateCount = 0;
    u64 m_endFrameCount = 0;
    u64 m_drawCount = 0;
    f32 m_lastDt = 0.0f;
    bool m_initialized = false;
    bool m_cleanTemplateDatabaseRequested = false;
    bool m_shutDownPrepared = false;
    bool m_asyncLoadStopped = false;
    WorldUpdate m_worldUpdate;
    vector<WorldUpdateElement*, MemoryId::mId_Vector> m_allElements;
    vector<WorldUpdateElement*, MemoryId::mId_Vector> m_freeElements;
    vector<World*, MemoryId::mId_Vector> m_worlds;
    vector<Pickable*, MemoryId::mId_Vector> m_updated;
    vector<Pickable*, MemoryId::mId_Vector> m_pendingDelete;

    void internalDeletePickable(Pickable* pickable);
    u32 m_sceneEnabledCount = 0;
    u32 m_sceneDisabledCount = 0;
};
} // namespace ZOR
