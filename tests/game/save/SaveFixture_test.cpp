// The save content against a fixture written byte by byte by
// tests/data/save/make_save_fixture.py (not by the game's writer): it reads
// into the fields it holds and is written back to the same bytes.

#include "SaveTestSupport.h"

#include "../../support/TestData.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace ZOR
{
namespace
{
using SaveTest::Bytes;

TEST(SaveContentFixture, ReadsIntoItsFieldsAndWritesBackTheSameBytes)
{
    // The class id the script writes.
    EXPECT_EQ(LKF_PersistentGameData_Level::GetClassCRCStatic(), 0xB13BC918u);
    std::ifstream in(ZOR::Test::testDataFolder() + "/save/universe_one_level.bin", std::ios::binary);
    const Bytes fixture((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(fixture.empty());

    SaveTest::World world;
    ArchiveMemory archive(fixture.data(), static_cast<i32>(fixture.size()));
    ASSERT_TRUE(world.data->loadUniverseFromArchive(&archive));
    EXPECT_EQ(archive.getPosition(), static_cast<i32>(fixture.size()));

    LKF_PersistentGameData_Universe& universe = world.universe();
    ASSERT_EQ(universe.getLevels().size(), 1u);
    const LKF_PersistentGameData_Level* level = universe.getGameLevel(StringID(0x4C455631u));
    ASSERT_NE(level, nullptr);
    EXPECT_STREQ(level->m_lastCheckpointText.cStr(), "root|cp_1");
    EXPECT_EQ(level->m_checkpointActorData.size(), 1u);
    EXPECT_EQ(level->m_foundBits, 0x5u);
    EXPECT_EQ(level->m_medals, 0x21u);
    EXPECT_TRUE(level->m_completed && level->m_visited);
    EXPECT_EQ(level->m_levelType, 0u);
    ASSERT_EQ(level->m_wikiEarned.size(), 1u);
    EXPECT_EQ(level->m_wikiEarned[0].m_idCount, 2u);
    EXPECT_EQ(level->m_wikiEarned[0].m_ids[1], 78u);
    EXPECT_EQ(level->m_wikiEarned[0].m_status, WikiItem::Read);
    EXPECT_STREQ(level->m_wikiEarned[0].m_mapPath.getBasename(), "map_a.isc");
    // The totals follow the actions in id order.
    const f32 a = world.stats->GetTotalOf(StringID("action_a"), 0, true);
    const f32 b = world.stats->GetTotalOf(StringID("action_b"), 0, true);
    EXPECT_EQ(StringID("action_a").getId() < StringID("action_b").getId() ? a : b, 1.5f);
    EXPECT_EQ(a + b, 4.5f);
    EXPECT_EQ(universe.m_playTime, 3600u);
    EXPECT_EQ(universe.m_cluesOpened, 4u);
    EXPECT_TRUE(universe.m_spareFlags[7]);
    EXPECT_TRUE(universe.m_healDone[0]);
    EXPECT_STREQ(universe.m_mapToContinue.getBasename(), "map_b.isc");
    EXPECT_EQ(universe.m_sessionNumber, 3u);
    EXPECT_EQ(universe.m_progression, 2u);
    ASSERT_EQ(universe.m_nodes.size(), 1u);
    EXPECT_TRUE(universe.m_nodes[0].m_flags[2]);
    EXPECT_TRUE(universe.m_options.m_saved && universe.m_options.m_veteran);
    EXPECT_STREQ(universe.m_options.m_reservedTexts[1].cStr(), "kept");
    EXPECT_TRUE(universe.m_progressSaved);
    ASSERT_EQ(universe.m_diaries.m_characterLists.size(), 2u);
    EXPECT_EQ(universe.m_diaries.m_characterLists[1].m_pagesRead.size(), 2u);
    EXPECT_TRUE(universe.m_spareFlag2);
    EXPECT_FALSE(universe.m_friendsInvited);

    EXPECT_EQ(SaveTest::contentOf(universe), fixture);
}
} // namespace
} // namespace ZOR
