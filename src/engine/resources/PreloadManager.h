#pragma once

#include "core/archive/ArchiveMemory.h"
#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/string/String8.h"
#include "core/thread/Mutex.h"
#include "core/thread/ThreadEvent.h"
#include "core/types.h"
#include "engine/dependencies/MetaPreres.h"
#include "engine/resources/ResourceContainer.h"

#include <atomic>

// The preload manager keeps resources alive beyond their owners and reads a
// map's logic data ahead of time:
// - the persistent set ("persistentloading.preres"), locked at start-up for
//   the life of the program;
// - locked worlds: every resource a world's objects use, locked by the
//   world's name until the world is deleted;
// - logic preloading: a map's templates, game materials, frieze
//   configurations and actor-instance files obtained on the preload thread
//   ("runPreLoadManager") before the map loads.

namespace ZOR
{
class Pickable;
class Thread;
class PreloadManager;

// The preload thread: takes the maps handed to it and preloads them in order.
class PreLoadManagerThread
{
public:
    explicit PreLoadManagerThread(PreloadManager* manager);
    ~PreLoadManagerThread();

    PreLoadManagerThread(const PreLoadManagerThread&) = delete;
    PreLoadManagerThread& operator=(const PreLoadManagerThread&) = delete;

    // Starts the thread (through the thread manager when there is one).
    bool start();
    // Asks the thread to leave and waits for it: at most 1000 ms with
    // withTimeOut. True when the thread has left; false when the wait ran out
    // (the thread still runs and still uses this object). The handle is
    // forgotten either way.
    bool stop(bool withTimeOut);
    // Hands a map to the thread.
    void addPendingLockLogic(struct PreloadManagerLockLogicData* data);

    // The loop of the thread.
    void run();

    bool isStarted() const { return m_started; }
    // True once the thread has left its loop for good.
    bool hasLeft() const { return m_left.load(std::memory_order_acquire); }

    // Hand-over of the objects the thread uses when it is abandoned after a
    // timed-out stop: whichever side comes last frees them.
    enum : u32
    {
        State_Running = 0,
        State_Left = 1,
        State_Abandoned = 2,
    };
    std::atomic<u32> m_handover{State_Running};

private:
    friend class PreloadManager;

    void preloadMap(struct PreloadManagerLockLogicData* data);

    Thread* m_thread = nullptr;    // created by the thread manager (it deletes it)
    Thread* m_ownThread = nullptr; // created here when there is no thread manager
    Mutex m_pendingLock;
    ZOR_THREAD_EVENT m_processEvent;
    ZOR_THREAD_EVENT m_exitEvent;
    vector<PreloadManagerLockLogicData*, MemoryId::mId_Vector> m_pending;
    vector<PreloadManagerLockLogicData*, MemoryId::mId_Vector> m_work;
    bool m_started = false;     // between start and stop
    bool m_everStarted = false; // the thread ran at some point
    std::atomic<bool> m_exitRequested{false};
    std::atomic<bool> m_left{false};
    PreloadManager* m_manager = nullptr;
};

// One preloaded file of a map.
struct PreloadManagerLogicData
{
    Path path;
    const void* object = nullptr; // the template or game material obtained, or null
    ArchiveMemory archive;        // the whole file for actor instances
};

// The logic data of one map.
struct PreloadManagerLockLogicData
{
    static constexpr u8 Flag_Preloading = 1;
    static constexpr u8 Flag_UnloadRequested = 2;

    Path mapPath;
    u8 flags = 0;
    vector<PreloadManagerLogicData, MemoryId::mId_Vector> entries;
};

class PreloadManager
{
public:
    static constexpr const char* PersistentDescriptionFile = "persistentloading.preres";
    static constexpr const char* FullLogicBundle = "fullLogic";
    // How long stopThread(true) waits for a busy thread.
    static constexpr u32 StopTimeOutMs = 1000;

    using LogicData = PreloadManagerLogicData;
    using LockLogicData = PreloadManagerLockLogicData;

    struct PersistentDescription
    {
        MetaPreres::ResourceList files;
        Path path;
    };

    struct LockResourceFromFile
    {
        Path name;
        ResourceContainer container;
    };

    // Creates the instance (and starts its thread) when none exists.
    static void create();
    // Stops the thread, unlocks every locked set and destroys the instance.
    static void destroy();
    // Stops the thread of the instance, when one exists (1000 ms at most with
    // withTimeOut).
    static void stopThread(bool withTimeOut);
    static PreloadManager* getInstance() { return s_instance; }

    // Persistent set.
    void initPersistentResources();
    void loadPersistentDescription(const Path& path);
    void startLoadPersistentResources();
    void lockResourcesFromDescription(PersistentDescription* description);

    // Locked worlds.
    void lockResources(const String8& name, const vector<Pickable*, MemoryId::mId_Vector>& pickables);
    void unlockResources(const String8& name);

    // Logic preloading.
    void preLoadLogicData(const Path& mapPath);
    bool isLoading();
    ArchiveMemory* getActorInstanceArchive(const Path& path);
    void unLoadLogicData(const Path& mapPath);
    // Called by the preload thread when it has finished a map.
    void finishedLoadingLogicData(LockLogicData* data);

    // Set by start-up: the preload thread registers the full-logic bundle.
    bool m_persistent = false;
    std::atomic<bool> m_fullLogicBundleRegistered{false};

    const PersistentDescription* getPersistentDescription() const { return m_persistentDescription; }
    u32 getLockedSetCount() const { return m_lockedSets.size(); }
    const LockResourceFromFile* getLockedSet(u32 index) const { return m_lockedSets[index]; }
    u32 getLogicDataCount();
    PreLoadManagerThread* getThread() const { return m_thread; }

    static inline PreloadManager* s_instance = nullptr;

private:
    PreloadManager();
    ~PreloadManager();
    PreloadManager(const PreloadManager&) = delete;
    PreloadManager& operator=(const PreloadManager&) = delete;

    friend class PreLoadManagerThread;

    // Frees the manager once its thread can no longer use it.
    static void finishAbandoned(PreloadManager* manager);
    static void releaseLogicData(LockLogicData* data);
    static void freeLogicDataList(vector<LockLogicData*, MemoryId::mId_Vector>& list);
    void destroyLockedSet(LockResourceFromFile* set);

    Mutex m_logicLock;
    PreLoadManagerThread* m_thread = nullptr;
    vector<LockLogicData*, MemoryId::mId_Vector> m_logicData;
    vector<LockResourceFromFile*, MemoryId::mId_Vector> m_lockedSets;
    PersistentDescription* m_persistentDescription = nullptr;
};
} // namespace ZOR
