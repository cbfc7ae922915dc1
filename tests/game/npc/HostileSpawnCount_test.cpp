// Level data that asks the character spawner for too many characters: the
// count read from the level is bounded at load (one log line naming the
// actor, the field and the value); an ordinary count spawns as asked.

#include "../player/TavishFixture.h"

#include "LogLineCapture.h"

#include "LKF/LDonly/NPCSpawnerComponent.h"
#include "gameplay/GameplayEvents.h"

#include <gtest/gtest.h>

#include <string>

namespace ZOR
{
namespace
{
class HostileSpawnCount : public TavishTest::TavishWorld
{
protected:
    // A spawner whose count is read from cooked fields asking for that many,
    // loaded, made active and sent an EventSpawn: the spawns queued.
    u32 spawnsQueued(u32 count)
    {
        LKF_NPCSpawnerComponent source;
        source.m_npcPath = Path("world/npc/guard.act");
        source.m_count = count;
        source.m_spacing = Vec2d(2.0f, 0.0f);
        source.m_spawnTrigger = LKF_NPCSpawnerComponent::Trigger_OnEvent;
        auto* spawner = new (MemoryId::mId_Component) LKF_NPCSpawnerComponent();
        EXPECT_TRUE(TavishTest::readFields(*spawner, TavishTest::cookFields(source)));
        Actor* actor = placeActor(Vec3d(10.0f, 1.0f, 0.0f), {spawner});
        actor->setUserFriendly(String8("spawner"));
        spawner->onFinalizeLoad();
        spawner->onBecomeActive();
        EventSpawn spawn;
        spawner->onEvent(&spawn);
        const u32 queued = spawner->getSpawner().getPendingCount();
        for (int frame = 0; frame < 3; ++frame)
            spawner->Update(1.0f / 60.0f);
        spawner->getSpawner().clear();
        return queued;
    }
};

TEST_F(HostileSpawnCount, ACountAboveTheLimitIsBoundedAndLoggedAnOrdinaryOneSpawnsAsAsked)
{
    struct Row
    {
        u32 count;
        u32 queued;
        const char* logged; // empty: no log line
    } rows[] = {
        {1000000u, LKF_NPCSpawnerComponent::MaxSpawnCount, "\"spawner\" asks count = 1000000, above the limit of 1024"},
        {4294967295u, LKF_NPCSpawnerComponent::MaxSpawnCount, "\"spawner\" asks count = 4294967295"},
        {3u, 3u, ""},
        {0u, 0u, ""},
    };
    for (const Row& row : rows)
    {
        ZOR::Test::LogLineCapture log;
        EXPECT_EQ(spawnsQueued(row.count), row.queued) << row.count;
        if (row.logged[0] != '\0')
        {
            EXPECT_NE(log.lines.find(row.logged), std::string::npos) << log.lines;
        }
        else
        {
            EXPECT_EQ(log.lines.find("asks"), std::string::npos) << log.lines;
        }
    }
}
} // namespace
} // namespace ZOR
