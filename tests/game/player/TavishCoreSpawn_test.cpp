// The player controller's hold on its physics at load and activation (the
// physics update runs, the animation's matching filter follows the
// collision filter), and the accessory and item a checkpoint spawns through
// the world manager.

#include "TavishFixture.h"

#include "engine/scene/World.h"
#include "engine/scene/WorldLoadInfo.h"
#include "engine/scene/WorldManager.h"

#include <gtest/gtest.h>

#include <memory>

using namespace ZOR;
using namespace ZOR::TavishTest;

namespace
{
using TavishCoreSpawn = TavishWorld;

TEST_F(TavishCoreSpawn, LoadRunsThePhysicsAndTheFilterWordsStayEqual)
{
    LKF_Tavish* tavish = makeCharacter(Vec3d(0.0f, 0.0f, 0.0f), {}, false);
    // Whatever stopped the physics before a reload, the load lets it run.
    m_physics->setUpdateDisabled(true);
    tavish->onFinalizeLoad();
    EXPECT_FALSE(m_physics->isUpdateDisabled());

    struct Case
    {
        const char* name;
        void (*reset)(LKF_Tavish&);
    } cases[] = {{"activation", [](LKF_Tavish& t) { t.onBecomeActive(); }},
                 {"checkpoint load", [](LKF_Tavish& t) { t.onCheckpointLoaded(); }}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_physics->m_collisionFilter = 2;
        m_anim->setMatchingFilter(0);
        c.reset(*tavish);
        EXPECT_EQ(m_physics->m_collisionFilter, LKF_Tavish::k_collisionFilter);
        EXPECT_EQ(m_anim->getMatchingFilter(), LKF_Tavish::k_collisionFilter);
    }
}

// The unit world with a world manager and an empty world (no loading
// thread: a spawn by path is made at once). The character stands in the
// world's root scene, where the spawns land.
class TavishSpawnWorld : public TavishWorld
{
protected:
    TavishSpawnWorld() : m_worlds(std::make_unique<WorldManager>())
    {
        LoadWorldInfo info;
        info.path = Path("levels/empty.isc");
        info.flags = LoadWorldInfo::Flag_Empty;
        m_world = m_worlds->createAndLoadWorld(info);
    }
    ~TavishSpawnWorld() override
    {
        // The character goes back to the fixture's scene; the world deletes
        // what was spawned into it.
        if (m_character != nullptr && m_character->getScene() == root())
        {
            root()->unregisterPickable(m_character, false);
            root()->processUnregisterPending(false);
            m_scene.registerPickable(m_character);
        }
        m_worlds->destroy();
        m_worlds.reset();
    }

    Scene* root() const { return m_world->getRootScene(); }

    LKF_Tavish* makeSpawner(const Vec3d& pos = Vec3d(0.0f, 0.0f, 0.0f))
    {
        LKF_Tavish* tavish = makeCharacter(pos);
        m_scene.unregisterPickable(m_character, false);
        m_scene.processUnregisterPending(false);
        root()->registerPickable(m_character);
        // Registering takes the scene's placement: put the character back.
        m_character->setPos(pos);
        return tavish;
    }

    std::unique_ptr<WorldManager> m_worlds;
    World* m_world = nullptr;
};

TEST_F(TavishSpawnWorld, CheckpointSpawnsTheAccessoryAndTheItemAtTheCharacter)
{
    LKF_Tavish* tavish = makeSpawner(Vec3d(3.0f, 0.0f, 0.0f));
    ASSERT_NE(m_world, nullptr);
    tavish->onCheckpointReached(placeCheckpoint("world/acc/hat.tpl", "world/items/key.tpl")->GetActor(), false);

    Actor* accessory = tavish->m_checkpointActor.getActor();
    ASSERT_NE(accessory, nullptr);
    EXPECT_EQ(accessory->getScene(), m_character->getScene());
    EXPECT_FLOAT_EQ(accessory->get2DPos().x, 3.0f);
    EXPECT_TRUE(tavish->m_checkpointActorPath == Path("world/acc/hat.tpl"));
    EXPECT_FALSE(tavish->m_checkpointActorBound) << "the next update binds it";

    Actor* item = tavish->m_checkpointItem.getActor();
    ASSERT_NE(item, nullptr);
    EXPECT_NE(item, accessory);
    EXPECT_EQ(tavish->getInteractionActor(), item->getRef());
    EXPECT_TRUE(tavish->m_checkpointItemPath == Path("world/items/key.tpl"));
    EXPECT_TRUE(tavish->m_carriedItemPending) << "the next update takes it";

    // The same checkpoint again keeps both.
    tavish->onCheckpointReached(placeCheckpoint("world/acc/hat.tpl", "world/items/key.tpl")->GetActor(), false);
    EXPECT_EQ(tavish->m_checkpointActor.getActor(), accessory);
    EXPECT_EQ(tavish->m_checkpointItem.getActor(), item);

    // The update binds the accessory to the character.
    step();
    EXPECT_TRUE(tavish->m_checkpointActorBound);
    EXPECT_TRUE(m_errors.empty()) << m_errors.front();
}

TEST_F(TavishSpawnWorld, SpawnAnswersNoneForAnEmptyOrRefusedPath)
{
    LKF_Tavish* tavish = makeSpawner();
    EXPECT_FALSE(tavish->spawnActorFromCheckpoint(Path()).isValid());
    EXPECT_FALSE(tavish->spawnActorFromCheckpoint(Path("world/items/key.xyz")).isValid());
    EXPECT_TRUE(tavish->spawnActorFromCheckpoint(Path("world/items/key.tpl")).isValid());
}
} // namespace
