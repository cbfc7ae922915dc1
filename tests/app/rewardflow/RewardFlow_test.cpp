#include "LKF/Mobile/Social/LKF_SocialFBManager.h"
#include "LKF/Mobile/Social/LKF_SocialGCManager.h"
#include "LKF/Mobile/Social/LKF_SocialTWManager.h"
#include "adapters/RewardAdapter_iOS/RewardAdapter_iOS.h"
#include "core/string/String8.h"
#include "engine/online/OnlineHooks.h"
#include "online/onlineServer/Facebook/FacebookModule.h"
#include "online/onlineServer/GameCenterModule.h"
#include "online/onlineServer/Module.h"
#include "platform/gamecenter/GameCenter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ZOR
{
namespace
{
std::vector<std::string> reported()
{
    std::vector<std::string> ids;
    for (u32 i = 0; i < GameCenter::getReportedCount(); ++i)
        ids.push_back(GameCenter::getReportedIdentifier(i));
    return ids;
}

class RewardFlow : public ::testing::Test
{
protected:
    RewardFlow()
    {
        String8::createThreadsData();
        GameCenter::reset();
        gameCenter.init();
        facebook.init();
    }
    ~RewardFlow() override
    {
        GameCenter::reset();
        String8::deleteThreadsData();
    }

    // One frame: the adapters' end-of-frame update, then the online modules'.
    void frame()
    {
        rewards.update();
        gameCenter.update();
    }

    online::GameCenterModule gameCenter;
    online::FacebookModule facebook;
    LKF_SocialFBManager socialFacebook;
    LKF_SocialGCManager socialGameCenter;
    LKF_SocialTWManager socialTwitter;
    RewardAdapter_iOS rewards;
};

TEST_F(RewardFlow, OfflineUnlocksArePostedLastFirstOnceConnected)
{
    rewards.init(true);
    EXPECT_TRUE(gameCenter.hasListener(&rewards));
    EXPECT_TRUE(facebook.hasListener(&rewards));
    rewards.addReward(StringID("ACH_A"), 1);
    rewards.addReward(StringID("ACH_B"), 2);
    rewards.setGameCenterId(1, String8("9001"));
    rewards.setGameCenterId(2, String8("9002"));

    ASSERT_TRUE(rewards.unlock(StringID("ACH_A")));
    ASSERT_TRUE(rewards.unlock(StringID("ACH_B")));
    frame();
    frame();
    EXPECT_TRUE(reported().empty()); // offline: kept

    gameCenter.connect(false);
    gameCenter.update(); // the signed-in player connects
    ASSERT_TRUE(gameCenter.isConnected());

    rewards.update(); // B is posted ...
    EXPECT_TRUE(gameCenter.isCompletionBannerShown());
    EXPECT_EQ(gameCenter.getQueuedPostCount(), 1u);
    rewards.update(); // ... and A waits for its completion
    EXPECT_EQ(gameCenter.getQueuedPostCount(), 1u);
    gameCenter.update(); // B completes
    EXPECT_EQ(reported(), std::vector<std::string>{"9002"});
    frame(); // A is posted and completes
    EXPECT_EQ(reported(), (std::vector<std::string>{"9002", "9001"}));
    EXPECT_EQ(rewards.getPendingPostCount(), 0u);
    EXPECT_EQ(rewards.getPendingRequest(), RewardAdapter_iOS::NoRequest);

    // The social managers ran once per reward update.
    EXPECT_EQ(socialFacebook.getUpdateCount(), 5u);
    EXPECT_EQ(socialGameCenter.getUpdateCount(), 5u);
    EXPECT_EQ(socialTwitter.getUpdateCount(), 5u);
}

TEST_F(RewardFlow, RefusedPostsAreRetriedThenDropped)
{
    rewards.init(true);
    rewards.addReward(StringID("ACH_A"), 1);
    rewards.setGameCenterId(1, String8("9001"));
    gameCenter.connect(false);
    gameCenter.update();
    ASSERT_TRUE(gameCenter.isConnected());

    ASSERT_TRUE(rewards.unlock(StringID("ACH_A")));
    GameCenter::setAuthenticated(false); // the service refuses every post
    for (u32 i = 0; i < 10; ++i)
        frame();
    EXPECT_TRUE(reported().empty());
    EXPECT_EQ(rewards.getPendingPostCount(), 0u);
    EXPECT_EQ(rewards.getPendingRequest(), RewardAdapter_iOS::NoRequest);
    EXPECT_EQ(gameCenter.getQueuedPostCount(), 0u);
}

TEST_F(RewardFlow, HooksLeaveWithTheirOwners)
{
    EXPECT_EQ(online::OnlineHooks::s_gameCenter, &gameCenter);
    {
        LKF_SocialTWManager second;
        EXPECT_EQ(LKF_SocialTWManager::s_instance, &second);
    }
    EXPECT_EQ(online::OnlineHooks::s_updateSocialTwitter, nullptr);
    rewards.update(); // a missing manager is skipped
    EXPECT_EQ(socialTwitter.getUpdateCount(), 0u);
    EXPECT_EQ(socialFacebook.getUpdateCount(), 1u);
}
} // namespace
} // namespace ZOR
