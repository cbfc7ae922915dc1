#include "AppHooksScope.h"
#include "InstalledHooksScope.h"
#include "LKF/Basic/LKF_EngineHooks.h"
#include "LKF/Mobile/Social/LKF_SocialFBManager.h"
#include "LKF/Mobile/Social/LKF_SocialGCManager.h"
#include "LKF/Mobile/Social/LKF_SocialTWManager.h"
#include "adapters/RewardAdapter_iOS/RewardAdapter_iOS.h"
#include "common/social/GameCenterBinding.h"
#include "common/social/SocialConnection.h"
#include "core/string/String8.h"
#include "engine/hooks/OnlineModuleHooks.h"
#include "engine/online/OnlineHooks.h"
#include "online/onlineServer/Facebook/FacebookModule.h"
#include "online/onlineServer/GameCenterModule.h"
#include "online/onlineServer/Module.h"
#include "online/onlineServer/OnlineEngineHooks.h"
#include "platform/gamecenter/GameCenter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace ZOR
{
namespace
{
// Waits for what the game service's workers deliver (generous: CI is loaded).
bool rewardFlowWaitFor(const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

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
        MobileSDKAPI::GameCenterBindings::ResetForTests();
        MobileSDKAPI::SocialConnection::ResetForTests();
        MSDK_Internal_Social_Init();
        // The game's achievements as the game service describes them.
        GameCenter::setAchievementDescriptions({{"9001", "A", "", "", false, {}}, {"9002", "B", "", "", false, {}}});
        gameCenter.init();
        facebook.init();
    }
    ~RewardFlow() override
    {
        gameCenter.release();
        GameCenter::reset();
        MobileSDKAPI::GameCenterBindings::ResetForTests();
        MobileSDKAPI::SocialConnection::ResetForTests();
        String8::deleteThreadsData();
    }

    // The player signs in when the module asks; it loads the achievement
    // list and connects.
    void connectGameCenter()
    {
        gameCenter.connect(false);
        gameCenter.update();
        ASSERT_TRUE(GameCenter::fireAuthentication(signedIn()));
        ASSERT_TRUE(rewardFlowWaitFor(
            [&]
            {
                gameCenter.update();
                return gameCenter.isConnected();
            }));
    }
    static GameCenter::Authentication signedIn()
    {
        GameCenter::Authentication outcome;
        outcome.authenticated = true;
        return outcome;
    }
    // Frames until the condition holds.
    bool framesUntil(const std::function<bool()>& done)
    {
        return rewardFlowWaitFor(
            [&]
            {
                frame();
                return done();
            });
    }

    // One frame: the adapters' end-of-frame update, then the online modules'.
    void frame()
    {
        rewards.update();
        gameCenter.update();
    }

    // The online layer's and the game's tables, installed before the modules
    // and managers are made and put back after they are gone.
    ZOR::Test::InstalledHooksScope<ZOR::Test::AppHooksScope, &online::installEngineHooks, &LKF_installEngineHooks>
        hooks;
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

    connectGameCenter();
    // B first, A once B has completed: one post at a time.
    rewards.update();
    EXPECT_TRUE(MobileSDKAPI::GameCenterBindings::completionBanner.load());
    ASSERT_TRUE(framesUntil([] { return reported().size() == 2; }));
    EXPECT_EQ(reported(), (std::vector<std::string>{"9002", "9001"}));
    ASSERT_TRUE(framesUntil([&] { return rewards.getPendingRequest() == RewardAdapter_iOS::NoRequest; }));
    EXPECT_EQ(rewards.getPendingPostCount(), 0u);

    // The social managers ran once per reward update.
    EXPECT_EQ(socialGameCenter.getUpdateCount(), socialFacebook.getUpdateCount());
    EXPECT_EQ(socialTwitter.getUpdateCount(), socialFacebook.getUpdateCount());
    EXPECT_GE(socialFacebook.getUpdateCount(), 4u);
}

TEST_F(RewardFlow, RefusedPostsAreRetriedThenDropped)
{
    rewards.init(true);
    rewards.addReward(StringID("ACH_A"), 1);
    rewards.setGameCenterId(1, String8("9001"));
    connectGameCenter();

    ASSERT_TRUE(rewards.unlock(StringID("ACH_A")));
    GameCenter::setAuthenticated(false); // the service refuses every post
    ASSERT_TRUE(framesUntil(
        [&]
        { return rewards.getPendingPostCount() == 0 && rewards.getPendingRequest() == RewardAdapter_iOS::NoRequest; }));
    EXPECT_TRUE(reported().empty());
    EXPECT_EQ(gameCenter.getRunningOperationCount(), 0u);
    EXPECT_EQ(gameCenter.getPendingOperationCount(), 0u);
}

TEST_F(RewardFlow, HooksLeaveWithTheirOwners)
{
    EXPECT_EQ(online::liveGameCenter(), &gameCenter);
    {
        LKF_SocialTWManager second;
        EXPECT_EQ(LKF_SocialTWManager::s_instance, &second);
    }
    EXPECT_EQ(LKF_SocialTWManager::s_instance, nullptr);
    rewards.update(); // a missing manager is skipped
    EXPECT_EQ(socialTwitter.getUpdateCount(), 0u);
    EXPECT_EQ(socialFacebook.getUpdateCount(), 1u);
}
} // namespace
} // namespace ZOR
