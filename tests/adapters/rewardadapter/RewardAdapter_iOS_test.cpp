#include "adapters/RewardAdapter_iOS/RewardAdapter_iOS.h"
#include "core/string/String8.h"
#include "engine/online/Module.h"
#include "engine/online/OnlineHooks.h"

#include "LiveOnlineService.h"

#include <gtest/gtest.h>

#include <vector>

namespace ZOR
{
namespace
{
// A game-centre service whose outcomes the test decides.
class ScriptedGameCenter : public online::GameCenterAchievements
{
public:
    ScriptedGameCenter() : m_live(this) {}

    bool isConnected() const override { return connected; }
    void AchievementShowCompletionBanner(char show) override { banner = show != 0; }
    u32 callGCPostAchievement(u64 value, u32 volatile* requestIdOut) override
    {
        posted.push_back(value);
        const u32 request = nextRequest++;
        if (requestIdOut)
            *requestIdOut = request;
        return request;
    }
    bool addListener(online::GameCenterModuleListener* listener) override
    {
        if (!listener)
            return false;
        for (online::GameCenterModuleListener* l : listeners)
        {
            if (l == listener)
                return true;
        }
        listeners.push_back(listener);
        return true;
    }
    void removeListener(online::GameCenterModuleListener* listener) override
    {
        for (size_t i = 0; i < listeners.size(); ++i)
        {
            if (listeners[i] == listener)
                listeners.erase(listeners.begin() + static_cast<long>(i));
        }
    }

    void done(u32 request)
    {
        for (online::GameCenterModuleListener* l : listeners)
            l->onGCPostAchievementDone(request);
    }
    void fail(u32 request, u64 value)
    {
        for (online::GameCenterModuleListener* l : listeners)
            l->onGCPostAchievementError(
                request, online::Error::make(online::Error::Category_MobileSDK, 1, online::Error::Reason_Failure),
                value);
    }

    bool connected = false;
    bool banner = false;
    u32 nextRequest = 100;
    std::vector<u64> posted;
    std::vector<online::GameCenterModuleListener*> listeners;

private:
    Test::LiveGameCenter m_live;
};

class RewardAdapterIOS : public ::testing::Test
{
protected:
    RewardAdapterIOS() { String8::createThreadsData(); }
    ~RewardAdapterIOS() override { String8::deleteThreadsData(); }

    // Rewards A (platform 1, achievement 1001) and B (platform 2, achievement
    // 0x1'0000'0001, whose low 32 bits are A's platform id).
    void declare(RewardAdapter_iOS& rewards)
    {
        rewards.init(true);
        rewards.addReward(StringID("ACH_A"), 1);
        rewards.addReward(StringID("ACH_B"), 2);
        rewards.setGameCenterId(1, String8("1001"));
        rewards.setGameCenterId(2, String8("4294967297"));
    }

    ScriptedGameCenter gameCenter;
};

TEST_F(RewardAdapterIOS, OfflineUnlocksPostOneAtATimeLastFirst)
{
    RewardAdapter_iOS rewards;
    declare(rewards);
    EXPECT_TRUE(rewards.unlock(StringID("ACH_A")));
    EXPECT_TRUE(rewards.unlock(StringID("ACH_B")));
    rewards.update(); // not connected: nothing posted, nothing lost
    EXPECT_TRUE(gameCenter.posted.empty());
    EXPECT_EQ(rewards.getPendingPostCount(), 2u);

    gameCenter.connected = true;
    rewards.update();
    ASSERT_EQ(gameCenter.posted, (std::vector<u64>{4294967297ull}));
    EXPECT_TRUE(gameCenter.banner);
    const u32 first = rewards.getPendingRequest();
    rewards.update(); // B is in flight: A waits
    EXPECT_EQ(gameCenter.posted.size(), 1u);

    gameCenter.done(first + 7); // another request's completion changes nothing
    rewards.update();
    EXPECT_EQ(gameCenter.posted.size(), 1u);

    gameCenter.done(first);
    EXPECT_EQ(rewards.getPendingRequest(), RewardAdapter_iOS::NoRequest);
    rewards.update();
    EXPECT_EQ(gameCenter.posted, (std::vector<u64>{4294967297ull, 1001u}));
    gameCenter.done(rewards.getPendingRequest());
    EXPECT_EQ(rewards.getPendingPostCount(), 0u);
}

TEST_F(RewardAdapterIOS, FailedPostRetriesItsOwnRewardThenDrops)
{
    RewardAdapter_iOS rewards;
    declare(rewards);
    gameCenter.connected = true;
    ASSERT_TRUE(rewards.unlock(StringID("ACH_B")));

    for (u32 attempt = 0; attempt <= RewardAdapter_iOS::MaxPostRetries; ++attempt)
    {
        rewards.update();
        ASSERT_EQ(gameCenter.posted.size(), attempt + 1);
        EXPECT_EQ(gameCenter.posted.back(), 4294967297ull);
        EXPECT_EQ(rewards.getPendingPlatformId(), 2u);
        gameCenter.fail(rewards.getPendingRequest(), 4294967297ull);
        if (attempt < RewardAdapter_iOS::MaxPostRetries)
        {
            // Back on the stack under its platform id, not the value's low bits.
            ASSERT_EQ(rewards.getPendingPostCount(), 1u);
            EXPECT_EQ(rewards.getPendingPost(0), 2u);
        }
    }
    // Tried once and retried MaxPostRetries times: dropped.
    EXPECT_EQ(rewards.getPendingPostCount(), 0u);
    rewards.update();
    EXPECT_EQ(gameCenter.posted.size(), RewardAdapter_iOS::MaxPostRetries + 1);

    // A later success clears the count: the reward gets its full tries again.
    ASSERT_TRUE(rewards.unlock(StringID("ACH_B")));
    rewards.update();
    gameCenter.fail(rewards.getPendingRequest(), 4294967297ull);
    rewards.update();
    gameCenter.done(rewards.getPendingRequest());
    EXPECT_EQ(rewards.getPendingPostCount(), 0u);
    EXPECT_EQ(rewards.getPendingRequest(), RewardAdapter_iOS::NoRequest);
}

TEST_F(RewardAdapterIOS, RewardsWithoutAchievementAreDroppedAndUndeclaredNeverUnlock)
{
    RewardAdapter_iOS rewards;
    declare(rewards);
    gameCenter.connected = true;
    rewards.addReward(StringID("ACH_EMPTY"), 3);
    rewards.setGameCenterId(3, String8(""));
    rewards.setGameCenterId(1, String8("77")); // an existing value stays
    EXPECT_EQ(rewards.getGameCenterValue(1), 1001u);
    EXPECT_EQ(RewardAdapter_iOS::parseAchievementValue(String8("12ab")), 12u);

    EXPECT_TRUE(rewards.isLocked(StringID("ACH_NONE")));
    EXPECT_FALSE(rewards.unlock(StringID("ACH_NONE")));
    rewards.addReward(StringID("ACH_LOCAL"), RewardAdapter::InvalidPlatformId);
    EXPECT_FALSE(rewards.unlock(StringID("ACH_LOCAL")));
    EXPECT_FALSE(rewards.isLocked(StringID("ACH_LOCAL")));

    ASSERT_TRUE(rewards.unlock(StringID("ACH_EMPTY")));
    EXPECT_FALSE(rewards.isLocked(StringID("ACH_EMPTY")));
    rewards.update(); // taken off the stack, dropped without a post
    EXPECT_EQ(rewards.getPendingPostCount(), 0u);
    EXPECT_TRUE(gameCenter.posted.empty());
    EXPECT_EQ(rewards.getPendingRequest(), RewardAdapter_iOS::NoRequest);
}

TEST_F(RewardAdapterIOS, ListenerRegistersOnceAndLeavesWithTheAdapter)
{
    {
        RewardAdapter_iOS rewards;
        rewards.init(true);
        rewards.init(true);
        EXPECT_EQ(gameCenter.listeners.size(), 1u);
    }
    EXPECT_TRUE(gameCenter.listeners.empty());
}
} // namespace
} // namespace ZOR
