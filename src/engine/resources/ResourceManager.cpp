#include "engine/resources/ResourceManager.h"

#include "core/log/Log.h"
#include "core/memory/Memory.h"
#include "core/thread/LoadingLockstep.h"
#include "core/thread/Synchronize.h"
#include "core/thread/Thread.h"
#include "core/thread/ThreadManager.h"
#include "engine/compression/unCompressManager.h"
#include "engine/file/BundleFile.h"
#include "engine/file/BundleManager.h"
#include "engine/file/FileManager.h"
#include "engine/resources/ResourceContainer.h"
#include "engine/singleton/Singletons.h"

#include <atomic>

namespace ZOR
{
thread_local u32 ResourceManager::m_localThreadId = 0;

namespace
{
// The bundle registered by the loading thread for the whole of its life.
constexpr const char* PersistentLoadingBundle = "persistentLoading";
constexpr BundlePriority PersistentLoadingPriority = 3;

BundleManager* bundleManager()
{
    return Singletons::m_this != nullptr ? Singletons::m_this->m_bundleManager : nullptr;
}
} // namespace

// ---------------------------------------------------------------- life cycle

ResourceManager::ResourceManager()
{
    for (f32& delay : m_unloadDelays)
        delay = 10.0f;
    Synchronize::createEvent(m_exitEvent, "ResourceManagerExit", false);
    Synchronize::createEvent(m_activeLoadEvent, "ResourceManagerActiveLoad", false);
    _instance = this;
}

ResourceManager::~ResourceManager()
{
    // A loading thread that was left running (fast exit) must not outlive
    // the lists it works on.
    if (m_thread != nullptr)
        stopAsyncLoad(false);

    ScopeLock<Mutex> lock(m_pendingLock);
    while (Resource* resource = m_pendingHead)
    {
        if (resource->isPhysicallyLoaded())
            resource->flushData();
        removePending(resource);
        deleteResource(resource);
    }
    Synchronize::destroyEvent(m_exitEvent);
    Synchronize::destroyEvent(m_activeLoadEvent);
}

void ResourceManager::setUnloadDelay(StateMode mode, f32 seconds)
{
    if (mode < StateMode_Count)
        m_unloadDelays[mode] = seconds;
}

f32 ResourceManager::getUnloadDelay(StateMode mode) const
{
    return mode < StateMode_Count ? m_unloadDelays[mode] : 0.0f;
}

u32 ResourceManager::getPendingCount() const
{
    return m_pendingCount.load();
}

u32 ResourceManager::getQueuedCount()
{
    ScopeLock<Mutex> lock(m_queueLock);
    return m_requestQueue.size();
}

f32 ResourceManager::loopPeriod() const
{
    const Singletons* registry = Singletons::m_this;
    if (registry != nullptr && registry->m_appLoopFPS > 0.0f)
        return 1.0f / registry->m_appLoopFPS;
    return 1.0f / 60.0f;
}

// ---------------------------------------------------------------- pending list

void ResourceManager::addPending(Resource* resource)
{
    m_pendingWalkNeeded = true;
    if (resource->m_previous != nullptr || resource->m_next != nullptr || m_pendingHead == resource)
        return;
    resource->m_previous = m_pendingTail;
    resource->m_next = nullptr;
    if (m_pendingTail != nullptr)
        m_pendingTail->m_next = resource;
    else
        m_pendingHead = resource;
    m_pendingTail = resource;
    m_pendingCount.fetch_add(1);
}

void ResourceManager::removePending(Resource* resource)
{
    if (resource->m_previous == nullptr && resource->m_next == nullptr && m_pendingHead != resource)
        return;
    if (resource->m_previous != nullptr)
        resource->m_previous->m_next = resource->m_next;
    else
        m_pendingHead = resource->m_next;
    if (resource->m_next != nullptr)
        resource->m_next->m_previous = resource->m_previous;
    else
        m_pendingTail = resource->m_previous;
    resource->m_previous = nullptr;
    resource->m_next = nullptr;
    m_pendingCount.fetch_sub(1);
}

// ---------------------------------------------------------------- resources

Resource* ResourceManager::createResource(const Path& path, Resource::ResourceType type)
{
    Resource* resource = m_loader.create(type, path);
    if (resource != nullptr)
        resource->postCreate();
    return resource;
}

void ResourceManager::deleteResource(Resource* resource)
{
    if (!resource->getPath().isEmpty())
    {
        const u32 type = resource->getType();
        if (type < Resource::ResourceType_Count)
            m_maps[type].erase(resource->getPath().getStringID().getId());
    }
    delete resource;
}

ResourceID ResourceManager::newResourceFromFile(Resource::ResourceType type, const Path& path)
{
    if (static_cast<u32>(type) >= Resource::ResourceType_Count)
        return ResourceID::Invalid;
    ScopeLock<Mutex> lock(m_pendingLock);
    ResourceMap& table = m_maps[type];
    const u32 key = path.getStringID().getId();
    Resource* resource = nullptr;
    if (Resource** stored = table.getValue(key))
    {
        resource = *stored;
    }
    else
    {
        resource = createResource(path, type);
        // Recorded even when null: the path has no resource of this kind.
        if (!table.insert(key, resource).second)
        {
            ZOR_LOG_ERROR("resource manager: no memory to record a resource");
            if (resource != nullptr)
                delete resource;
            return ResourceID::Invalid;
        }
    }
    if (resource == nullptr)
        return ResourceID::Invalid;
    resource->newClient();
    addPending(resource);
    return ResourceID(resource);
}

void ResourceManager::newResourceRequest(const ResourceID& id)
{
    if (!id.isValid())
        return;
    ScopeLock<Mutex> lock(m_pendingLock);
    id.getResource()->newClient();
    m_pendingWalkNeeded = true;
}

void ResourceManager::releaseResource(const ResourceID& id)
{
    if (!id.isValid())
        return;
    ScopeLock<Mutex> lock(m_pendingLock);
    Resource* resource = id.getResource();
    resource->removeClient();
    m_pendingWalkNeeded = true;
    if (resource->getClientCount() == 0)
        addPending(resource);
}

void ResourceManager::loadResource(const ResourceID& id)
{
    if (!id.isValid())
        return;
    ScopeLock<Mutex> lock(m_pendingLock);
    Resource* resource = id.getResource();
    resource->loadResource();
    m_pendingWalkNeeded = true;
    if (static_cast<u32>(resource->getLoadCount()) < 2)
        addPending(resource);
}

void ResourceManager::unloadResourceLocked(Resource* resource)
{
    resource->unloadResource(getUnloadDelay(m_stateMode));
    m_pendingWalkNeeded = true;
    if (resource->getLoadCount() == 0)
        addPending(resource);
}

void ResourceManager::unloadResource(const ResourceID& id)
{
    if (!id.isValid())
        return;
    ScopeLock<Mutex> lock(m_pendingLock);
    unloadResourceLocked(id.getResource());
}

void ResourceManager::unloadResources(const vector<ResourceID, MemoryId::mId_Vector>& ids)
{
    ScopeLock<Mutex> lock(m_pendingLock);
    for (const ResourceID& id : ids)
    {
        if (id.isValid())
            unloadResourceLocked(id.getResource());
    }
}

ResourceID ResourceManager::findResource(const Path& path, Resource::ResourceType type)
{
    if (static_cast<u32>(type) >= Resource::ResourceType_Count)
        return ResourceID::Invalid;
    ScopeLock<Mutex> lock(m_pendingLock);
    Resource** stored = m_maps[type].getValue(path.getStringID().getId());
    return stored != nullptr ? ResourceID(*stored) : ResourceID::Invalid;
}

ResourceID ResourceManager::findResourceSlow(const Path& path)
{
    for (u32 type = 0; type < Resource::ResourceType_Count; ++type)
    {
        const ResourceID id = findResource(path, static_cast<Resource::ResourceType>(type));
        if (id.isValid())
            return id;
    }
    return ResourceID::Invalid;
}

Resource* ResourceManager::newEmptyResource(Resource::ResourceType type)
{
    if (type != Resource::ResourceType_Texture)
        return nullptr;
    ScopeLock<Mutex> lock(m_pendingLock);
    Resource* resource = m_loader.createEmptyTexture();
    if (resource == nullptr)
        return nullptr;
    resource->newClient();
    resource->loadResource();
    resource->setState(Resource::ResourceState_Ready);
    resource->m_physicallyLoaded = true;
    return resource;
}

void ResourceManager::releaseEmptyResource(Resource* resource)
{
    if (resource == nullptr)
        return;
    resource->m_clientCount = 0;
    resource->m_loadCount = 0;
    resource->flushData();
    delete resource;
}

// ---------------------------------------------------------------- containers

void ResourceManager::registerResourceContainer(ResourceContainer* container, const char*)
{
    if (container == nullptr)
        return;
    ScopeLock<Mutex> lock(m_containerLock);
    const u32 id = m_nextContainerId++;
    if (!m_containers.insert(id, container).second)
    {
        ZOR_LOG_ERROR("resource manager: no memory to register a container");
        return;
    }
    container->setId(id);
}

void ResourceManager::unregisterResourceContainer(ResourceContainer* container)
{
    if (container == nullptr)
        return;
    ScopeLock<Mutex> lock(m_containerLock);
    ResourceContainer** stored = m_containers.getValue(container->getId());
    if (stored != nullptr && *stored == container)
        m_containers.erase(container->getId());
    container->setId(ResourceContainer::InvalidId);
}

ResourceContainer* ResourceManager::getResourceContainer(u32 id)
{
    ScopeLock<Mutex> lock(m_containerLock);
    ResourceContainer** stored = m_containers.getValue(id);
    return stored != nullptr ? *stored : nullptr;
}

bool ResourceManager::isResourceContainerRegistered(const ResourceContainer* container)
{
    // Compares pointers only: the container may be gone already.
    ScopeLock<Mutex> lock(m_containerLock);
    for (auto it = m_containers.begin(); it != m_containers.end(); ++it)
    {
        if (it->second == container)
            return true;
    }
    return false;
}

// ---------------------------------------------------------------- main thread

void ResourceManager::addResourceToLoad(Resource* resource)
{
    ScopeLock<Mutex> lock(m_queueLock);
    resource->setState(Resource::ResourceState_Loading);
    if (!m_requestQueue.push_back(resource))
    {
        ZOR_LOG_ERROR("resource manager: no memory to queue a load");
        resource->setState(Resource::ResourceState_Ready);
        return;
    }
    Synchronize::setEvent(m_activeLoadEvent);
}

void ResourceManager::addResourceToUnload(Resource* resource)
{
    ScopeLock<Mutex> lock(m_queueLock);
    resource->setState(Resource::ResourceState_Unloading);
    resource->m_physicallyLoaded = false;
    if (!m_requestQueue.push_back(resource))
    {
        ZOR_LOG_ERROR("resource manager: no memory to queue an unload");
        resource->setState(Resource::ResourceState_Ready);
        resource->m_physicallyLoaded = true;
        return;
    }
    Synchronize::setEvent(m_activeLoadEvent);
}

void ResourceManager::synchronize()
{
    // Nothing to hand over: no lock is taken.
    if (m_pendingCount.load(std::memory_order_acquire) == 0 && m_finishedCount.load(std::memory_order_acquire) == 0)
        return;
    {
        ScopeLock<Mutex> lock(m_pendingLock);
        processFinishedOperations();
        processPendingOperations();
    }
    LoadingLockstep::waitWhile("the resource-loading thread", [this] { return isLoadThreadBusy(); });
}

bool ResourceManager::isLoadThreadBusy()
{
    if (m_thread == nullptr || m_threadFinished.load())
        return false;
    ScopeLock<Mutex> lock(m_queueLock);
    return !m_requestQueue.empty() || m_batchRunning;
}

void ResourceManager::processFinishedOperations()
{
    ScopeLock<Mutex> lock(m_finishedLock);
    for (u32 i = 0; i < m_finishedOperations.size(); ++i)
    {
        const Operation& operation = m_finishedOperations[i];
        Resource* resource = operation.m_resource.getResource();
        if (resource == nullptr)
            continue;
        if (!operation.m_success)
        {
            resource->setState(Resource::ResourceState_Failed);
        }
        else if (resource->getState() == Resource::ResourceState_Unloading)
        {
            resource->setState(Resource::ResourceState_Ready);
            m_pendingWalkNeeded = true;
        }
        else if (resource->getState() == Resource::ResourceState_Loading)
        {
            resource->m_physicallyLoaded = true;
            resource->setState(Resource::ResourceState_Ready);
            // Loaded and still wanted: the walk would only unlink it, which
            // is done here at once (unlinking one resource changes nothing
            // for the others), so a frame that only takes loads back walks
            // nothing.
            if (resource->getLoadCount() != 0)
                removePending(resource);
            else
                m_pendingWalkNeeded = true;
        }
    }
    m_finishedOperations.clear();
    m_finishedCount.store(0, std::memory_order_release);
}

void ResourceManager::processPendingOperations()
{
    if (!m_pendingWalkNeeded)
        return;
    ScopeLock<Mutex> lock(m_queueLock);
    const f32 period = loopPeriod();
    bool readyLeft = false;
    Resource* resource = m_pendingHead;
    while (resource != nullptr)
    {
        Resource* next = resource->m_next;
        if (resource->getState() == Resource::ResourceState_Ready)
        {
            const bool wanted = resource->getLoadCount() != 0;
            if (wanted && !resource->isPhysicallyLoaded())
            {
                addResourceToLoad(resource);
                resource->m_unloadCountdown = m_unloadDelays[StateMode_Default];
            }
            else if (!wanted && resource->isPhysicallyLoaded())
            {
                resource->m_unloadCountdown -= period;
                if (resource->m_unloadCountdown <= 0.0f)
                    addResourceToUnload(resource);
            }
            else if (wanted)
            {
                removePending(resource);
                resource = next;
                continue;
            }
            else
            {
                removePending(resource);
                if (resource->getClientCount() == 0)
                    deleteResource(resource);
                resource = next;
                continue;
            }
            // Still listed and Ready (counting down, or a queueing that
            // failed): the next walk has work.
            readyLeft = readyLeft || resource->getState() == Resource::ResourceState_Ready;
        }
        resource = next;
    }
    // Whatever the walk queued or unlinked changed the list: the flag set by
    // those changes is replaced by what the walk left.
    m_pendingWalkNeeded = readyLeft;
}

// ---------------------------------------------------------------- loading thread

void ResourceManager::launchAsyncLoad()
{
    if (m_thread != nullptr)
        return;
    m_exitRequested.store(false);
    m_threadFinished.store(false);
    Synchronize::resetEvent(m_exitEvent);
    const ThreadSettings& row = ThreadSettings::m_settings[eThreadId_ResourceManager];
    if (ThreadManager* threads = ThreadManager::getptr())
    {
        m_thread = threads->createThread(&ResourceManager_AsyncLoad, this, row);
        m_ownsThread = false;
        return;
    }
    // Without a thread manager the thread is ours: joined when it stops.
    ThreadSettings settings = row;
    settings.m_tracked = false;
    Thread* thread = new (MemoryId::mId_System) Thread();
    if (thread == nullptr || thread->create(&ResourceManager_AsyncLoad, this, settings) != 0)
    {
        ZOR_LOG_ERROR("resource manager: the loading thread could not start");
        delete thread;
        return;
    }
    m_thread = thread;
    m_ownsThread = true;
}

void ResourceManager::stopAsyncLoad(bool doNotWait)
{
    if (m_thread == nullptr)
        return;
    m_exitRequested.store(true, std::memory_order_seq_cst);
    Synchronize::setEvent(m_activeLoadEvent);
    if (doNotWait)
        return;
    Synchronize::waitEvent(m_exitEvent);
    if (m_ownsThread)
    {
        m_thread->join();
        delete m_thread;
    }
    m_thread = nullptr;
    m_ownsThread = false;
}

u32 ResourceManager_AsyncLoad(void* argument)
{
    static_cast<ResourceManager*>(argument)->asyncLoad();
    return 0;
}

void ResourceManager::asyncLoad()
{
    {
        // The thread holds the persistent loading bundle while it runs. It lets
        // it go before it says it has ended: from then on the stop goes on, and
        // the file manager may be destroyed.
        FileManager* files = FileManager::getptr();
        const Path persistent(PersistentLoadingBundle);
        if (files != nullptr)
            files->registerBundle(persistent, BundleType_Default, PersistentLoadingPriority, nullptr,
                                  HddCachingPriority_None);
        while (!m_exitRequested.load(std::memory_order_acquire))
        {
            ThreadSettings::threadStartFrame();
            processPendingLoading();
        }
        if (files != nullptr)
            files->unregisterBundle(persistent);
    }
    m_threadFinished.store(true);
    Synchronize::setEvent(m_exitEvent);
}

void ResourceManager::addFinishedOperation(const ResourceID& id, bool success)
{
    ScopeLock<Mutex> lock(m_finishedLock);
    Operation operation;
    operation.m_resource = id;
    operation.m_success = success;
    if (!m_finishedOperations.push_back(operation))
    {
        ZOR_LOG_ERROR("resource manager: no memory to hand back a load");
        return;
    }
    m_finishedCount.store(m_finishedOperations.size(), std::memory_order_release);
}

void sortResourcesLoad(SafeArray<ResourceLoadInfo>& out, const SafeArray<Resource*>& batch)
{
    out.clear();
    vector<FilesPosition, MemoryId::mId_Vector> positions;
    vector<FilesPosition*, MemoryId::mId_Vector> order;
    positions.reserve(batch.size());
    for (u32 i = 0; i < batch.size(); ++i)
    {
        Resource* resource = batch[i];
        if (resource->getState() != Resource::ResourceState_Loading)
        {
            ResourceLoadInfo info;
            info.m_resource = resource;
            out.push_back(info);
            continue;
        }
        FilesPosition position;
        position.owner = resource;
        position.cookedPath = resource->getCookedPath();
        positions.push_back(position);
    }
    for (FilesPosition& position : positions)
        order.push_back(&position);
    if (BundleManager* bundles = bundleManager())
        bundles->orderLoad(order);
    for (const FilesPosition* position : order)
    {
        ResourceLoadInfo info;
        info.m_resource = static_cast<Resource*>(const_cast<void*>(position->owner));
        info.m_compressed = position->compressed;
        out.push_back(info);
    }
}

void ResourceManager::processPendingLoading()
{
    Synchronize::waitEvent(m_activeLoadEvent);
    Synchronize::resetEvent(m_activeLoadEvent);
    if (m_exitRequested.load(std::memory_order_acquire))
        return;

    {
        ScopeLock<Mutex> lock(m_queueLock);
        m_batch.clear();
        for (u32 i = 0; i < m_requestQueue.size(); ++i)
            m_batch.push_back(m_requestQueue[i]);
        m_requestQueue.clear();
        m_batchRunning = true;
    }
    m_compressedFiles.clear();

    BundleManager* bundles = bundleManager();
    const bool hasBundles = bundles != nullptr && bundles->getBundleCount() != 0;
    SafeArray<ResourceLoadInfo> order;
    if (hasBundles)
    {
        sortResourcesLoad(order, m_batch);
    }
    else
    {
        for (u32 i = 0; i < m_batch.size(); ++i)
        {
            ResourceLoadInfo info;
            info.m_resource = m_batch[i];
            order.push_back(info);
        }
    }

    FileManager* files = FileManager::getptr();
    unCompressManager* inflater = unCompressManager::getptr();
    if (inflater != nullptr && !inflater->isRunning())
        inflater = nullptr;
    if (files != nullptr)
        files->takeExclusiveAccess();
    if (inflater != nullptr)
        inflater->start();

    for (u32 i = 0; i < order.size() && !m_exitRequested.load(std::memory_order_acquire); ++i)
    {
        Resource* resource = order[i].m_resource;
        switch (resource->getState())
        {
        case Resource::ResourceState_Unloading:
            resource->flushData();
            addFinishedOperation(ResourceID(resource), true);
            break;
        case Resource::ResourceState_Loading:
            if (order[i].m_compressed && inflater != nullptr)
            {
                // Every compressed load hands its file to the inflater and
                // waits for it, also when another resource of the batch loads
                // the same file; every resource waiting on a file is kept.
                vector<Resource*, MemoryId::mId_Vector>& waiting = m_compressedFiles[resource->getCookedPath()];
                if (waiting.push_back(resource))
                    inflater->pushFile(resource->getCookedPath());
                else
                    addFinishedOperation(ResourceID(resource), resource->tryLoadFile());
            }
            else
            {
                addFinishedOperation(ResourceID(resource), resource->tryLoadFile());
            }
            break;
        default:
            break;
        }
        checkCompressedResource();
    }

    if (files != nullptr)
        files->releaseExclusiveAccess();
    if (inflater != nullptr)
        inflater->waitToComplete();
    checkCompressedResource();
    // Anything the inflater never reported is loaded directly rather than
    // left loading for ever.
    for (auto it = m_compressedFiles.begin(); it != m_compressedFiles.end(); ++it)
    {
        for (Resource* resource : it->second)
            addFinishedOperation(ResourceID(resource), resource->tryLoadFile());
    }
    m_compressedFiles.clear();
    if (bundles != nullptr)
        bundles->flushSecureBundles();
    m_batch.clear();
    ScopeLock<Mutex> lock(m_queueLock);
    m_batchRunning = false;
}

void ResourceManager::checkCompressedResource()
{
    unCompressManager* inflater = unCompressManager::getptr();
    if (inflater == nullptr || !inflater->isRunning())
        return;
    unCompressManager::RequestList done;
    inflater->checkRequestDone(done);
    for (unCompressManager::FileUnCompressRequest& request : done)
    {
        // A packed file the inflater hands back (raw, refused by the cache or
        // failed) is ours to delete; the loader opens the file afresh.
        delete request.m_file;
        request.m_file = nullptr;
        auto it = m_compressedFiles.find(request.m_path);
        if (it == m_compressedFiles.end() || it->second.empty())
            continue;
        // Each file was pushed once per resource waiting on it: a finished
        // inflation hands over the resource that has waited longest, so that
        // a second resource of the file does not make the first one wait for
        // ever, and each reads the file after its own inflation.
        vector<Resource*, MemoryId::mId_Vector>& waiting = it->second;
        Resource* resource = waiting.front();
        waiting.erase(waiting.begin());
        if (waiting.empty())
            m_compressedFiles.erase(it);
        // A stream that did not inflate to its size fails the load.
        const bool success = !request.m_failed && resource->tryLoadFile();
        addFinishedOperation(ResourceID(resource), success);
    }
}

// ---------------------------------------------------------------- state scope

ResourceStateScope::ResourceStateScope(ResourceManager::StateMode mode)
{
    if (ResourceManager* manager = ResourceManager::getptr())
    {
        m_previous = manager->getStateMode();
        manager->setStateMode(mode);
    }
}

ResourceStateScope::~ResourceStateScope()
{
    if (ResourceManager* manager = ResourceManager::getptr())
        manager->setStateMode(m_previous);
}
} // namespace ZOR
