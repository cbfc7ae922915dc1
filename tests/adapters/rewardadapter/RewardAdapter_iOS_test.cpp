#include "adapters/RewardAdapter_iOS/RewardAdapter_iOS.h"
#include "core/string/String8.h"
#include "platform/gamecenter/GameCenter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ZOR
{
namespace
{
class RewardAdapterIOS : public ::testing::Test
{
protected:
    RewardAdapterIOS()
    {
        String8::createThreadsData();
        GameCenter::reset();
    }
    ~RewardAdapterIOS() override
    {
        GameCenter::reset();
        String8::deleteThreadsData();
    }

    static std::vector<std::string> reported()
    {
        std::vector<std::string> ids;
        for (u32 i = 0; i < GameCenter::getReportedCount(); ++i)
            ids.push_back(GameCenter::getReportedIdentifier(i));
        return ids;
    }
};

TEST_F(RewardAdapterIOS, UnlockedRewardsAreReportedUnderTheirServiceIds)
{
    RewardAdapter_iOS rewards;
    rewards.addReward(StringID("ACH_A"), 1);
    rewards.addReward(StringID("ACH_B"), 2);
    rewards.setGameCenterId(1, String8("2001"));
    ASSERT_NE(rewards.getGameCenterId(1), nullptr);

    EXPECT_TRUE(rewards.unlock(StringID("ACH_A")));
    EXPECT_TRUE(rewards.unlock(StringID("ACH_B")));
    EXPECT_FALSE(rewards.isLocked(StringID("ACH_A")));
    EXPECT_EQ(rewards.getQueuedCount(), 2u);
    rewards.update();
    // The one without a filed id goes under its platform id's text.
    EXPECT_EQ(reported(), (std::vector<std::string>{"2001", "2"}));
    EXPECT_EQ(rewards.getQueuedCount(), 0u);
    EXPECT_EQ(rewards.getPostedCount(), 2u);

    // An empty text removes the filed id.
    rewards.setGameCenterId(1, String8());
    EXPECT_EQ(rewards.getGameCenterId(1), nullptr);
}

TEST_F(RewardAdapterIOS, RefusedReportsStayQueuedUntilThePlayerSignsIn)
{
    RewardAdapter_iOS rewards;
    rewards.addReward(StringID("ACH_A"), 5);
    ASSERT_TRUE(rewards.unlock(StringID("ACH_A")));
    GameCenter::setAuthenticated(false);
    rewards.update();
    EXPECT_EQ(GameCenter::getReportedCount(), 0u);
    EXPECT_EQ(rewards.getQueuedCount(), 1u);
    GameCenter::setAuthenticated(true);
    rewards.update();
    EXPECT_EQ(reported(), std::vector<std::string>{"5"});
    EXPECT_EQ(rewards.getQueuedCount(), 0u);
}

TEST_F(RewardAdapterIOS, UnknownRewardsNeverUnlock)
{
    RewardAdapter_iOS rewards;
    EXPECT_TRUE(rewards.isLocked(StringID("ACH_NONE")));
    EXPECT_FALSE(rewards.unlock(StringID("ACH_NONE")));
    EXPECT_EQ(rewards.getQueuedCount(), 0u);
    // A reward filed without a platform id unlocks locally but reports nothing.
    rewards.addReward(StringID("ACH_LOCAL"), RewardAdapter::InvalidPlatformId);
    EXPECT_FALSE(rewards.unlock(StringID("ACH_LOCAL")));
    EXPECT_FALSE(rewards.isLocked(StringID("ACH_LOCAL")));
    EXPECT_EQ(rewards.getQueuedCount(), 0u);
    EXPECT_FALSE(GameCenter::reportAchievement("", 100.0));
    EXPECT_FALSE(GameCenter::reportAchievement(nullptr, 100.0));
}

TEST_F(RewardAdapterIOS, FindOrAddGivesZeroForAnUnknownReward)
{
    RewardAdapter_iOS rewards;
    rewards.addReward(StringID("ACH_A"), 7);
    EXPECT_EQ(rewards.findOrAddPlatformId(StringID("ACH_A")), 7u);
    EXPECT_EQ(rewards.findOrAddPlatformId(StringID("ACH_NEW")), 0u);
    EXPECT_EQ(rewards.getRewardPlateform(StringID("ACH_NEW")), 0u);
    EXPECT_EQ(rewards.getRewardCount(), 2u);
    EXPECT_FALSE(rewards.areRewardsReady());
}
} // namespace
} // namespace ZOR
