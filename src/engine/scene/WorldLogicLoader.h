#pragma once

#include <atomic>

#include "core/archive/ArchiveMemory.h"
#include "core/container/map.h"
#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/string/StringID.h"
#include "core/thread/Mutex.h"
#include "core/thread/ThreadEvent.h"
#include "core/types.h"
#include "engine/scene/TemplateLoadRequestBase.h"
#include "engine/scene/WorldLoadInfo.h"

// The scene-loading thread ("runWorldLogicLoader") and the loading work it
// runs. The main thread gathers requests during the frame in a
// WorldLogicLoaderRequests batch and hands it over once per frame; the thread
// takes a snapshot, works through it (worlds to load, actors to spawn,
// template requests, pickables then worlds to delete) and hands each result
// back to the world manager, which finalizes it on the main thread.

namespace ZOR
{
class Actor;
class Pickable;
class Scene;
class SubSceneActor;
class Thread;
class World;
class WorldManager;

// One batch of requests.
class WorldLogicLoaderRequests
{
public:
    void addWorldToLoad(const LoadWorldInfo& info);
    void addActorToLoad(const SpawnActorInfo& info);
    // Appended once; a second request for the same object does nothing.
    void addWorldToDelete(World* world);
    void addPickableToDelete(Pickable* pickable);
    void addTemplateToLoad(TemplateLoadRequestBase* request);
    void setCleanTemplateDatabase();
    void clear();
    WorldLogicLoaderRequests& operator+=(const WorldLogicLoaderRequests& other);
    // Appends other's requests and empties other; when this batch is empty
    // the lists change hands without copying their records (spawn and world
    // requests may carry whole archives).
    void takeFrom(WorldLogicLoaderRequests& other);

    bool hasRequests() const { return m_hasRequests.load(std::memory_order_acquire); }
    bool getCleanTemplateDatabase() const { return m_cleanTemplateDatabase; }

    vector<LoadWorldInfo, MemoryId::mId_Vector> m_worldsToLoad;
    vector<World*, MemoryId::mId_Vector> m_worldsToDelete;
    vector<SpawnActorInfo, MemoryId::mId_Vector> m_actorsToLoad;
    vector<Pickable*, MemoryId::mId_Vector> m_pickablesToDelete;
    vector<TemplateLoadRequestBase*, MemoryId::mId_Vector> m_templatesToLoad;
    bool m_cleanTemplateDatabase = false;
    // Read without the batch's lock by the loading thread, which asks
    // whether the main thread has gathered more work.
    std::atomic<bool> m_hasRequests{false};
};

// The scene-loading thread, owned by the world manager.
class WorldLogicLoaderThread
{
public:
    // How long a fast stop waits for a busy thread.
    static constexpr u32 FastStopTimeOutMs = 1000;

    explicit WorldLogicLoaderThread(WorldManager* manager = nullptr);
    WorldLogicLoaderThread(const WorldLogicLoaderThread&) = delete;
    WorldLogicLoaderThread& operator=(const WorldLogicLoaderThread&) = delete;

    // Ends the object: deletes it now when its thread is not running (or has
    // left), else leaves it to the thread, which deletes it when it ends. The
    // owner calls this in place of delete: after a timed-out stop the thread
    // still uses the object.
    static void destroy(WorldLogicLoaderThread* loader);

    // Creates the thread from the "runWorldLogicLoader" settings row.
    bool start();
    // Main thread: appends requests to the incoming batch; when that holds
    // something, the caller's batch is cleared and the thread woken.
    void syncRequests(WorldLogicLoaderRequests& requests);
    // Whether handed-over requests are waiting or being worked on.
    bool isLoading();
    // Waits until the thread has finished one more full pass.
    void flush();
    // Ends the thread. Unless fast, everything handed over is worked through
    // first; fast drops the requests in hand and waits at most
    // FastStopTimeOutMs. True when the thread has left.
    bool stop(bool fast);
    bool isRunning() const { return m_running; }
    bool hasLeft() const { return m_left.load(std::memory_order_acquire); }
    // Loader objects alive in the process (one left to a busy thread counts
    // until that thread has ended).
    static u32 getLiveCount() { return s_liveCount.load(std::memory_order_acquire); }

    // The loop of the thread.
    void run();

private:
    ~WorldLogicLoaderThread();

    // Hands a result back to the world manager unless the thread is asked to
    // end (the manager may be going away then).
    bool handBack(World* world);
    bool handBack(const SpawnActorInfo& info);
    bool handBack(TemplateLoadRequestBase* request);
    // Whether the world manager holds requests not yet handed over.
    bool requestPendingInManager();
    bool exitRequested() const { return m_exitRequested.load(std::memory_order_acquire); }
    void processBatch();
    WorldManager* manager() const;

    enum : u32
    {
        State_Running = 0,
        State_Left = 1,
        State_Abandoned = 2,
    };

    Thread* m_thread = nullptr;    // created by the thread manager (it deletes it)
    Thread* m_ownThread = nullptr; // created here when there is no thread manager
    Mutex m_lock;
    // Orders the hand-backs with the exit request, so that nothing reaches
    // the world manager once a stop has asked the thread to end.
    Mutex m_handBackLock;
    ZOR_THREAD_EVENT m_wakeEvent;
    ZOR_THREAD_EVENT m_loopEndEvent;
    ZOR_THREAD_EVENT m_exitEvent;
    std::atomic<bool> m_exitRequested{false};
    bool m_hasFileAccess = false;
    WorldLogicLoaderRequests m_incoming;
    WorldLogicLoaderRequests m_processing;
    WorldManager* m_manager = nullptr;
    bool m_running = false;     // between start and stop
    bool m_everStarted = false; // the thread ran at some point
    std::atomic<bool> m_left{false};
    std::atomic<u32> m_handover{State_Running};
    static inline std::atomic<u32> s_liveCount{0};
};

// The loading work, run on the loading thread (createScene also on the main
// thread for empty worlds).
class WorldLogicLoaderInterface
{
public:
    static constexpr const char* s_templateExt = "tpl";
    static constexpr const char* s_instanceExt = "act";

    // A new scene named "<file base name>_<counter>" in lower case, with its
    // path and world set (the scene is not added to the world).
    static Scene* createScene(const Path& path, World* world);
    // Reads one scene file (or its copy in the loading history) into scene.
    [[nodiscard]] static bool serializeScene(const Path& path, Scene* scene, u32& size);
    // Reads the scene and, recursively, the sub scenes of its sub-scene
    // actors; each file read from disk once per load.
    [[nodiscard]] static bool serializeSceneRecursive(const Path& path, Scene* scene,
                                                      SubSceneActor* ownerSubSceneActor);
    [[nodiscard]] static bool serializeSceneFromArchive(const Path& path, ArchiveMemory& archive, Scene* scene);
    static void loadWorld(LoadWorldInfo& info);
    // False when the request is refused (the actor is gone, no file or
    // archive, an unknown extension, an unreadable file or damaged data).
    static bool spawnActor(SpawnActorInfo& info);
    [[nodiscard]] static bool initializeActorFromArchive(Actor* actor, SpawnActorInfo& info);
    [[nodiscard]] static bool initializeActorFromInstance(Actor* actor, const SpawnActorInfo& info);
    static void clearLoadingHistory();
    static void deleteWorld(World* world);
    static void deletePickable(Pickable* pickable);

    static bool hasHistory(const Path& path);
    static u32 getHistorySize() { return m_currentAsyncLoadingHistory.size(); }
    static const Path& getCurrentLoadPath() { return m_currentLoadPath; }
    static u32 getUniqueCount() { return uniqueCount.load(std::memory_order_relaxed); }

private:
    [[nodiscard]] static bool loadSubScenes(Scene* scene);

    static map<StringID, ArchiveMemory*> m_currentAsyncLoadingHistory;
    static Path m_currentLoadPath;
    static std::atomic<u32> uniqueCount;
};
} // namespace ZOR
