// The game's install function fills every entry of the tables the game owns
// and its removal empties them; the game interface installs them while it
// exists.

#include "EngineHooksScope.h"
#include "LKF/Basic/LKF_EngineHooks.h"
#include "LKF/Mobile/Social/LKF_SocialTWManager.h"
#include "engine/hooks/GameSocialHooks.h"
#include "gameplay/hooks/DetectorHooks.h"
#include "gameplay/hooks/FluidCharacterHooks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ZOR
{
namespace
{
// "Table::entry" of every entry of the game's tables that is not installed.
std::vector<std::string> unsetGameEntries()
{
    std::vector<std::string> unset;
    const auto collect = [&unset](const auto& table)
    {
        table.forEachEntry(
            [&](const char* entry, bool installed)
            {
                if (!installed)
                    unset.push_back(std::string(std::remove_cvref_t<decltype(table)>::kName) + "::" + entry);
            });
    };
    collect(gameSocialHooks());
    collect(detectorHooks());
    collect(fluidCharacterHooks());
    return unset;
}

TEST(GameEngineHooks, InstallFillsEveryEntryOfTheGameTablesAndRemoveEmptiesThem)
{
    ZOR::Test::EngineHooksScope scope;
    LKF_removeEngineHooks();
    EXPECT_EQ(unsetGameEntries().size(), 8u);
    LKF_installEngineHooks();
    EXPECT_EQ(unsetGameEntries(), std::vector<std::string>{});
    LKF_removeEngineHooks();
    EXPECT_EQ(unsetGameEntries().size(), 8u);
}

TEST(GameEngineHooks, TheSocialEntriesReachTheManagersWhileTheyExist)
{
    ZOR::Test::EngineHooksScope scope;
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
