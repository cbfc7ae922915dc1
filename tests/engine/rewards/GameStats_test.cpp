#include "RewardTestSupport.h"

#include "core/archive/ArchiveMemory.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "engine/reward/RewardManager.h"

namespace ZOR
{
namespace
{
using RewardTest::kJumps;
using RewardTest::StatsFixture;

const StringID kCoins("STAT_COINS");

TEST_F(StatsFixture, PlayerSlotsComeFromTheGameOrDefaultToFive)
{
    EXPECT_EQ(m_stats.getPlayerCount(), 5u);
    RewardTest::gameState().maxPlayers = 2;
    GameStatsManager configured;
    configured.init();
    EXPECT_EQ(configured.getPlayerCount(), 2u);
    EXPECT_EQ(GameStatsManager::getptr(), &configured);
}

TEST_F(StatsFixture, ActionsCountInTheCurrentSessionOnlyForPresentPlayers)
{
    EXPECT_EQ(m_stats.GetTotalOf(kJumps, 0, true), -1.0f);
    EXPECT_EQ(m_stats.GetTotalOf(kJumps, 3, false), -1.0f);
    m_stats.AddAction(kJumps);

    m_stats.ActionAddValue(kJumps, 1, 2.0f);
    EXPECT_TRUE(m_stats.hasChangedThisFrame());
    EXPECT_EQ(m_stats.GetTotalOf(kJumps, 1, true), 2.0f);
    EXPECT_EQ(m_stats.GetTotalOf(kJumps, 1, false), 0.0f);

    m_stats.AddPlayer(1);
    m_stats.ActionAddValue(kJumps, 1, 3.0f);
    EXPECT_EQ(m_stats.GetTotalOf(kJumps, 1, true), 5.0f);
    EXPECT_EQ(m_stats.GetTotalOf(kJumps, 1, false), 3.0f);

    // An index past the player count means player 0.
    m_stats.ActionAddValue(kJumps, 99, 4.0f);
    EXPECT_EQ(m_stats.GetTotalOf(kJumps, 0, true), 4.0f);
    EXPECT_EQ(m_stats.GetTotalOf(kJumps, 42, true), 4.0f);

    // An unregistered action changes nothing but still marks the frame.
    m_stats.postUpdate();
    m_stats.ActionAddValue(kCoins, 0, 1.0f);
    EXPECT_TRUE(m_stats.hasChangedThisFrame());
    EXPECT_EQ(m_stats.GetTotalOf(kCoins, 0, true), -1.0f);
}

TEST_F(StatsFixture, PostUpdateClearsTheFrameButKeepsCurrentSessionUpdates)
{
    m_stats.AddAction(kJumps);
    m_stats.AddPlayer(0);
    m_stats.ActionAddValue(kJumps, 0, 1.0f);
    m_stats.GlobalEvent(StringID("EVT"), 3.0f);
    m_stats.GlobalEvent(StringID("EVT"), 7.0f);
    f32 latest = 0.0f;
    ASSERT_TRUE(m_stats.GetGlobalEventFloatValue(StringID("EVT"), latest));
    EXPECT_EQ(latest, 7.0f);
    EXPECT_TRUE(m_stats.GlobalEventHasFloatValue(StringID("EVT"), 3.0f));
    EXPECT_FALSE(m_stats.GlobalEventHasFloatValue(StringID("EVT"), 5.0f));
    m_stats.GlobalEvent(StringID("EVT_TEXT"), StringID("red"));
    EXPECT_TRUE(m_stats.GlobalEventHasStringValue(StringID("EVT_TEXT"), StringID("red")));

    m_stats.postUpdate();
    EXPECT_FALSE(m_stats.hasChangedThisFrame());
    EXPECT_FALSE(m_stats.GetGlobalEventFloatValue(StringID("EVT"), latest));
    EXPECT_FALSE(m_stats.GlobalEventHasFloatValue(StringID("EVT"), 3.0f));
    EXPECT_FALSE(m_stats.IsActionMapValueUpdated(m_stats.getAllTimeSession(), kJumps, 0));
    EXPECT_TRUE(m_stats.IsActionMapValueUpdated(m_stats.getCurrentSession(), kJumps, 0));
    EXPECT_FALSE(m_stats.IsActionMapValueUpdated(nullptr, kJumps, 0));

    m_stats.Reset();
    EXPECT_FALSE(m_stats.IsActionMapValueUpdated(m_stats.getCurrentSession(), kJumps, 0));
    EXPECT_EQ(m_stats.GetTotalOf(kJumps, 0, true), 0.0f);
}

TEST_F(StatsFixture, AddPlayerTwiceKeepsTheFirstJoinTime)
{
    m_clock.now = 10.0;
    m_stats.AddPlayer(2);
    m_clock.now = 20.0;
    m_stats.AddPlayer(2);
    EXPECT_EQ(m_stats.getCurrentSession()->players[2].joinTime, 10.0f);
    m_stats.RemovePlayer(2);
    EXPECT_FALSE(m_stats.getCurrentSession()->players[2].present);
    EXPECT_EQ(m_stats.getCurrentSession()->players[2].leaveTime, 20.0f);
}

TEST_F(StatsFixture, SaveRoundTripsTotalsAndRefusesAnotherActionSet)
{
    m_stats.AddAction(kJumps);
    m_stats.AddAction(kCoins);
    m_stats.ActionAddValue(kJumps, 0, 4.0f);
    m_stats.ActionAddValue(kCoins, 0, 9.0f);

    GameStatsManager::SaveSession save;
    EXPECT_FALSE(m_stats.backupSaveSession(nullptr, 0));
    EXPECT_FALSE(m_stats.backupSaveSession(&save, 5));
    ASSERT_TRUE(m_stats.backupSaveSession(&save, 0));
    ASSERT_EQ(save.m_actionTotals.size(), 2u);
    EXPECT_EQ(save.m_timerTotals.size(), 0u);

    // Through the binary form of the save game.
    ArchiveMemory archive;
    {
        CSerializerObjectBinary writer;
        writer.Init(&archive, false);
        save.Serialize(&writer, ESerialize_Data_Save);
    }
    archive.rewindForReading();
    GameStatsManager::SaveSession loaded;
    CSerializerObjectBinary reader;
    reader.Init(&archive, false);
    loaded.Serialize(&reader, ESerialize_Data_Load);
    ASSERT_FALSE(reader.hasFailed());

    m_stats.ActionAddValue(kJumps, 0, 100.0f);
    ASSERT_TRUE(m_stats.setSaveSessionFromSave(&loaded, 0));
    EXPECT_EQ(m_stats.GetTotalOf(kJumps, 0, true), 4.0f);
    EXPECT_EQ(m_stats.GetTotalOf(kCoins, 0, true), 9.0f);
    EXPECT_FALSE(m_stats.IsActionMapValueUpdated(m_stats.getAllTimeSession(), kJumps, 0));

    // One total more than the registered actions: refused, nothing changed.
    m_stats.ActionAddValue(kJumps, 0, 1.0f);
    loaded.m_actionTotals.push_back(1.0f);
    EXPECT_FALSE(m_stats.setSaveSessionFromSave(&loaded, 0));
    EXPECT_EQ(m_stats.GetTotalOf(kJumps, 0, true), 5.0f);
}

TEST_F(StatsFixture, NoOperationStartsTimersSoTheyStayZero)
{
    // Nothing creates timers or runs the session clock: pausing and resuming
    // change nothing and every timer query answers its empty value.
    m_stats.AddPlayer(0);
    m_stats.Session_Pause();
    m_stats.Session_Resume();
    EXPECT_FALSE(m_stats.getCurrentSession()->paused);
    EXPECT_EQ(m_stats.getCurrentSession()->playTime, 0.0);
    EXPECT_FALSE(m_stats.IsTimerUpdated(m_stats.getCurrentSession(), StringID("T"), 0));
    EXPECT_EQ(m_stats.GetTimeElapsedTimer(m_stats.getCurrentSession(), StringID("T"), 0), 0.0);
    EXPECT_EQ(m_stats.GetTimeElapsedTimer(nullptr, StringID("T"), 0), 0.0);
    EXPECT_FALSE(m_stats.hasChangedThisFrame());
}
} // namespace
} // namespace ZOR
