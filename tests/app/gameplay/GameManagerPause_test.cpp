// Pause levels freeze the world update's layers below the level.

#include "core/object/IdServer.h"
#include "core/thread/Thread.h"
#include "engine/physics/PhysWorld.h"
#include "engine/scene/WorldUpdate.h"
#include "engine/singleton/Singletons.h"
#include "engine/sound/MetronomeManager.h"
#include "gameplay/Managers/GameManager.h"

#include <gtest/gtest.h>

namespace ZOR
{
namespace
{
TEST(GameManagerPause, LevelFreezesEveryLayerBelowIt)
{
    struct Case
    {
        u32 level;
        bool active[WorldUpdateLayer_Count];
    };
    const Case cases[] = {
        {0, {true, true, true, true, true}},      {1, {false, true, true, true, true}},
        {3, {false, false, false, true, true}},   {5, {false, false, false, false, false}},
        {9, {false, false, false, false, false}}, {2, {false, false, true, true, true}},
    };
    WorldUpdate worldUpdate;
    GameManager gameManager;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.level);
        gameManager.setPause(c.level);
        EXPECT_EQ(gameManager.getCurrentPauseLevel(), c.level);
        for (u32 layer = 0; layer < WorldUpdateLayer_Count; ++layer)
            EXPECT_EQ(worldUpdate.getLayer(layer).isActive(), c.active[layer]) << "layer " << layer;
    }
}

// The game's metronome stops while any pause level is set and runs again
// when the last one goes; a metronome the game never started stays stopped.
TEST(GameManagerPause, GameMetronomeFollowsThePause)
{
    MetronomeManager metronomes;
    MetronomeManager* previous = Singletons::m_this->m_metronomeManager;
    Singletons::m_this->m_metronomeManager = &metronomes;
    {
        GameManager gameManager;
        gameManager.pause(static_cast<GamePauseLevel>(1), false, 0xFFFFFFFFu);
        gameManager.resume(static_cast<GamePauseLevel>(1), false, 0xFFFFFFFFu);
        EXPECT_TRUE(metronomes.isPaused(MetronomeType_Default)); // never started

        metronomes.start(MetronomeType_Default);
        gameManager.pause(static_cast<GamePauseLevel>(1), false, 0xFFFFFFFFu);
        gameManager.pause(static_cast<GamePauseLevel>(2), false, 0xFFFFFFFFu);
        EXPECT_TRUE(metronomes.isPaused(MetronomeType_Default));
        gameManager.resume(static_cast<GamePauseLevel>(2), false, 0xFFFFFFFFu);
        EXPECT_TRUE(metronomes.isPaused(MetronomeType_Default)); // level 1 still set
        gameManager.resume(static_cast<GamePauseLevel>(1), false, 0xFFFFFFFFu);
        EXPECT_FALSE(metronomes.isPaused(MetronomeType_Default));
        EXPECT_TRUE(metronomes.isPaused(MetronomeType_1)); // the other metronomes are untouched
    }
    Singletons::m_this->m_metronomeManager = previous;
}

// The physics world stops stepping while any pause level is set.
TEST(GameManagerPause, PhysicsWorldFollowsThePause)
{
    ThreadInfo::registerThreadEngineIndex(0);
    {
        IdServer ids;
        PhysWorld physics;
        GameManager gameManager;
        gameManager.pause(static_cast<GamePauseLevel>(1), false, 0xFFFFFFFFu);
        gameManager.pause(static_cast<GamePauseLevel>(2), false, 0xFFFFFFFFu);
        EXPECT_TRUE(physics.m_paused);
        gameManager.resume(static_cast<GamePauseLevel>(2), false, 0xFFFFFFFFu);
        EXPECT_TRUE(physics.m_paused);
        gameManager.resume(static_cast<GamePauseLevel>(1), false, 0xFFFFFFFFu);
        EXPECT_FALSE(physics.m_paused);
    }
    ThreadInfo::unregisterThreadEngineIndex();
}
} // namespace
} // namespace ZOR
