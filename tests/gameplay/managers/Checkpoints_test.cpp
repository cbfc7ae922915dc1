#include "core/object/IdServer.h"
#include "core/object/ObjectPath.h"
#include "core/string/String8.h"
#include "core/thread/Thread.h"
#include "engine/actors/Actor.h"
#include "engine/events/EventManager.h"
#include "engine/events/TriggerEvents.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/AI/FluidSimulation/QD2_SoftCollisionSimulationFluid.h"
#include "gameplay/AI/SoftCollisionSimulation/QD2_SoftCollisionSimulation.h"
#include "gameplay/Components/Misc/CheckpointComponent.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/Job/JobAsyncCheckPointSave.h"
#include "gameplay/Managers/GameManager.h"
#include "gameplay/Managers/GameManagerConfig_Template.h"
#include "gameplay/Managers/GameModeController.h"
#include "gameplay/Managers/GameScreens/GameScreen.h"
#include "gameplay/Managers/Player.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace ZOR;

namespace
{
std::vector<const Pickable*>* g_saved = nullptr;

// An actor that notes when it saves its checkpoint data.
class SavingActor : public Actor
{
public:
    void saveCheckpointData() override
    {
        if (g_saved != nullptr)
            g_saved->push_back(this);
    }
};

class CheckpointActor : public Actor
{
public:
    explicit CheckpointActor(u32 index, Vec3d position = Vec3d(0.0f, 0.0f, 0.0f))
    {
        m_component = new (MemoryId::mId_Component) CheckpointComponent();
        m_component->setActor(this);
        m_component->setIndex(index);
        addComponent(m_component);
        setPos(position);
    }
    CheckpointComponent* m_component;
};

class DoneCounter : public GameManager
{
public:
    DoneCounter() { s_instance = this; }
    const GameManagerConfig_Template* loadConfig(const Path&) override { return &m_config; }
    void onCheckpointSceneOperationDone() override { ++m_done; }
    GameManagerConfig_Template m_config;
    u32 m_done = 0;
};

class ReachedListener : public IEventListener
{
public:
    void onEvent(Event* event) override { m_senders.push_back(event->getSender()); }
    std::vector<ObjectRef> m_senders;
};

class TeleportedListener : public IEventListener
{
public:
    void onEvent(Event* event) override
    {
        m_checkpoints.push_back(static_cast<EventTeleportToCheckpoint*>(event)->getCheckpoint());
    }
    std::vector<Actor*> m_checkpoints;
};
// Every hook of a load or reload, in the order it reaches the controllers
// and the screen.
std::vector<std::string>* g_hooks = nullptr;

void note(const std::string& what)
{
    if (g_hooks != nullptr)
        g_hooks->push_back(what);
}

class NotingController : public GameModeController
{
public:
    using GameModeController::GameModeController;
    void onCheckPointLoaded(ObjectRef checkpoint) override
    {
        note("mode " + std::to_string(m_gameMode) + " loaded " + std::to_string(checkpoint.getValue()));
    }
    void onCheckpointLoadedFinished(ObjectRef checkpoint) override
    {
        note("mode " + std::to_string(m_gameMode) + " finished " + std::to_string(checkpoint.getValue()));
    }
    void reloadMap() override { note("mode " + std::to_string(m_gameMode) + " reload"); }
};

class NotingScreen : public GameScreen
{
public:
    void onCheckpointLoad() override { note("screen loaded"); }
    void onReload() override { note("screen reload"); }
    void onMapReloaded() override { note("screen reloaded"); }
    World* getWorld() const override { return m_world; }
    World* m_world = nullptr;
};

class RestartListener : public IEventListener
{
public:
    void onEvent(Event*) override { note("restart"); }
};
} // namespace

class CheckpointsTest : public ::testing::Test
{
protected:
    CheckpointsTest()
    {
        ThreadInfo::registerThreadEngineIndex(0);
        String8::createThreadsData();
        m_idServer = std::make_unique<IdServer>();
        Singletons::get().m_eventManager = &m_events;
        Scheduler::initSingleton();
        g_saved = &m_saved;
        m_world.addScene(&m_scene);
        m_manager.m_config.maxLocalPlayers = 2;
        m_manager.m_config.maxPlayers = 2;
        m_manager.loadTemplate();
        m_manager.init();
    }
    ~CheckpointsTest() override
    {
        g_saved = nullptr;
        Scheduler::destroySingleton();
        Singletons::get().m_eventManager = nullptr;
    }
    // Declared after a test's actors: takes them out of the scene and the
    // players before they go.
    struct Unplace
    {
        explicit Unplace(CheckpointsTest& test) : m_test(test) {}
        ~Unplace()
        {
            for (Pickable* pickable : m_test.m_placed)
                m_test.m_scene.unregisterPickable(pickable, false);
            m_test.m_scene.processUnregisterPending(false);
            m_test.m_placed.clear();
            for (u32 i = 0; i < m_test.m_manager.getPlayerSlotCount(); ++i)
            {
                Player* player = m_test.m_manager.getPlayer(i);
                while (player != nullptr && !player->getRegisteredActors().empty())
                    player->unregisterActor(player->getRegisteredActors()[0].actor);
            }
        }
        CheckpointsTest& m_test;
    };
    void place(Pickable& pickable, bool sceneContent = true)
    {
        pickable.setStatusBits(Pickable::Status_LevelData, sceneContent);
        m_scene.registerPickable(&pickable);
        m_placed.push_back(&pickable);
    }
    // Player i, active, in mode 0 with the actor as its main actor.
    void join(u32 index, Actor& actor)
    {
        Player* player = m_manager.getPlayer(index);
        player->registerActor(actor.getRef(), 0, StringID::Invalid, false, true, false, 0xFFFFFFFFu);
        m_manager.connectPlayer(index, index, false, false);
        player->changeGameMode(0, StringID("screen"));
        player->setCurrentActor(actor.getRef());
    }

    EventManager m_events;
    std::unique_ptr<IdServer> m_idServer;
    std::vector<const Pickable*> m_saved;
    std::vector<Pickable*> m_placed;
    World m_world;
    Scene m_scene;
    DoneCounter m_manager;
};

TEST_F(CheckpointsTest, LookupsPickTheNearestIndexAndWrap)
{
    CheckpointActor zero(0), two(2), five(5), secondTwo(2), elsewhere(3);
    Actor plain;
    Unplace unplace(*this);
    const ObjectRef world = m_world.getRef();
    place(zero);
    place(five);
    place(two);
    place(secondTwo);
    m_manager.registerCheckpoint(world, zero.getRef());
    m_manager.registerCheckpoint(world, two.getRef());
    m_manager.registerCheckpoint(world, two.getRef()); // listed once
    m_manager.registerCheckpoint(world, five.getRef());
    m_manager.registerCheckpoint(world, secondTwo.getRef());
    m_manager.registerCheckpoint(world, plain.getRef()); // no component: skipped
    m_manager.registerCheckpoint(ObjectRef(12345u), elsewhere.getRef());
    EXPECT_EQ(m_manager.getCheckpoints().size(), 6u);

    struct Case
    {
        u32 index;
        Actor* nearest;
        Actor* forward;
        Actor* backward;
    };
    const Case cases[] = {
        {0, &zero, &zero, &zero}, {1, &zero, &two, &zero}, {2, &two, &two, &two},
        {3, &two, &five, &two},   {4, &five, &five, &two}, {9, &five, &zero, &five},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(m_manager.getCheckpointFromIndex(world, c.index), c.nearest) << c.index;
        EXPECT_EQ(m_manager.getNextCheckpointFromIndex(world, c.index, true), c.forward) << c.index;
        EXPECT_EQ(m_manager.getNextCheckpointFromIndex(world, c.index, false), c.backward) << c.index;
    }
    EXPECT_EQ(m_manager.getFirstCheckpoint(world), &zero);
    m_manager.setFirstCheckpointIndex(4);
    EXPECT_EQ(m_manager.getFirstCheckpoint(world), &five);
    EXPECT_EQ(m_manager.getCheckpointFromIndex(ObjectRef(999u), 0), nullptr);

    // From the highest, forward wraps to the lowest, and back again.
    EXPECT_EQ(m_manager.getNextCheckpoint(true), nullptr);
    m_manager.setCurrentCheckpoint(&five);
    EXPECT_EQ(m_manager.getCurrentCheckpointWorld(), world);
    EXPECT_EQ(m_manager.getCurrentCheckpointScene(), m_scene.getRef());
    EXPECT_EQ(m_manager.getNextCheckpoint(true), &zero);
    m_manager.setCurrentCheckpoint(&zero);
    EXPECT_EQ(m_manager.getNextCheckpoint(false), &five);
    m_manager.requestTeleportToNextCheckpoint(true);
    EXPECT_EQ(m_manager.getCurrentCheckpoint(), &two);

    m_manager.unregisterCheckpoint(world, two.getRef());
    EXPECT_EQ(m_manager.getCheckpointFromIndex(world, 2), &secondTwo);
    m_manager.setCurrentCheckpoint(nullptr);
    EXPECT_FALSE(m_manager.getCurrentCheckpointWorld().isValid());
}

TEST_F(CheckpointsTest, ReachingTheCurrentCheckpointAgainIsSilentUnlessForced)
{
    ReachedListener reached;
    m_events.registerEvent(EventCheckpointReached::GetClassCRCStatic(), &reached);
    CheckpointActor first(0), second(1);
    Unplace unplace(*this);
    place(first);
    place(second);
    m_manager.setCurrentCheckpoint(&first);
    m_manager.onReachedCheckpoint(first.getRef(), m_world.getRef(), false);
    EXPECT_TRUE(reached.m_senders.empty());
    m_manager.onReachedCheckpoint(first.getRef(), m_world.getRef(), true);
    m_manager.onReachedCheckpoint(second.getRef(), m_world.getRef(), false);
    ASSERT_EQ(reached.m_senders.size(), 2u);
    EXPECT_EQ(reached.m_senders[1], second.getRef());
    m_events.unregisterEvent(EventCheckpointReached::GetClassCRCStatic(), &reached);
}

// The active players land side by side at the checkpoint, which becomes the
// current one; a plain actor as target moves them without that.
TEST_F(CheckpointsTest, TeleportingBringsTheActivePlayersThere)
{
    TeleportedListener teleported;
    m_events.registerEvent(EventTeleportToCheckpoint::GetClassCRCStatic(), &teleported);
    Actor hero, sidekick;
    join(0, hero);
    join(1, sidekick);
    CheckpointActor checkpoint(3, Vec3d(10.0f, 4.0f, 0.0f));
    Actor target, spot;
    Unplace unplace(*this);
    // The second player placed goes to the link tagged with rank 1; the link
    // for rank 0 does not resolve, so the first stays on the checkpoint.
    LinkComponent* links = new (MemoryId::mId_Component) LinkComponent();
    links->setActor(&checkpoint);
    checkpoint.addComponent(links);
    const char* ranks[][2] = {{"nowhere", "0"}, {"spot", "1"}};
    for (const auto& rank : ranks)
    {
        LinkComponent::TagValue tag;
        tag.m_tag = StringID(CheckpointComponent::SpawnRankTagId);
        tag.m_value = String8(rank[1]);
        links->addChild(ObjectPath(String8(rank[0]))).addTag(tag);
    }
    spot.setUserFriendly(String8("spot"));
    spot.setPos(Vec3d(12.0f, 5.0f, 0.0f));
    place(checkpoint);
    place(spot);

    m_manager.teleportToCheckpoint(&checkpoint);
    EXPECT_EQ(hero.get2DPos(), Vec2d(10.0f, 4.0f));
    EXPECT_EQ(sidekick.get2DPos(), Vec2d(12.0f, 5.0f));
    EXPECT_EQ(m_manager.getCurrentCheckpoint(), &checkpoint);
    EXPECT_EQ(teleported.m_checkpoints, std::vector<Actor*>{&checkpoint});

    // An inactive player stays where it is.
    m_manager.deactivatePlayer(1);
    target.setPos(Vec3d(-3.0f, 1.0f, 0.0f));
    m_manager.teleportToCheckpoint(&target);
    EXPECT_EQ(hero.get2DPos(), Vec2d(-3.0f, 1.0f));
    EXPECT_EQ(sidekick.get2DPos(), Vec2d(12.0f, 5.0f));
    EXPECT_EQ(m_manager.getCurrentCheckpoint(), &checkpoint);
    EXPECT_EQ(teleported.m_checkpoints.size(), 1u);

    // Back to the current checkpoint, with a save queued for the next update.
    m_manager.teleportToCurrentCheckpoint(true);
    EXPECT_EQ(hero.get2DPos(), Vec2d(10.0f, 4.0f));
    EXPECT_EQ(m_manager.getNextCheckpointOperation(), GameManager::CheckpointOperation_Save);
    m_events.unregisterEvent(EventTeleportToCheckpoint::GetClassCRCStatic(), &teleported);
}

// The players' actors and the scene's content are split over the two jobs
// (the first takes the remainder); the last job's done flag reaches the done
// hook on the next update, once.
TEST_F(CheckpointsTest, SceneSaveRunsTheJobsDuringTheDisplay)
{
    SavingActor hero;
    join(0, hero);
    SavingActor content[6];
    SavingActor spawned; // not scene content: not saved
    Unplace unplace(*this);
    for (SavingActor& actor : content)
        place(actor);
    place(spawned, false);

    m_manager.triggerCheckPointSceneOperation(); // nothing pending
    EXPECT_TRUE(m_saved.empty());

    m_manager.checkpointSaveSceneActorsData(&m_scene);
    ASSERT_EQ(m_saved.size(), 1u); // the active player's actor, at once
    m_saved.clear();
    EXPECT_TRUE(m_manager.getCheckpointSceneAsyncInfo().pending);

    m_manager.triggerCheckPointSceneOperation();
    const GameManager::checkpointSceneAsyncInfo& info = m_manager.getCheckpointSceneAsyncInfo();
    ASSERT_EQ(info.pickables.size(), 7u);
    EXPECT_EQ(info.jobs[0].getBegin(), 0u);
    EXPECT_EQ(info.jobs[0].getEnd(), 4u);
    EXPECT_EQ(info.jobs[1].getBegin(), 4u);
    EXPECT_EQ(info.jobs[1].getEnd(), 7u);
    EXPECT_FALSE(info.jobs[0].isLast());
    EXPECT_TRUE(info.jobs[1].isLast());
    std::vector<const Pickable*> expected = {&hero};
    for (const SavingActor& actor : content)
        expected.push_back(&actor);
    EXPECT_EQ(m_saved, expected);
    EXPECT_TRUE(m_manager.isCheckpointOperationDone());

    m_manager.waitCheckpointSceneOperation();
    EXPECT_FALSE(info.pending);
    EXPECT_EQ(info.scene, nullptr);
    EXPECT_EQ(m_manager.m_done, 0u);
    m_manager.update(0.016f);
    EXPECT_EQ(m_manager.m_done, 1u);
    m_manager.update(0.016f);
    EXPECT_EQ(m_manager.m_done, 1u);
}

TEST_F(CheckpointsTest, WithNothingToSaveTheLastJobStillReportsDone)
{
    World other;
    Scene lonely;
    other.addScene(&lonely);
    m_manager.checkpointSaveSceneActorsData(&lonely);
    m_manager.triggerCheckPointSceneOperation();
    const GameManager::checkpointSceneAsyncInfo& info = m_manager.getCheckpointSceneAsyncInfo();
    EXPECT_EQ(info.jobs[0].getEnd(), 0u);
    EXPECT_EQ(info.jobs[1].getEnd(), 0u);
    EXPECT_TRUE(m_manager.isCheckpointOperationDone());
    m_manager.checkpointSaveSceneActorsData(nullptr); // nothing
    m_manager.waitCheckpointSceneOperation();
    EXPECT_FALSE(info.pending);
}

// The force jobs run their simulation's pass over their context's range
// into their context's buffer when the scheduler takes them, and stay with
// their holder.
TEST_F(CheckpointsTest, ForceJobsRunTheirSimulationsPass)
{
    QD2_SoftCollisionSimulation soft;
    QD2_SoftCollisionSimulationFluid fluid;
    ASSERT_TRUE(soft.initSimulation(nullptr, 1.0f));
    ASSERT_TRUE(fluid.initSimulation(nullptr, 1.0f));
    soft.initData(4, 0.0f, 1.0f, 0.5f, 0.5f, false);
    fluid.initData(4, 0.0f, 1.0f, 0.5f, 0.5f, false);
    fluid.m_interactionDistSq = 1.0f;
    for (u32 i = 0; i < 2; ++i)
    {
        QD2_SoftCollisionParticle* p = soft.addParticle(Vec2d(5.0f + 0.5f * i, 5.0f), 0.5f, Vec2d(0.0f, 0.0f), 0);
        p->m_repulsion = 10.0f;
        fluid.addParticle(Vec2d(5.0f + 0.5f * i, 5.0f), 0.5f, Vec2d(0.0f, 0.0f), 0)->m_repulsion = 10.0f;
    }
    soft.refreshParticlesOnGrid();
    fluid.refreshParticlesOnGrid();
    JobSoftCollisionForce softJob;
    JobFluidForce fluidJob;
    contextSoftCollisionExecuteForce softContext;
    softContext.m_end = 1;
    softContext.m_bufferIndex = 1;
    contextFluidExecuteForce fluidContext;
    fluidContext.m_start = 1;
    fluidContext.m_end = 2;
    softJob.setup(&soft, softContext);
    fluidJob.setup(&fluid, fluidContext);
    EXPECT_NE(softJob.getTag(), fluidJob.getTag());
    EXPECT_NE(fluidJob.getTag(), JobAsyncCheckPointSave::Tag);

    Scheduler::getSingleton()->pushJob(&softJob);
    Scheduler::getSingleton()->pushJob(&fluidJob);
    // Particle 0 pushed particle 1 to the right, into buffer 1 only.
    EXPECT_GT(soft.getForceBuffer(1)[1].x, 0.0f);
    EXPECT_EQ(soft.getForceBuffer(0)[1].x, 0.0f);
    // Particle 1 pushed particle 0 to the left, and counted it.
    EXPECT_EQ(fluid.getParticle(1)->m_neighbourCount, 1);
    EXPECT_EQ(fluid.getParticle(0)->m_neighbourCount, 0);
}

// A loaded checkpoint goes to every controller in mode order, then to the
// screen; a map reload resets the screen's world, the screen and the
// controllers, then tells everyone. Without a screen or a world nothing
// happens.
TEST_F(CheckpointsTest, LoadsAndReloadsReachControllersThenScreen)
{
    std::vector<std::string> hooks;
    g_hooks = &hooks;
    RestartListener restarts;
    m_events.registerEvent(EventMapRestart::GetClassCRCStatic(), &restarts);
    CheckpointActor checkpoint(0);
    Unplace unplace(*this);
    place(checkpoint);
    const std::string ref = std::to_string(checkpoint.getRef().getValue());
    const std::string none = std::to_string(ObjectRef().getValue());

    m_manager.onCheckpointLoaded(&checkpoint);
    m_manager.onMapReloaded();
    m_manager.reloadMap();
    EXPECT_TRUE(hooks.empty()); // no controller, no screen

    m_manager.setGameModeController(2, GameModeController::CreateController<NotingController>(2));
    m_manager.setGameModeController(0, GameModeController::CreateController<NotingController>(0));
    NotingScreen screen;
    m_manager.setGameScreen(&screen);
    m_manager.onCheckpointLoaded(&checkpoint);
    m_manager.onCheckpointLoaded(nullptr);
    m_manager.onCheckpointLoadedFinished();
    m_manager.setCurrentCheckpoint(&checkpoint);
    m_manager.onCheckpointLoadedFinished();
    m_manager.reloadMap(); // the screen has no world
    m_manager.onMapReloaded();
    EXPECT_EQ(hooks, (std::vector<std::string>{"mode 0 loaded " + ref, "mode 2 loaded " + ref, "screen loaded",
                                               "screen loaded", "mode 0 finished " + none, "mode 2 finished " + none,
                                               "mode 0 finished " + ref, "mode 2 finished " + ref, "screen reloaded"}));

    hooks.clear();
    screen.m_world = &m_world;
    m_manager.reloadMap();
    EXPECT_EQ(hooks, (std::vector<std::string>{"screen reload", "mode 0 reload", "mode 2 reload", "restart"}));

    m_manager.resetCurrentGameScreen(nullptr, 0);
    m_events.unregisterEvent(EventMapRestart::GetClassCRCStatic(), &restarts);
    g_hooks = nullptr;
}
