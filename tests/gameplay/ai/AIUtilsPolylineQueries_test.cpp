// The polyline and ray queries movement and AI code share: walking from edge
// to edge across loops and connections, the joint with a neighbour, slope
// classes, whether a contact blocks a walker, region lookup and the nearest
// ray hit.

#include "gameplay/AI/AIUtils.h"

#include "core/math/Vec3d.h"
#include "core/object/IdServer.h"
#include "core/thread/Thread.h"
#include "engine/actors/Actor.h"
#include "engine/physics/PhysCollisionSolver.h"
#include "engine/physics/PhysShapes.h"
#include "engine/physics/PhysWorld.h"
#include "engine/physics/PolyLine.h"
#include "engine/scene/DepthRange.h"
#include "engine/singleton/Singletons.h"
#include "engine/zinput/TouchData.h"
#include "gameplay/RegionsManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace ZOR
{
namespace
{
constexpr f32 Pi = 3.14159265f;

class AIUtilsPolylineTest : public ::testing::Test
{
protected:
    AIUtilsPolylineTest()
    {
        ThreadInfo::registerThreadEngineIndex(0);
        m_ids = std::make_unique<IdServer>();
        m_world = std::make_unique<PhysWorld>();
    }
    ~AIUtilsPolylineTest() override
    {
        m_polylines.clear();
        m_world.reset();
        m_ids.reset();
        ThreadInfo::unregisterThreadEngineIndex();
    }

    PolyLine* polyline(std::vector<Vec2d> points, bool loop = false, bool inWorld = true)
    {
        m_polylines.push_back(std::make_unique<PolyLine>());
        PolyLine* line = m_polylines.back().get();
        for (const Vec2d& p : points)
            line->addPoint(p);
        if (loop)
            line->setLoop(true);
        line->executeRecomputeData();
        if (inWorld)
            m_world->insertEnvironmentPolyLine(line, 2, 0.0f);
        return line;
    }

    std::unique_ptr<IdServer> m_ids;
    std::unique_ptr<PhysWorld> m_world;
    std::vector<std::unique_ptr<PolyLine>> m_polylines;
};

TEST_F(AIUtilsPolylineTest, EdgeLookupsAndAdjacency)
{
    // A looping triangle: 4 points, edges 0 to 2.
    PolyLine* loop = polyline({Vec2d(0, 0), Vec2d(4, 0), Vec2d(0, 3)}, true);
    ASSERT_EQ(loop->getPosCount(), 4u);
    // The polyline resolves whatever the index; the edge only below the edge
    // count. A stale reference gives neither.
    ObjectRef stale;
    {
        PolyLine gone;
        stale = gone.getRef();
    }
    struct Lookup
    {
        ObjectRef ref;
        u32 index;
        PolyLine* polyline;
        const PolyLineEdge* edge;
    };
    const Lookup lookups[] = {{loop->getRef(), 2, loop, &loop->getEdgeAt(2)},
                              {loop->getRef(), 3, loop, nullptr},
                              {loop->getRef(), AIUtils::NoEdge, loop, nullptr},
                              {stale, 0, nullptr, nullptr}};
    for (const Lookup& l : lookups)
    {
        SCOPED_TRACE(l.index);
        PolyLine* found = reinterpret_cast<PolyLine*>(uPtr(1));
        const PolyLineEdge* edge = reinterpret_cast<const PolyLineEdge*>(uPtr(1));
        AIUtils::getPolyLine(l.ref, l.index, found, edge);
        EXPECT_EQ(found, l.polyline);
        EXPECT_EQ(edge, l.edge);
    }
    EXPECT_EQ(AIUtils::getPolyLineEdge(loop->getRef(), 3), &loop->getEdgeAt(3)); // the last point's record
    EXPECT_EQ(AIUtils::getPolyLineEdge(loop->getRef(), 4), nullptr);
    EXPECT_EQ(AIUtils::getPolyLineEdge(loop->getRef(), AIUtils::NoEdge), nullptr);

    // An open line whose previous polyline has one point only.
    PolyLine* open = polyline({Vec2d(10, 0), Vec2d(12, 0), Vec2d(14, 0)});
    PolyLine* stub = polyline({Vec2d(8, 0)}, false, false);
    open->setPrevious(stub);
    PolyLine* next = polyline({Vec2d(14, 0), Vec2d(16, 1)});
    next->setPrevious(open);
    // A second line leading into a polyline of one point, and one leading
    // into a polyline without points.
    PolyLine* single = polyline({Vec2d(20, 0)}, false, false);
    PolyLine* toSingle = polyline({Vec2d(16, 0), Vec2d(20, 0)});
    single->setPrevious(toSingle);
    PolyLine* none = polyline({}, false, false);
    PolyLine* lone = polyline({Vec2d(24, 0), Vec2d(26, 0)});
    none->setPrevious(lone);

    struct Case
    {
        const char* name;
        PolyLine* poly;
        u32 index;
        bool forward;
        PolyLine* expectPoly;
        u32 expectIndex;
    };
    const Case cases[] = {
        {"loop wraps forward", loop, 2, true, loop, 0},
        {"loop wraps backward", loop, 0, false, loop, 2},
        {"into the next polyline", open, 1, true, next, 0},
        {"back from the next polyline", next, 0, false, open, 1},
        {"previous without an edge", open, 0, false, nullptr, AIUtils::NoEdge},
        {"loop forward from the last point's record", loop, 3, true, loop, 0},
        {"loop backward from the last point's record", loop, 3, false, loop, 2},
        {"backward from past every record", loop, 10, false, nullptr, AIUtils::NoEdge},
        {"into a next polyline of one point", toSingle, 0, true, single, 0},
        {"on into a next polyline without points", lone, 0, true, nullptr, AIUtils::NoEdge},
        {"on from a polyline without edges", single, 0, true, nullptr, AIUtils::NoEdge},
    };
    for (const Case& c : cases)
    {
        PolyLine* adjacent = nullptr;
        u32 index = 0;
        AIUtils::getAdjacentEdge(c.poly, c.index, c.forward, adjacent, index);
        EXPECT_EQ(adjacent, c.expectPoly) << c.name;
        EXPECT_EQ(index, c.expectIndex) << c.name;
    }

    EXPECT_TRUE(AIUtils::isAdjacentEdge(loop, 0, loop->getRef(), 2));
    EXPECT_TRUE(AIUtils::isAdjacentEdge(loop, 2, loop->getRef(), 0));
    EXPECT_TRUE(AIUtils::isAdjacentEdge(loop, 1, loop->getRef(), 2));
    EXPECT_FALSE(AIUtils::isAdjacentEdge(open, 0, open->getRef(), 0));
    EXPECT_TRUE(AIUtils::isAdjacentEdge(open, 1, next->getRef(), 0));
    EXPECT_FALSE(AIUtils::isAdjacentEdge(open, 0, next->getRef(), 0));
    EXPECT_TRUE(AIUtils::isAdjacentEdge(next, 0, open->getRef(), 1));
    // A previous polyline without points has no last edge: only NoEdge
    // names it.
    PolyLine* empty = polyline({}, false, false);
    PolyLine* after = polyline({Vec2d(30, 0), Vec2d(32, 0)});
    after->setPrevious(empty);
    EXPECT_TRUE(AIUtils::isAdjacentEdge(after, 0, empty->getRef(), AIUtils::NoEdge));
    EXPECT_FALSE(AIUtils::isAdjacentEdge(after, 0, empty->getRef(), 0xFFFFFFFEu));
}

TEST_F(AIUtilsPolylineTest, RemainingDistanceStopsAtDropsLoopsAndRunawayWalks)
{
    // Flat, flat, then a cliff of 5 going down; the reference direction is
    // gravity's.
    PolyLine* cliff = polyline({Vec2d(0, 0), Vec2d(4, 0), Vec2d(10, 0), Vec2d(10, -5)});
    const Vec2d down(0, -1);
    EXPECT_FLOAT_EQ(AIUtils::getRemainingDistanceOnEdge(Vec2d(1, 0), down, cliff, 0, false, 1.0f, 0.0f), 9.0f);
    // A short drop does not stop the walk.
    EXPECT_FLOAT_EQ(AIUtils::getRemainingDistanceOnEdge(Vec2d(1, 0), down, cliff, 0, false, 6.0f, 0.0f), 14.0f);
    // Backward from the middle edge, and up the cliff backward.
    EXPECT_FLOAT_EQ(AIUtils::getRemainingDistanceOnEdge(Vec2d(5, 0), down, cliff, 1, true, 1.0f, 0.0f), 5.0f);
    EXPECT_FLOAT_EQ(AIUtils::getRemainingDistanceOnEdge(Vec2d(10, -4), down, cliff, 2, true, 1.0f, 0.0f), 14.0f);
    // A limit already reached stops before the next edge.
    EXPECT_FLOAT_EQ(AIUtils::getRemainingDistanceOnEdge(Vec2d(1, 0), down, cliff, 0, false, 6.0f, 2.0f), 3.0f);

    // A closed square without drops: one full turn.
    PolyLine* square = polyline({Vec2d(0, 0), Vec2d(2, 0), Vec2d(2, 2), Vec2d(0, 2)}, true);
    EXPECT_FLOAT_EQ(AIUtils::getRemainingDistanceOnEdge(Vec2d(1, 0), Vec2d(0, 0), square, 0, false, 100.0f, 0.0f),
                    7.0f);

    // A line connected into that loop never comes back to its own edge: the
    // walk ends after its edge cap instead of running forever.
    PolyLine* lead = polyline({Vec2d(-2, 0), Vec2d(0, 0)});
    lead->getConnection().m_next = square;
    const f32 distance = AIUtils::getRemainingDistanceOnEdge(Vec2d(-2, 0), Vec2d(0, 0), lead, 0, false, 100.0f, 0.0f);
    EXPECT_FLOAT_EQ(distance, 2.0f + 2.0f * AIUtils::MaxEdgeWalk);
    lead->getConnection().m_next = nullptr;
}

TEST_F(AIUtilsPolylineTest, AdjacentEdgeDataDescribesTheJoint)
{
    // Floor then a convex drop down a wall: (0,0) -> (4,0) -> (4,-4).
    PolyLine* step = polyline({Vec2d(0, 0), Vec2d(4, 0), Vec2d(4, -4)});
    AIUtils::AdjacentEdgeData after;
    AIUtils::getAdjacentEdgeData(step, step->getEdgeAt(0), 0, Vec2d(0, -1), false, 1.0f, 4.5f, after);
    EXPECT_EQ(after.m_polyline, step);
    EXPECT_EQ(after.m_index, 1u);
    EXPECT_EQ(after.m_cornerPos, Vec2d(4, 0));
    EXPECT_EQ(after.m_firstNormal, Vec2d(0, 1));
    EXPECT_EQ(after.m_secondNormal, Vec2d(1, 0));
    EXPECT_GT(after.m_cornerCross, 0.0f); // convex
    EXPECT_FLOAT_EQ(after.m_distPastCorner, 0.5f);
    EXPECT_FLOAT_EQ(after.m_length, 4.0f);
    EXPECT_FLOAT_EQ(after.m_signedAngle, -Pi / 2);

    // Before the first edge: a virtual neighbour of length 1 against the
    // default direction, starting one unit along it.
    AIUtils::AdjacentEdgeData before;
    AIUtils::getAdjacentEdgeData(step, step->getEdgeAt(0), 0, Vec2d(0, -1), true, 1.0f, -0.25f, before);
    EXPECT_EQ(before.m_polyline, nullptr);
    EXPECT_EQ(before.m_index, AIUtils::NoEdge);
    EXPECT_FLOAT_EQ(before.m_length, 1.0f);
    EXPECT_EQ(before.m_dir, Vec2d(0, 1));
    EXPECT_EQ(before.m_pos, Vec2d(0, -1));
    EXPECT_EQ(before.m_cornerPos, Vec2d(0, 0));
    EXPECT_EQ(before.m_firstNormal, Vec2d(-1, 0));
    EXPECT_EQ(before.m_secondNormal, Vec2d(0, 1));
    EXPECT_GT(before.m_cornerCross, 0.0f);
    EXPECT_FLOAT_EQ(before.m_distPastCorner, 0.25f);
    EXPECT_FLOAT_EQ(before.m_signedAngle, Pi / 2);

    // A concave joint: floor then a wall going up.
    PolyLine* pit = polyline({Vec2d(0, 10), Vec2d(4, 10), Vec2d(4, 14)});
    AIUtils::AdjacentEdgeData wall;
    AIUtils::getAdjacentEdgeData(pit, pit->getEdgeAt(0), 0, Vec2d(0, -1), false, 1.0f, 2.0f, wall);
    EXPECT_LT(wall.m_cornerCross, 0.0f);
    EXPECT_FLOAT_EQ(wall.m_cornerCos, 0.0f);
}

TEST_F(AIUtilsPolylineTest, MovingPolylineEdgesAreInterpolatedBeforeTheEndOfTheFrame)
{
    PolyLine* platform = polyline({Vec2d(0, 0), Vec2d(2, 0)}, false, false);
    PhysShapeMovingPolyline shape(platform);
    platform->setPhysShape(&shape);
    platform->translate(Vec2d(0, 4));
    platform->setPosAt(Vec2d(4, 4), 1);
    platform->executeRecomputeData();
    Vec2d pos, vector, dir;
    f32 length = 0.0f;
    AIUtils::getEdgeDataInTime(0.5f, platform, platform->getEdgeAt(0), 0, pos, vector, dir, length);
    EXPECT_EQ(pos, Vec2d(0, 2));
    EXPECT_EQ(vector, Vec2d(3, 0));
    EXPECT_EQ(dir, Vec2d(1, 0));
    EXPECT_FLOAT_EQ(length, 3.0f);
    AIUtils::getEdgeDataInTime(1.0f, platform, platform->getEdgeAt(0), 0, pos, vector, dir, length);
    EXPECT_EQ(pos, Vec2d(0, 4));
    EXPECT_FLOAT_EQ(length, 4.0f);
    platform->setPhysShape(nullptr);
}

TEST_F(AIUtilsPolylineTest, SlopeClasses)
{
    const Vec2d up(0, 1);
    struct Case
    {
        f32 angle;
        u32 orientation;
        u32 type;
    };
    // Around the limits: 63.43 degrees floor/wall, 116.56 wall/roof.
    const Case cases[] = {
        {0.0f, 1, 1},    {1.1070f, 1, 1}, {1.1072f, 2, 2}, {Pi / 2, 2, 2},
        {2.0343f, 2, 2}, {2.0345f, 4, 3}, {Pi, 4, 3},      {-Pi / 2, 2, 2},
    };
    for (const Case& c : cases)
    {
        const Vec2d dir(std::cos(c.angle), std::sin(c.angle));
        // Walkable side on the left: a floor runs along +x with up (0, 1).
        EXPECT_EQ(AIUtils::getEdgeOrientationType(up, dir), c.orientation) << c.angle;
        EXPECT_EQ(AIUtils::getEdgeType(dir), c.type) << c.angle;
    }
    EXPECT_TRUE(AIUtils::isWallRunEnabledOnPolyline(Vec2d(1, 0), Vec2d(0.8f, 0.6f), 0.7f));
    EXPECT_FALSE(AIUtils::isWallRunEnabledOnPolyline(Vec2d(1, 0), Vec2d(0, 1), 0.7f));
    // Across the +-pi seam the shortest turn counts.
    EXPECT_TRUE(AIUtils::isWallRunEnabledOnPolyline(Vec2d(-1, 0.01f), Vec2d(-1, -0.01f), 0.1f));
}

TEST_F(AIUtilsPolylineTest, ContactBlockingAWalker)
{
    // A wall going up at x = 4 after a floor: the walker's circle (r 1)
    // touches it while walking right on the floor.
    PolyLine* floorAndWall = polyline({Vec2d(0, 0), Vec2d(4, 0), Vec2d(4, 4)});
    PolyLine* wall = polyline({Vec2d(8, 0), Vec2d(8, 4)});
    const PolyLineEdge& wallEdge = wall->getEdgeAt(0);
    SCollidableContact contact;
    contact.m_ownerRef = wall->getRef();
    contact.m_edgeIndex = 0;
    contact.m_pos = Vec2d(7.2f, 1.5f);
    contact.m_contactPoint = Vec2d(8, 1.5f);
    contact.m_normal = Vec2d(1, 0);
    contact.m_t = 0.5f;
    auto blocks = [&](const SCollidableContact& c, Vec2d move, ObjectRef ownPoly = ObjectRef(),
                      u32 ownEdge = AIUtils::NoEdge, f32 ownDist = 0.0f)
    {
        return AIUtils::isContactBlockingObstacle(wallEdge.m_pos, wallEdge.m_direction, wallEdge.m_length, nullptr,
                                                  wall, &wallEdge, 1.0f, c, move, 1.0f, ownPoly, ownEdge, ownDist,
                                                  Vec2d(0, -1), false);
    };
    EXPECT_TRUE(blocks(contact, Vec2d(1, 0)));
    EXPECT_TRUE(blocks(contact, Vec2d(0, 0)));
    // The walker's own edge never blocks.
    EXPECT_FALSE(blocks(contact, Vec2d(1, 0), wall->getRef(), 0));
    // A normal that does not face the edge (hit from behind).
    SCollidableContact behind = contact;
    behind.m_normal = Vec2d(-1, 0);
    EXPECT_FALSE(blocks(behind, Vec2d(1, 0)));
    // Just grazing at the start of the sweep, moving along the wall.
    SCollidableContact graze = contact;
    graze.m_pos = Vec2d(7, 1.5f);
    graze.m_t = 0.0f;
    EXPECT_FALSE(blocks(graze, Vec2d(0, 1)));
    EXPECT_FALSE(blocks(graze, Vec2d(0, 0)));

    // The wall right after the walker's floor edge is its next edge at a
    // concave corner: blocking is left to the walk itself... unless the
    // corner opens (convex): a wall going down is not an obstacle.
    PolyLine* ledge = polyline({Vec2d(20, 0), Vec2d(24, 0), Vec2d(24, -4)});
    const PolyLineEdge& drop = ledge->getEdgeAt(1);
    SCollidableContact dropContact;
    dropContact.m_ownerRef = ledge->getRef();
    dropContact.m_edgeIndex = 1;
    dropContact.m_pos = Vec2d(24.5f, -0.5f);
    dropContact.m_contactPoint = Vec2d(24, -0.5f);
    dropContact.m_normal = Vec2d(-1, 0);
    dropContact.m_t = 0.5f;
    EXPECT_FALSE(AIUtils::isContactBlockingObstacle(drop.m_pos, drop.m_direction, drop.m_length, nullptr, ledge, &drop,
                                                    1.0f, dropContact, Vec2d(1, 0), 1.0f, ledge->getRef(), 0, 3.9f,
                                                    Vec2d(0, -1), false));
    // Without the contact edge's record the walker's own corner still
    // decides: the opening corner does not block, with or without the end
    // checks.
    for (const bool checkEnds : {false, true})
        EXPECT_FALSE(AIUtils::isContactBlockingObstacle(drop.m_pos, drop.m_direction, drop.m_length, nullptr, ledge,
                                                        nullptr, 1.0f, dropContact, Vec2d(1, 0), 1.0f, ledge->getRef(),
                                                        0, 3.9f, Vec2d(0, -1), checkEnds))
            << checkEnds;
    (void)floorAndWall;
}

TEST_F(AIUtilsPolylineTest, RegionsAndRays)
{
    Singletons::m_this->m_regionsManager = new RegionsManager();
    PolyLine* pool = polyline({Vec2d(0, 0), Vec2d(10, 0), Vec2d(10, 10), Vec2d(0, 10)}, true, false);
    PolyLine* inner = polyline({Vec2d(2, 2), Vec2d(4, 2), Vec2d(4, 4), Vec2d(2, 4)}, true, false);
    Singletons::m_this->m_regionsManager->addRegion(pool->getRef(), StringID("friction"), DepthRange(0.0f));
    Singletons::m_this->m_regionsManager->addRegion(inner->getRef(), StringID("swim"), DepthRange(0.0f));
    EXPECT_EQ(AIUtils::getPolylineRegion(DepthRange(0.0f), StringID("friction"), Vec2d(3, 3)), pool);
    EXPECT_EQ(AIUtils::getPolylineRegion(DepthRange(0.0f), StringID("swim"), Vec2d(6, 6)), nullptr);
    EXPECT_EQ(AIUtils::getPolylineRegion(DepthRange(3.0f), StringID("friction"), Vec2d(3, 3)), nullptr);
    AIUtils::PolylineRegions regions;
    AIUtils::getPolylineRegions(DepthRange(0.0f), Vec2d(3, 3), regions);
    ASSERT_EQ(regions.size(), 2u);
    EXPECT_EQ(regions[1].m_polyline, inner);
    delete Singletons::m_this->m_regionsManager;
    Singletons::m_this->m_regionsManager = nullptr;

    // Two floors under a ray going down: the nearer one wins; a ceiling
    // crossed from its back side is ignored.
    PolyLine* high = polyline({Vec2d(-5, 5), Vec2d(5, 5)});
    polyline({Vec2d(-5, 0), Vec2d(5, 0)});
    PolyLine* ceiling = polyline({Vec2d(5, 8), Vec2d(-5, 8)});
    AIUtils::SRayCastContactInfo hit;
    ASSERT_TRUE(AIUtils::RayCast_GetClosestCollision(Vec2d(1, 10), Vec2d(0, -20), 0.0f, hit, AIUtils::NoEdge, 0, 2));
    EXPECT_TRUE(hit.m_valid);
    EXPECT_EQ(hit.m_polyline, high);
    EXPECT_NEAR(hit.m_pos.y, 5.0f, 1e-4f);
    EXPECT_NEAR(hit.m_distance, 5.0f, 1e-4f);
    EXPECT_EQ(hit.m_normal, Vec2d(0, 1));
    EXPECT_EQ(hit.m_edgeIndex, 0u);
    (void)ceiling;
    // Nothing in the way.
    EXPECT_FALSE(AIUtils::RayCast_GetClosestCollision(Vec2d(20, 10), Vec2d(0, -20), 0.0f, hit, AIUtils::NoEdge, 0, 2));
    EXPECT_FALSE(hit.m_valid);
    EXPECT_EQ(AIUtils::SRayCastContactInfo::GetClassCRCStatic(), 0x0BA64775u);
}
TEST_F(AIUtilsPolylineTest, FeetAndTravelExitPoints)
{
    Singletons::m_this->m_regionsManager = new RegionsManager();
    PolyLine* pool = polyline({Vec2d(20, -5), Vec2d(30, -5), Vec2d(30, 5), Vec2d(20, 5)}, true, false);
    Singletons::m_this->m_regionsManager->addRegion(pool->getRef(), StringID(AIUtils::SwimRegionId), DepthRange(0.0f));
    Actor actor;
    actor.set2DPos(Vec2d(2, 3));
    actor.setRadius(0.5f);
    EXPECT_EQ(AIUtils::getFeetPos(&actor), Vec2d(2, 2.5f));
    actor.setAngle(Pi / 2); // lying on its side: the feet are to the right
    EXPECT_NEAR(AIUtils::getFeetPos(&actor).x, 2.5f, 1e-6f);
    EXPECT_NEAR(AIUtils::getFeetPos(&actor).y, 3.0f, 1e-6f);
    actor.setAngle(0.0f);

    struct Case
    {
        const char* name;
        Vec3d target;
        bool checkSwim;
        bool withActor;
        Vec3d out;
    };
    const Case cases[] = {
        {"feet on the target", Vec3d(10, 0, 4), true, true, Vec3d(10, 0.5f, 4)},
        {"in the water, checked", Vec3d(25, 0, 4), true, true, Vec3d(25, 0, 4)},
        {"in the water, not checked", Vec3d(25, 0, 4), false, true, Vec3d(25, 0.5f, 4)},
        {"no actor", Vec3d(10, 0, 4), true, false, Vec3d(10, 0, 4)},
    };
    for (const Case& c : cases)
    {
        Vec3d out(-1, -1, -1);
        AIUtils::getTravelExitPointWithActorFeet(c.target, out, c.withActor ? &actor : nullptr, c.checkSwim);
        EXPECT_TRUE(out.isEqual(c.out, 1e-6f)) << c.name;
    }
    delete Singletons::m_this->m_regionsManager;
    Singletons::m_this->m_regionsManager = nullptr;
}

TEST_F(AIUtilsPolylineTest, SwimmingSurfaceAndClosestWaterEdge)
{
    Singletons::m_this->m_regionsManager = new RegionsManager();
    // Water 10 wide and 10 deep, its surface the first edge (left to right);
    // the swimmer's reference direction is down.
    PolyLine* water = polyline({Vec2d(0, 0), Vec2d(10, 0), Vec2d(10, -10), Vec2d(0, -10)}, false, false);
    const Vec2d down(0, -1);
    struct Case
    {
        const char* name;
        Vec3d pos;
        bool inside;
        u32 surfaceEdge;
        f32 surfaceT;
        bool atSurface;
        u32 closestEdge;
        f32 closestT;
    };
    const Case cases[] = {
        {"just under the surface", Vec3d(3, -0.5f, 0), true, 0, 0.3f, true, 0, 0.3f},
        {"deep, nearer the bottom", Vec3d(3, -6, 0), true, 0, 0.3f, false, 2, 0.7f},
        {"above the water, within reach", Vec3d(4, 2, 0), false, 0, 0.4f, true, 0, 0.4f},
    };
    for (const Case& c : cases)
    {
        u32 surfaceEdge = AIUtils::NoEdge, closestEdge = AIUtils::NoEdge;
        f32 surfaceT = -1, closestT = -1;
        bool atSurface = false, inside = false;
        AIUtils::getSwimingPolylineData(water, c.pos, down, 5.0f, surfaceEdge, surfaceT, atSurface, closestEdge,
                                        closestT, inside);
        EXPECT_EQ(inside, c.inside) << c.name;
        EXPECT_EQ(surfaceEdge, c.surfaceEdge) << c.name;
        EXPECT_NEAR(surfaceT, c.surfaceT, 1e-5f) << c.name;
        EXPECT_EQ(atSurface, c.atSurface) << c.name;
        EXPECT_EQ(closestEdge, c.closestEdge) << c.name;
        EXPECT_NEAR(closestT, c.closestT, 1e-5f) << c.name;
    }

    // More water right above the surface point: not at the surface.
    PolyLine* upper = polyline({Vec2d(0, 0.5f), Vec2d(10, 0.5f), Vec2d(10, 3), Vec2d(0, 3)}, true, false);
    Singletons::m_this->m_regionsManager->addRegion(upper->getRef(), StringID(AIUtils::SwimRegionId), DepthRange(0.0f));
    Singletons::m_this->m_regionsManager->addRegion(water->getRef(), StringID(AIUtils::SwimRegionId), DepthRange(0.0f));
    u32 surfaceEdge = AIUtils::NoEdge, closestEdge = AIUtils::NoEdge;
    f32 surfaceT = -1, closestT = -1;
    bool atSurface = true, inside = false;
    AIUtils::getSwimingPolylineData(water, Vec3d(3, -0.5f, 0), down, 5.0f, surfaceEdge, surfaceT, atSurface,
                                    closestEdge, closestT, inside);
    EXPECT_EQ(surfaceEdge, 0u);
    EXPECT_FALSE(atSurface);
    delete Singletons::m_this->m_regionsManager;
    Singletons::m_this->m_regionsManager = nullptr;
}

TEST_F(AIUtilsPolylineTest, TouchSweptAgainstAShape)
{
    // Without a main view a screen point is its own world point.
    TouchData touch;
    touch.screenPrevPos = Vec2d(0, 0);
    touch.screenPos = Vec2d(10, 0);
    const PhysShapeCircle button(1.0f);
    const Vec2d at(5, 1.2f); // 1.2 from the touch's path: touched by a 0.5 touch
    struct Case
    {
        const char* name;
        bool useStart;
        bool alreadyWorld;
        f32 radius;
        bool touched;
    };
    const Case cases[] = {
        {"swept from the previous position", true, false, 0.5f, true},
        {"from the current position only", false, false, 0.5f, false},
        {"world positions are swept as they are", false, true, 0.5f, true},
        {"a thinner touch misses", true, false, 0.1f, false},
    };
    for (const Case& c : cases)
    {
        FixedArray<SCollidableContact, 31> contacts;
        const bool touched =
            AIUtils::isTouchInRegion(touch, c.radius, c.useStart, &button, at, 0.0f, 0.0f, contacts, c.alreadyWorld);
        EXPECT_EQ(touched, c.touched) << c.name;
        EXPECT_EQ(contacts.size() > 0, c.touched) << c.name;
        EXPECT_EQ(AIUtils::isTouchInRegion(touch, &button, at, 0.0f, 0.0f, c.useStart, c.radius, c.alreadyWorld),
                  c.touched)
            << c.name;
    }
    EXPECT_FALSE(AIUtils::isTouchInRegion(touch, nullptr, at, 0.0f, 0.0f, true, 0.5f, false));
    // Contacts go after those the array holds.
    FixedArray<SCollidableContact, 31> contacts;
    contacts.push_back(SCollidableContact());
    contacts[0].m_t = 0.75f;
    ASSERT_TRUE(AIUtils::isTouchInRegion(touch, 0.5f, true, &button, at, 0.0f, 0.0f, contacts, false));
    EXPECT_GT(contacts.size(), 1u);
    EXPECT_EQ(contacts[0].m_t, 0.75f);
}
} // namespace
} // namespace ZOR
