// The online layer's table: its install function fills every entry, a
// module is its service's live one from its construction to its destruction,
// and the SDK's local-notification calls are there with or without a module.

#include "EngineHookEntry.h"
#include "EngineHooksScope.h"
#include "core/string/String8.h"
#include "engine/hooks/OnlineModuleHooks.h"
#include "online/onlineServer/Facebook/FacebookModule.h"
#include "online/onlineServer/Friends/FriendsModule.h"
#include "online/onlineServer/GameCenterModule.h"
#include "online/onlineServer/Notification/NotificationModule.h"
#include "online/onlineServer/OnlineEngineHooks.h"
#include "online/onlineServer/Twitter/TwitterModule.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace ZOR
{
namespace
{
using OnlineHookTables = std::tuple<OnlineModuleHooks>;

class OnlineEngineHooks : public ::testing::Test
{
protected:
    OnlineEngineHooks() { String8::createThreadsData(); }
    ~OnlineEngineHooks() override { String8::deleteThreadsData(); }

    ZOR::Test::EngineHooksScope m_hooks;
};

TEST_F(OnlineEngineHooks, InstallFillsEveryEntryAndRemoveEmptiesThem)
{
    online::installEngineHooks();
    EXPECT_EQ(ZOR::Test::unsetEntries<OnlineHookTables>(), std::vector<std::string>{});
    // Without modules every module's service is absent; the SDK's
    // local-notification calls are not a module's.
    EXPECT_EQ(online::liveGameCenter(), nullptr);
    EXPECT_EQ(online::liveFacebook(), nullptr);
    EXPECT_EQ(online::liveFriendsMSDK(), nullptr);
    EXPECT_EQ(online::liveTwitter(), nullptr);
    EXPECT_EQ(online::liveLocalNotificationSDK(), &online::NotificationModule::sdkLocalNotifications());
    online::removeEngineHooks();
    EXPECT_EQ(online::liveLocalNotificationSDK(), nullptr);
    EXPECT_EQ(ZOR::Test::installedEntries<OnlineHookTables>(), std::vector<std::string>{});
}

TEST_F(OnlineEngineHooks, AModuleIsTheLiveServiceWhileItExists)
{
    online::installEngineHooks();
    {
        online::GameCenterModule gameCenter;
        online::FacebookModule facebook;
        online::TwitterModule twitter;
        online::FriendsMSDKModule friends(nullptr, nullptr);
        EXPECT_EQ(online::liveGameCenter(), &gameCenter);
        EXPECT_EQ(online::liveFacebook(), &facebook);
        EXPECT_EQ(online::liveTwitter(), &twitter);
        EXPECT_EQ(online::liveFriendsMSDK(), &friends);
        // A second game-centre module takes the service over (with a
        // warning); once it goes there is none, though the first remains.
        auto second = std::make_unique<online::GameCenterModule>();
        EXPECT_EQ(online::liveGameCenter(), second.get());
        second.reset();
        EXPECT_EQ(online::liveGameCenter(), nullptr);
    }
    EXPECT_EQ(online::liveFacebook(), nullptr);
    EXPECT_EQ(online::liveTwitter(), nullptr);
    EXPECT_EQ(online::liveFriendsMSDK(), nullptr);

    // The SDK's notification calls do not come and go with the modules.
    auto first = std::make_unique<online::NotificationModule>();
    {
        online::NotificationModule second;
        EXPECT_EQ(online::liveLocalNotificationSDK(), &online::NotificationModule::sdkLocalNotifications());
    }
    first.reset();
    EXPECT_EQ(online::liveLocalNotificationSDK(), &online::NotificationModule::sdkLocalNotifications());

    // Without the online layer's table no module is reached.
    online::removeEngineHooks();
    online::FacebookModule unreached;
    EXPECT_EQ(online::liveFacebook(), nullptr);
}
} // namespace
} // namespace ZOR
