#include "engine/hooks/EngineHooks.h"
#include "engine/hooks/RewardGameHooks.h"
#include "engine/reward/RewardGame.h"

#include "EngineHooksScope.h"

#include <gtest/gtest.h>

namespace ZOR
{
// Without the game manager's table the rewards see no main player, no game
// state loaded and no configuration, and a save writes nothing; every entry
// is logged once as missing, however often it is asked for.
TEST(RewardGame, WithoutTheGameTableTheAnswersAreTheEmptyOnesAndEachIsLoggedOnce)
{
    const ZOR::Test::EngineHooksScope scope;
    setRewardGameHooks({});
    auto ask = []()
    {
        EXPECT_EQ(RewardGame::getMainIndexPlayer(), RewardGame::NoPlayer);
        EXPECT_EQ(RewardGame::getMainPlayerControllerId(), RewardGame::NoPlayer);
        EXPECT_FALSE(RewardGame::isGameStateLoaded());
        EXPECT_FALSE(RewardGame::saveGameState(0, 0));
        EXPECT_EQ(RewardGame::getMaxPlayerCount(), 0u);
    };
    ask();
    const unsigned reported = hooks::missingReportCount();
    ask();
    EXPECT_EQ(hooks::missingReportCount(), reported) << "logged once per entry";

    // One entry installed answers; the others keep their empty answers.
    RewardGameHooks game;
    game.getMaxPlayerCount = []() -> u32 { return 3; };
    setRewardGameHooks(game);
    EXPECT_EQ(RewardGame::getMaxPlayerCount(), 3u);
    EXPECT_EQ(RewardGame::getMainIndexPlayer(), RewardGame::NoPlayer);
}
} // namespace ZOR
