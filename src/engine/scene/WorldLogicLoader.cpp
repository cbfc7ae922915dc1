#include "engine/scene/WorldLogicLoader.h"

#include <atomic>
#include <cstring>
#include <utility>

#include "core/file/File.h"
#include "core/file/FileServer.h"
#include "core/log/Log.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "core/thread/LoadingLockstep.h"
#include "core/thread/Synchronize.h"
#include "core/thread/Thread.h"
#include "core/thread/ThreadManager.h"
#include "engine/TemplateManager/TemplateDatabase.h"
#include "engine/actors/Actor.h"
#include "engine/actors/SubSceneActor.h"
#include "engine/file/FileManager.h"
#include "engine/resources/ResourceManager.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/scene/WorldManager.h"
#include "engine/singleton/Singletons.h"

namespace ZOR
{
map<StringID, ArchiveMemory*> WorldLogicLoaderInterface::m_currentAsyncLoadingHistory;
Path WorldLogicLoaderInterface::m_currentLoadPath;
// Scenes are created on the loading thread and, for empty worlds, on the
// main thread: the running number is taken atomically.
std::atomic<u32> WorldLogicLoaderInterface::uniqueCount{0};

namespace
{
// Sub scenes nest at most this deep: a scene file that names itself (directly
// or through others) would otherwise recurse without end.
constexpr u32 MaxSubSceneDepth = 32;
thread_local u32 t_subSceneDepth = 0;

// The loading thread's mark for the resource manager.
constexpr u32 ResourceThreadMark = 2;

String8 pathText(const Path& path)
{
    String8 text;
    path.toString8(text);
    return text;
}

u32 WorldLogicLoader_Run(void* userData)
{
    static_cast<WorldLogicLoaderThread*>(userData)->run();
    return 0;
}

// Reads a whole cooked file through the file manager into archive (set for
// reading). False when it cannot be opened or read whole.
[[nodiscard]] bool readWholeFile(const Path& path, ArchiveMemory& archive, u32& size)
{
    FileManager* files = FileManager::getptr();
    if (files == nullptr)
        return false;
    File* file = files->openFile(FileServer::getPathNameByContext(path), FileManager::OpenMode_Read);
    if (file == nullptr)
        return false;
    const u64 length = file->getLength();
    bool ok = length <= 0x7FFFFFFFu;
    vector<u8, MemoryId::mId_Archive> bytes;
    u32 got = 0;
    if (ok && length != 0)
        ok = bytes.resize(static_cast<u32>(length)) && file->read(bytes.begin(), static_cast<u32>(length), &got) &&
             got == length;
    files->closeFile(file);
    if (!ok)
    {
        ZOR_LOG_ERROR("scene loader: %s could not be read whole", pathText(path).cStr());
        return false;
    }
    size = static_cast<u32>(length);
    archive.clear();
    if (length != 0)
        archive.serializeBlock8(bytes.begin(), static_cast<i32>(length));
    archive.rewindForReading();
    return true;
}

// Reads an actor from archive at its current position (options 0x11, scene
// data). False when the read failed.
[[nodiscard]] bool readActor(Actor* actor, ArchiveMemory& archive)
{
    CSerializerObjectBinary serializer(&archive, false);
    if (serializer.hasFailed())
        return false;
    actor->Serialize(&serializer, ESerialize_Data_Load);
    return !serializer.hasFailed();
}
} // namespace

// ---------------------------------------------------------------- requests

void WorldLogicLoaderRequests::addWorldToLoad(const LoadWorldInfo& info)
{
    if (m_worldsToLoad.push_back(info))
        m_hasRequests = true;
}

void WorldLogicLoaderRequests::addActorToLoad(const SpawnActorInfo& info)
{
    if (m_actorsToLoad.push_back(info))
        m_hasRequests = true;
}

void WorldLogicLoaderRequests::addWorldToDelete(World* world)
{
    if (m_worldsToDelete.find(world) < m_worldsToDelete.size())
        return;
    if (m_worldsToDelete.push_back(world))
        m_hasRequests = true;
}

void WorldLogicLoaderRequests::addPickableToDelete(Pickable* pickable)
{
    if (m_pickablesToDelete.find(pickable) < m_pickablesToDelete.size())
        return;
    if (m_pickablesToDelete.push_back(pickable))
        m_hasRequests = true;
}

void WorldLogicLoaderRequests::addTemplateToLoad(TemplateLoadRequestBase* request)
{
    if (m_templatesToLoad.push_back(request))
        m_hasRequests = true;
}

void WorldLogicLoaderRequests::setCleanTemplateDatabase()
{
    m_cleanTemplateDatabase = true;
    m_hasRequests = true;
}

void WorldLogicLoaderRequests::clear()
{
    m_worldsToLoad.clear();
    m_worldsToDelete.clear();
    m_actorsToLoad.clear();
    m_pickablesToDelete.clear();
    m_templatesToLoad.clear();
    m_cleanTemplateDatabase = false;
    m_hasRequests = false;
}

WorldLogicLoaderRequests& WorldLogicLoaderRequests::operator+=(const WorldLogicLoaderRequests& other)
{
    if (this == &other)
        return *this;
    bool appended = false;
    for (const LoadWorldInfo& info : other.m_worldsToLoad)
        appended |= m_worldsToLoad.push_back(info);
    for (World* world : other.m_worldsToDelete)
        appended |= m_worldsToDelete.push_back(world);
    for (const SpawnActorInfo& info : other.m_actorsToLoad)
        appended |= m_actorsToLoad.push_back(info);
    for (Pickable* pickable : other.m_pickablesToDelete)
        appended |= m_pickablesToDelete.push_back(pickable);
    for (TemplateLoadRequestBase* request : other.m_templatesToLoad)
        appended |= m_templatesToLoad.push_back(request);
    if (other.m_cleanTemplateDatabase)
        m_cleanTemplateDatabase = true;
    if (appended || other.m_cleanTemplateDatabase)
        m_hasRequests = true;
    return *this;
}

void WorldLogicLoaderRequests::takeFrom(WorldLogicLoaderRequests& other)
{
    if (this == &other)
        return;
    const bool empty = m_worldsToLoad.empty() && m_worldsToDelete.empty() && m_actorsToLoad.empty() &&
                       m_pickablesToDelete.empty() && m_templatesToLoad.empty();
    if (!empty)
    {
        *this += other;
        other.clear();
        return;
    }
    m_worldsToLoad = std::move(other.m_worldsToLoad);
    m_worldsToDelete = std::move(other.m_worldsToDelete);
    m_actorsToLoad = std::move(other.m_actorsToLoad);
    m_pickablesToDelete = std::move(other.m_pickablesToDelete);
    m_templatesToLoad = std::move(other.m_templatesToLoad);
    m_cleanTemplateDatabase = m_cleanTemplateDatabase || other.m_cleanTemplateDatabase;
    m_hasRequests = m_hasRequests || other.m_hasRequests;
    other.clear();
}

// ---------------------------------------------------------------- thread

WorldLogicLoaderThread::WorldLogicLoaderThread(WorldManager* manager) : m_manager(manager)
{
    Synchronize::createEvent(m_wakeEvent, "Event_AsyncScene", true);
    Synchronize::createEvent(m_loopEndEvent, "EndLoop_AsyncScene", false);
    Synchronize::createEvent(m_exitEvent, "Exit_AsyncScene", false);
    s_liveCount.fetch_add(1, std::memory_order_acq_rel);
}

WorldLogicLoaderThread::~WorldLogicLoaderThread()
{
    Synchronize::destroyEvent(m_wakeEvent);
    Synchronize::destroyEvent(m_loopEndEvent);
    Synchronize::destroyEvent(m_exitEvent);
    s_liveCount.fetch_sub(1, std::memory_order_acq_rel);
}

void WorldLogicLoaderThread::destroy(WorldLogicLoaderThread* loader)
{
    if (loader == nullptr)
        return;
    if (!loader->m_everStarted)
    {
        delete loader;
        return;
    }
    if (loader->isRunning())
        loader->stop(true);
    if (loader->m_handover.exchange(State_Abandoned) == State_Running)
    {
        // The thread is still busy: it deletes the object when it ends.
        ZOR_LOG_WARNING("scene loader: the loading thread is still busy; it is left to end on its own");
        return;
    }
    // The thread has left (or is setting its exit event right now).
    Synchronize::waitEvent(loader->m_exitEvent);
    if (loader->m_ownThread != nullptr)
    {
        loader->m_ownThread->join();
        delete loader->m_ownThread;
        loader->m_ownThread = nullptr;
    }
    delete loader;
}

WorldManager* WorldLogicLoaderThread::manager() const
{
    return m_manager != nullptr ? m_manager : WorldManager::getptr();
}

bool WorldLogicLoaderThread::start()
{
    if (isRunning())
        return true;
    if (m_everStarted)
    {
        // The object's loop has ended for good (its events and hand-over are
        // spent): a loader is started once.
        ZOR_LOG_ERROR("scene loader: the loading thread cannot be started twice");
        return false;
    }
    const ThreadSettings& row = ThreadSettings::m_settings[eThreadId_WorldLogicLoader];
    if (ThreadManager* threads = ThreadManager::getptr())
    {
        m_thread = threads->createThread(&WorldLogicLoader_Run, this, row);
        m_everStarted = m_running = m_thread != nullptr;
        if (m_thread == nullptr)
            ZOR_LOG_ERROR("scene loader: the loading thread could not start");
        return m_thread != nullptr;
    }
    // Without a thread manager the thread is ours: joined when it stops.
    ThreadSettings settings = row;
    settings.m_tracked = false;
    Thread* thread = new (MemoryId::mId_System) Thread();
    if (thread == nullptr || thread->create(&WorldLogicLoader_Run, this, settings) != 0)
    {
        ZOR_LOG_ERROR("scene loader: the loading thread could not start");
        delete thread;
        return false;
    }
    m_ownThread = thread;
    m_running = true;
    m_everStarted = true;
    return true;
}

void WorldLogicLoaderThread::syncRequests(WorldLogicLoaderRequests& requests)
{
    {
        ScopeLock<Mutex> lock(m_lock);
        if (!requests.hasRequests() && !m_incoming.hasRequests())
            return;
        m_incoming.takeFrom(requests);
        Synchronize::resetEvent(m_loopEndEvent);
        Synchronize::setEvent(m_wakeEvent);
    }
    // Outside the lock: the thread takes it to pick the batch up.
    LoadingLockstep::waitWhile("the scene-loading thread", [this] { return isLoading(); });
}

bool WorldLogicLoaderThread::isLoading()
{
    ScopeLock<Mutex> lock(m_lock);
    return m_incoming.hasRequests() || m_processing.hasRequests();
}

void WorldLogicLoaderThread::flush()
{
    if (!isRunning())
        return;
    Synchronize::waitEvent(m_loopEndEvent);
    Synchronize::resetEvent(m_loopEndEvent);
    Synchronize::setEvent(m_wakeEvent);
    Synchronize::waitEvent(m_loopEndEvent);
}

bool WorldLogicLoaderThread::stop(bool fast)
{
    if (!isRunning())
        return hasLeft() || !m_everStarted;
    std::atomic_thread_fence(std::memory_order_seq_cst);
    if (!fast)
        flush();
    {
        // Taken with the hand-back lock: once this is set, nothing more
        // reaches the world manager.
        ScopeLock<Mutex> lock(m_handBackLock);
        m_exitRequested.store(true, std::memory_order_release);
    }
    Synchronize::setEvent(m_wakeEvent);
    bool left = true;
    if (fast)
        left = Synchronize::waitEventWithTimeout(m_exitEvent, FastStopTimeOutMs);
    else
        Synchronize::waitEvent(m_exitEvent);
    if (!left)
        ZOR_LOG_WARNING("scene loader: the loading thread did not stop within %u ms", FastStopTimeOutMs);
    if (left && m_ownThread != nullptr)
    {
        m_ownThread->join();
        delete m_ownThread;
        m_ownThread = nullptr;
    }
    m_thread = nullptr;
    m_running = false;
    return left;
}

bool WorldLogicLoaderThread::handBack(World* world)
{
    ScopeLock<Mutex> lock(m_handBackLock);
    WorldManager* worlds = manager();
    if (exitRequested() || worlds == nullptr)
        return false;
    worlds->worldLogicAsyncLoadedDone_async(world);
    return true;
}

bool WorldLogicLoaderThread::handBack(const SpawnActorInfo& info)
{
    ScopeLock<Mutex> lock(m_handBackLock);
    WorldManager* worlds = manager();
    if (exitRequested() || worlds == nullptr)
        return false;
    worlds->worldLogicAsyncLoadedDone_async(info);
    return true;
}

bool WorldLogicLoaderThread::handBack(TemplateLoadRequestBase* request)
{
    ScopeLock<Mutex> lock(m_handBackLock);
    WorldManager* worlds = manager();
    if (exitRequested() || worlds == nullptr)
        return false;
    worlds->worldLogicAsyncLoadedDone_async(request);
    return true;
}

bool WorldLogicLoaderThread::requestPendingInManager()
{
    ScopeLock<Mutex> lock(m_handBackLock);
    WorldManager* worlds = manager();
    return !exitRequested() && worlds != nullptr && worlds->hasRequestPending();
}

void WorldLogicLoaderThread::processBatch()
{
    for (u32 i = 0; i < m_processing.m_worldsToLoad.size() && !exitRequested(); ++i)
    {
        LoadWorldInfo& info = m_processing.m_worldsToLoad[i];
        WorldLogicLoaderInterface::loadWorld(info);
        if (info.world != nullptr)
            handBack(info.world);
    }
    for (u32 i = 0; i < m_processing.m_actorsToLoad.size() && !exitRequested(); ++i)
    {
        SpawnActorInfo& info = m_processing.m_actorsToLoad[i];
        // A refused request is handed back too, marked failed: the world
        // manager then ends the spawn (its in-flight actor is deleted the
        // usual way and a waiting caller gets null).
        const bool spawned = WorldLogicLoaderInterface::spawnActor(info);
        info.setFlag(SpawnActorInfo::Flag_Failed, !spawned);
        handBack(info);
    }
    for (u32 i = 0; i < m_processing.m_templatesToLoad.size() && !exitRequested(); ++i)
    {
        TemplateLoadRequestBase* request = m_processing.m_templatesToLoad[i];
        if (request == nullptr)
            continue;
        request->load();
        handBack(request);
    }
    for (u32 i = 0; i < m_processing.m_pickablesToDelete.size() && !exitRequested(); ++i)
        WorldLogicLoaderInterface::deletePickable(m_processing.m_pickablesToDelete[i]);
    for (u32 i = 0; i < m_processing.m_worldsToDelete.size() && !exitRequested(); ++i)
        WorldLogicLoaderInterface::deleteWorld(m_processing.m_worldsToDelete[i]);
}

void WorldLogicLoaderThread::run()
{
    FileManager* files = FileManager::getptr();
    for (;;)
    {
        Synchronize::setEvent(m_loopEndEvent);
        if (exitRequested())
            break;
        Synchronize::waitEvent(m_wakeEvent);
        Synchronize::resetEvent(m_loopEndEvent);
        {
            ScopeLock<Mutex> lock(m_lock);
            if (exitRequested())
            {
                m_incoming.clear();
                continue;
            }
            m_processing.clear();
            m_processing.takeFrom(m_incoming);
        }

        ThreadSettings::threadStartFrame();
        ResourceManager::m_localThreadId = ResourceThreadMark;
        files = FileManager::getptr();
        if (!m_hasFileAccess && files != nullptr)
        {
            files->takeExclusiveAccess();
            m_hasFileAccess = true;
        }

        processBatch();

        if (Singletons::m_this != nullptr && Singletons::get().m_templateDatabase != nullptr)
            Singletons::get().m_templateDatabase->cleanUnusedTemplates();

        bool incomingWaiting = false;
        {
            ScopeLock<Mutex> lock(m_lock);
            incomingWaiting = m_incoming.hasRequests();
        }
        // The access is kept across back-to-back batches.
        if (m_hasFileAccess && !incomingWaiting && !requestPendingInManager())
        {
            if (files != nullptr)
                files->releaseExclusiveAccess();
            m_hasFileAccess = false;
        }

        ScopeLock<Mutex> lock(m_lock);
        m_processing.clear();
    }

    if (m_hasFileAccess)
    {
        if (files != nullptr)
            files->releaseExclusiveAccess();
        m_hasFileAccess = false;
    }
    m_left.store(true, std::memory_order_release);
    if (m_handover.exchange(State_Left) == State_Abandoned)
    {
        // Its owner gave the object up after a timed-out stop: nobody else
        // frees it. The Thread object of our own thread goes with it; the
        // start routine touches it no more.
        delete m_ownThread;
        m_ownThread = nullptr;
        delete this;
        return;
    }
    Synchronize::setEvent(m_exitEvent);
}

// ---------------------------------------------------------------- loading work

Scene* WorldLogicLoaderInterface::createScene(const Path& path, World* world)
{
    Scene* scene = new (MemoryId::mId_Scene) Scene();
    if (scene == nullptr)
    {
        ZOR_LOG_ERROR("scene loader: no memory for a scene");
        return nullptr;
    }
    const u32 number = uniqueCount.fetch_add(1, std::memory_order_relaxed);
    String8 name;
    name.setTextFormat("%s_%u", path.getBasenameWithoutExtension().cStr(), number);
    name.toLower();
    scene->setName(name);
    scene->setPath(path);
    scene->setWorld(world);
    return scene;
}

bool WorldLogicLoaderInterface::hasHistory(const Path& path)
{
    return m_currentAsyncLoadingHistory.getValue(path.getStringID()) != nullptr;
}

bool WorldLogicLoaderInterface::serializeScene(const Path& path, Scene* scene, u32& size)
{
    if (scene == nullptr)
        return false;
    if (ArchiveMemory** kept = m_currentAsyncLoadingHistory.getValue(path.getStringID()))
    {
        (*kept)->rewindForReading();
        size = static_cast<u32>((*kept)->getLength());
        return scene->readSceneFile(**kept);
    }
    ArchiveMemory archive;
    if (!readWholeFile(path, archive, size))
        return false;
    // A file that opens but does not read is reported as a failure too (the
    // scene is left empty either way).
    const bool ok = scene->readSceneFile(archive);
    scene->setPath(path);
    return ok;
}

bool WorldLogicLoaderInterface::loadSubScenes(Scene* scene)
{
    bool result = true;
    // The actor list may grow while sub scenes are linked: walk a copy.
    const Scene::ActorList actors = scene->getActors();
    for (u32 i = 0; i < actors.size(); ++i)
    {
        SubSceneActor* subSceneActor =
            IRTTIObject::SafeDynamicCast<SubSceneActor>(actors[i], SubSceneActor::s_classCRC);
        if (subSceneActor == nullptr)
            continue;
        Scene* subScene = nullptr;
        if (subSceneActor->getEmbedScene() && subSceneActor->getSubScene() != nullptr)
        {
            subScene = subSceneActor->getSubScene();
            subScene->setPath(Path());
            subSceneActor->setSubScenePath(Path());
        }
        else
        {
            subScene = createScene(subSceneActor->getSubScenePath(), scene->getWorld());
            if (subScene == nullptr)
            {
                result = false;
                continue;
            }
        }
        result = serializeSceneRecursive(subSceneActor->getSubScenePath(), subScene, subSceneActor) && result;
    }
    return result;
}

bool WorldLogicLoaderInterface::serializeSceneRecursive(const Path& path, Scene* scene,
                                                        SubSceneActor* ownerSubSceneActor)
{
    if (scene == nullptr)
        return false;
    if (t_subSceneDepth >= MaxSubSceneDepth)
    {
        ZOR_LOG_ERROR("scene loader: sub scenes of %s nest deeper than %u levels; the rest is left empty",
                      pathText(path).cStr(), MaxSubSceneDepth);
        if (ownerSubSceneActor != nullptr)
            ownerSubSceneActor->setLoadedSubScene(scene);
        return false;
    }
    if (!path.isEmpty())
    {
        u32 size = 0;
        if (!serializeScene(path, scene, size))
        {
            if (ownerSubSceneActor != nullptr)
                ownerSubSceneActor->setLoadedSubScene(scene);
            return false;
        }
        // The scene as read, kept so that a later use of the same file in
        // this load is read from memory.
        const StringID key = path.getStringID();
        if (m_currentAsyncLoadingHistory.getValue(key) == nullptr)
        {
            ArchiveMemory* kept = new (MemoryId::mId_Archive) ArchiveMemory();
            if (kept != nullptr)
            {
                kept->reserve(static_cast<i32>(size));
                if (scene->writeSceneFile(*kept, Scene::WriteFlags))
                    m_currentAsyncLoadingHistory.insert(key, kept);
                else
                    delete kept;
            }
        }
    }
    ++t_subSceneDepth;
    const bool result = loadSubScenes(scene);
    --t_subSceneDepth;
    if (ownerSubSceneActor != nullptr)
        ownerSubSceneActor->setLoadedSubScene(scene);
    return result;
}

bool WorldLogicLoaderInterface::serializeSceneFromArchive(const Path& path, ArchiveMemory& archive, Scene* scene)
{
    if (scene == nullptr)
        return false;
    archive.rewindForReading();
    const bool read = scene->readSceneFile(archive);
    scene->setPath(path);
    if (read && m_currentAsyncLoadingHistory.getValue(path.getStringID()) == nullptr)
    {
        ArchiveMemory* kept = new (MemoryId::mId_Archive) ArchiveMemory();
        if (kept != nullptr)
        {
            if (scene->writeSceneFile(*kept, Scene::WriteFlags))
                m_currentAsyncLoadingHistory.insert(path.getStringID(), kept);
            else
                delete kept;
        }
    }
    ++t_subSceneDepth;
    const bool result = loadSubScenes(scene);
    --t_subSceneDepth;
    return read && result;
}

void WorldLogicLoaderInterface::loadWorld(LoadWorldInfo& info)
{
    World* world = info.world;
    if (world == nullptr)
        return;
    clearLoadingHistory();
    Scene* scene = createScene(info.path, world);
    if (scene == nullptr)
        return;
    m_currentLoadPath = info.path;

    if (FileManager* files = FileManager::getptr())
    {
        const Path bundle = files->getMapBundle(info.path);
        scene->setOwnsMapBundle(files->registerBundle(bundle, BundleType_Default, 3, nullptr, HddCachingPriority_None));
    }

    // A world whose file cannot be read still gets its (empty) root scene,
    // as do the worlds made in memory, which have no file.
    if (info.archive.getLength() >= 1)
        static_cast<void>(serializeSceneFromArchive(info.path, info.archive, scene));
    else
        static_cast<void>(serializeSceneRecursive(info.path, scene, nullptr));

    world->addScene(scene);
    if (info.hasFlag(LoadWorldInfo::Flag_LoadOnThread))
        world->onLoaded();
    scene->getDependencyPaths().clear();

    std::atomic_thread_fence(std::memory_order_seq_cst);
    clearLoadingHistory();
    m_currentLoadPath = Path();
}

bool WorldLogicLoaderInterface::initializeActorFromArchive(Actor* actor, SpawnActorInfo& info)
{
    if (!readActor(actor, info.archive))
    {
        ZOR_LOG_ERROR("scene loader: the spawn archive of an actor is damaged; the spawn fails");
        return false;
    }
    return true;
}

bool WorldLogicLoaderInterface::initializeActorFromInstance(Actor* actor, const SpawnActorInfo& info)
{
    ArchiveMemory archive;
    u32 size = 0;
    if (!readWholeFile(info.path, archive, size))
        return false;
    if (!readActor(actor, archive))
    {
        ZOR_LOG_ERROR("scene loader: actor file %s is damaged; the spawn fails", pathText(info.path).cStr());
        return false;
    }
    actor->setInstanceDataFile(info.path);
    return true;
}

bool WorldLogicLoaderInterface::spawnActor(SpawnActorInfo& info)
{
    Actor* actor = info.getActor();
    if (actor == nullptr)
        return false;
    const bool hasArchive = info.archive.getLength() != 0;
    if (!hasArchive && info.path.isEmpty())
        return false;

    actor->onCreate();
    if (hasArchive)
    {
        info.archive.rewindForReading();
        if (!initializeActorFromArchive(actor, info))
            return false;
    }
    else
    {
        const String8 extension = info.path.getExtension();
        if (extension == s_templateExt)
        {
            actor->setTemplatePath(info.path);
        }
        else if (extension == s_instanceExt)
        {
            if (!initializeActorFromInstance(actor, info))
                return false;
        }
        else
        {
            ZOR_LOG_ERROR("scene loader: %s is neither a template nor an actor file; the spawn fails",
                          pathText(info.path).cStr());
            return false;
        }
    }

    actor->setLocalInitialPos(Vec3d(info.position.truncateTo2D(), actor->getLocalInitialZ()));
    actor->setLocalInitialRot(info.angle);
    actor->setLocalInitialFlip(info.flip);
    actor->setStatusBits(Pickable::Status_LevelData, info.hasFlag(SpawnActorInfo::Flag_SceneContent));
    if (!info.friendlyName.isEmpty())
        actor->setUserFriendly(info.friendlyName);
    actor->setAABB(AABB(info.position.truncateTo2D()));

    if (!info.subScenePath.isEmpty())
    {
        if (SubSceneActor* subSceneActor =
                IRTTIObject::SafeDynamicCast<SubSceneActor>(actor, SubSceneActor::s_classCRC))
        {
            Scene* scene = createScene(info.subScenePath, nullptr);
            if (scene != nullptr)
            {
                subSceneActor->setSubScenePath(info.subScenePath);
                // As for a world, the sub scene keeps what could be read.
                static_cast<void>(serializeSceneRecursive(info.subScenePath, scene, subSceneActor));
                if (info.hasFlag(SpawnActorInfo::Flag_LoadOnThread))
                    scene->onLoaded();
            }
            clearLoadingHistory();
        }
    }

    if (info.hasFlag(SpawnActorInfo::Flag_LoadOnThread))
    {
        actor->onLoaded(Pickable::HotReloadType_Default);
        if (!info.hasFlag(SpawnActorInfo::Flag_KeepZ))
            actor->setDepth(info.position.z);
    }
    return true;
}

void WorldLogicLoaderInterface::clearLoadingHistory()
{
    for (auto it = m_currentAsyncLoadingHistory.begin(); it != m_currentAsyncLoadingHistory.end(); ++it)
        delete it->second;
    m_currentAsyncLoadingHistory.clear();
}

void WorldLogicLoaderInterface::deleteWorld(World* world)
{
    if (world == nullptr)
        return;
    if (world->isLoaded())
        world->onDestroy();
    delete world;
}

void WorldLogicLoaderInterface::deletePickable(Pickable* pickable)
{
    if (pickable == nullptr)
        return;
    if (pickable->hasStatus(Pickable::Status_Loaded))
    {
        pickable->onDestroy(false);
    }
    else
    {
        // Created but never loaded (a refused spawn): onDestroy does nothing
        // then, so the registrations of onCreate are undone here, else the
        // resource manager and the world update keep pointers into it.
        if (ResourceManager* resources = ResourceManager::getptr())
            resources->unregisterResourceContainer(&pickable->getResourceContainer());
        if (WorldManager* worlds = WorldManager::getptr())
            worlds->releaseUpdateElement(pickable);
    }
    delete pickable;
}
} // namespace ZOR
