#include "engine/hooks/EngineHooks.h"
#include "engine/reward/RewardGame.h"
#include "gameplay/EngineHooksInstall.h"
#include "gameplay/Managers/CinematicManager.h"
#include "gameplay/Managers/GameManager.h"

#include "GameplayHooksScope.h"

#include <gtest/gtest.h>

namespace ZOR
{
// Installed without a game manager or a cinematic manager, the entries
// answer as the engine does without them.
TEST(GameplaySequenceHooksInstall, WithoutTheManagersTheEntriesAnswerNothing)
{
    ASSERT_EQ(GameManager::s_instance, nullptr);
    ASSERT_EQ(CinematicManager::s_instance, nullptr);
    const ZOR::Test::GameplayHooksScope scope;
    gameplay::installEngineHooks();
    const SequencePlayerHooks& sequence = sequencePlayerHooks();
    EXPECT_EQ(animationHooks().speedFactor(), 1.0f);
    EXPECT_EQ(sequence.mainPlayerActor(), nullptr);
    EXPECT_FALSE(sequence.skipIsOrdered());
    f32 seconds = -1.0f;
    EXPECT_FALSE(sequence.fadeDuration(StringID("cineSkip"), seconds));
    EXPECT_EQ(seconds, -1.0f);
    EXPECT_EQ(trcGameManagerHooks().getMainIndexPlayerControllerId(), 0xFFFFFFFFu);
    EXPECT_EQ(sequence.playerActorOfChannel(StringID("0_Hero")), nullptr);
    vector<StringID, MemoryId::mId_Vector> names;
    names.push_back(StringID("stale"));
    EXPECT_EQ(sequence.playableActorNames(names), 0u);
    EXPECT_TRUE(names.empty());
    vector<StringID, MemoryId::mId_Vector> channels;
    sequence.activeChannels(channels);
    EXPECT_TRUE(channels.empty());

    const TRCGameManagerHooks& trc = trcGameManagerHooks();
    EXPECT_FALSE(trc.exists());
    EXPECT_TRUE(trc.canDisplayTRCMessages());
    EXPECT_EQ(trc.getLocalPlayerIndexFromControllerId(0), -1);
    EXPECT_EQ(trc.changePlayerConnection(false, 0, 0, false), -1);

    EXPECT_EQ(RewardGame::getMainIndexPlayer(), RewardGame::NoPlayer);
    EXPECT_FALSE(RewardGame::isGameStateLoaded());
    EXPECT_TRUE(RewardGame::saveGameState(0, 0)) << "the entry is there; without a manager it writes nothing";
    EXPECT_EQ(RewardGame::getMaxPlayerCount(), 0u);
}
} // namespace ZOR
