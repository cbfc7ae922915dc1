#include "engine/hooks/EngineHooks.h"
#include "engine/hooks/RewardGameHooks.h"
#include "engine/hooks/TRCGameManagerHooks.h"
#include "engine/reward/RewardGame.h"

#include "EngineHooksScope.h"
#include "LogLineCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ZOR
{
// Without the game manager's tables the rewards see no main player, no game
// state loaded and no configuration, and a save writes nothing; every entry
// is logged once as missing, however often it is asked for.
TEST(RewardGame, WithoutTheGameTableTheAnswersAreTheEmptyOnesAndEachIsLoggedOnce)
{
    const ZOR::Test::EngineHooksScope scope;
    setRewardGameHooks({});
    setTRCGameManagerHooks({});
    auto ask = []()
    {
        EXPECT_EQ(RewardGame::getMainIndexPlayer(), RewardGame::NoPlayer);
        EXPECT_EQ(RewardGame::getMainPlayerControllerId(), RewardGame::NoPlayer);
        EXPECT_FALSE(RewardGame::isGameStateLoaded());
        EXPECT_FALSE(RewardGame::saveGameState(0, 0));
        EXPECT_EQ(RewardGame::getMaxPlayerCount(), 0u);
    };
    // An earlier case of the program may have reported some of them already:
    // those are not logged again.
    const std::pair<const char*, const char*> entries[] = {
        {"TRCGameManagerHooks", "getMainIndexPlayer"}, {"TRCGameManagerHooks", "getMainIndexPlayerControllerId"},
        {"RewardGameHooks", "isGameStateLoaded"},      {"RewardGameHooks", "saveGameState"},
        {"RewardGameHooks", "getMaxPlayerCount"},
    };
    std::vector<std::string> expected;
    for (const auto& [table, entry] : entries)
    {
        if (!hooks::isReportedMissing(table, entry))
            expected.push_back(std::string(table) + "::" + entry);
    }
    const unsigned before = hooks::missingReportCount();
    ZOR::Test::LogLineCapture log;
    ask();
    EXPECT_EQ(hooks::missingReportCount(), before + expected.size());
    const std::vector<std::string> lines = log.lineList();
    ASSERT_EQ(lines.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NE(lines[i].find(expected[i]), std::string::npos) << lines[i];
    for (const auto& [table, entry] : entries)
        EXPECT_TRUE(hooks::isReportedMissing(table, entry)) << table << "::" << entry;

    log.clear();
    ask();
    EXPECT_EQ(hooks::missingReportCount(), before + expected.size()) << "logged once per entry";
    EXPECT_EQ(log.lineList(), std::vector<std::string>{});

    // One entry installed answers; the others keep their empty answers.
    RewardGameHooks game;
    game.getMaxPlayerCount = []() -> u32 { return 3; };
    setRewardGameHooks(game);
    EXPECT_EQ(RewardGame::getMaxPlayerCount(), 3u);
    EXPECT_EQ(RewardGame::getMainIndexPlayer(), RewardGame::NoPlayer);
}
} // namespace ZOR
