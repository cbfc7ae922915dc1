#include "engine/resources/PreloadManager.h"

#include "core/file/File.h"
#include "core/file/FileServer.h"
#include "core/log/Log.h"
#include "core/memory/Memory.h"
#include "core/object/ObjectRef.h"
#include "core/thread/LoadingLockstep.h"
#include "core/thread/Synchronize.h"
#include "core/thread/Thread.h"
#include "core/thread/ThreadManager.h"
#include "engine/TemplateManager/TemplateDatabase.h"
#include "engine/actors/Actor.h"
#include "engine/actors/SubSceneActor.h"
#include "engine/file/FileManager.h"
#include "engine/hooks/GameMaterialHooks.h"
#include "engine/picking/Pickable.h"
#include "engine/resources/ResourceManager.h"
#include "engine/scene/Scene.h"
#include "engine/singleton/Singletons.h"

#include <set>

namespace ZOR
{
namespace
{
using LockLogicData = PreloadManagerLockLogicData;

u32 PreLoadManagerThread_Run(void* argument)
{
    static_cast<PreLoadManagerThread*>(argument)->run();
    return 0;
}

TemplateDatabase* templateDatabase()
{
    return Singletons::m_this ? Singletons::m_this->m_templateDatabase : nullptr;
}

bool sameName(const Path& a, const Path& b)
{
    if (!(a == b))
        return false;
    String8 textA, textB;
    a.toString8(textA);
    b.toString8(textB);
    return textA == textB;
}

// The kind of object a preloaded file yields, by its extension.
enum class PreloadKind
{
    None,
    MaterialShader,
    GameMaterial,
    FriseConfig,
    ActorTemplate,
    ActorInstance,
};

PreloadKind kindOf(const Path& path)
{
    const String8 extension = path.getExtension();
    if (extension == "msh")
        return PreloadKind::MaterialShader;
    if (extension == "gmt")
        return PreloadKind::GameMaterial;
    if (extension == "fcg")
        return PreloadKind::FriseConfig;
    if (extension == "tpl")
        return PreloadKind::ActorTemplate;
    if (extension == "act")
        return PreloadKind::ActorInstance;
    return PreloadKind::None;
}

const void* requestTemplate(const Path& path, u32 classId)
{
    TemplateDatabase* database = templateDatabase();
    return database ? database->requestTemplateOfClass(path, ObjectRef::InvalidRef, classId) : nullptr;
}

void readActorInstance(PreloadManagerLogicData& entry)
{
    FileManager* files = FileManager::getptr();
    if (!files)
        return;
    const Path cooked = FileServer::getPathNameByContext(entry.path);
    File* file = files->openFile(cooked, FileManager::OpenMode_Read);
    if (!file)
        return;
    const u64 length = file->getLength();
    entry.archive.clear();
    if (length != 0 && length <= 0x7FFFFFFFu)
    {
        // Read straight into the block the archive then takes over.
        u8* bytes = static_cast<u8*>(Memory::mallocCategory(length, MemoryId::mId_Archive));
        u32 got = 0;
        if (bytes && file->read(bytes, static_cast<u32>(length), &got) && got == length)
        {
            entry.archive.adoptBuffer(bytes, static_cast<i32>(length));
        }
        else
        {
            Memory::free(bytes);
            ZOR_LOG_ERROR("preload: actor instance file could not be read whole");
        }
    }
    entry.archive.rewindForReading();
    files->closeFile(file);
}

void collectResources(const Pickable* pickable, std::set<ResourceID>& out)
{
    if (!pickable)
        return;
    vector<ResourceID, MemoryId::mId_Vector> resources;
    const_cast<Pickable*>(pickable)->getResourceContainer().getContainedResources(resources);
    for (const ResourceID& id : resources)
        out.insert(id);
    const SubSceneActor* subSceneActor =
        IRTTIObject::SafeDynamicCast<const SubSceneActor>(pickable, SubSceneActor::s_classCRC);
    if (subSceneActor && subSceneActor->getSubScene())
        for (const Pickable* child : subSceneActor->getSubScene()->getPickableList())
            collectResources(child, out);
}
} // namespace

// ---------------------------------------------------------------- thread

PreLoadManagerThread::PreLoadManagerThread(PreloadManager* manager) : m_manager(manager)
{
    Synchronize::createEvent(m_processEvent, "PreloadManagerProcess", true);
    // Manual reset: once the thread has left, every later wait returns.
    Synchronize::createEvent(m_exitEvent, "PreloadManagerExit", false);
}

PreLoadManagerThread::~PreLoadManagerThread()
{
    Synchronize::destroyEvent(m_processEvent);
    Synchronize::destroyEvent(m_exitEvent);
}

bool PreLoadManagerThread::start()
{
    if (isStarted())
        return true;
    const ThreadSettings& row = ThreadSettings::m_settings[eThreadId_PreLoadManager];
    if (ThreadManager* threads = ThreadManager::getptr())
    {
        m_thread = threads->createThread(&PreLoadManagerThread_Run, this, row);
        m_started = m_everStarted = m_thread != nullptr;
        return m_started;
    }
    // Without a thread manager the thread is ours: joined when it stops.
    ThreadSettings settings = row;
    settings.m_tracked = false;
    Thread* thread = new (MemoryId::mId_System) Thread();
    if (!thread || thread->create(&PreLoadManagerThread_Run, this, settings) != 0)
    {
        ZOR_LOG_ERROR("preload manager: the preload thread could not start");
        delete thread;
        return false;
    }
    m_ownThread = thread;
    m_started = m_everStarted = true;
    return true;
}

bool PreLoadManagerThread::stop(bool withTimeOut)
{
    if (!isStarted())
        return hasLeft();
    m_exitRequested.store(true, std::memory_order_seq_cst);
    Synchronize::setEvent(m_processEvent);
    bool left = true;
    if (withTimeOut)
        left = Synchronize::waitEventWithTimeout(m_exitEvent, PreloadManager::StopTimeOutMs);
    else
        Synchronize::waitEvent(m_exitEvent);
    if (left && m_ownThread)
    {
        m_ownThread->join();
        delete m_ownThread;
        m_ownThread = nullptr;
    }
    if (!left)
        ZOR_LOG_WARNING("preload manager: the preload thread did not stop within %u ms", PreloadManager::StopTimeOutMs);
    // A thread that is still busy keeps running on its own; its handle is
    // forgotten (the Thread object of our own thread stays with this object).
    m_thread = nullptr;
    m_started = false;
    return left;
}

void PreLoadManagerThread::addPendingLockLogic(PreloadManagerLockLogicData* data)
{
    {
        ScopeLock<Mutex> lock(m_pendingLock);
        m_pending.push_back(data);
    }
    Synchronize::setEvent(m_processEvent);
}

void PreLoadManagerThread::run()
{
    while (!m_exitRequested.load(std::memory_order_acquire))
    {
        Synchronize::waitEvent(m_processEvent);
        Synchronize::resetEvent(m_processEvent);
        if (m_exitRequested.load(std::memory_order_acquire))
            break;

        if (m_manager->m_persistent && !m_manager->m_fullLogicBundleRegistered.load())
        {
            if (FileManager* files = FileManager::getptr())
                files->registerBundle(Path(PreloadManager::FullLogicBundle), BundleType_Memory, 3, nullptr,
                                      HddCachingPriority_None);
            m_manager->m_fullLogicBundleRegistered.store(true);
        }
        if (m_exitRequested.load(std::memory_order_acquire))
            break;

        {
            ScopeLock<Mutex> lock(m_pendingLock);
            for (PreloadManagerLockLogicData* data : m_pending)
                m_work.push_back(data);
            m_pending.clear();
        }
        for (PreloadManagerLockLogicData* data : m_work)
        {
            if (m_exitRequested.load(std::memory_order_acquire))
                break;
            preloadMap(data);
            m_manager->finishedLoadingLogicData(data);
        }
        m_work.clear();
    }

    m_left.store(true, std::memory_order_release);
    if (m_handover.exchange(State_Left) == State_Abandoned)
    {
        // The manager was destroyed while this thread was busy: nobody else
        // frees what it used. The Thread object of our own thread is deleted
        // (and detached) too; the thread's start routine touches it no more.
        PreloadManager::finishAbandoned(m_manager);
        return;
    }
    Synchronize::setEvent(m_exitEvent);
}

void PreLoadManagerThread::preloadMap(PreloadManagerLockLogicData* data)
{
    const MetaPreres* mapList = Singletons::m_this ? Singletons::m_this->m_metaPreres : nullptr;
    if (!mapList)
        return;
    const u32 mapIndex = mapList->findMap(StringID(data->mapPath.getBasenameWithoutExtension()));
    if (mapIndex == MetaPreres::InvalidMap)
        return;
    const MetaPreres::MapInfo& map = mapList->getMaps()[mapIndex];
    FileManager* files = FileManager::getptr();
    Path bundle;
    if (files)
    {
        bundle = files->getMapBundle(data->mapPath);
        files->registerBundle(bundle, BundleType_Default, 1, nullptr, HddCachingPriority_None);
    }
    // The entries are sized once: the main thread reads them only after
    // this map stops preloading.
    data->entries.resize(map.fileIndices.size());
    for (u32 i = 0; i < map.fileIndices.size(); ++i)
    {
        if (m_exitRequested.load(std::memory_order_acquire))
            break;
        const u32 index = map.fileIndices[i];
        if (index >= mapList->getFiles().size())
            continue;
        PreloadManagerLogicData& entry = data->entries[i];
        entry.path = mapList->getFiles()[index].filePath;
        switch (kindOf(entry.path))
        {
        case PreloadKind::MaterialShader:
            entry.object = requestTemplate(entry.path, classIdOf("GFXMaterialShader_Template"));
            break;
        case PreloadKind::FriseConfig:
            entry.object = requestTemplate(entry.path, classIdOf("FriseConfig"));
            break;
        case PreloadKind::ActorTemplate:
            entry.object = requestTemplate(entry.path, Actor_Template::s_classCRC);
            break;
        case PreloadKind::GameMaterial:
            if (auto request = ZOR_HOOK(gameMaterialHooks(), request))
                entry.object = request(entry.path);
            break;
        case PreloadKind::ActorInstance:
            readActorInstance(entry);
            break;
        case PreloadKind::None:
            break;
        }
    }
    if (files)
        files->unregisterBundle(bundle);
}

// ---------------------------------------------------------------- manager

PreloadManager::PreloadManager()
{
    m_thread = new (MemoryId::mId_System) PreLoadManagerThread(this);
}

PreloadManager::~PreloadManager()
{
    freeLogicDataList(m_logicData);
    for (LockResourceFromFile* set : m_lockedSets)
        destroyLockedSet(set);
    m_lockedSets.clear();
    delete m_persistentDescription;
    m_persistentDescription = nullptr;
    if (m_thread)
    {
        delete m_thread->m_ownThread;
        delete m_thread;
    }
}

void PreloadManager::create()
{
    if (s_instance)
        return;
    PreloadManager* manager = new (MemoryId::mId_System) PreloadManager();
    if (!manager)
        return;
    if (manager->m_thread)
        manager->m_thread->start();
    s_instance = manager;
}

void PreloadManager::destroy()
{
    PreloadManager* manager = s_instance;
    if (!manager)
        return;
    s_instance = nullptr;
    PreLoadManagerThread* thread = manager->m_thread;
    if (thread && thread->isStarted())
        thread->stop(false);

    // Locked sets are the main thread's own: they go in every case.
    for (LockResourceFromFile* set : manager->m_lockedSets)
        manager->destroyLockedSet(set);
    manager->m_lockedSets.clear();
    delete manager->m_persistentDescription;
    manager->m_persistentDescription = nullptr;

    if (thread && thread->m_everStarted && !thread->hasLeft())
    {
        // An earlier stop ran out of time: the thread still uses the manager,
        // its logic data and the thread object. Whichever side comes last
        // frees them.
        if (thread->m_handover.exchange(PreLoadManagerThread::State_Abandoned) == PreLoadManagerThread::State_Running)
            return;
        Synchronize::waitEvent(thread->m_exitEvent);
    }
    finishAbandoned(manager);
}

void PreloadManager::finishAbandoned(PreloadManager* manager)
{
    PreLoadManagerThread* thread = manager->m_thread;
    if (thread && thread->m_ownThread && thread->hasLeft())
    {
        // On the main thread a finished own thread is joined; on the thread
        // itself the Thread object only detaches it.
        if (Synchronize::getCurrentThreadId() != thread->m_ownThread->getSettings().getSystemThreadId())
            thread->m_ownThread->join();
    }
    delete manager;
}

void PreloadManager::stopThread(bool withTimeOut)
{
    if (s_instance && s_instance->m_thread)
        s_instance->m_thread->stop(withTimeOut);
}

// ---------------------------------------------------------------- persistent set

void PreloadManager::initPersistentResources()
{
    loadPersistentDescription(Path(PersistentDescriptionFile));
}

void PreloadManager::loadPersistentDescription(const Path& path)
{
    PersistentDescription* description = new (MemoryId::mId_System) PersistentDescription();
    if (!description)
        return;
    if (!MetaPreres::loadPreresFile(description->files, path))
    {
        delete description;
        return;
    }
    description->path = path;
    delete m_persistentDescription;
    m_persistentDescription = description;
}

void PreloadManager::startLoadPersistentResources()
{
    if (!m_persistentDescription)
        return;
    lockResourcesFromDescription(m_persistentDescription);
    delete m_persistentDescription;
    m_persistentDescription = nullptr;
}

void PreloadManager::lockResourcesFromDescription(PersistentDescription* description)
{
    if (!description)
        return;
    LockResourceFromFile* set = new (MemoryId::mId_System) LockResourceFromFile();
    if (!set)
        return;
    set->name = description->path;
    ResourceManager* resources = ResourceManager::getptr();
    String8 name;
    set->name.toString8(name);
    if (resources)
        resources->registerResourceContainer(&set->container, name.cStr());
    for (const MetaPreres::ResourceInfo& record : description->files)
    {
        const Resource::ResourceType type = static_cast<Resource::ResourceType>(record.fileType);
        if (resources && resources->findResource(record.filePath, type).isValid())
            continue;
        set->container.addResourceFromFile(type, record.filePath);
    }
    set->container.loadResources();
    m_lockedSets.push_back(set);
}

// ---------------------------------------------------------------- locked worlds

void PreloadManager::lockResources(const String8& name, const vector<Pickable*, MemoryId::mId_Vector>& pickables)
{
    unlockResources(name);
    LockResourceFromFile* set = new (MemoryId::mId_System) LockResourceFromFile();
    if (!set)
        return;
    set->name = Path(name);
    if (ResourceManager* resources = ResourceManager::getptr())
        resources->registerResourceContainer(&set->container, name.cStr());
    m_lockedSets.push_back(set);

    std::set<ResourceID> collected;
    for (const Pickable* pickable : pickables)
        collectResources(pickable, collected);
    for (const ResourceID& id : collected)
        set->container.addResourceFromResId(id);
    set->container.loadResources();
}

void PreloadManager::unlockResources(const String8& name)
{
    const Path key(name);
    for (u32 i = 0; i < m_lockedSets.size(); ++i)
    {
        LockResourceFromFile* set = m_lockedSets[i];
        if (!sameName(set->name, key))
            continue;
        m_lockedSets.erase(m_lockedSets.begin() + i);
        destroyLockedSet(set);
        return;
    }
}

void PreloadManager::destroyLockedSet(LockResourceFromFile* set)
{
    set->container.clear();
    set->container.unloadResources();
    if (ResourceManager* resources = ResourceManager::getptr())
        resources->unregisterResourceContainer(&set->container);
    delete set;
}

// ---------------------------------------------------------------- logic preloading

void PreloadManager::preLoadLogicData(const Path& mapPath)
{
    if (!m_thread || !m_thread->isStarted())
        return;
    LockLogicData* data = new (MemoryId::mId_System) LockLogicData();
    if (!data)
        return;
    data->mapPath = mapPath;
    data->flags = LockLogicData::Flag_Preloading;
    {
        ScopeLock<Mutex> lock(m_logicLock);
        m_logicData.push_back(data);
    }
    m_thread->addPendingLockLogic(data);
    LoadingLockstep::waitWhile("the preloading thread", [this] { return isLoading(); });
}

bool PreloadManager::isLoading()
{
    ScopeLock<Mutex> lock(m_logicLock);
    for (const LockLogicData* data : m_logicData)
        if (data->flags & LockLogicData::Flag_Preloading)
            return true;
    return false;
}

u32 PreloadManager::getLogicDataCount()
{
    ScopeLock<Mutex> lock(m_logicLock);
    return m_logicData.size();
}

ArchiveMemory* PreloadManager::getActorInstanceArchive(const Path& path)
{
    ScopeLock<Mutex> lock(m_logicLock);
    for (LockLogicData* data : m_logicData)
    {
        if (data->flags & LockLogicData::Flag_Preloading)
            continue;
        for (LogicData& entry : data->entries)
            if (entry.path == path)
                return entry.archive.getLength() > 0 ? &entry.archive : nullptr;
    }
    return nullptr;
}

void PreloadManager::unLoadLogicData(const Path& mapPath)
{
    ScopeLock<Mutex> lock(m_logicLock);
    for (u32 i = 0; i < m_logicData.size(); ++i)
    {
        LockLogicData* data = m_logicData[i];
        if (!sameName(data->mapPath, mapPath))
            continue;
        if (data->flags & LockLogicData::Flag_Preloading)
        {
            data->flags |= LockLogicData::Flag_UnloadRequested;
            return;
        }
        releaseLogicData(data);
        delete data;
        m_logicData.removeAtUnordered(i);
        return;
    }
}

void PreloadManager::finishedLoadingLogicData(LockLogicData* data)
{
    ScopeLock<Mutex> lock(m_logicLock);
    const u32 index = m_logicData.find(data);
    if (index == m_logicData.InvalidIndex)
        return;
    data->flags &= static_cast<u8>(~LockLogicData::Flag_Preloading);
    if (data->flags & LockLogicData::Flag_UnloadRequested)
    {
        releaseLogicData(data);
        delete data;
        m_logicData.removeAtUnordered(index);
    }
}

void PreloadManager::releaseLogicData(LockLogicData* data)
{
    for (LogicData& entry : data->entries)
    {
        if (!entry.object)
            continue;
        const PreloadKind kind = kindOf(entry.path);
        if (kind == PreloadKind::GameMaterial)
        {
            if (auto release = ZOR_HOOK(gameMaterialHooks(), release))
                release(entry.object);
        }
        else if (kind != PreloadKind::ActorInstance)
        {
            if (TemplateDatabase* database = templateDatabase())
                database->releaseTemplate(entry.path, ObjectRef::InvalidRef);
        }
        entry.object = nullptr;
    }
    data->entries.clear();
}

void PreloadManager::freeLogicDataList(vector<LockLogicData*, MemoryId::mId_Vector>& list)
{
    // Logic data left at shutdown are freed, not released: the databases
    // they came from may already be gone.
    for (LockLogicData* data : list)
        delete data;
    list.clear();
}
} // namespace ZOR
