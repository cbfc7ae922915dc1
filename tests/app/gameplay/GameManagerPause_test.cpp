// Pause levels freeze the world update's layers below the level.

#include "engine/scene/WorldUpdate.h"
#include "gameplay/GameManager.h"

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
} // namespace
} // namespace ZOR
