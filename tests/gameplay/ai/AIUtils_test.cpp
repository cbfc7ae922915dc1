// Event matching and the always-active switch that AI behaviours and the
// keep-alive component use.

#include "gameplay/AI/AIUtils.h"
#include "gameplay/AI/AnimationAtlasPlayer.h"
#include "gameplay/AI/TrajectoryProvider.h"

#include "core/archive/ArchiveMemory.h"
#include "core/object/IdServer.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "core/string/String8.h"
#include "core/thread/Thread.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/actors/Actor.h"
#include "engine/actors/SubSceneActor.h"
#include "engine/animation/AnimMarkerEvent.h"
#include "engine/display/View.h"
#include "engine/events/GhostEvents.h"
#include "engine/events/TriggerEvents.h"
#include "engine/hooks/GraphicComponentHooks.h"
#include "engine/physics/PolyLine.h"
#include "engine/picking/Pickable.h"
#include "engine/scene/Scene.h"
#include "engine/scene/WorldManager.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/GameMaterialManager.h"
#include "gameplay/GameMaterial_Template.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/GameplayStims.h"
#include "gameplay/Managers/AIManager.h"

#include "GameplayHooksScope.h"
#include "PlainGFXAdapter.h"
#include "gameplay/EngineHooksInstall.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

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
    EventStickOnPolyline stuck;
    stuck.setIsSticked(true);
    EventStickOnPolyline left;
    AnimGameplayEvent step;
    step.m_name = StringID("step");
    AnimGameplayEvent stepAgain;
    stepAgain.m_name = StringID("step");
    AnimGameplayEvent landing;
    landing.m_name = StringID("land");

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
        {"same stick state", &stuck, &stuck, true},
        {"other stick state", &stuck, &left, false},
        {"same marker name", &step, &stepAgain, true},
        {"other marker name", &step, &landing, false},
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
    // The touch screen in use is the first one that is also connected.
    EXPECT_EQ(AIUtils::getConnectedTouchScreenControllerId(), -1);
    controllers[0].padCount = 1;
    controllers[4].padCount = 1;
    EXPECT_EQ(AIUtils::getConnectedTouchScreenControllerId(), -1);
    controllers[2].padCount = 1;
    EXPECT_EQ(AIUtils::getConnectedTouchScreenControllerId(), 2);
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

TEST(AIUtilsNumbers, RatiosLimitsAndCharacterSizes)
{
    struct Ratio
    {
        f32 v, from, to, ratio;
    };
    for (const Ratio& r : {Ratio{5, 0, 10, 0.5f}, Ratio{-1, 0, 10, 0}, Ratio{12, 0, 10, 1}, Ratio{7.5f, 10, 5, 0.5f},
                           Ratio{3, 4, 4, 0}, Ratio{5, 4, 4, 1}, Ratio{4, 4, 4, 0}, Ratio{3, 4, 4.5f, 0}})
        EXPECT_EQ(AIUtils::getRatio(r.v, r.from, r.to), r.ratio) << r.v << " " << r.from << " " << r.to;
    EXPECT_EQ(AIUtils::limit(-2, -1, 1), -1);
    EXPECT_EQ(AIUtils::limit(2, -1, 1), 1);
    EXPECT_EQ(AIUtils::limit(0.5f, -1, 1), 0.5f);
    EXPECT_EQ(AIUtils::calculateCharacterSize(2.0f, 1.0f), 0u);
    EXPECT_EQ(AIUtils::calculateCharacterSize(1.0f, 2.0f), 2u);
    EXPECT_EQ(AIUtils::calculateCharacterSize(1.0f, 1.0005f), 1u);
}

TEST(AIUtilsNumbers, WalkEfficiencyFallsWithSpeedGripAndSlope)
{
    const f32 minSlope = 0.7853982f, maxSlope = 1.1693705f;
    const Vec2d down(0, -1);
    struct Case
    {
        const char* name;
        f32 speed, maxSpeed, friction, gravity, angle, minAngle, maxAngle;
        bool useSlope;
        f32 efficiency;
    };
    const Case cases[] = {
        {"standing, full grip", 0, 5, 40, 40, 0, minSlope, maxSlope, true, 1.0f},
        {"half the max speed", 2.5f, 5, 40, 40, 0, minSlope, maxSlope, true, 0.5f},
        {"at and beyond the max speed", 7, 5, 40, 40, 0, minSlope, maxSlope, true, 0.0f},
        {"grip ratio", 0, 5, 10, 40, 0, minSlope, maxSlope, true, 0.25f},
        {"no friction counts as one", 0, 5, 0, 40, 0, minSlope, maxSlope, true, 0.025f},
        {"no gravity counts as one", 0, 5, 0.5f, 0, 0, minSlope, maxSlope, true, 0.5f},
        {"zero max speed leaves out the speed term", 3, 0, 40, 40, 0, minSlope, maxSlope, true, 1.0f},
        {"mid slope", 0, 5, 40, 40, 0.9773844f, minSlope, maxSlope, true, 0.5f},
        {"slope beyond the max", 0, 5, 40, 40, 1.4f, minSlope, maxSlope, true, 0.0f},
        {"slope ignored", 0, 5, 40, 40, 1.4f, minSlope, maxSlope, false, 1.0f},
        {"equal slope bounds", 0, 5, 40, 40, 1.4f, 0.5f, 0.5f, true, 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(AIUtils::walkCalculateEfficiency(c.speed, c.maxSpeed, c.friction, c.gravity, down, c.angle,
                                                     c.minAngle, c.maxAngle, 1.0f, 0.0f, c.useSlope),
                    c.efficiency, 1e-5f)
            << c.name;
}

TEST(AIUtilsNumbers, LookDirectionsAnglesAndMirrors)
{
    const f32 pi = 3.14159265f;
    struct Look
    {
        Vec2d dir;
        f32 angle;
        bool flipped;
    };
    for (const Look& l : {Look{Vec2d(-1, 0), 0.0f, true}, Look{Vec2d(0, 1), pi / 2, false},
                          Look{Vec2d(1, 1), pi / 4, false}, Look{Vec2d(-1, 1), -pi / 4, true}})
    {
        f32 angle = 9.0f;
        bool flipped = !l.flipped;
        EXPECT_NEAR(AIUtils::getAngleAndFlipped(l.dir, angle, flipped), l.angle, 1e-6f);
        EXPECT_NEAR(angle, l.angle, 1e-6f);
        EXPECT_EQ(flipped, l.flipped);
        // Looking that way again gives the direction back.
        const Vec2d back = AIUtils::getLookDir(angle, flipped);
        EXPECT_NEAR(back.x * l.dir.y - back.y * l.dir.x, 0.0f, 1e-6f);
        EXPECT_GT(back.dot(l.dir), 0.0f);
    }
    // Off a floor: the way down turns up, the length kept; a limit keeps
    // the outgoing angle to the surface on the circle's arc from -limit to
    // +limit, so a limit past a half turn or below zero wraps round.
    struct Mirror
    {
        Vec2d v;
        f32 limit;
        Vec2d out;
    };
    for (const Mirror& m :
         {Mirror{Vec2d(2, -2), pi, Vec2d(2, 2)}, Mirror{Vec2d(0, -3), pi / 6, Vec2d(-2.598076f, 1.5f)},
          Mirror{Vec2d(-1, -1), 4.0f, Vec2d(0.924396f, 1.070277f)}, Mirror{Vec2d(-1, -1), -0.5f, Vec2d(-1, 1)},
          Mirror{Vec2d(0, 0), pi, Vec2d(0, 0)}})
    {
        const Vec2d out = AIUtils::mirrorVector(Vec2d(0, 1), m.v, m.limit);
        EXPECT_NEAR(out.x, m.out.x, 1e-5f) << "limit " << m.limit;
        EXPECT_NEAR(out.y, m.out.y, 1e-5f) << "limit " << m.limit;
    }
}

TEST_F(AIUtilsTest, PadsAreConnectedOnlyInsideTheAdapterList)
{
    InputAdapter input;
    InputAdapter* previous = Singletons::m_this->m_inputAdapter;
    Singletons::m_this->m_inputAdapter = &input;
    InputAdapter::Controller pad, empty;
    pad.padCount = 1;
    input.addController(&pad);
    input.addController(&empty);
    EXPECT_TRUE(AIUtils::isPadConnected(0));
    EXPECT_FALSE(AIUtils::isPadConnected(1));
    EXPECT_FALSE(AIUtils::isPadConnected(2));
    EXPECT_FALSE(AIUtils::isPadConnected(0xFFFFFFFFu));
    Singletons::m_this->m_inputAdapter = nullptr;
    EXPECT_FALSE(AIUtils::isPadConnected(0));
    Singletons::m_this->m_inputAdapter = previous;
}

// Views drawn over the others (type 2) cover their viewport, laid out in
// fractions of the 1000 x 500 main screen: the inset spans x 500 to 750 and
// y 125 to 375. Boxes overlap only the open rectangle.
TEST(AIUtilsViews, BoxesOverlapTheOpenViewportOfAnActiveOverlayView)
{
    ZOR::Test::PlainGFXAdapter gfx;
    gfx.setResolution(1000, 500, false);
    GFXAdapter* previousGfx = Singletons::m_this->m_gfxAdapter;
    Singletons::m_this->m_gfxAdapter = &gfx;
    View* main = View::createView("main", View::MASK_MAIN, true, 0, nullptr);
    main->setActive(true);
    main->computeViewport();
    const AABB inside(Vec2d(600.0f, 200.0f), Vec2d(700.0f, 300.0f));
    EXPECT_FALSE(AIUtils::isOverlapedByView(inside)) << "the main view is not drawn over anything";

    View* inset = View::createView("inset", View::MASK_3, false, 10, nullptr);
    inset->setViewportDefinition(0.5f, 0.25f, 0.75f, 0.75f, 0.0f, 1.0f);
    inset->computeViewport();
    inset->setViewType(2);
    EXPECT_FALSE(AIUtils::isOverlapedByView(inside)) << "inactive";
    inset->setActive(true);
    struct Case
    {
        const char* name;
        AABB box;
        bool overlaps;
    };
    const Case cases[] = {
        {"inside", inside, true},
        {"the viewport itself", AABB(Vec2d(500.0f, 125.0f), Vec2d(750.0f, 375.0f)), false},
        {"touching its right edge", AABB(Vec2d(750.0f, 200.0f), Vec2d(800.0f, 300.0f)), false},
        {"covering it", AABB(Vec2d(0.0f, 0.0f), Vec2d(1000.0f, 500.0f)), true},
        {"sharing its left edge, inside", AABB(Vec2d(500.0f, 200.0f), Vec2d(600.0f, 300.0f)), true},
        {"beside it in y", AABB(Vec2d(600.0f, 400.0f), Vec2d(700.0f, 450.0f)), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AIUtils::isOverlapedByView(c.box), c.overlaps) << c.name;

    // A viewport running off the screen keeps its laid-out size.
    inset->setViewportDefinition(0.9f, 0.25f, 1.2f, 0.75f, 0.0f, 1.0f);
    inset->computeViewport();
    EXPECT_TRUE(AIUtils::isOverlapedByView(AABB(Vec2d(1050.0f, 200.0f), Vec2d(1100.0f, 300.0f))));
    inset->setViewType(0);
    EXPECT_FALSE(AIUtils::isOverlapedByView(AABB(Vec2d(1050.0f, 200.0f), Vec2d(1100.0f, 300.0f))));
    View::deleteAll();
    Singletons::m_this->m_gfxAdapter = previousGfx;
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
    // The last point starts no edge: the polyline without an edge.
    AIUtils::getPolyLine(line.getRef(), 2, found, edge);
    EXPECT_EQ(found, &line);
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
    {
        const ZOR::Test::GameplayHooksScope scope;
        gameplay::installEngineHooks();
        const GraphicComponentHooks& hooks = graphicComponentHooks();
        ASSERT_NE(hooks.getPolyLine, nullptr);
        EXPECT_EQ(hooks.getPolyLine(line.getRef()), &line);
        PolyLine* adjacent = nullptr;
        u32 index = 0;
        ASSERT_NE(hooks.getAdjacentEdge, nullptr);
        hooks.getAdjacentEdge(&line, 1, true, adjacent, index);
        EXPECT_EQ(adjacent, &next);
    }
    line.resetConnection();
    next.resetConnection();
}

TEST_F(AIUtilsPolyLineTest, EdgesFindTheirGameMaterialAndItsShadowFlag)
{
    const ZOR::Test::GameplayHooksScope scope;
    gameplay::installEngineHooks();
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
    ASSERT_NE(graphicComponentHooks().isNoShadowMaterial, nullptr);
    EXPECT_TRUE(graphicComponentHooks().isNoShadowMaterial(edge.getGameMaterial()));
    EXPECT_FALSE(graphicComponentHooks().isNoShadowMaterial(nullptr));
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
}
// Actors placed around one at the origin looking right (unflipped).
class AIUtilsActorTest : public AIUtilsPolyLineTest
{
protected:
    Actor* place(f32 x, bool flipped = false)
    {
        m_actors.push_back(std::make_unique<Actor>());
        m_actors.back()->set2DPos(Vec2d(x, 0));
        m_actors.back()->setIsFlipped(flipped);
        return m_actors.back().get();
    }
    std::vector<std::unique_ptr<Actor>> m_actors;
};

// Names are looked up in the scene first, then in the scenes its sub-scene
// actors hold, depth first; a holder searches only its own sub scene.
TEST_F(AIUtilsActorTest, NamedObjectsAreFoundInTheSceneThenItsSubScenes)
{
    Scene root;
    auto* outer = new SubSceneActor();
    root.registerPickable(outer);
    auto* empty = new SubSceneActor();
    root.registerPickable(empty);
    auto* level = new Scene();
    auto* inner = new SubSceneActor();
    level->registerPickable(inner);
    auto* deep = new Scene();
    Actor* lamp = new Actor();
    lamp->setUserFriendly(String8("lamp"));
    deep->registerPickable(lamp);
    inner->setLoadedSubScene(deep);
    Actor* door = new Actor();
    door->setUserFriendly(String8("door"));
    level->registerPickable(door);
    outer->setLoadedSubScene(level);
    Actor* gate = new Actor();
    gate->setUserFriendly(String8("Door"));
    root.registerPickable(gate);

    EXPECT_EQ(AIUtils::recursiveGetPickableFromUserFriendly(&root, String8("LAMP")), lamp);
    EXPECT_EQ(AIUtils::recursiveGetPickableFromUserFriendly(&root, String8("door")), gate) << "the scene first";
    EXPECT_EQ(AIUtils::recursiveGetPickableFromUserFriendly(outer, String8("door")), door);
    EXPECT_EQ(AIUtils::recursiveGetPickableFromUserFriendly(inner, String8("door")), nullptr);
    EXPECT_EQ(AIUtils::recursiveGetPickableFromUserFriendly(empty, String8("lamp")), nullptr);
    EXPECT_EQ(
        AIUtils::recursiveGetPickableFromUserFriendly(static_cast<const SubSceneActor*>(nullptr), String8("lamp")),
        nullptr);
    EXPECT_EQ(AIUtils::recursiveGetPickableFromUserFriendly(static_cast<const Scene*>(nullptr), String8("lamp")),
              nullptr);
}

TEST_F(AIUtilsActorTest, ClosestActorInRangeAheadOrAnyway)
{
    Actor* self = place(0);
    Actor* behind = place(-1, true);
    Actor* near = place(2);
    Actor* far = place(6, true);
    Actor* equal = place(2);
    SafeArray<Actor*, 8> actors;
    for (Actor* a : {self, behind, near, far, equal})
        actors.push_back(a);
    struct Case
    {
        const char* name;
        bool flipped;
        f32 range;
        bool ignoreDirection, oppositeFlip;
        const Actor* closest;
        u32 count;
    };
    const Case cases[] = {
        {"ahead, the first of equals", false, 5, false, false, near, 2},
        {"any direction", false, 5, true, false, behind, 3},
        {"unlimited range", false, FLT_MAX, false, false, near, 3},
        {"range is strict", false, 2, false, false, nullptr, 0},
        {"looking left", true, 5, false, false, behind, 1},
        {"only the opposite flip", false, FLT_MAX, true, true, behind, 2},
    };
    for (const Case& c : cases)
    {
        u32 count = 99;
        EXPECT_EQ(AIUtils::getClosestActor(actors, self, c.flipped, c.range, c.ignoreDirection, &count, c.oppositeFlip),
                  c.closest)
            << c.name;
        EXPECT_EQ(count, c.count) << c.name;
    }
    u32 count = 99;
    EXPECT_EQ(AIUtils::getClosestActor(SafeArray<Actor*, 8>(), self, false, FLT_MAX, true, &count, false), nullptr);
    EXPECT_EQ(count, 0u);
}

// Faction 1 takes hits (0x2) and damage (0x4, 0x10) from faction 2 only.
struct HitTable : public FactionManager_Template
{
    u32 interactionsOf(u32 a, u32 b) const override { return a == 1 && b == 2 ? 0x2u | 0x4u | 0x10u : 0u; }
};

TEST_F(AIUtilsActorTest, HitsByTheStimFactionOrItsSender)
{
    Actor* sender = place(0);
    ObjectRef gone;
    {
        Actor stale;
        gone = stale.getRef();
    }
    HitTable table;
    struct Case
    {
        const char* name;
        bool withTable;
        u32 faction;
        ObjectRef sender;
        bool hit, flag, damage;
    };
    const Case cases[] = {
        {"no faction table", false, 2, sender->getRef(), false, false, false},
        {"hit by faction 2", true, 2, sender->getRef(), true, true, true},
        {"faction 3 does not hit", true, 3, sender->getRef(), false, false, false},
        // The sender (no AI data: faction 0) stands in for a stim of none.
        {"own faction from the sender", true, HitStim::OwnFaction, sender->getRef(), false, false, false},
        {"own faction of a gone sender", true, HitStim::OwnFaction, gone, false, false, false},
        // A damage hit needs a sender, even when the stim has a faction.
        {"gone sender, faction 2", true, 2, gone, true, true, false},
    };
    for (const Case& c : cases)
    {
        FactionManager::s_template = c.withTable ? &table : nullptr;
        HitStim stim;
        stim.setFaction(c.faction);
        stim.setSender(c.sender);
        bool flag = !c.flag;
        EXPECT_EQ(AIUtils::isHit(&stim, 1, &flag), c.hit) << c.name;
        EXPECT_EQ(flag, c.flag) << c.name;
        EXPECT_EQ(AIUtils::isHit(&stim, 1), c.hit) << c.name;
        EXPECT_EQ(AIUtils::isDamageHit(&stim, 1), c.damage) << c.name;
    }
    FactionManager::s_template = nullptr;
}

TEST_F(AIUtilsActorTest, BindsByReferenceSkipGoneChildren)
{
    WorldManager worldManager;
    Actor* parent = place(0);
    Actor* child = place(1);
    ObjectRef gone;
    {
        Actor stale;
        gone = stale.getRef();
    }
    worldManager.requestUpdateElement(parent);
    worldManager.requestUpdateElement(child);
    AIUtils::bindChild(parent, gone);
    AIUtils::unbindChild(parent, gone);
    EXPECT_FALSE(AIUtils::isDescendant(parent, child));
    AIUtils::bindChild(parent, child->getRef());
    EXPECT_TRUE(AIUtils::isDescendant(parent, child));
    EXPECT_FALSE(AIUtils::isDescendant(child, parent));
    AIUtils::unbindChild(parent, child->getRef());
    EXPECT_FALSE(AIUtils::isDescendant(parent, child));
    EXPECT_FALSE(AIUtils::isDescendant(nullptr, child));
    worldManager.releaseUpdateElement(child);
    worldManager.releaseUpdateElement(parent);
}

TEST_F(AIUtilsActorTest, DestroyingKeepsLevelActorsDisabled)
{
    Actor* placed = place(0);
    Actor* spawned = place(1);
    placed->setStatusBits(Pickable::Status_LevelData, true);
    spawned->setStatusBits(Pickable::Status_LevelData, false);
    AIUtils::destroyActor(placed);
    AIUtils::destroyActor(spawned);
    AIUtils::destroyActor(nullptr);
    EXPECT_FALSE(placed->isEnabled());
    EXPECT_FALSE(placed->hasStatus(Pickable::Status_DestructionRequested));
    EXPECT_TRUE(spawned->hasStatus(Pickable::Status_DestructionRequested));
    EXPECT_FALSE(AIUtils::isAnimFinished(nullptr, nullptr));
    EXPECT_FALSE(AIUtils::isAlwaysActive(nullptr));
}
// ---- atlas animation and trajectory trail

TEST(AnimationAtlasPlayer, CellsFollowTheKeysFrameCountsAndWrap)
{
    AnimationAtlas atlas;
    atlas.m_keys.push_back({3, 2});
    atlas.m_keys.push_back({5, 1});
    AnimationAtlasPlayer player;
    player.init(&atlas);
    EXPECT_EQ(player.getTotalFrames(), 3u);
    std::vector<u32> cells;
    for (u32 i = 0; i < 4; ++i)
    {
        cells.push_back(player.getCurAtlas());
        player.update();
    }
    EXPECT_EQ(cells, (std::vector<u32>{3, 3, 5, 3}));
    player.setFrame(7);
    EXPECT_EQ(player.getFrame(), 1u);

    // No frames: the frame stays 0 and the cell is 0.
    AnimationAtlas empty;
    empty.m_keys.push_back({4, 0});
    player.init(&empty);
    player.update();
    player.setFrame(9);
    EXPECT_EQ(player.getFrame(), 0u);
    EXPECT_EQ(player.getCurAtlas(), 0u);
    player.init(nullptr);
    EXPECT_EQ(player.getCurAtlas(), 0u);
}

TEST(AnimationAtlasPlayer, CookedAtlasIsTheKeyCountThenCellAndFramesPerKey)
{
    String8::createThreadsData();
    // Written by hand: the archive's data version (1), the big-endian key
    // count, then (cell, frames) per key.
    const u8 cooked[] = {0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 5, 0, 0, 0, 1};
    auto read = [](const u8* bytes, u32 size, AnimationAtlas& atlas)
    {
        ArchiveMemory archive;
        archive.serializeInternalWrite(bytes, static_cast<i32>(size));
        archive.rewindForReading();
        CSerializerObjectBinary reader(&archive, false);
        atlas.Serialize(&reader, ESerialize_Data_Load);
        return !reader.hasFailed();
    };
    AnimationAtlas atlas;
    ASSERT_TRUE(read(cooked, sizeof(cooked), atlas));
    ASSERT_EQ(atlas.m_keys.size(), 2u);
    EXPECT_EQ(atlas.m_keys[1].m_atlasIndex, 5u);
    EXPECT_EQ(atlas.m_keys[1].m_frameCount, 1u);

    ArchiveMemory written;
    CSerializerObjectBinary writer(&written, false);
    atlas.Serialize(&writer, ESerialize_Data_Save);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(written.getData()), written.getLength()),
              std::string(reinterpret_cast<const char*>(cooked), sizeof(cooked)));

    // A count beyond the data is refused.
    u8 lying[sizeof(cooked)];
    std::memcpy(lying, cooked, sizeof(cooked));
    lying[7] = 9;
    AnimationAtlas bad;
    EXPECT_FALSE(read(lying, sizeof(lying), bad));
    String8::deleteThreadsData();
}

TEST(TrajectoryProvider, StartsStraightAndAppendsPointsAStepApart)
{
    TrajectoryProvider trail;
    ASSERT_TRUE(trail.init(5.0f, 1.0f, Vec2d(0.0f, 0.0f), Vec2d(1.0f, 0.0f)));
    ASSERT_EQ(trail.getPointCount(), 15u);
    EXPECT_EQ(trail.getPoint(0), Vec2d(0.0f, 0.0f));
    EXPECT_EQ(trail.getPoint(14), Vec2d(-14.0f, 0.0f));
    EXPECT_EQ(trail.getPos(0.0f), Vec2d(0.0f, 0.0f));

    // The first update lays the ring along the line from the farthest point.
    trail.update(Vec2d(0.5f, 0.0f));
    EXPECT_FLOAT_EQ(trail.getLeftover(), 0.5f);
    EXPECT_EQ(trail.getWriteIndex(), 14u);
    EXPECT_EQ(trail.getPos(0.0f), Vec2d(0.5f, 0.0f));
    EXPECT_FLOAT_EQ(trail.getPos(0.5f).x, 0.25f); // within a step: towards the newest point
    EXPECT_FLOAT_EQ(trail.getPos(2.5f).x, -2.0f);

    struct Case
    {
        const char* name;
        f32 to; // the head moves to (to, 0) from the newest point at 0
        u32 appended;
        f32 leftover;
    };
    const Case cases[] = {
        {"below one step", 0.75f, 0, 0.75f},
        {"exactly one step", 1.0f, 0, 1.0f},
        {"two and a half steps", 2.5f, 2, 0.5f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(trail.init(5.0f, 1.0f, Vec2d(0.0f, 0.0f), Vec2d(1.0f, 0.0f)));
        trail.update(Vec2d(0.5f, 0.0f)); // the newest point is now the origin
        const u32 before = trail.getWriteIndex();
        trail.update(Vec2d(c.to, 0.0f));
        EXPECT_EQ((trail.getWriteIndex() + 15 - before) % 15, c.appended);
        EXPECT_FLOAT_EQ(trail.getLeftover(), c.leftover);
        EXPECT_EQ(trail.getHead(), Vec2d(c.to, 0.0f));
        if (c.to >= 1.0f)
        {
            EXPECT_FLOAT_EQ(trail.getPos(c.to).x, 0.0f) << "the trail passes the origin";
        }
    }

    // A jump far beyond the ring keeps only the last points, in order.
    ASSERT_TRUE(trail.init(5.0f, 1.0f, Vec2d(0.0f, 0.0f), Vec2d(1.0f, 0.0f)));
    trail.update(Vec2d(0.5f, 0.0f));
    trail.update(Vec2d(1000.5f, 0.0f));
    EXPECT_FLOAT_EQ(trail.getLeftover(), 0.5f);
    EXPECT_FLOAT_EQ(trail.getPos(1.5f).x, 999.0f);
    EXPECT_FLOAT_EQ(trail.getPos(10.5f).x, 990.0f);
}

TEST(TrajectoryProvider, StepsThatAreNotPositiveAreRefused)
{
    for (f32 step : {0.0f, -1.0f, NAN})
    {
        TrajectoryProvider trail;
        EXPECT_FALSE(trail.init(5.0f, step, Vec2d(1.0f, 2.0f), Vec2d(1.0f, 0.0f))) << step;
        EXPECT_EQ(trail.getPointCount(), 0u);
        // A refused trail only follows its head.
        trail.update(Vec2d(3.0f, 4.0f));
        EXPECT_EQ(trail.getPos(0.0f), Vec2d(3.0f, 4.0f));
        EXPECT_EQ(trail.getPos(2.0f), Vec2d(3.0f, 4.0f));
    }
    TrajectoryProvider trail;
    EXPECT_FALSE(trail.init(-100.0f, 1.0f, Vec2d(0.0f, 0.0f), Vec2d(1.0f, 0.0f))) << "no ring for the length";
    EXPECT_FALSE(trail.init(1e30f, 1e-30f, Vec2d(0.0f, 0.0f), Vec2d(1.0f, 0.0f))) << "a ring too large";
}

// A step from data small enough for a chain without length (a ring of ten
// points) asks for more points of a move than the integers hold: the ring
// keeps ten points, all on the move, and the head follows.
TEST(TrajectoryProvider, AMoveOfMorePointsThanTheIntegersHoldKeepsTheRingOnTheMove)
{
    struct Row
    {
        f32 step;
        f32 to; // the head moves from the origin to (to, 0)
    } rows[] = {{1e-30f, 1.0f}, {1e-30f, 3e9f}, {1e-20f, 1e15f}, {1.0f, 2.5f}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.step << " " << row.to);
        TrajectoryProvider trail;
        ASSERT_TRUE(trail.init(0.0f, row.step, Vec2d(0.0f, 0.0f), Vec2d(1.0f, 0.0f)));
        ASSERT_EQ(trail.getPointCount(), 10u);
        trail.update(Vec2d(0.0f, 0.0f));
        trail.update(Vec2d(row.to, 0.0f));
        EXPECT_EQ(trail.getHead(), Vec2d(row.to, 0.0f));
        for (u32 slot = 0; slot < trail.getPointCount(); ++slot)
        {
            EXPECT_GE(trail.getPoint(slot).x, row.step < 1.0f ? 0.0f : -9.0f) << slot;
            EXPECT_LE(trail.getPoint(slot).x, row.to) << slot;
        }
        EXPECT_GE(trail.getLeftover(), 0.0f);
        EXPECT_LE(trail.getLeftover(), row.to);
    }
}
} // namespace
} // namespace ZOR
