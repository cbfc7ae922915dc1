#include "engine/scene/WorldManager.h"

#include <chrono>
#include <thread>

#include "core/log/Log.h"
#include "core/memory/Memory.h"
#include "engine/UI/UIMenuManager.h"
#include "engine/actors/Actor.h"
#include "engine/actors/SubSceneActor.h"
#include "engine/actors/components/Camera/CameraControllerManager.h"
#include "engine/aliasmanager/AliasManager.h"
#include "engine/display/Camera.h"
#include "engine/display/View.h"
#include "engine/display/particles/ZOR_ParticleGenerator.h"
#include "engine/hooks/WorldGameplayHooks.h"
#include "engine/physics/PhysWorld.h"
#include "engine/picking/Pickable.h"
#include "engine/resources/PreloadManager.h"
#include "engine/resources/ResourceContainer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/scene/WorldLogicLoader.h"
#include "engine/singleton/Singletons.h"

namespace ZOR
{
namespace
{
template <typename T>
bool contains(const vector<T, MemoryId::mId_Vector>& list, const T& value)
{
    return list.find(value) < list.size();
}

// Removes entry 'index' by moving the last entry into its place.
template <typename T>
void removeAtBySwap(vector<T, MemoryId::mId_Vector>& list, u32 index)
{
    const u32 last = list.size() - 1;
    if (index != last)
        list[index] = list[last];
    list.pop_back();
}

Scene* resolveScene(const ObjectRef& ref)
{
    BaseObject* object = ref.getObject();
    if (object == nullptr || !object->IsClassCRC(Scene::GetClassCRCStatic()))
        return nullptr;
    return static_cast<Scene*>(object);
}

bool isSubSceneActor(const Pickable* pickable)
{
    return pickable != nullptr && pickable->IsClassCRC(SubSceneActor::GetClassCRCStatic());
}

// Appends the scene's sub-scene actors.
void appendSubSceneActors(const Scene* scene, vector<SubSceneActor*, MemoryId::mId_Vector>& out)
{
    if (scene == nullptr)
        return;
    for (SubSceneActor* actor : scene->getSubSceneActors())
        out.push_back(actor);
}

Singletons* registry()
{
    return Singletons::m_this;
}
} // namespace

WorldManager::WorldManager()
{
    _instance = this;
    m_pendingRequests = new (MemoryId::mId_System) WorldLogicLoaderRequests();
}

WorldManager::~WorldManager()
{
    // The worlds still listed belong to whoever did not call destroy(); the
    // queued work is finished and the thread stopped.
    flushPendingLoad();
    flushPendingDelete();
    if (m_loaderThread != nullptr)
    {
        m_loaderThread->stop(false);
        WorldLogicLoaderThread::destroy(m_loaderThread);
        m_loaderThread = nullptr;
    }
    // Whatever could not reach the thread is carried out here. Deletions
    // still waiting for a spawn that can no longer come back go too.
    runRequestsHere();
    for (Pickable* pickable : m_pickablesToDelete)
        pickable->setStatusBits(Pickable::Status_Loading, false);
    processPendingDelete();
    runRequestsHere();
    delete m_pendingRequests;
    m_pendingRequests = nullptr;
    if (_instance == this)
        _instance = nullptr;
}

// ---------------------------------------------------------------- start-up and shutdown

void WorldManager::init()
{
    if (m_loaderThread != nullptr)
        return;
    m_loaderThread = new (MemoryId::mId_System) WorldLogicLoaderThread(this);
    if (m_loaderThread == nullptr)
    {
        ZOR_LOG_ERROR("WorldManager: the scene-loading thread object could not be created");
        return;
    }
    if (!m_loaderThread->start())
        ZOR_LOG_ERROR("WorldManager: the scene-loading thread could not be started; loading runs on the main thread");
}

void WorldManager::prepareShutDown()
{
    for (World* world : m_worlds)
        world->setActive(false);
    destroy();
}

void WorldManager::destroy()
{
    // Worlds still on their way (queued, on the loading thread, or handed
    // back) are taken in first, so that they go with the others instead of
    // arriving after the list was emptied. A thread that does not come back
    // within the bound is left to the destructor.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (isLoadingPending() && std::chrono::steady_clock::now() < deadline)
    {
        flushPendingLoad();
        std::this_thread::yield();
    }
    // Loaded worlds that could not finish (their finalize waits for frames
    // that will not come) are deleted as they are.
    {
        ScopeLock<Mutex> lock(m_finishedLock);
        for (World* world : m_loadedWorlds)
        {
            world->setFlag(World::Flag_Loading, false);
            if (!contains(m_worldsToDelete, world))
                m_worldsToDelete.push_back(world);
        }
        m_loadedWorlds.clear();
    }
    while (!m_worlds.empty())
    {
        World* world = m_worlds[0];
        deleteWorld(world);
        // A world added by addWorld without a load leaves the list here.
        if (!m_worlds.empty() && m_worlds[0] == world)
            removeWorld(world);
    }
    flushPendingLoad();
    flushPendingDelete();
    if (auto flushSpawnPools = ZOR_HOOK(worldGameplayHooks(), flushSpawnPools))
        flushSpawnPools();
    flushPendingDelete();
    if (m_loaderThread != nullptr)
    {
        m_loaderThread->stop(false);
        WorldLogicLoaderThread::destroy(m_loaderThread);
        m_loaderThread = nullptr;
    }
}

void WorldManager::fastStopAsyncLoad(bool fast)
{
    if (m_loaderThread != nullptr)
        m_loaderThread->stop(fast);
}

void WorldManager::flushPendingLoad()
{
    bool finished = false;
    {
        ScopeLock<Mutex> lock(m_finishedLock);
        finished = !m_loadedWorlds.empty() || !m_loadedActors.empty() || !m_loadedTemplates.empty();
    }
    if (finished)
        processFinishedOps();
    syncRequests();
}

void WorldManager::flushPendingDelete()
{
    while (!m_pickablesToDelete.empty() || !m_worldsToDelete.empty() || !m_templatesToRelease.empty() ||
           !m_worldsToStartDestroy.empty())
    {
        processFinishedOps();
        processPendingDelete();
        processPendingStartDestroy();
        if (!m_worldsToStartDestroy.empty())
            continue;
        if (m_pickablesToDelete.empty() && m_worldsToDelete.empty() && m_templatesToRelease.empty())
            break;
        // The rest waits for loads in flight: hand the thread what is queued
        // and take what it hands back, as long as it has something in hand.
        syncRequests();
        if (!isLoadingPending())
        {
            ZOR_LOG_ERROR("WorldManager: %u deletions wait for loads that will not come back",
                          m_pickablesToDelete.size() + m_worldsToDelete.size() + m_templatesToRelease.size());
            break;
        }
        std::this_thread::yield();
    }
    syncRequests();
}

// ---------------------------------------------------------------- frame

void WorldManager::startFrame()
{
    for (View* view : View::m_views)
    {
        if (view == nullptr || !view->isActive() || view->getCamera() == nullptr)
            continue;
        view->setCurrentView();
        view->getCamera()->startFrame();
    }
    if (View::m_mainView != nullptr)
        View::m_mainView->setCurrentView();
}

void WorldManager::update(f32 dt)
{
    processFinishedOps();
    syncRequests();
    processPendingDelete();
    processPendingStartDestroy();
    if (auto updateSpawnPools = ZOR_HOOK(worldGameplayHooks(), updateSpawnPools))
        updateSpawnPools(dt);
    Singletons* singletons = registry();
    if (singletons != nullptr && singletons->m_physWorld != nullptr)
        singletons->m_physWorld->update(dt);
    if (singletons != nullptr && singletons->m_menuManager != nullptr)
        singletons->m_menuManager->update(dt);
    View::deletePendingViews();
    m_worldUpdate.update(dt);
    for (World* world : m_worlds)
    {
        if (world->hasFlag(World::Flag_Active | World::Flag_AllowUpdate))
            world->update(dt);
    }
    ZOR_ParticleGenerator::FlushGenerators();
    if (auto updateStims = ZOR_HOOK(worldGameplayHooks(), updateStims))
        updateStims(dt);
    CameraControllerManager::onEndUpdateProcess(3, dt);
}

void WorldManager::draw()
{
    m_worldUpdate.draw();
    for (World* world : m_worlds)
    {
        if (world->hasFlag(World::Flag_Active | World::Flag_AllowUpdate))
            world->postDraw();
    }
}

void WorldManager::endFrame()
{
    m_worldUpdate.endFrame();
    // A scene's flush may delete a world's last objects; the list itself is
    // not changed by it.
    for (u32 i = 0; i < m_worlds.size(); ++i)
        m_worlds[i]->flushPending();
}

bool WorldManager::isLoadingPending() const
{
    if (hasRequestPending())
        return true;
    // The thread first, then the finished lists: results are handed back
    // before the thread drops its batch, so nothing slips between the two.
    if (m_loaderThread != nullptr && m_loaderThread->isLoading())
        return true;
    ScopeLock<Mutex> lock(m_finishedLock);
    return !m_loadedWorlds.empty() || !m_loadedActors.empty() || !m_loadedTemplates.empty();
}

bool WorldManager::hasRequestPending() const
{
    return m_pendingRequests != nullptr && m_pendingRequests->hasRequests();
}

void WorldManager::requestCleanTemplateDatabase()
{
    if (m_pendingRequests != nullptr)
        m_pendingRequests->setCleanTemplateDatabase();
}

void WorldManager::syncRequests()
{
    if (m_pendingRequests == nullptr || !m_pendingRequests->hasRequests())
        return;
    if (m_loaderThread != nullptr && m_loaderThread->isRunning() && !m_loaderThread->hasLeft())
        m_loaderThread->syncRequests(*m_pendingRequests);
    else
        runRequestsHere();
}

void WorldManager::runRequestsHere()
{
    // The loading thread's order: worlds to load, actors, templates, then
    // pickables and worlds to delete. Handing back goes through the same
    // finished lists the thread fills.
    while (m_pendingRequests != nullptr && m_pendingRequests->hasRequests())
    {
        WorldLogicLoaderRequests batch;
        batch += *m_pendingRequests;
        m_pendingRequests->clear();
        for (LoadWorldInfo& info : batch.m_worldsToLoad)
        {
            WorldLogicLoaderInterface::loadWorld(info);
            if (info.world != nullptr)
                worldLogicAsyncLoadedDone_async(info.world);
        }
        for (SpawnActorInfo& info : batch.m_actorsToLoad)
        {
            if (!WorldLogicLoaderInterface::spawnActor(info))
                info.setFlag(SpawnActorInfo::Flag_Failed, true);
            worldLogicAsyncLoadedDone_async(info);
        }
        for (TemplateLoadRequestBase* request : batch.m_templatesToLoad)
        {
            request->load();
            worldLogicAsyncLoadedDone_async(request);
        }
        for (Pickable* pickable : batch.m_pickablesToDelete)
            WorldLogicLoaderInterface::deletePickable(pickable);
        for (World* world : batch.m_worldsToDelete)
            WorldLogicLoaderInterface::deleteWorld(world);
    }
}

// ---------------------------------------------------------------- worlds

void WorldManager::addWorld(World* world)
{
    if (world != nullptr && m_worlds.find(world) == m_worlds.InvalidIndex)
        m_worlds.push_back(world);
}

void WorldManager::removeWorld(World* world)
{
    // The last world moves into the hole.
    const u32 index = m_worlds.find(world);
    if (index != m_worlds.InvalidIndex)
        m_worlds.removeAtUnordered(index);
}

World* WorldManager::createAndLoadWorld(LoadWorldInfo& info)
{
    World* world = new (MemoryId::mId_System) World();
    if (world == nullptr)
    {
        ZOR_LOG_ERROR("WorldManager: no memory for a world of %s", info.path.getBasename());
        info.world = nullptr;
        return nullptr;
    }
    world->setPos(info.position);
    world->setAngle(info.angle);
    world->setScale(info.scale);
    world->setFlag(World::Flag_Flip, info.hasFlag(LoadWorldInfo::Flag_Flip));
    world->setFlag(World::Flag_LockResources, info.hasFlag(LoadWorldInfo::Flag_LockResources));
    info.world = world;
    loadWorld(info);
    return world;
}

void WorldManager::loadWorld(LoadWorldInfo& info)
{
    World* world = info.world;
    if (info.hasFlag(LoadWorldInfo::Flag_Empty))
    {
        Scene* scene = WorldLogicLoaderInterface::createScene(info.path, world);
        world->setPath(info.path);
        if (scene != nullptr)
            world->addScene(scene);
        m_worlds.push_back(world);
        world->onLoaded();
        world->finalizeLoad();
        return;
    }
    world->setPath(info.path);
    world->setFlag(World::Flag_Loading, true);
    m_pendingRequests->addWorldToLoad(info);
}

void WorldManager::deleteWorld(World* world)
{
    if (world == nullptr)
        return;
    if (world->isLoaded())
        removeWorld(world);
    if (world->isLoading())
    {
        m_worldsToDelete.push_back(world);
        return;
    }
    internalDeleteWorld(world);
}

void WorldManager::internalDeleteWorld(World* world)
{
    if (world->hasFlag(World::Flag_LockResources))
    {
        if (PreloadManager* preload = PreloadManager::getInstance())
        {
            String8 name;
            world->getPath().toString8(name);
            preload->unlockResources(name);
        }
    }
    world->setFlag(World::Flag_Deleting, true);
    if (world->isFinalized())
    {
        world->setActive(false);
        if (!contains(m_worldsToStartDestroy, world))
            m_worldsToStartDestroy.push_back(world);
    }
    else
    {
        m_pendingRequests->addWorldToDelete(world);
    }
    const ObjectRef& ref = world->getRef();
    for (const PendingPickableSpawn& spawn : m_pendingSpawns)
    {
        if (ref.isValid() && spawn.world == ref)
            addPickableForDelete(spawn.pickable);
    }
}

bool WorldManager::isWorldQueuedForDelete(const World* world) const
{
    return contains(m_worldsToDelete, const_cast<World*>(world));
}

// ---------------------------------------------------------------- finishing loads

void WorldManager::processFinishedOps()
{
    ScopeLock<Mutex> lock(m_finishedLock);
    for (u32 i = 0; i < m_loadedWorlds.size();)
    {
        World* world = m_loadedWorlds[i];
        finalizeLoadWorld(world);
        if (world->isLoading())
            ++i;
        else
            m_loadedWorlds.erase(m_loadedWorlds.begin() + i);
    }
    // A finalize may spawn (a synchronous spawn comes back here): work on a
    // snapshot so that the list can grow meanwhile.
    if (!m_loadedActors.empty())
    {
        vector<SpawnActorInfo, MemoryId::mId_Vector> actors(m_loadedActors);
        m_loadedActors.clear();
        for (const SpawnActorInfo& record : actors)
            finalizeLoadActor(record);
    }
    for (TemplateLoadRequestBase* request : m_loadedTemplates)
        request->setLoading(false);
    m_loadedTemplates.clear();
}

void WorldManager::finalizeLoadWorld(World* world)
{
    if (!world->isLoaded() || isWorldQueuedForDelete(world))
    {
        world->setFlag(World::Flag_Loading, false);
        return;
    }
    world->finalizeLoadDelayed();
    if (!world->isFinalized())
        return;
    m_worlds.push_back(world);
    if (Scene* root = world->getRootScene())
    {
        for (Interface_WorldEventsListener* listener : m_worldEventsListeners)
            listener->onWorldRootSceneLoaded(root);
        if (world->hasFlag(World::Flag_LockResources))
        {
            if (PreloadManager* preload = PreloadManager::getInstance())
            {
                String8 name;
                world->getPath().toString8(name);
                const vector<Pickable*, MemoryId::mId_Vector> pickables = root->getPickableList();
                preload->lockResources(name, pickables);
            }
        }
    }
    world->setFlag(World::Flag_Loading, false);
}

void WorldManager::finalizeLoadActor(const SpawnActorInfo& record)
{
    Actor* actor = record.getActor();
    if (actor == nullptr)
        return;
    const bool waitingForDelete = contains(m_pickablesToDelete, static_cast<Pickable*>(actor));
    const bool failed = record.isFailed();
    if (actor == m_syncSpawnActor)
        m_syncSpawnDone = true;
    if (failed)
    {
        ZOR_LOG_ERROR("WorldManager: the spawn of %s was refused by the loading thread", record.path.getBasename());
        if (actor == m_syncSpawnActor)
            m_syncSpawnFailed = true;
    }
    else if (!waitingForDelete)
    {
        if (!actor->hasStatus(Pickable::Status_DestructionRequested) && record.parentResourceContainer != nullptr)
            record.parentResourceContainer->addChild(&actor->getResourceContainer());
        Scene* scene = resolveScene(record.scene);
        if (actor->getUserFriendly().isEmpty())
            actor->generateUniqueName(scene, record.path.getBasenameWithoutExtension(), nullptr);
        if (scene != nullptr)
        {
            if (isSubSceneActor(actor))
            {
                SubSceneActor* subSceneActor = static_cast<SubSceneActor*>(actor);
                String8 base = subSceneActor->getSubScenePath().getBasenameWithoutExtension();
                base += "_spawned";
                actor->generateUniqueName(scene, base, nullptr);
                Scene* subScene = subSceneActor->getSubScene();
                World* world = scene->getWorld();
                if (subScene != nullptr && subScene->getWorld() == nullptr && world != nullptr)
                {
                    // Breadth first through the nested sub scenes.
                    m_subSceneScratch.clear();
                    m_subSceneScratch.push_back(subSceneActor);
                    for (u32 i = 0; i < m_subSceneScratch.size(); ++i)
                    {
                        Scene* nested = m_subSceneScratch[i]->getSubScene();
                        if (nested == nullptr || nested->getWorld() != nullptr)
                            continue;
                        world->addScene(nested);
                        appendSubSceneActors(nested, m_subSceneScratch);
                    }
                    m_subSceneScratch.clear();
                }
            }
            scene->registerPickable(actor);
            if (scene->getSubSceneActorHolder() != nullptr)
                actor->resetTransformationToInitial();
        }
        else if (actor->hasStatus(Pickable::Status_Loaded))
        {
            actor->onFinalizeLoad(false);
        }
    }
    for (u32 i = 0; i < m_pendingSpawns.size(); ++i)
    {
        if (m_pendingSpawns[i].pickable == actor)
        {
            removeAtBySwap(m_pendingSpawns, i);
            break;
        }
    }
    actor->setStatusBits(Pickable::Status_Loading, false);
    // A refused spawn ends like any deleted actor (a deletion already asked
    // for is carried out by the deletion list).
    if (failed && !waitingForDelete)
        deletePickable(actor);
}

// ---------------------------------------------------------------- spawning

Actor* WorldManager::spawnActor(SpawnActorInfo& info)
{
    if (info.path.isEmpty() && info.archive.getSize() <= 0)
        return nullptr;
    Actor* actor = new (MemoryId::mId_System) Actor();
    if (actor == nullptr)
    {
        ZOR_LOG_ERROR("WorldManager: no memory to spawn %s", info.path.getBasename());
        return nullptr;
    }
    return spawnActorImpl(actor, info) ? actor : nullptr;
}

SubSceneActor* WorldManager::spawnSubsceneActor(SpawnActorInfo& info, bool hidden)
{
    Path templatePath;
    if (AliasManager* aliases = AliasManager::getptr())
        templatePath = aliases->getContainer().getPath(String8(hidden ? "hiddensubsceneactor" : "subsceneactor"));
    SubSceneActor* actor = new (MemoryId::mId_System) SubSceneActor();
    if (actor == nullptr)
    {
        ZOR_LOG_ERROR("WorldManager: no memory to spawn a sub-scene actor of %s", info.subScenePath.getBasename());
        return nullptr;
    }
    actor->setZLock(true);
    info.path = templatePath;
    return spawnActorImpl(actor, info) ? actor : nullptr;
}

bool WorldManager::spawnActorImpl(Actor* actor, SpawnActorInfo& info)
{
    info.setActor(actor);
    actor->setStatusBits(Pickable::Status_Loading, true);
    Scene* scene = resolveScene(info.scene);
    actor->setInitialTransformFromWorldAndScene(info.position, info.angle, info.flip,
                                                info.hasFlag(SpawnActorInfo::Flag_KeepZ), scene);
    const Vec2d& localPos = actor->getLocalInitialPos();
    info.position = Vec3d(localPos.x, localPos.y, actor->getLocalInitialZ());
    info.angle = actor->getLocalInitialRot();
    info.flip = actor->getLocalInitialFlip();

    PendingPickableSpawn spawn;
    spawn.pickable = actor;
    if (scene != nullptr && scene->getWorld() != nullptr)
        spawn.world = scene->getWorld()->getRef();
    m_pendingSpawns.push_back(spawn);
    m_pendingRequests->addActorToLoad(info);

    if (info.hasFlag(SpawnActorInfo::Flag_Async))
        return true;

    // Synchronous: the actor still loads on the loading thread; this thread
    // finishes whatever comes back until the actor is no longer in flight.
    // A refused spawn deletes the actor: the loop watches the manager's own
    // marks, never the actor.
    const Pickable* previousActor = m_syncSpawnActor;
    const bool previousFailed = m_syncSpawnFailed;
    const bool previousDone = m_syncSpawnDone;
    m_syncSpawnActor = actor;
    m_syncSpawnFailed = false;
    m_syncSpawnDone = false;
    syncRequests();
    while (!m_syncSpawnDone)
    {
        processFinishedOps();
        if (m_syncSpawnDone)
            break;
        if (!isLoadingPending())
        {
            // Nothing in hand anywhere: the request is lost (the thread has
            // ended). The spawn fails like a refused one.
            ZOR_LOG_ERROR("WorldManager: the spawn of %s never came back", info.path.getBasename());
            SpawnActorInfo lost(info);
            lost.setFlag(SpawnActorInfo::Flag_Failed, true);
            ScopeLock<Mutex> lock(m_finishedLock);
            finalizeLoadActor(lost);
            break;
        }
        std::this_thread::yield();
    }
    const bool failed = m_syncSpawnFailed;
    m_syncSpawnActor = previousActor;
    m_syncSpawnFailed = previousFailed;
    m_syncSpawnDone = previousDone;
    return !failed;
}

// ---------------------------------------------------------------- deleting

bool WorldManager::mustWaitForDelete(const Pickable* pickable)
{
    // In flight, or an actor running one of its own relays (a component
    // asking for its actor's destruction from its update or event handling
    // must not free the actor under that relay).
    if (pickable->hasStatus(Pickable::Status_Loading))
        return true;
    return pickable->IsClassCRC(Actor::GetClassCRCStatic()) && static_cast<const Actor*>(pickable)->isRunningRelay();
}

void WorldManager::deletePickable(Pickable* pickable)
{
    if (pickable == nullptr)
        return;
    if (mustWaitForDelete(pickable))
        addPickableForDelete(pickable);
    else
        internalDeletePickable(pickable);
}

void WorldManager::addPickableForDelete(Pickable* pickable)
{
    if (pickable != nullptr && !contains(m_pickablesToDelete, pickable))
        m_pickablesToDelete.push_back(pickable);
}

void WorldManager::internalDeletePickable(Pickable* pickable)
{
    // Already queued for the loading thread: nothing more to do.
    if (contains(m_pendingRequests->m_pickablesToDelete, pickable))
        return;
    if (!pickable->hasStatus(Pickable::Status_DestructionRequested))
    {
        // A pickable its scene still lists comes back through the scene's
        // pending unregistration: queuing it now as well would leave that
        // pending entry pointing at an object the loading thread frees. Any
        // other is marked here (an actor's own request would only come back
        // to this manager).
        Scene* scene = pickable->getScene();
        if (scene != nullptr && contains(scene->getPickableList(), pickable))
        {
            pickable->requestDestruction();
            return;
        }
        pickable->setStatusBits(Pickable::Status_DestructionRequested, true);
        pickable->setIsRunning(false);
    }
    if (isSubSceneActor(pickable))
    {
        SubSceneActor* subSceneActor = static_cast<SubSceneActor*>(pickable);
        if (World* world = subSceneActor->getWorld())
        {
            m_subSceneScratch.clear();
            m_subSceneScratch.push_back(subSceneActor);
            for (u32 i = 0; i < m_subSceneScratch.size(); ++i)
            {
                Scene* subScene = m_subSceneScratch[i]->getSubScene();
                if (subScene == nullptr)
                    continue;
                world->removeScene(subScene);
                appendSubSceneActors(subScene, m_subSceneScratch);
            }
            m_subSceneScratch.clear();
        }
    }
    pickable->setScene(nullptr);
    if (pickable->hasStatus(Pickable::Status_Finalized))
        pickable->onStartDestroy(false);
    // The loading thread deletes it; without a running thread it goes now.
    if (m_loaderThread != nullptr && m_loaderThread->isRunning() && !m_loaderThread->hasLeft())
        m_pendingRequests->addPickableToDelete(pickable);
    else
        WorldLogicLoaderInterface::deletePickable(pickable);
}

void WorldManager::processPendingDelete()
{
    for (u32 i = 0; i < m_pickablesToDelete.size();)
    {
        Pickable* pickable = m_pickablesToDelete[i];
        if (mustWaitForDelete(pickable))
        {
            ++i;
            continue;
        }
        removeAtBySwap(m_pickablesToDelete, i);
        internalDeletePickable(pickable);
    }
    for (u32 i = 0; i < m_worldsToDelete.size();)
    {
        World* world = m_worldsToDelete[i];
        if (world->isLoading())
        {
            ++i;
            continue;
        }
        removeAtBySwap(m_worldsToDelete, i);
        // The same world asked twice is deleted once.
        if (contains(m_worldsToDelete, world))
            continue;
        internalDeleteWorld(world);
    }
    for (u32 i = 0; i < m_templatesToRelease.size();)
    {
        TemplateLoadRequestBase* request = m_templatesToRelease[i];
        if (request->isLoading())
        {
            ++i;
            continue;
        }
        removeAtBySwap(m_templatesToRelease, i);
        delete request;
    }
}

void WorldManager::processPendingStartDestroy()
{
    for (u32 i = 0; i < m_worldsToStartDestroy.size();)
    {
        World* world = m_worldsToStartDestroy[i];
        world->onStartDestroyDelayed();
        if (world->isFinalized())
        {
            ++i;
            continue;
        }
        m_worldsToStartDestroy.erase(m_worldsToStartDestroy.begin() + i);
        m_pendingRequests->addWorldToDelete(world);
    }
}

void WorldManager::loadTemplateRequest(TemplateLoadRequestBase* request)
{
    if (request == nullptr)
        return;
    request->setLoading(true);
    m_pendingRequests->addTemplateToLoad(request);
}

void WorldManager::releaseTemplateRequest(TemplateLoadRequestBase* request)
{
    if (request != nullptr && !contains(m_templatesToRelease, request))
        m_templatesToRelease.push_back(request);
}

// ---------------------------------------------------------------- pickable hooks

void WorldManager::requestUpdateElement(Pickable* pickable)
{
    if (pickable != nullptr)
        m_worldUpdate.requestElement(pickable);
}

void WorldManager::releaseUpdateElement(Pickable* pickable)
{
    if (pickable != nullptr && pickable->getWorldUpdateElement() != nullptr)
        m_worldUpdate.releaseElement(pickable);
}

void WorldManager::registerForUpdate(Pickable* pickable, bool singlePiece)
{
    if (pickable != nullptr && pickable->getWorldUpdateElement() != nullptr)
        m_worldUpdate.registerElement(pickable, singlePiece);
}

void WorldManager::unregisterForUpdate(Pickable* pickable)
{
    if (pickable != nullptr && pickable->getWorldUpdateElement() != nullptr)
        m_worldUpdate.unregisterElement(pickable);
}

bool WorldManager::isRegisteredForUpdate(const Pickable* pickable) const
{
    const WorldUpdateElement* element = pickable != nullptr ? pickable->getWorldUpdateElement() : nullptr;
    return element != nullptr && element->isRegistered() && !m_worldUpdate.isUnregisterQueued(pickable);
}

void WorldManager::registerDependencies(Pickable* pickable)
{
    if (pickable != nullptr && pickable->getWorldUpdateElement() != nullptr)
        m_worldUpdate.registerDependencyList(pickable);
}

void WorldManager::unregisterDependencies(Pickable* pickable)
{
    if (pickable != nullptr && pickable->getWorldUpdateElement() != nullptr)
        m_worldUpdate.unregisterDependencyList(pickable);
}

void WorldManager::unregisterChildDependencies(Pickable* pickable)
{
    if (pickable != nullptr && pickable->getWorldUpdateElement() != nullptr)
        m_worldUpdate.unregisterChildrenDependencies(pickable);
}

bool WorldManager::isFrustrumPhysicallyReady(const FrustumDesc& frustum, u32 viewMask)
{
    return m_worldUpdate.isFrustrumPhysicallyReady(frustum, viewMask);
}

// ---------------------------------------------------------------- listeners

void WorldManager::addWorldEventsListener(Interface_WorldEventsListener* listener)
{
    if (listener != nullptr && m_worldEventsListeners.find(listener) == m_worldEventsListeners.InvalidIndex)
        m_worldEventsListeners.push_back(listener);
}

void WorldManager::removeWorldEventsListener(Interface_WorldEventsListener* listener)
{
    const u32 index = m_worldEventsListeners.find(listener);
    if (index != m_worldEventsListeners.InvalidIndex)
        m_worldEventsListeners.removeAt(index);
}

void WorldManager::broadcastSceneDelete(const Scene* scene)
{
    for (Interface_WorldEventsListener* listener : m_worldEventsListeners)
        listener->onSceneDelete(scene);
}

void WorldManager::broadcastPickableSceneEnabled(const Scene* scene, Pickable* pickable)
{
    for (Interface_WorldEventsListener* listener : m_worldEventsListeners)
        listener->onPickableSceneEnabled(scene, pickable);
}

void WorldManager::broadcastPickableSceneDisabled(const Scene* scene, Pickable* pickable)
{
    for (Interface_WorldEventsListener* listener : m_worldEventsListeners)
        listener->onPickableSceneDisabled(scene, pickable);
}

// ---------------------------------------------------------------- from the loading thread

void WorldManager::worldLogicAsyncLoadedDone_async(World* world)
{
    ScopeLock<Mutex> lock(m_finishedLock);
    m_loadedWorlds.push_back(world);
}

void WorldManager::worldLogicAsyncLoadedDone_async(const SpawnActorInfo& info)
{
    ScopeLock<Mutex> lock(m_finishedLock);
    m_loadedActors.push_back(info);
}

void WorldManager::worldLogicAsyncLoadedDone_async(TemplateLoadRequestBase* request)
{
    ScopeLock<Mutex> lock(m_finishedLock);
    m_loadedTemplates.push_back(request);
}
} // namespace ZOR
