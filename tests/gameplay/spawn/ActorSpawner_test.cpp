// The pooled actor spawner: pending spawns placed in request order once
// loaded, placement fields, queued events and the callback, spawns whose
// actor is gone, a missing target scene, clear(), and the naming of many
// spawns of one base.

#include "../../engine/components/ComponentTestSupport.h"

#include "engine/scene/WorldLoadInfo.h"
#include "gameplay/AI/ActorSpawner.h"
#include "gameplay/ActorSpawnPoolManager.h"

#include <string>
#include <vector>

using namespace ZOR;
using namespace ZOR::componentstest;

namespace
{
const Path SpawnPath("actors/label.act");

// Hands out test actors, still loading, and keeps them.
class HeldPools : public ActorSpawnPoolManager
{
public:
    ~HeldPools() override { flushPools(); }
    Actor* spawnActor(SpawnActorInfo&) const override
    {
        if (m_giveNothing)
            return nullptr;
        TestActor* actor = new TestActor();
        actor->setStatusBits(Pickable::Status_Loading, true);
        actor->setUserFriendly(String8("label"));
        m_spawned.push_back(actor);
        return actor;
    }
    void deleteActor(Actor*) const override {}

    mutable std::vector<TestActor*> m_spawned;
    bool m_giveNothing = false;
};

class ActorSpawnerTest : public ComponentWorld
{
protected:
    ActorSpawnerTest() { m_spawner.setSpawnPools(&m_pools); }
    ~ActorSpawnerTest() override
    {
        m_spawner.clear();
        for (TestActor* actor : m_pools.m_spawned)
            if (actor->getScene() != nullptr)
                actor->getScene()->unregisterPickable(actor, false);
        m_spawnScene.processUnregisterPending(false);
        for (TestActor* actor : m_pools.m_spawned)
            delete actor;
    }

    static void loaded(Actor* actor) { actor->setStatusBits(Pickable::Status_Loading, false); }

    HeldPools m_pools;
    ActorSpawner m_spawner;
    // Made once the id server runs, so that its reference resolves.
    Scene m_spawnScene;
};

struct CallbackLog
{
    std::vector<Actor*> actors;
    static void record(void* self, Actor* actor) { static_cast<CallbackLog*>(self)->actors.push_back(actor); }
};

TEST_F(ActorSpawnerTest, LoadedSpawnsArePlacedInRequestOrder)
{
    m_spawner.registerInPool(ObjectRef(7u), nullptr, SpawnPath, 2, 8);
    ASSERT_NE(m_pools.getPool(SpawnPath), nullptr);
    CallbackLog log;
    m_spawner.m_callback = &CallbackLog::record;
    m_spawner.m_callbackUserData = &log;

    ActorSpawner::Spawn& first = m_spawner.spawnActor(Vec3d(10.0f, 20.0f, 3.0f), 0.5f, true, &m_spawnScene);
    first.m_name = String8("btn");
    first.m_scale = Vec2d(2.0f, 3.0f);
    first.m_enable = true;
    EventGeneric* queued = new EventGeneric();
    queued->setId(StringID("hello"));
    first.m_events.push_back(queued);
    Actor* firstActor = first.m_actor;
    ActorSpawner::Spawn& second = m_spawner.spawnActor(Vec3d(1.0f, 2.0f, 9.0f), 0.0f, false, nullptr);
    second.m_place2D = true;
    second.m_targetScene = m_spawnScene.getRef();
    Actor* secondActor = second.m_actor;
    ASSERT_NE(firstActor, nullptr);
    ASSERT_NE(secondActor, nullptr);
    secondActor->setScale(Vec2d(4.0f, 4.0f));
    secondActor->setPos(Vec3d(0.0f, 0.0f, 5.0f));

    // Still loading: kept through any number of updates.
    m_spawner.update(nullptr);
    m_spawner.update(nullptr);
    EXPECT_EQ(m_spawner.getPendingCount(), 2u);
    EXPECT_EQ(firstActor->getScene(), nullptr);

    loaded(firstActor);
    loaded(secondActor);
    m_spawner.update(nullptr);
    EXPECT_EQ(m_spawner.getPendingCount(), 0u);
    EXPECT_EQ(log.actors, (std::vector<Actor*>{firstActor, secondActor}));
    EXPECT_EQ(firstActor->getScene(), &m_spawnScene);
    EXPECT_EQ(firstActor->getPos(), Vec3d(10.0f, 20.0f, 3.0f));
    EXPECT_FLOAT_EQ(firstActor->getAngle(), 0.5f);
    EXPECT_TRUE(firstActor->isFlipped());
    EXPECT_EQ(firstActor->getScale(), Vec2d(2.0f, 3.0f));
    EXPECT_TRUE(firstActor->isEnabled());
    EXPECT_EQ(std::string(firstActor->getUserFriendly().cStr()).rfind("btn_label", 0), 0u);
    // The 2D placement keeps the actor's depth; a (0, 0) scale keeps its own.
    EXPECT_EQ(secondActor->getPos(), Vec3d(1.0f, 2.0f, 5.0f));
    EXPECT_EQ(secondActor->getScale(), Vec2d(4.0f, 4.0f));
    EXPECT_EQ(std::string(secondActor->getUserFriendly().cStr()).rfind("_label", 0), 0u);
}

TEST_F(ActorSpawnerTest, GoneActorsAndMissingScenesEndTheirSpawns)
{
    m_spawner.registerInPool(ObjectRef(7u), nullptr, SpawnPath, 1, 1);
    m_pools.m_giveNothing = true;
    EXPECT_EQ(m_spawner.spawnActor().m_actor, nullptr);
    m_pools.m_giveNothing = false;
    ActorSpawner::Spawn& noScene = m_spawner.spawnActor();
    auto* orphan = static_cast<TestActor*>(noScene.m_actor);
    ActorSpawner::Spawn& destroyed = m_spawner.spawnActor();
    destroyed.m_actor->setStatusBits(Pickable::Status_DestructionRequested, true);
    loaded(orphan);

    m_spawner.update(nullptr);
    EXPECT_EQ(m_spawner.getPendingCount(), 0u);
    EXPECT_EQ(orphan->m_destructionRequests, 1u); // ready with nowhere to go
    EXPECT_EQ(orphan->getScene(), nullptr);

    // clear(): pending actors are destroyed and the pool request leaves.
    auto* pending = static_cast<TestActor*>(m_spawner.spawnActor().m_actor);
    m_spawner.clear();
    EXPECT_EQ(pending->m_destructionRequests, 1u);
    EXPECT_EQ(m_spawner.getPendingCount(), 0u);
    EXPECT_FALSE(m_spawner.isRegistered());
    EXPECT_TRUE(m_pools.getPool(SpawnPath)->requests.empty());
}

// Each spawn is named after the ones before it ("_label", "_label@1", ...),
// and naming one tries a few names however many copies the scene holds:
// 1,024 spawns of one base take at most 3 names tried each, where trying
// every taken name in turn would make half a million.
TEST_F(ActorSpawnerTest, ManySpawnsOfOneBaseAreNamedInOrderInAFewTriesEach)
{
    constexpr u32 Count = 1024;
    m_spawner.registerInPool(ObjectRef(7u), nullptr, SpawnPath, Count, Count);
    std::vector<Actor*> spawned;
    for (u32 i = 0; i < Count; ++i)
    {
        spawned.push_back(m_spawner.spawnActor(Vec3d(), 0.0f, false, &m_spawnScene).m_actor);
        ASSERT_NE(spawned.back(), nullptr);
        loaded(spawned.back());
    }
    const u64 before = m_spawnScene.getNameProbeCount();
    m_spawner.update(nullptr);
    EXPECT_EQ(m_spawner.getPendingCount(), 0u);
    EXPECT_LE(m_spawnScene.getNameProbeCount() - before, 3u * Count);
    for (u32 i = 0; i < Count; ++i)
    {
        const std::string expected = i == 0 ? std::string("_label") : "_label@" + std::to_string(i);
        ASSERT_EQ(spawned[i]->getUserFriendly().cStr(), expected);
        ASSERT_EQ(spawned[i]->getScene(), &m_spawnScene);
    }
}
} // namespace
