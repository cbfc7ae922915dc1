// The game's install function fills every entry of the tables the game owns
// and its removal empties them; the program installs them for the whole run,
// and the game interface leaves them as they are.

#include "EngineHookEntry.h"
#include "GameplayHooksScope.h"
#include "LKF/Basic/LKF_EngineHooks.h"
#include "LKF/Basic/LKF_GameInterface.h"
#include "LKF/Mobile/Social/LKF_SocialTWManager.h"
#include "engine/hooks/GameSocialHooks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ZOR
{
namespace
{
using Test::installedEntries;
using Test::unsetEntries;

TEST(GameEngineHooks, InstallFillsEveryEntryOfTheGameTablesAndRemoveEmptiesThem)
{
    const ZOR::Test::GameplayHooksScope scope;
    LKF_removeEngineHooks();
    EXPECT_EQ(installedEntries<LKF_HookTables>(), std::vector<std::string>{});
    LKF_installEngineHooks();
    EXPECT_EQ(unsetEntries<LKF_HookTables>(), std::vector<std::string>{});
    LKF_removeEngineHooks();
    EXPECT_EQ(installedEntries<LKF_HookTables>(), std::vector<std::string>{});
}

// Made and deleted, the game interface neither installs the game's tables
// nor removes what the program installed.
TEST(GameEngineHooks, TheGameInterfaceLeavesTheTablesAsTheProgramInstalledThem)
{
    const ZOR::Test::GameplayHooksScope scope;
    LKF_removeEngineHooks();
    auto game = std::make_unique<LKF_GameInterface>();
    EXPECT_EQ(installedEntries<LKF_HookTables>(), std::vector<std::string>{});
    game.reset();

    LKF_installEngineHooks();
    game = std::make_unique<LKF_GameInterface>();
    game.reset();
    EXPECT_EQ(unsetEntries<LKF_HookTables>(), std::vector<std::string>{});
}

TEST(GameEngineHooks, TheSocialEntriesReachTheManagersWhileTheyExist)
{
    const ZOR::Test::GameplayHooksScope scope;
    LKF_installEngineHooks();
    // No manager: nothing happens.
    ASSERT_EQ(LKF_SocialTWManager::s_instance, nullptr);
    gameSocialHooks().updateTwitter();
    gameSocialHooks().addHistoricalFacts();
    gameSocialHooks().cancelAllLocalNotifications();
    {
        LKF_SocialTWManager twitter;
        gameSocialHooks().updateTwitter();
        gameSocialHooks().updateTwitter();
        EXPECT_EQ(twitter.getUpdateCount(), 2u);
    }
    gameSocialHooks().updateTwitter(); // gone with its manager
    EXPECT_EQ(LKF_SocialTWManager::s_instance, nullptr);
}
} // namespace
} // namespace ZOR
