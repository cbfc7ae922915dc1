// Event matching and the always-active switch that AI behaviours and the
// keep-alive component use.

#include "gameplay/AI/AIUtils.h"

#include "core/string/String8.h"
#include "engine/events/GhostEvents.h"
#include "engine/events/TriggerEvents.h"
#include "engine/picking/Pickable.h"
#include "engine/scene/WorldManager.h"

#include <gtest/gtest.h>

namespace ZOR
{
namespace
{
class AIUtilsTest : public ::testing::Test
{
protected:
    AIUtilsTest() { String8::createThreadsData(); }
    ~AIUtilsTest() override { String8::deleteThreadsData(); }
};

TEST_F(AIUtilsTest, MatchEventComparesClassAndTheKeyField)
{
    EventTrigger on;
    on.setActivated(true);
    EventTrigger off;
    off.setActivated(false);
    EventGhostHitTrigger ghostOn;
    ghostOn.setActivated(true);
    EventGeneric jump;
    jump.setId(StringID("jump"));
    EventGeneric land;
    land.setId(StringID("land"));
    EventGeneric jumpAgain;
    jumpAgain.setId(StringID("jump"));
    Event plain;

    struct Case
    {
        const char* name;
        const Event* expected;
        const Event* received;
        bool match;
    };
    const Case cases[] = {
        {"same trigger state", &on, &on, true},
        {"other trigger state", &on, &off, false},
        {"subclass with the same state", &on, &ghostOn, true},
        {"base class received", &ghostOn, &on, false},
        {"same generic id", &jump, &jumpAgain, true},
        {"other generic id", &jump, &land, false},
        {"other class", &jump, &on, false},
        {"any event for Event", &plain, &land, true},
        {"null expected", nullptr, &on, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AIUtils::matchEvent(c.expected, c.received), c.match) << c.name;
}

TEST_F(AIUtilsTest, AlwaysActiveIgnoresNullAnd2DPickables)
{
    WorldManager worldManager;
    Pickable flat;
    Pickable deep;
    flat.setIs2D(true);
    worldManager.requestUpdateElement(&flat);
    worldManager.requestUpdateElement(&deep);

    AIUtils::setAlwaysActive(nullptr, true);
    AIUtils::setAlwaysActive(&flat, true);
    AIUtils::setAlwaysActive(&deep, true);
    EXPECT_FALSE(worldManager.getWorldUpdate().isAlwaysActive(&flat));
    EXPECT_TRUE(worldManager.getWorldUpdate().isAlwaysActive(&deep));
    AIUtils::setAlwaysActive(&deep, false);
    EXPECT_FALSE(worldManager.getWorldUpdate().isAlwaysActive(&deep));

    worldManager.releaseUpdateElement(&flat);
    worldManager.releaseUpdateElement(&deep);
}
} // namespace
} // namespace ZOR
