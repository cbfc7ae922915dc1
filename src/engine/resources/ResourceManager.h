#pragma once

#include "core/TemplateSingleton.h"
#include "core/container/SafeArray.h"
#include "core/container/map.h"
#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/thread/Mutex.h"
#include "core/thread/ThreadEvent.h"
#include "core/types.h"
#include "engine/resources/Resource.h"
#include "engine/resources/ResourceID.h"
#include "engine/resources/ResourceLoader.h"

#include <atomic>

// The resource manager: the one registry of all resources and the owner of
// the resource loading thread. It keeps one resource per kind and path,
// counts client and load references, decides on the main thread when data is
// loaded or unloaded, hands those decisions to its loading thread in batches
// and takes the results back on the main thread once per frame (synchronize).
// It also registers resource containers under numeric ids.

namespace ZOR
{
class ResourceContainer;
class Thread;

// One entry of a loading batch in load order.
struct ResourceLoadInfo
{
    Resource* m_resource = nullptr;
    // The cooked file is stored compressed in its bundle.
    bool m_compressed = false;
};

// Orders a batch: the entries that are not loads first (in batch order), then
// the loads sorted by their position in the bundles.
void sortResourcesLoad(SafeArray<ResourceLoadInfo>& out, const SafeArray<Resource*>& batch);
// Entry of the loading thread; the argument is the manager.
u32 ResourceManager_AsyncLoad(void* manager);

class ResourceManager : public TemplateSingleton<ResourceManager>
{
public:
    // Which unload delay a dropped load reference receives.
    enum StateMode : u32
    {
        StateMode_Default = 0,
        StateMode_1 = 1,
        StateMode_2 = 2,
        StateMode_WorldDestroy = 3,
        StateMode_Count = 4,
    };

    struct Operation
    {
        ResourceID m_resource;
        bool m_success = false;
    };

    // Publishes the instance; every unload delay is 10 s.
    ResourceManager();
    // Frees the resources still on the pending list, then clears the instance.
    ~ResourceManager();

    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

    // Finds or creates the resource of the kind and path and counts one
    // client reference; the invalid id for a kind without a class.
    ResourceID newResourceFromFile(Resource::ResourceType type, const Path& path);
    void newResourceRequest(const ResourceID& id);
    void releaseResource(const ResourceID& id);
    void loadResource(const ResourceID& id);
    void unloadResource(const ResourceID& id);
    void unloadResources(const vector<ResourceID, MemoryId::mId_Vector>& ids);
    ResourceID findResource(const Path& path, Resource::ResourceType type);
    ResourceID findResourceSlow(const Path& path);
    // An empty texture, loaded, with one client and one load reference; in no
    // map and never pending. Null for every other kind.
    Resource* newEmptyResource(Resource::ResourceType type);
    void releaseEmptyResource(Resource* resource);

    void registerResourceContainer(ResourceContainer* container, const char* name);
    void unregisterResourceContainer(ResourceContainer* container);
    ResourceContainer* getResourceContainer(u32 id);
    bool isResourceContainerRegistered(const ResourceContainer* container);

    // Main thread, once per frame: hands back finished loads and unloads and
    // makes the decisions of the pending list.
    void synchronize();
    void launchAsyncLoad();
    void stopAsyncLoad(bool doNotWait);
    void loadDefautResources() {}

    void setUnloadDelay(StateMode mode, f32 seconds);
    f32 getUnloadDelay(StateMode mode) const;
    StateMode getStateMode() const { return m_stateMode; }
    void setStateMode(StateMode mode) { m_stateMode = mode; }

    bool isThreadFinished() const { return m_threadFinished.load(); }
    bool isAsyncLoadRunning() const { return m_thread != nullptr && !m_threadFinished.load(); }
    u32 getPendingCount() const;
    // Whether the loading thread has queued loads or unloads or a batch in hand.
    bool isLoadThreadBusy();
    // Loads and unloads queued for the loading thread and not yet taken.
    u32 getQueuedCount();
    bool isPendingHead(const Resource* resource) const { return m_pendingHead == resource; }

    // Loading-thread side (public for the thread entry and for tests that
    // drive a batch by hand).
    void asyncLoad();
    void processPendingLoading();

    // The calling thread's loader id, kept per thread; start-up clears it for
    // the main thread.
    static thread_local u32 m_localThreadId;

private:
    using ResourceMap = map<u32, Resource*>;

    Resource* createResource(const Path& path, Resource::ResourceType type);
    void deleteResource(Resource* resource);
    void addResourceToLoad(Resource* resource);
    void addResourceToUnload(Resource* resource);
    void addFinishedOperation(const ResourceID& id, bool success);
    void processFinishedOperations();
    void processPendingOperations();
    void checkCompressedResource();
    void addPending(Resource* resource);
    void removePending(Resource* resource);
    void unloadResourceLocked(Resource* resource);
    f32 loopPeriod() const;

    std::atomic<bool> m_exitRequested{false};
    std::atomic<bool> m_threadFinished{false};
    ResourceMap m_maps[Resource::ResourceType_Count];
    Resource* m_pendingHead = nullptr;
    Resource* m_pendingTail = nullptr;
    // Under m_pendingLock: whether the next synchronize must walk the pending
    // list. A walk acts on Ready resources only, so it is skipped when the
    // last walk left none on the list and nothing has changed since (no
    // resource listed, no count changed, no finished operation handed back):
    // a frame with many loads in flight then does not visit them all.
    bool m_pendingWalkNeeded = true;
    SafeArray<Resource*> m_requestQueue;
    SafeArray<Resource*> m_batch;
    bool m_batchRunning = false; // under m_queueLock: the thread works on m_batch
    SafeArray<Operation> m_finishedOperations;
    ResourceLoader m_loader;
    Thread* m_thread = nullptr;
    bool m_ownsThread = false;
    Mutex m_pendingLock;
    Mutex m_queueLock;
    Mutex m_finishedLock;
    Mutex m_containerLock;
    ZOR_THREAD_EVENT m_exitEvent;
    ZOR_THREAD_EVENT m_activeLoadEvent;
    // Compressed files in flight, by cooked path: the resources waiting on
    // each, in the order they pushed it (two resources may share one cooked
    // file).
    map<Path, vector<Resource*, MemoryId::mId_Vector>> m_compressedFiles;
    f32 m_unloadDelays[StateMode_Count];
    StateMode m_stateMode = StateMode_Default;
    map<u32, ResourceContainer*> m_containers;
    u32 m_nextContainerId = 0;
    // Quick emptiness tests of synchronize, read without a lock.
    std::atomic<u32> m_pendingCount{0};
    std::atomic<u32> m_finishedCount{0};
};

// Selects a state mode for its lifetime and puts the previous one back.
class ResourceStateScope
{
public:
    explicit ResourceStateScope(ResourceManager::StateMode mode);
    ~ResourceStateScope();

    ResourceStateScope(const ResourceStateScope&) = delete;
    ResourceStateScope& operator=(const ResourceStateScope&) = delete;

private:
    ResourceManager::StateMode m_previous = ResourceManager::StateMode_Default;
};
} // namespace ZOR
