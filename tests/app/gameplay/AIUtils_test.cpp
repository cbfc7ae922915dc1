// Event matching and the always-active switch that AI behaviours and the
// keep-alive component use.

#include "gameplay/AI/AIUtils.h"

#include "core/object/IdServer.h"
#include "core/string/String8.h"
#include "core/thread/Thread.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/display/GraphicComponentHooks.h"
#include "engine/events/GhostEvents.h"
#include "engine/events/TriggerEvents.h"
#include "engine/physics/PolyLine.h"
#include "engine/picking/Pickable.h"
#include "engine/scene/WorldManager.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/GameMaterialManager.h"
#include "gameplay/GameMaterial_Template.h"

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
TEST_F(AIUtilsTest, TouchScreenControllersByPadType)
{
    InputAdapter input;
    InputAdapter* previous = Singletons::m_this->m_inputAdapter;
    Singletons::m_this->m_inputAdapter = &input;
    const i32 types[] = {0, 3, 7, 10, 4};
    InputAdapter::Controller controllers[5];
    for (u32 i = 0; i < 5; ++i)
    {
        controllers[i].padType = types[i];
        input.addController(&controllers[i]);
    }
    const bool touch[] = {false, true, true, true, false};
    for (u32 slot = 0; slot < 5; ++slot)
        EXPECT_EQ(AIUtils::isTouchScreenController(slot), touch[slot]) << slot;
    EXPECT_FALSE(AIUtils::isTouchScreenController(5));
    Singletons::m_this->m_inputAdapter = previous;
}

TEST(AIUtilsRebound, AmplitudeDecaysAndIsZeroWithoutDurationOrCount)
{
    EXPECT_EQ(AIUtils::computeDeterministReboundAmplitudeSin(0.3f, 0.0f, 4), 0.0f);
    EXPECT_EQ(AIUtils::computeDeterministReboundAmplitudeSin(0.3f, 1.0f, 0), 0.0f);
    // Half a bounce of a one-bounce second: the peak, scaled by (1 - t)^2.
    EXPECT_NEAR(AIUtils::computeDeterministReboundAmplitudeSin(0.5f, 1.0f, 1), 0.25f, 1e-6f);
    EXPECT_NEAR(AIUtils::computeDeterministReboundAmplitudeSin(0.25f, 1.0f, 2), 0.5625f, 1e-6f);
}

// Polylines that the tests own, registered with an id server so that
// references resolve.
class AIUtilsPolyLineTest : public AIUtilsTest
{
protected:
    AIUtilsPolyLineTest() { ThreadInfo::registerThreadEngineIndex(0); }
    ~AIUtilsPolyLineTest() override { ThreadInfo::unregisterThreadEngineIndex(); }

    static void fill(PolyLine& line, std::initializer_list<Vec2d> points)
    {
        for (const Vec2d& p : points)
            line.addPoint(p);
        line.executeRecomputeData();
    }

    IdServer m_ids;
};

TEST_F(AIUtilsPolyLineTest, PolyLinesResolveFromReferencesWithTheirEdges)
{
    PolyLine line;
    fill(line, {Vec2d(0, 0), Vec2d(1, 0), Vec2d(2, 1)});
    Pickable notALine;
    EXPECT_EQ(AIUtils::getPolyLine(line.getRef()), &line);
    EXPECT_EQ(AIUtils::getPolyLine(notALine.getRef()), nullptr);
    EXPECT_EQ(AIUtils::getPolyLine(ObjectRef()), nullptr);
    PolyLine* found = nullptr;
    const PolyLineEdge* edge = nullptr;
    AIUtils::getPolyLine(line.getRef(), 1, found, edge);
    EXPECT_EQ(found, &line);
    EXPECT_EQ(edge, &line.getEdgeAt(1));
    // The last point starts no edge.
    AIUtils::getPolyLine(line.getRef(), 2, found, edge);
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(edge, nullptr);
}

TEST_F(AIUtilsPolyLineTest, AdjacentEdgesFollowTheLineItsLoopAndItsConnections)
{
    PolyLine previous;
    PolyLine line;
    PolyLine next;
    PolyLine loop;
    fill(previous, {Vec2d(-2, 0), Vec2d(-1, 0), Vec2d(0, 0)});
    fill(line, {Vec2d(0, 0), Vec2d(1, 0), Vec2d(2, 0)});
    fill(next, {Vec2d(2, 0), Vec2d(3, 0)});
    loop.setLoop(true);
    fill(loop, {Vec2d(0, 0), Vec2d(1, 0), Vec2d(1, 1), Vec2d(0, 0)});
    PolyLine alone;
    fill(alone, {Vec2d(0, 0), Vec2d(1, 0)});
    line.setPrevious(&previous);
    next.setPrevious(&line);
    struct Case
    {
        const char* name;
        PolyLine* from;
        u32 edge;
        bool forward;
        PolyLine* expected;
        u32 expectedEdge;
    };
    const Case cases[] = {
        {"next on the same line", &line, 0, true, &line, 1},
        {"previous on the same line", &line, 1, false, &line, 0},
        {"across the next connection", &line, 1, true, &next, 0},
        {"across the previous connection to its last edge", &line, 0, false, &previous, 1},
        {"round a loop forward", &loop, 2, true, &loop, 0},
        {"round a loop backward", &loop, 0, false, &loop, 2},
        {"none at an open end", &alone, 0, true, nullptr, AIUtils::NoEdge},
        {"none before an open start", &alone, 0, false, nullptr, AIUtils::NoEdge},
        {"no edge of that index", &alone, 1, true, nullptr, AIUtils::NoEdge},
        {"no polyline", nullptr, 0, true, nullptr, AIUtils::NoEdge},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        PolyLine* adjacent = &alone;
        u32 index = 77;
        AIUtils::getAdjacentEdge(c.from, c.edge, c.forward, adjacent, index);
        EXPECT_EQ(adjacent, c.expected);
        EXPECT_EQ(index, c.expectedEdge);
    }
    // The hooks the engine's graphic components use lead here.
    AIUtils::installEngineHooks();
    const GraphicComponentHooks* hooks = getGraphicComponentHooks();
    ASSERT_NE(hooks, nullptr);
    EXPECT_EQ(hooks->getPolyLine(line.getRef()), &line);
    PolyLine* adjacent = nullptr;
    u32 index = 0;
    hooks->getAdjacentEdge(&line, 1, true, adjacent, index);
    EXPECT_EQ(adjacent, &next);
    setGraphicComponentHooks(nullptr);
    PolyLineEdge::setGameMaterialLookup(nullptr);
    line.resetConnection();
    next.resetConnection();
}

TEST_F(AIUtilsPolyLineTest, EdgesFindTheirGameMaterialAndItsShadowFlag)
{
    AIUtils::installEngineHooks();
    GameMaterial_Template material;
    material.setFile(Path("world/ice.gmt"));
    material.setNoShadow(true);
    PolyLine line;
    fill(line, {Vec2d(0, 0), Vec2d(1, 0)});
    line.getPointList().setGameMaterialAt(Path("world/ice.gmt").getStringID(), 0);
    const PolyLineEdge& edge = line.getEdgeAt(0);
    edge.updateMaterialCache();
    EXPECT_EQ(edge.getGameMaterial(), nullptr);
    // Loaded materials register by the id of their path.
    EXPECT_TRUE(material.onTemplateLoaded(false));
    edge.updateMaterialCache();
    EXPECT_EQ(edge.getGameMaterial(), &material);
    EXPECT_TRUE(getGraphicComponentHooks()->isNoShadowMaterial(edge.getGameMaterial()));
    EXPECT_FALSE(getGraphicComponentHooks()->isNoShadowMaterial(nullptr));
    material.onTemplateDelete(false);
    edge.updateMaterialCache();
    EXPECT_EQ(edge.getGameMaterial(), nullptr);
    EXPECT_EQ(GameMaterialManager::getGameMaterial(StringID::Invalid), nullptr);
    // A material destroyed without its delete step (the template database
    // cleared) is not found afterwards.
    GameMaterial_Template* dropped = new GameMaterial_Template();
    dropped->setFile(Path("world/mud.gmt"));
    dropped->onTemplateLoaded(false);
    EXPECT_EQ(GameMaterialManager::getGameMaterial(Path("world/mud.gmt").getStringID()), dropped);
    delete dropped;
    EXPECT_EQ(GameMaterialManager::getGameMaterial(Path("world/mud.gmt").getStringID()), nullptr);
    setGraphicComponentHooks(nullptr);
    PolyLineEdge::setGameMaterialLookup(nullptr);
}
} // namespace
} // namespace ZOR
