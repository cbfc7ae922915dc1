#include "EngineObjects.h"
#include "core/object/IdServer.h"
#include "core/thread/Thread.h"
#include "engine/actors/Actor.h"
#include "engine/actors/ActorsManager.h"
#include "engine/actors/SubSceneActor.h"
#include "engine/actors/components/KeepAliveComponent.h"
#include "engine/display/frieze/Frise.h"
#include "engine/hooks/WorldGameplayHooks.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/scene/WorldManager.h"
#include "engine/scene/WorldUpdateElement.h"
#include "engine/singleton/Singletons.h"

#include <gtest/gtest.h>

#include "EngineHooksScope.h"
#include <memory>
#include <string>
#include <vector>

using namespace ZOR;

namespace
{
std::vector<std::string>* g_calls = nullptr;

void note(const std::string& text)
{
    if (g_calls != nullptr)
        g_calls->push_back(text);
}

// A placed object that counts the life-cycle steps the world drives.
class Probe : public Pickable
{
public:
    void onFinalizeLoadDelayed() override
    {
        ++finalized;
        Pickable::onFinalizeLoadDelayed();
    }
    void onSceneActive() override
    {
        ++active;
        Pickable::onSceneActive();
    }
    void onSceneActiveDelayed() override
    {
        ++activeDelayed;
        Pickable::onSceneActiveDelayed();
    }
    void onSceneInactiveDelayed() override
    {
        ++inactiveDelayed;
        Pickable::onSceneInactiveDelayed();
    }
    void onStartDestroyDelayed() override
    {
        ++startDestroyed;
        Pickable::onStartDestroyDelayed();
    }
    int finalized = 0;
    int active = 0;
    int activeDelayed = 0;
    int inactiveDelayed = 0;
    int startDestroyed = 0;
};

// An actor that notes the reload steps with their kind.
class ReloadActor : public Actor
{
public:
    void onLoaded(HotReloadType kind) override
    {
        note("loaded " + std::to_string(kind));
        Actor::onLoaded(kind);
    }
    void finalizeReload(bool running, HotReloadType kind) override
    {
        note("finalizeReload " + std::to_string(kind));
        Actor::finalizeReload(running, kind);
    }
    void onLoadedCheckpoint() override
    {
        note("checkpoint");
        Actor::onLoadedCheckpoint();
    }
};

void mapEnabled(World*)
{
    note("map enabled");
}
void mapDisabled(World*)
{
    note("map disabled");
}
} // namespace

class WorldTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_engine = std::make_unique<EngineObjects>();
        g_calls = &m_calls;
        WorldGameplayHooks hooks;
        hooks.broadcastMapEnabled = &mapEnabled;
        hooks.broadcastMapDisabled = &mapDisabled;
        setWorldGameplayHooks(hooks);
    }
    void TearDown() override
    {
        m_world.reset();
        for (Probe* probe : m_probes)
            delete probe;
        m_probes.clear();
        setWorldGameplayHooks({});
        g_calls = nullptr;
        m_engine.reset();
    }

    // A world whose root scene holds count probes (owned by the test).
    World& makeWorld(u32 count)
    {
        m_world = std::make_unique<World>();
        Scene* root = new Scene();
        m_world->addScene(root);
        for (u32 i = 0; i < count; ++i)
        {
            Probe* probe = new Probe();
            m_probes.push_back(probe);
            root->registerPickable(probe);
        }
        return *m_world;
    }

    template <typename F>
    int sum(F field) const
    {
        int total = 0;
        for (const Probe* probe : m_probes)
            total += field(*probe);
        return total;
    }

    std::unique_ptr<EngineObjects> m_engine;
    std::unique_ptr<World> m_world;
    std::vector<Probe*> m_probes;
    std::vector<std::string> m_calls;
};

TEST_F(WorldTest, IdentityAndDefaults)
{
    World world;
    EXPECT_EQ(World::GetClassCRCStatic(), 0xC5218963u);
    EXPECT_TRUE(world.IsClassCRC(0xBFC64EFBu)); // BaseObject
    EXPECT_EQ(world.getObjectKind(), 11u);
    EXPECT_EQ(world.getFlags(), u32(World::Flag_AllowUpdate));
    EXPECT_EQ(world.getScale(), Vec2d(1.0f, 1.0f));
    EXPECT_EQ(world.getRootScene(), nullptr);
    EXPECT_FALSE(world.isSlicedOperationInProgress());
    EXPECT_NE(m_engine->idServer->getObject(world.getRef().getValue()), nullptr);
}

TEST_F(WorldTest, FinalizeRunsInSlicesOf300SkippingObjectsBeingDestroyed)
{
    World& world = makeWorld(1000);
    // A run-time spawn is not finalized by the world.
    Probe* spawned = m_probes[10];
    spawned->setStatusBits(Pickable::Status_LevelData, false);

    world.finalizeLoadDelayed();
    EXPECT_EQ(sum([](const Probe& p) { return p.finalized; }), 300);
    EXPECT_TRUE(world.getRootScene()->isFinalized());
    EXPECT_FALSE(world.isFinalized());
    EXPECT_EQ(world.getDelayedOperation(), u32(World::Operation_Finalize));

    // Five objects ahead of the cursor ask for destruction: skipped, not counted.
    for (u32 i = 400; i < 405; ++i)
        m_probes[i]->setStatusBits(Pickable::Status_DestructionRequested, true);
    const int expected[] = {600, 900, 994};
    for (int total : expected)
    {
        EXPECT_FALSE(world.isFinalized());
        world.finalizeLoadDelayed();
        EXPECT_EQ(sum([](const Probe& p) { return p.finalized; }), total);
    }
    EXPECT_TRUE(world.isFinalized());
    EXPECT_FALSE(world.isSlicedOperationInProgress());
    EXPECT_EQ(spawned->finalized, 0);
    EXPECT_EQ(m_probes[402]->finalized, 0);

    // Once finalized nothing more happens.
    world.finalizeLoadDelayed();
    world.finalizeLoad();
    EXPECT_EQ(sum([](const Probe& p) { return p.finalized; }), 994);
}

TEST_F(WorldTest, FinalizeAtOnceFinishesTheSliceInProgress)
{
    World& world = makeWorld(500);
    world.finalizeLoadDelayed();
    world.finalizeLoad();
    EXPECT_TRUE(world.isFinalized());
    EXPECT_FALSE(world.isSlicedOperationInProgress());
    // Every object finalized exactly once, by the slices.
    for (const Probe* probe : m_probes)
        EXPECT_EQ(probe->finalized, 1);
}

// Activating while the finalize runs in slices leaves the finalize's list to
// the finalize: every object is finalized once, by its slices.
TEST_F(WorldTest, ActivatingDuringASlicedFinalizeLeavesItsListToIt)
{
    World& world = makeWorld(500);
    world.finalizeLoadDelayed();
    world.setActive(true);
    EXPECT_TRUE(world.isActive());
    EXPECT_EQ(sum([](const Probe& p) { return p.activeDelayed; }), 0);
    world.finalizeLoadDelayed();
    EXPECT_TRUE(world.isFinalized());
    for (const Probe* probe : m_probes)
        EXPECT_EQ(probe->finalized, 1);
}

TEST_F(WorldTest, ActivatingDuringASlicedDeactivationFinishesItFirst)
{
    World& world = makeWorld(400);
    world.finalizeLoad();
    world.setActive(true);
    EXPECT_EQ(sum([](const Probe& p) { return p.active; }), 400);

    world.setActiveDelayed(false);
    EXPECT_TRUE(world.isActive()); // the flag changes when the slices end
    EXPECT_EQ(sum([](const Probe& p) { return p.inactiveDelayed; }), 300);

    world.setActive(true);
    EXPECT_TRUE(world.isActive());
    EXPECT_FALSE(world.isSlicedOperationInProgress());
    for (const Probe* probe : m_probes)
    {
        EXPECT_EQ(probe->inactiveDelayed, 1);
        EXPECT_EQ(probe->active, 2);
    }
    EXPECT_EQ(m_calls, (std::vector<std::string>{"map enabled", "map disabled", "map enabled"}));
}

TEST_F(WorldTest, SlicedActivationMarksEveryScene)
{
    World& world = makeWorld(350);
    world.finalizeLoad();
    world.setActiveDelayed(true);
    EXPECT_FALSE(world.isActive());
    EXPECT_FALSE(world.getRootScene()->isActive());
    world.setActiveDelayed(true);
    EXPECT_TRUE(world.isActive());
    EXPECT_TRUE(world.getRootScene()->isActive());
    EXPECT_EQ(sum([](const Probe& p) { return p.activeDelayed; }), 350);
    EXPECT_EQ(m_calls, (std::vector<std::string>{"map enabled"}));
    // Asking again for the state it has does nothing.
    world.setActiveDelayed(true);
    EXPECT_EQ(sum([](const Probe& p) { return p.activeDelayed; }), 350);
}

TEST_F(WorldTest, StartDestroyCountsEveryObjectAndLeavesTheIdServer)
{
    World& world = makeWorld(700);
    const ObjectRef ref = world.getRef();
    // Not finalized: nothing happens.
    world.onStartDestroyDelayed();
    EXPECT_EQ(sum([](const Probe& p) { return p.startDestroyed; }), 0);

    world.finalizeLoad();
    m_probes[5]->setStatusBits(Pickable::Status_DestructionRequested, true);
    const int expected[] = {300, 600, 700};
    for (int total : expected)
    {
        EXPECT_TRUE(world.isFinalized());
        world.onStartDestroyDelayed();
        EXPECT_EQ(sum([](const Probe& p) { return p.startDestroyed; }), total);
    }
    EXPECT_FALSE(world.isFinalized());
    EXPECT_TRUE(world.isDestroyed());
    EXPECT_EQ(m_engine->idServer->getObject(ref.getValue()), nullptr);
    // Deleting the world does not unregister it a second time (the id
    // server would log an unknown handle).
}

TEST_F(WorldTest, WorldWithoutRootSceneChangesStateAtOnce)
{
    World world;
    world.finalizeLoadDelayed();
    EXPECT_TRUE(world.isFinalized());
    world.setActiveDelayed(true);
    EXPECT_TRUE(world.isActive());
    world.setActive(false);
    EXPECT_FALSE(world.isActive());
    world.onStartDestroyDelayed();
    EXPECT_FALSE(world.isFinalized());
    EXPECT_TRUE(world.isDestroyed());
    EXPECT_TRUE(world.isPhysicalReady());
    world.reload(false); // nothing to reload
    world.setFlag(World::Flag_Loading, true);
    EXPECT_FALSE(world.isPhysicalReady());
}

TEST_F(WorldTest, AddedSceneTakesTheWorldsState)
{
    struct Case
    {
        bool loaded, finalized, active;
    };
    const Case cases[] = {{true, true, true}, {true, true, false}, {true, false, false}, {false, false, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.loaded) + std::to_string(c.finalized) + std::to_string(c.active));
        World world;
        Scene* root = new Scene();
        world.addScene(root);
        if (c.loaded)
            world.onLoaded();
        if (c.finalized)
            world.finalizeLoad();
        world.setActive(c.active);

        Scene* added = new Scene();
        Probe* probe = new Probe();
        added->registerPickable(probe);
        world.addScene(added);
        EXPECT_EQ(added->getWorld(), &world);
        EXPECT_EQ(world.getSceneCount(), 2u);
        EXPECT_EQ(added->isLoaded(), c.loaded);
        EXPECT_EQ(added->isFinalized(), c.finalized);
        EXPECT_EQ(added->isActive(), c.active);

        // removeScene keeps the others and ignores a scene it does not hold.
        world.removeScene(added);
        world.removeScene(added);
        EXPECT_EQ(world.getSceneCount(), 1u);
        EXPECT_EQ(added->getWorld(), nullptr);
        added->unregisterPickable(probe, false);
        added->flushPending(false, false);
        delete added;
        delete probe;
        root->destroy();
        delete root;
    }
}

TEST_F(WorldTest, SceneOfASubSceneActorIsLeftToItsActor)
{
    World& world = makeWorld(0);
    world.onLoaded();
    world.finalizeLoad();
    world.setActive(true);
    SubSceneActor holder;
    Scene sub;
    sub.setSubSceneActorHolder(&holder);
    world.addScene(&sub);
    EXPECT_FALSE(sub.isLoaded());
    EXPECT_FALSE(sub.isActive());
    world.removeScene(&sub);
    sub.setSubSceneActorHolder(nullptr);
}

TEST_F(WorldTest, AllowUpdateAndAlwaysActiveReachEveryObject)
{
    World& world = makeWorld(3);
    std::vector<WorldUpdateElement> elements(2);
    m_probes[0]->setWorldUpdateElement(&elements[0]);
    m_probes[2]->setWorldUpdateElement(&elements[1]);
    for (WorldUpdateElement& element : elements)
        element.setFlag(WorldUpdateElement::Flag_AllowUpdate, true);

    world.setAllowUpdate(false);
    EXPECT_FALSE(world.getAllowUpdate());
    for (const WorldUpdateElement& element : elements)
        EXPECT_FALSE(element.isAllowUpdate());
    world.setAllowUpdate(true);
    for (const WorldUpdateElement& element : elements)
        EXPECT_TRUE(element.isAllowUpdate());

    // Always-active contents put every object into the world update's
    // always-active set, without the gameplay layer: the engine keeps the set
    // itself. A 2D object is left out.
    std::vector<WorldUpdateElement> more(3);
    m_probes[1]->setWorldUpdateElement(&more[0]);
    Probe* flat = new Probe();
    m_probes.push_back(flat);
    world.getRootScene()->registerPickable(flat);
    flat->setIs2D(true);
    flat->setWorldUpdateElement(&more[1]);
    const ZOR::Test::EngineHooksScope scope;
    hooks::clearEngineHooks();
    world.setAlwaysActiveContents(true);
    EXPECT_TRUE(elements[0].isAlwaysActive());
    elements[0].setFlag(WorldUpdateElement::Flag_AlwaysActive, false);
    world.setAlwaysActiveContents(true); // unchanged: nobody is told again
    EXPECT_FALSE(elements[0].isAlwaysActive()) << "told again";
    // An object registered later in a world with always-active contents goes
    // the same way.
    Probe* late = new Probe();
    m_probes.push_back(late);
    late->setWorldUpdateElement(&more[2]);
    world.getRootScene()->registerPickable(late);
    EXPECT_TRUE(world.getAlwaysActiveContents());
    EXPECT_TRUE(more[0].isAlwaysActive());
    EXPECT_TRUE(elements[1].isAlwaysActive());
    EXPECT_FALSE(more[1].isAlwaysActive()) << "2D";
    EXPECT_TRUE(more[2].isAlwaysActive()) << "registered later";
    for (Probe* probe : m_probes)
        probe->setWorldUpdateElement(nullptr);
}

TEST_F(WorldTest, ReloadPassesItsKindAndRestoresTransforms)
{
    // Checkpoint data is restored only from a checkpoint, after every
    // transform is reset.
    struct Case
    {
        bool fromCheckpoint;
        u32 kind;
        std::vector<std::string> afterReset;
    };
    for (const Case& c : {Case{false, 1u, {}}, Case{true, 2u, {"checkpoint"}}})
    {
        SCOPED_TRACE(c.fromCheckpoint);
        m_calls.clear();
        World& world = makeWorld(1);
        Scene* root = world.getRootScene();
        ReloadActor* actor = new ReloadActor();
        root->registerPickable(actor);
        Probe* probe = m_probes.back();
        probe->setLocalInitialPos(Vec3d(1.0f, 2.0f, 0.0f));
        probe->setPos(Vec3d(8.0f, 8.0f, 0.0f));
        world.finalizeLoad();
        world.setActive(true);
        m_calls.clear();

        world.reload(c.fromCheckpoint);
        const std::string kind = std::to_string(c.kind);
        std::vector<std::string> expected{"map disabled", "loaded " + kind, "finalizeReload " + kind};
        expected.insert(expected.end(), c.afterReset.begin(), c.afterReset.end());
        expected.push_back("map enabled");
        EXPECT_EQ(m_calls, expected);
        EXPECT_EQ(probe->getPos(), Vec3d(1.0f, 2.0f, 0.0f));
        EXPECT_TRUE(world.isActive());
        root->unregisterPickable(probe, false);
        root->flushPending(false, false);
        root->destroy();
        delete root;
        m_world.reset();
    }
}

TEST_F(WorldTest, DestroyDeletesTheRootSceneOfALoadedWorldOnly)
{
    World& world = makeWorld(0);
    Scene* root = world.getRootScene();
    const ObjectRef sceneRef = root->getRef();
    world.onLoaded();
    EXPECT_TRUE(world.isLoaded());
    world.onDestroy();
    EXPECT_FALSE(world.isLoaded());
    EXPECT_EQ(world.getRootScene(), nullptr);
    EXPECT_EQ(m_engine->idServer->getObject(sceneRef.getValue()), nullptr);

    // A world whose root scene was taken out is deleted without touching it.
    auto other = std::make_unique<World>();
    Scene* kept = new Scene();
    other->addScene(kept);
    other->removeScene(kept);
    other.reset();
    EXPECT_NE(m_engine->idServer->getObject(kept->getRef().getValue()), nullptr);
    EXPECT_EQ(kept->getWorld(), nullptr);
    delete kept;
}
