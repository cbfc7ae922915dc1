#include "LogLineCapture.h"

#include "core/log/Log.h"
#include "core/object/IdServer.h"
#include "core/string/String8.h"
#include "core/thread/Thread.h"
#include "engine/UI/UIMenuManager.h"
#include "engine/actors/Actor.h"
#include "engine/actors/SubSceneActor.h"
#include "engine/actors/components/Camera/CameraControllerManager.h"
#include "engine/aliasmanager/AliasManager.h"
#include "engine/display/particles/ZOR_ParticleGenerator.h"
#include "engine/hooks/WorldGameplayHooks.h"
#include "engine/physics/PhysWorld.h"
#include "engine/resources/PreloadManager.h"
#include "engine/resources/ResourceManager.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/scene/WorldLogicLoader.h"
#include "engine/scene/WorldManager.h"
#include "engine/singleton/Singletons.h"
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace ZOR;

namespace
{
// What the frame steps reached, in order, with the counters of the steps
// that have no hook of their own as they stood at that moment (the particle
// flush is seen through a given-back pooled generator counting down).
struct StepRecord
{
    std::string step;
    u32 physSteps;
    u32 menuUpdates;
    i32 particleEntryState;
    u32 cameraEndUpdates;
};
std::vector<StepRecord>* g_steps = nullptr;
i32 g_freedParticleEntry = -1;
PhysWorld* g_phys = nullptr;
UIMenuManager* g_menus = nullptr;

// A camera manager that counts its end-of-update steps.
class CountingCameraManager : public CameraControllerManager
{
public:
    void onEndUpdateProcess(f32 dt) override
    {
        CameraControllerManager::onEndUpdateProcess(dt);
        ++m_endUpdateCount;
    }
    u32 getEndUpdateCount() const { return m_endUpdateCount; }

private:
    u32 m_endUpdateCount = 0;
};

void record(const char* step)
{
    if (g_steps == nullptr)
        return;
    const CountingCameraManager* camera =
        static_cast<CountingCameraManager*>(CameraControllerManager::getManagerFromId(1));
    g_steps->push_back(StepRecord{step, g_phys != nullptr ? g_phys->getStepCount() : 0u,
                                  g_menus != nullptr ? g_menus->getUpdateCount() : 0u,
                                  ZOR_ParticleGenerator::getPoolEntryState(g_freedParticleEntry),
                                  camera != nullptr ? camera->getEndUpdateCount() : 0u});
}

class RootSceneListener : public Interface_WorldEventsListener
{
public:
    void onWorldRootSceneLoaded(Scene* rootScene) override { m_rootScenes.push_back(rootScene); }
    void onSceneDelete(const Scene*) override {}
    void onPickableSceneEnabled(const Scene*, Pickable*) override {}
    void onPickableSceneDisabled(const Scene*, Pickable*) override {}
    std::vector<Scene*> m_rootScenes;
};
} // namespace

class WorldManagerTest : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        String8::createThreadsData();
        ThreadInfo::registerThreadEngineIndex(0);
        m_idServer = std::make_unique<IdServer>();
        m_log.emplace();
        m_manager = std::make_unique<WorldManager>();
    }
    void TearDown() override
    {
        m_manager->destroy();
        m_manager.reset();
        m_log.reset();
        setWorldGameplayHooks({});
        m_idServer.reset();
        ThreadInfo::unregisterThreadEngineIndex();
        String8::deleteThreadsData();
    }

    // Starts the scene-loading thread (else the requests run on this thread).
    void startThread(bool withThread)
    {
        if (withThread)
            m_manager->init();
    }

    // One frame. With the loading thread running, the frame then waits until
    // the thread has worked through everything handed over so far: the
    // frames a test needs do not depend on how the thread is scheduled.
    void frame()
    {
        m_manager->update(0.016f);
        m_manager->endFrame();
        if (WorldLogicLoaderThread* loader = m_manager->getLoaderThread())
            loader->flush();
    }

    // Frames until the manager has nothing in hand (bounded: a lost request
    // shows as a failed expectation, not a hang).
    u32 runUntilIdle()
    {
        u32 frames = 0;
        for (; frames < 100; ++frames)
        {
            frame();
            if (!m_manager->isLoadingPending() && m_manager->getPendingDeleteCount() == 0 &&
                m_manager->getPendingSpawnCount() == 0)
                break;
        }
        // The last frame's requests (deletions) are handed over too.
        frame();
        EXPECT_LT(frames, 100u);
        return frames;
    }

    // A live world with an empty root scene.
    World* createEmptyWorld()
    {
        LoadWorldInfo info;
        info.path = Path("levels/empty.isc");
        info.flags = LoadWorldInfo::Flag_Empty;
        World* world = m_manager->createAndLoadWorld(info);
        EXPECT_EQ(info.world, world);
        return world;
    }

    // A world as the loading thread hands it back: loaded, with 'count'
    // actors in its root scene.
    World* handBackLoadedWorld(u32 count)
    {
        World* world = new World();
        Scene* root = new Scene();
        for (u32 i = 0; i < count; ++i)
            root->addActor(new Actor());
        world->addScene(root);
        world->setFlag(World::Flag_Loading, true);
        world->onLoaded();
        m_manager->worldLogicAsyncLoadedDone_async(world);
        return world;
    }

    // The error lines (the loading thread logs too: the capture's member
    // functions take its lock).
    std::vector<std::string> errors() const { return m_log->lineList(LogLevel::Error); }

    std::unique_ptr<IdServer> m_idServer;
    std::unique_ptr<WorldManager> m_manager;
    std::optional<ZOR::Test::LogLineCapture> m_log;
};

TEST_F(WorldManagerTest, UpdateRunsItsStepsInOrder)
{
    PhysWorld phys;
    UIMenuManager menus;
    CountingCameraManager* camera = CameraControllerManager::create<CountingCameraManager>(1);
    ASSERT_NE(camera, nullptr);
    Singletons& registry = Singletons::get();
    PhysWorld* previousPhys = registry.m_physWorld;
    UIMenuManager* previousMenus = registry.m_menuManager;
    registry.m_physWorld = &phys;
    registry.m_menuManager = &menus;
    g_phys = &phys;
    g_menus = &menus;
    std::vector<StepRecord> steps;
    g_steps = &steps;
    WorldGameplayHooks hooks;
    hooks.updateSpawnPools = [](f32) { record("pools"); };
    hooks.updateStims = [](f32) { record("stims"); };
    setWorldGameplayHooks(hooks);

    ASSERT_TRUE(ZOR_ParticleGenerator::initPool());
    ZOR_ParticleGenerator* generator = ZOR_ParticleGenerator::getGenerator(g_freedParticleEntry);
    ASSERT_NE(generator, nullptr);
    ZOR_ParticleGenerator::freeGenerator(generator, g_freedParticleEntry);
    const i32 given = ZOR_ParticleGenerator::PoolEntryFreed;
    m_manager->update(0.5f);

    ASSERT_EQ(steps.size(), 2u);
    // The spawn pools come first: physics, menus, particles and cameras have
    // not run yet.
    EXPECT_EQ(steps[0].step, "pools");
    EXPECT_EQ(steps[0].physSteps, 0u);
    EXPECT_EQ(steps[0].menuUpdates, 0u);
    EXPECT_EQ(steps[0].particleEntryState, given);
    // The stims follow physics, menus and the particle flush; the cameras
    // end the update after them.
    EXPECT_EQ(steps[1].step, "stims");
    EXPECT_EQ(steps[1].physSteps, 1u);
    EXPECT_EQ(steps[1].menuUpdates, 1u);
    EXPECT_EQ(steps[1].particleEntryState, given - 1);
    EXPECT_EQ(steps[1].cameraEndUpdates, 0u);
    EXPECT_EQ(camera->getEndUpdateCount(), 1u);

    g_steps = nullptr;
    g_phys = nullptr;
    g_menus = nullptr;
    ZOR_ParticleGenerator::freePool();
    g_freedParticleEntry = -1;
    registry.m_physWorld = previousPhys;
    registry.m_menuManager = previousMenus;
    CameraControllerManager::destroy();
}

TEST_F(WorldManagerTest, ALoadedWorldIsFinalizedInSlicesAndGoesLiveOnce)
{
    RootSceneListener listener;
    m_manager->addWorldEventsListener(&listener);
    World* world = handBackLoadedWorld(1000);

    // 300, 300, 300 and 100 pickables: live on the fourth frame only.
    for (u32 frame = 1; frame <= 3; ++frame)
    {
        SCOPED_TRACE(frame);
        m_manager->update(0.016f);
        EXPECT_EQ(m_manager->getWorldCount(), 0u);
        EXPECT_TRUE(world->isLoading());
        EXPECT_TRUE(m_manager->isLoadingPending());
    }
    m_manager->update(0.016f);
    ASSERT_EQ(m_manager->getWorldCount(), 1u);
    EXPECT_EQ(m_manager->getWorldAt(0), world);
    EXPECT_TRUE(world->isFinalized());
    EXPECT_FALSE(world->isLoading());
    EXPECT_FALSE(m_manager->isLoadingPending());
    ASSERT_EQ(listener.m_rootScenes.size(), 1u);
    EXPECT_EQ(listener.m_rootScenes[0], world->getRootScene());

    m_manager->update(0.016f);
    EXPECT_EQ(listener.m_rootScenes.size(), 1u);
    m_manager->removeWorldEventsListener(&listener);
}

TEST_F(WorldManagerTest, DeletingALiveWorldTakesItApartInSlicesThenDeletesIt)
{
    World* world = handBackLoadedWorld(700);
    runUntilIdle();
    ASSERT_EQ(m_manager->getWorldCount(), 1u);
    world->setActive(true);
    const ObjectRef ref = world->getRef();

    m_manager->deleteWorld(world);
    EXPECT_EQ(m_manager->getWorldCount(), 0u);
    EXPECT_TRUE(world->isDeleting());
    EXPECT_FALSE(world->isActive());
    // 300, 300, 100: the start-destroy ends in the third frame.
    m_manager->update(0.016f);
    m_manager->update(0.016f);
    EXPECT_TRUE(world->isFinalized());
    m_manager->update(0.016f);
    EXPECT_FALSE(world->isFinalized());
    runUntilIdle();
    EXPECT_EQ(ref.getObject(), nullptr);
}

// A world loaded with its resources locked hands its path and its root
// scene's objects to the preload manager when it goes live, and unlocks them
// under the same name when it is deleted; a world without the flag locks
// nothing.
TEST_F(WorldManagerTest, AWorldWithLockedResourcesLocksThemWhileItLives)
{
    PreloadManager::create();
    PreloadManager* preload = PreloadManager::getInstance();
    ASSERT_NE(preload, nullptr);
    World* plain = handBackLoadedWorld(2);
    plain->setPath(Path("maps/plain.isc"));
    World* locked = handBackLoadedWorld(3);
    locked->setPath(Path("maps/keep.isc"));
    locked->setFlag(World::Flag_LockResources, true);
    m_manager->update(0.016f);
    ASSERT_EQ(m_manager->getWorldCount(), 2u);
    ASSERT_EQ(preload->getLockedSetCount(), 1u);
    EXPECT_TRUE(preload->getLockedSet(0)->name == Path("maps/keep.isc"));

    m_manager->deleteWorld(plain);
    EXPECT_EQ(preload->getLockedSetCount(), 1u);
    m_manager->deleteWorld(locked);
    EXPECT_EQ(preload->getLockedSetCount(), 0u);
    runUntilIdle();
    PreloadManager::destroy();
}

TEST_F(WorldManagerTest, AnEmptyWorldIsLiveAtOnce)
{
    World* world = createEmptyWorld();
    ASSERT_EQ(m_manager->getWorldCount(), 1u);
    EXPECT_TRUE(world->isLoaded());
    EXPECT_TRUE(world->isFinalized());
    EXPECT_FALSE(world->isLoading());
    ASSERT_NE(world->getRootScene(), nullptr);
    EXPECT_FALSE(m_manager->isLoadingPending());
}

// Every registered listener hears of an object's scene activation and
// deactivation and of the root scene's deletion, in the order the listeners
// joined.
TEST_F(WorldManagerTest, ListenersHearSceneAndObjectEventsInTheirOrder)
{
    struct Recorder : Interface_WorldEventsListener
    {
        Recorder(std::vector<std::string>& events, const char* name) : m_events(events), m_name(name) {}
        void onWorldRootSceneLoaded(Scene*) override { m_events.push_back(m_name + " root"); }
        void onSceneDelete(const Scene* scene) override
        {
            m_events.push_back(m_name + (scene == m_root ? " delete root" : " delete other"));
        }
        void onPickableSceneEnabled(const Scene* scene, Pickable* pickable) override
        {
            m_events.push_back(m_name + " enabled " + pickable->getUserFriendly().cStr() +
                               (scene == m_root ? " in root" : " elsewhere"));
        }
        void onPickableSceneDisabled(const Scene* scene, Pickable* pickable) override
        {
            m_events.push_back(m_name + " disabled " + pickable->getUserFriendly().cStr() +
                               (scene == m_root ? " in root" : " elsewhere"));
        }
        std::vector<std::string>& m_events;
        std::string m_name;
        const Scene* m_root = nullptr;
    };
    std::vector<std::string> events;
    Recorder first(events, "first");
    Recorder second(events, "second");
    m_manager->addWorldEventsListener(&second);
    m_manager->addWorldEventsListener(&first);
    World* world = createEmptyWorld();
    first.m_root = second.m_root = world->getRootScene();
    Actor* lamp = new Actor();
    lamp->setUserFriendly("lamp");
    lamp->onCreate();
    world->getRootScene()->registerPickable(lamp);
    world->setActive(true);
    world->setActive(false);
    m_manager->deleteWorld(world);
    runUntilIdle();
    const std::vector<std::string> expected = {"second enabled lamp in root",  "first enabled lamp in root",
                                               "second disabled lamp in root", "first disabled lamp in root",
                                               "second delete root",           "first delete root"};
    EXPECT_EQ(events, expected);
    m_manager->removeWorldEventsListener(&first);
    m_manager->removeWorldEventsListener(&second);
}

TEST_P(WorldManagerTest, AWorldDeletedWhileLoadingNeverGoesLive)
{
    startThread(GetParam());
    LoadWorldInfo info;
    info.path = Path("levels/never.isc");
    info.flags = LoadWorldInfo::Flag_LoadOnThread;
    World* world = m_manager->createAndLoadWorld(info);
    ASSERT_NE(world, nullptr);
    EXPECT_TRUE(world->isLoading());
    const ObjectRef ref = world->getRef();
    // Twice: both entries are handled in one pass, the world is deleted once.
    m_manager->deleteWorld(world);
    m_manager->deleteWorld(world);

    for (u32 frames = 0; frames < 100 && ref.getObject() != nullptr; ++frames)
    {
        frame();
        EXPECT_EQ(m_manager->getWorldCount(), 0u);
    }
    EXPECT_EQ(ref.getObject(), nullptr);
    runUntilIdle();
}

TEST_P(WorldManagerTest, ASpawnIsRegisteredInItsSceneWithItsLocalTransform)
{
    startThread(GetParam());
    World* world = createEmptyWorld();
    world->setPos(Vec3d(100.0f, 0.0f, 0.0f));
    Scene* root = world->getRootScene();

    for (bool async : {true, false})
    {
        SCOPED_TRACE(async ? "async" : "sync");
        SpawnActorInfo info;
        info.path = Path("actors/enemy.tpl");
        info.position = Vec3d(110.0f, 20.0f, 3.0f);
        info.scene = root->getRef();
        info.flags = SpawnActorInfo::Flag_LoadOnThread | (async ? SpawnActorInfo::Flag_Async : 0);
        Actor* actor = m_manager->spawnActor(info);
        ASSERT_NE(actor, nullptr);
        EXPECT_EQ(info.getActor(), actor);
        // The request holds the position local to the world's root scene.
        EXPECT_FLOAT_EQ(info.position.x, 10.0f);
        EXPECT_FLOAT_EQ(info.position.y, 20.0f);
        EXPECT_FLOAT_EQ(info.position.z, 3.0f);
        if (async)
        {
            EXPECT_TRUE(actor->hasStatus(Pickable::Status_Loading));
            runUntilIdle();
        }
        EXPECT_FALSE(actor->hasStatus(Pickable::Status_Loading));
        EXPECT_EQ(actor->getScene(), root);
        EXPECT_LT(root->getActors().find(actor), root->getActors().size());
        EXPECT_EQ(std::string(actor->getUserFriendly().cStr()).rfind("enemy", 0), 0u)
            << actor->getUserFriendly().cStr();
        EXPECT_EQ(m_manager->getPendingSpawnCount(), 0u);
    }
}

// The loading thread refuses a spawn of a file that is neither a template
// nor an actor instance. The request comes back as failed: the actor leaves
// flight and is deleted; a synchronous spawn returns null instead of waiting
// for ever.
TEST_P(WorldManagerTest, ARefusedSpawnEndsAndItsActorIsDeleted)
{
    ResourceManager resources;
    startThread(GetParam());
    World* world = createEmptyWorld();
    Scene* root = world->getRootScene();

    for (bool async : {true, false})
    {
        SCOPED_TRACE(async ? "async" : "sync");
        SpawnActorInfo info;
        info.path = Path("actors/enemy.xyz");
        info.scene = root->getRef();
        info.flags = SpawnActorInfo::Flag_LoadOnThread | (async ? SpawnActorInfo::Flag_Async : 0);
        Actor* actor = m_manager->spawnActor(info);
        const ActorRef ref = info.actor;
        if (async)
            ASSERT_NE(actor, nullptr);
        else
            EXPECT_EQ(actor, nullptr);
        const ResourceContainer* container = actor != nullptr ? &actor->getResourceContainer() : nullptr;
        runUntilIdle();
        EXPECT_EQ(ref.getObject(), nullptr);
        // The actor was created before it was refused: the resource manager
        // no longer lists its container.
        if (container != nullptr)
        {
            EXPECT_FALSE(resources.isResourceContainerRegistered(container));
        }
        EXPECT_EQ(m_manager->getPendingSpawnCount(), 0u);
        EXPECT_EQ(m_manager->getPendingDeleteCount(), 0u);
        EXPECT_EQ(root->getActors().size(), 0u);
    }
    EXPECT_FALSE(errors().empty());
}

TEST_P(WorldManagerTest, APickableDeletedInFlightIsNeverRegistered)
{
    startThread(GetParam());
    World* world = createEmptyWorld();
    Scene* root = world->getRootScene();
    SpawnActorInfo info;
    info.path = Path("actors/enemy.tpl");
    info.scene = root->getRef();
    Actor* actor = m_manager->spawnActor(info);
    ASSERT_NE(actor, nullptr);
    const ActorRef ref = info.actor;

    m_manager->deletePickable(actor);
    m_manager->deletePickable(actor);
    EXPECT_EQ(m_manager->getPendingDeleteCount(), 1u);
    runUntilIdle();
    EXPECT_EQ(ref.getObject(), nullptr);
    EXPECT_EQ(root->getActors().size(), 0u);
    EXPECT_EQ(m_manager->getPendingSpawnCount(), 0u);
}

TEST_P(WorldManagerTest, SpawnsInFlightTowardsADeletedWorldAreDeleted)
{
    startThread(GetParam());
    World* world = createEmptyWorld();
    SpawnActorInfo info;
    info.path = Path("actors/enemy.tpl");
    info.scene = world->getRootScene()->getRef();
    ASSERT_NE(m_manager->spawnActor(info), nullptr);
    const ActorRef actorRef = info.actor;
    const ObjectRef worldRef = world->getRef();

    m_manager->deleteWorld(world);
    EXPECT_EQ(m_manager->getPendingDeleteCount(), 1u);
    runUntilIdle();
    EXPECT_EQ(actorRef.getObject(), nullptr);
    EXPECT_EQ(worldRef.getObject(), nullptr);
}

TEST_F(WorldManagerTest, ASpawnedSubSceneActorIsNamedAfterItsSceneFile)
{
    AliasManager aliases;
    aliasSlot slot;
    slot.m_path = Path("enginedata/actors/subscene.tpl");
    aliases.getContainer().setSlot(String8("subsceneactor"), slot);
    World* world = createEmptyWorld();
    Scene* root = world->getRootScene();

    SpawnActorInfo info;
    info.subScenePath = Path("scenes/room.isc");
    info.scene = root->getRef();
    info.flags = SpawnActorInfo::Flag_LoadOnThread;
    SubSceneActor* actor = m_manager->spawnSubsceneActor(info, false);
    ASSERT_NE(actor, nullptr);
    EXPECT_EQ(info.path, slot.m_path);
    EXPECT_EQ(actor->getScene(), root);
    EXPECT_STREQ(actor->getUserFriendly().cStr(), "room_spawned");
    // Its sub scene, read without a world, joins the world of its scene.
    ASSERT_NE(actor->getSubScene(), nullptr);
    EXPECT_EQ(actor->getSubScene()->getWorld(), world);
    EXPECT_EQ(world->getSceneCount(), 2u);
}

TEST_F(WorldManagerTest, ASpawnWithoutFileOrArchiveIsRefusedAtOnce)
{
    SpawnActorInfo info;
    EXPECT_EQ(m_manager->spawnActor(info), nullptr);
    EXPECT_EQ(m_manager->getPendingSpawnCount(), 0u);
    EXPECT_FALSE(m_manager->hasRequestPending());
}

INSTANTIATE_TEST_SUITE_P(LoadingThread, WorldManagerTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info)
                         { return info.param ? "OnTheLoadingThread" : "OnTheMainThread"; });
