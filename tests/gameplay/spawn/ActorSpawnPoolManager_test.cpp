// Actor spawn pools: requests and their counts, the ready step once the
// source actor has loaded, advance actors handed out and replaced, the
// release after the delay, and a prefill whose spawn yields nothing.

#include "core/archive/ArchiveMemory.h"
#include "core/object/IdServer.h"
#include "core/string/String8.h"
#include "core/thread/Thread.h"
#include "engine/actors/Actor.h"
#include "engine/resources/ResourceContainer.h"
#include "engine/scene/WorldLoadInfo.h"
#include "gameplay/ActorSpawnPoolManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace ZOR
{
namespace
{
const Path PoolPath("actors/bullet.act");
const Path OtherPath("actors/balloon.act");
const Path ThirdPath("actors/crate.act");

// Spawns bare actors, still loading, and records what it was asked; a
// number of spawns can be made to yield nothing.
class ScriptedPools : public ActorSpawnPoolManager
{
public:
    struct Spawn
    {
        bool fromArchive;
        Actor* actor;
    };

    ~ScriptedPools() override
    {
        flushPools();
        for (const Spawn& spawn : m_spawns)
            delete spawn.actor;
    }

    Actor* spawnActor(SpawnActorInfo& info) const override
    {
        if (m_failures > 0)
        {
            --m_failures;
            m_spawns.push_back({info.archive.getSize() > 0, nullptr});
            return nullptr;
        }
        Actor* actor = new Actor();
        actor->setStatusBits(Pickable::Status_Loading, true);
        m_spawns.push_back({info.archive.getSize() > 0, actor});
        return actor;
    }
    void deleteActor(Actor* actor) const override
    {
        m_deleted.push_back(actor);
        if (m_onDelete)
            m_onDelete(actor);
    }

    Actor* source(const Path& path) const { return getPool(path)->sourceActor; }
    void finishLoading(const Path& path) { source(path)->setStatusBits(Pickable::Status_Loading, false); }
    u32 held(const Path& path) const { return getPool(path)->actors.size(); }
    bool deleted(const Actor* actor) const
    {
        return std::find(m_deleted.begin(), m_deleted.end(), actor) != m_deleted.end();
    }

    mutable std::vector<Spawn> m_spawns;
    mutable std::vector<Actor*> m_deleted;
    mutable u32 m_failures = 0;
    // What deleting an actor does besides (its own spawners leaving pools).
    std::function<void(Actor*)> m_onDelete;
};

class ActorSpawnPoolManagerTest : public ::testing::Test
{
protected:
    ActorSpawnPoolManagerTest()
    {
        ThreadInfo::registerThreadEngineIndex(0);
        String8::createThreadsData();
        m_ids = new IdServer();
        m_pools = new ScriptedPools();
    }
    ~ActorSpawnPoolManagerTest() override
    {
        delete m_pools;
        delete m_ids;
        ThreadInfo::unregisterThreadEngineIndex();
    }

    IdServer* m_ids = nullptr;
    ScriptedPools* m_pools = nullptr;
};

TEST_F(ActorSpawnPoolManagerTest, RequestsShareOnePoolWithinItsMaximum)
{
    m_pools->registerForRequest(ObjectRef(1u), nullptr, Path(), 1, 1);
    EXPECT_EQ(m_pools->getPoolCount(), 0u);
    EXPECT_EQ(m_pools->requestSpawn(Path()), nullptr);
    EXPECT_EQ(m_pools->requestSpawn(PoolPath), nullptr); // never registered: no spawn
    EXPECT_TRUE(m_pools->m_spawns.empty());

    struct Case
    {
        u32 count, maxCount;
        u32 requestCount, wanted, max;
    };
    const Case cases[] = {
        {3, 1, 1, 1, 1}, // asks for more than its maximum
        {1, 1, 0, 1, 1}, // the pool already keeps one
        {2, 4, 2, 3, 4}, // a larger maximum raises the pool's
        {5, 2, 1, 4, 4}, // a smaller one does not lower it
    };
    u32 requester = 1;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(requester);
        m_pools->registerForRequest(ObjectRef(requester++), nullptr, PoolPath, c.count, c.maxCount);
        ASSERT_EQ(m_pools->getPoolCount(), 1u);
        const ActorSpawnPoolManager::Pool* pool = m_pools->getPool(PoolPath);
        EXPECT_EQ(pool->requests.back().count, c.requestCount);
        EXPECT_EQ(pool->wantedCount, c.wanted);
        EXPECT_EQ(pool->maxCount, c.max);
    }
    EXPECT_EQ(m_pools->m_spawns.size(), 1u); // the source actor alone
}

TEST_F(ActorSpawnPoolManagerTest, PoolHandsOutAdvanceActorsOnceReady)
{
    ResourceContainer requesterResources;
    m_pools->registerForRequest(ObjectRef(1u), &requesterResources, PoolPath, 2, 3);
    Actor* source = m_pools->source(PoolPath);
    ASSERT_NE(source, nullptr);
    EXPECT_FALSE(m_pools->m_spawns[0].fromArchive);
    EXPECT_TRUE(m_pools->isBusyLoading());

    // Before the source has loaded: every request spawns from the path and
    // nothing is held in advance.
    m_pools->update(1.0f / 30.0f);
    EXPECT_FALSE(m_pools->isRegisteredSourceReady(PoolPath));
    Actor* early = m_pools->requestSpawn(PoolPath);
    ASSERT_NE(early, nullptr);
    EXPECT_FALSE(m_pools->m_spawns.back().fromArchive);
    EXPECT_EQ(m_pools->held(PoolPath), 0u);
    EXPECT_FALSE(requesterResources.hasChild(&source->getResourceContainer()));

    // Loaded: the next step makes the pool ready, keeps its serialized copy,
    // links the resources and spawns the wanted actors from the copy.
    m_pools->finishLoading(PoolPath);
    const size_t spawnsBefore = m_pools->m_spawns.size();
    m_pools->update(1.0f / 30.0f);
    EXPECT_TRUE(m_pools->isRegisteredSourceReady(PoolPath));
    EXPECT_FALSE(m_pools->isBusyLoading());
    ASSERT_NE(m_pools->getPool(PoolPath)->sourceArchive, nullptr);
    EXPECT_GT(m_pools->getPool(PoolPath)->sourceArchive->getSize(), 0);
    EXPECT_TRUE(requesterResources.hasChild(&source->getResourceContainer()));
    ASSERT_EQ(m_pools->held(PoolPath), 2u);
    ASSERT_EQ(m_pools->m_spawns.size(), spawnsBefore + 2);
    EXPECT_TRUE(m_pools->m_spawns.back().fromArchive);
    Actor* oldest = m_pools->getPool(PoolPath)->actors[0];

    // A request takes the oldest advance actor and a replacement is spawned
    // at once.
    EXPECT_EQ(m_pools->requestSpawn(PoolPath), oldest);
    EXPECT_EQ(m_pools->held(PoolPath), 2u);
    EXPECT_EQ(m_pools->m_spawns.size(), spawnsBefore + 3);
    EXPECT_NE(m_pools->getPool(PoolPath)->actors[0], oldest);

    // The last request goes: the advance actors are deleted at once, the
    // resources unlinked, and the pool lives on until its delay runs out.
    const Actor* held0 = m_pools->getPool(PoolPath)->actors[0];
    m_pools->unregisterForRequest(ObjectRef(1u), PoolPath);
    EXPECT_EQ(m_pools->held(PoolPath), 0u);
    EXPECT_TRUE(m_pools->deleted(held0));
    EXPECT_FALSE(requesterResources.hasChild(&source->getResourceContainer()));
    m_pools->update(1.5f);
    EXPECT_EQ(m_pools->getPoolCount(), 1u);
    m_pools->update(0.5f); // 2.0 s in all: released
    EXPECT_EQ(m_pools->getPoolCount(), 0u);
    EXPECT_TRUE(m_pools->deleted(source));
}

TEST_F(ActorSpawnPoolManagerTest, RegistrationBeforeTheDelayKeepsThePool)
{
    m_pools->registerForRequest(ObjectRef(1u), nullptr, PoolPath, 1, 1);
    m_pools->finishLoading(PoolPath);
    m_pools->update(0.1f);
    const ArchiveMemory* archive = m_pools->getPool(PoolPath)->sourceArchive;
    m_pools->unregisterForRequest(ObjectRef(1u), PoolPath);
    m_pools->update(1.9f);
    m_pools->registerForRequest(ObjectRef(2u), nullptr, PoolPath, 1, 1);
    m_pools->update(5.0f);
    ASSERT_EQ(m_pools->getPoolCount(), 1u);
    EXPECT_EQ(m_pools->getPool(PoolPath)->sourceArchive, archive);
    EXPECT_EQ(m_pools->held(PoolPath), 1u);

    // Unregistering a stranger changes nothing but arms the timer of a pool
    // without requests; the released pool's place goes to the last one,
    // stepped in the same frame.
    m_pools->registerForRequest(ObjectRef(3u), nullptr, OtherPath, 1, 1);
    m_pools->unregisterForRequest(ObjectRef(9u), PoolPath);
    EXPECT_EQ(m_pools->getPool(PoolPath)->requests.size(), 1u);
    m_pools->unregisterForRequest(ObjectRef(2u), PoolPath);
    m_pools->unregisterForRequest(ObjectRef(3u), OtherPath);
    m_pools->update(2.0f);
    EXPECT_EQ(m_pools->getPoolCount(), 0u);
}

// A spawn that yields nothing stops the prefill for that call instead of
// retrying; the pool fills at its next hand-out.
TEST_F(ActorSpawnPoolManagerTest, PrefillStopsWhenASpawnYieldsNothing)
{
    m_pools->registerForRequest(ObjectRef(1u), nullptr, PoolPath, 3, 3);
    m_pools->finishLoading(PoolPath);
    m_pools->m_failures = 2;
    const size_t spawnsBefore = m_pools->m_spawns.size();
    m_pools->update(0.1f); // ready step: its first spawn fails
    EXPECT_TRUE(m_pools->isRegisteredSourceReady(PoolPath));
    EXPECT_EQ(m_pools->m_spawns.size(), spawnsBefore + 1);
    EXPECT_EQ(m_pools->held(PoolPath), 0u);

    EXPECT_EQ(m_pools->requestSpawn(PoolPath), nullptr); // the second failure
    EXPECT_EQ(m_pools->held(PoolPath), 3u);              // then the fill succeeds
}

// The flush deletes the source actors of pools without requests first, since
// a source actor's own spawners hold requests on other pools; it stops once
// two passes free nothing, then deletes what is left, and leaves the advance
// actors to their world.
TEST_F(ActorSpawnPoolManagerTest, FlushDeletesIdleSourcesBeforeTheOthers)
{
    m_pools->registerForRequest(ObjectRef(2u), nullptr, PoolPath, 1, 1); // a spawner of OtherPath's source
    m_pools->registerForRequest(ObjectRef(1u), nullptr, OtherPath, 1, 1);
    m_pools->registerForRequest(ObjectRef(3u), nullptr, ThirdPath, 1, 1);
    m_pools->finishLoading(ThirdPath);
    m_pools->update(0.1f);
    ASSERT_EQ(m_pools->held(ThirdPath), 1u);
    Actor* advance = m_pools->getPool(ThirdPath)->actors[0];
    m_pools->unregisterForRequest(ObjectRef(1u), OtherPath);

    Actor* idle = m_pools->source(OtherPath);
    Actor* freed = m_pools->source(PoolPath);
    Actor* busy = m_pools->source(ThirdPath);
    m_pools->m_onDelete = [&](Actor* actor)
    {
        if (actor == idle)
            m_pools->unregisterForRequest(ObjectRef(2u), PoolPath);
    };
    m_pools->m_deleted.clear();
    m_pools->flushPools();
    m_pools->m_onDelete = nullptr;
    EXPECT_EQ(m_pools->m_deleted, (std::vector<Actor*>{idle, freed, busy}));
    EXPECT_FALSE(m_pools->deleted(advance));
    EXPECT_EQ(m_pools->getPoolCount(), 0u);
}
} // namespace
} // namespace ZOR
