// A water frieze at work: its water lines laid at build time, its collision
// and visual polylines following the surface at each step, its effects and
// its actors' water positions asked through the game's hooks.

#include "EngineObjects.h"

#include "TestFrise.h"
#include "core/string/StringID.h"
#include "engine/actors/Actor.h"
#include "engine/display/frieze/DataFluid.h"
#include "engine/display/frieze/Frise.h"
#include "engine/display/frieze/FriseConfig.h"
#include "engine/display/frieze/FriseData.h"
#include "engine/events/PhysicsEvents.h"
#include "engine/physics/PolyLine.h"

#include <gtest/gtest.h>

#include "EngineHookEntry.h"
#include "EngineHooksScope.h"
#include "engine/hooks/FriseHooks.h"
#include <memory>
#include <string>
#include <vector>

using namespace ZOR;

namespace
{
// Counts the collision-moved events it receives and who sent them.
class RecordingActor : public Actor
{
public:
    void onEvent(Event* event) override
    {
        if (event != nullptr && event->IsClassCRC(EventFluidCollisionPolylineChanged::GetClassCRCStatic()))
            m_polylineSenders.push_back(event->getSender());
        Actor::onEvent(event);
    }
    std::vector<ObjectRef> m_polylineSenders;
};

struct PlayedFx
{
    ObjectRef actor;
    ObjectRef sender;
    StringID name;
    Vec3d position;
};
std::vector<PlayedFx> g_played;
Vec2d g_answer(0.0f, 0.0f);

void recordFx(const ObjectRef& actor, const ObjectRef& sender, const StringID& name, const Vec3d& position)
{
    g_played.push_back({actor, sender, name, position});
}

bool answerPosition(const ObjectRef&, const ObjectRef&, Vec2d& position)
{
    position = g_answer;
    return true;
}

// Edge e of a one-unit-high strip along y = 0, from x = e * length.
EdgeFluid stripEdge(u32 e, f32 length)
{
    EdgeFluid edge;
    const f32 x0 = f32(e) * length;
    edge.m_corners[0] = Vec2d(x0, 0.0f);
    edge.m_corners[1] = Vec2d(x0, 1.0f);
    edge.m_corners[2] = Vec2d(x0 + length, 0.0f);
    edge.m_corners[3] = Vec2d(x0 + length, 1.0f);
    return edge;
}

class FluidFriezeTest : public ::testing::Test
{
protected:
    FluidFriezeTest()
    {
        m_config.m_collision.m_build = true;
        m_config.m_collision.m_offset = 0.5f;
        m_frise.setConfig(&m_config);
        m_frise.setPos(Vec3d(10.0f, 5.0f, 2.0f));
        g_played.clear();
    }

    // Lays water edges the way the water build does: their lines, their
    // levels, one collision polyline per edge and side, the visual points.
    DataFluid& buildWater(u32 method, u32 edges, f32 length)
    {
        m_config.m_buildMethod = method;
        m_frise.m_meshFluidData = new Frise::MeshFluidData();
        m_frise.m_collisionData = new Frise::CollisionData();
        DataFluid& fluid = m_frise.m_meshFluidData->m_fluid;
        fluid.setFrieze(&m_frise);
        fluid.m_hasCollision = m_config.m_collision.m_build;
        fluid.m_weightFactor = m_config.m_fluid.m_weightFactor;
        fluid.m_layers.push_back(FluidFriseLayer());
        const u32 sides = method == FriseConfig::BuildMethod_String ? m_config.m_fluid.m_collisionSides : 1u;
        for (u32 e = 0; e < edges; ++e)
        {
            EdgeFluid edge = stripEdge(e, length);
            edge.updateData(&m_config, EdgeFluid::Update_PointCount | EdgeFluid::Update_VisualLine |
                                           EdgeFluid::Update_CollisionLines);
            for (u32 side = 0; side < sides; ++side)
            {
                PolyLine* polyline = new PolyLine();
                edge.m_collisionLines[side].m_index = i32(m_frise.m_collisionData->m_polylines.size());
                edge.fillPolyline(polyline->getPointList(), EdgeFluid::Update_CollisionLines, side);
                polyline->executeRecomputeData();
                m_frise.m_collisionData->m_polylines.push_back(polyline);
            }
            edge.fillPolyline(m_frise.getVisualPoints(), EdgeFluid::Update_VisualLine, 0);
            fluid.m_edgeFluids.push_back(edge);
        }
        fluid.computeEdgeFluidLevels(0, 0, false);
        fluid.computeAABB(m_frise.m_meshFluidData->m_localAabb);
        m_frise.updateFluidData(m_frise.getCurrentTransform());
        return fluid;
    }

    PolyLine& polyline(u32 index) { return *m_frise.m_collisionData->m_polylines[index]; }

    // Three steps with a swimmer listed (without effects): the first sizes
    // the heights, then a splash at a position of a given size.
    void splashAmongActors(DataFluid& fluid, Actor& swimmer, const Vec2d& at, f32 size)
    {
        swimmer.setPos(Vec3d(10.5f, 5.5f, 2.0f));
        fluid.addActor(swimmer.getRef(), 0.0f, 0.25f, 1.0f, 0.0f, false, true);
        for (u32 step = 0; step < 3; ++step)
        {
            m_frise.processUpdateFluid(&m_config, 1.0f / 60.0f);
            if (step == 0)
                fluid.sendPerturbation(at, 40.0f, size, false, 1.0f);
        }
    }

    // Made before the frieze, which the id server then knows.
    std::unique_ptr<EngineObjects> m_engine = std::make_unique<EngineObjects>();
    FriseConfig m_config;
    TestFrise m_frise;
    ZOR::Test::EngineHooksScope m_engineHooks;
};

void expectNear(const Vec2d& actual, const Vec2d& expected, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
}
} // namespace

TEST_F(FluidFriezeTest, BuildLaysTheLinesThePolylinesAndTheBoxes)
{
    struct Case
    {
        f32 length;
        f32 spacing;
        u32 pointCount;
        u32 pow2;
    };
    const Case cases[] = {
        {0.05f, 0.1f, 1, 8},    {20.0f, 0.1f, 128, 128}, {1.0f, 0.1f, 10, 16},
        {1.0f, 0.0f, 128, 128}, {1.0f, -1.0f, 128, 128}, {0.0f, 0.1f, 1, 8},
    };
    for (const Case& c : cases)
    {
        m_config.m_fluid.m_pointSpacing = c.spacing;
        EdgeFluid edge = stripEdge(0, c.length);
        edge.updateData(&m_config, EdgeFluid::Update_PointCount);
        EXPECT_EQ(edge.m_pointCount, c.pointCount) << c.length << " " << c.spacing;
        EXPECT_EQ(edge.m_pointCountPow2, c.pow2) << c.length << " " << c.spacing;
        EXPECT_FLOAT_EQ(edge.m_length, c.length);
        // The drawn quad is placed by the lower line and the height across it.
        EXPECT_FLOAT_EQ(edge.m_faceLength, c.length);
        EXPECT_FLOAT_EQ(edge.m_faceHeight, 1.0f);
        EXPECT_FLOAT_EQ(edge.m_faceAngle, 0.0f);
    }

    // Ten points in segments of 4 points: 2 segments; a string's second
    // collision line runs backwards with its normal turned down.
    m_config.m_fluid.m_pointSpacing = 0.1f;
    m_config.m_fluid.m_pointsPerCollisionSegment = 4;
    m_config.m_visualOffset = 0.25f;
    m_config.m_collision.m_offset = 0.75f;
    m_config.m_buildMethod = FriseConfig::BuildMethod_String;
    EdgeFluid edge = stripEdge(1, 1.0f);
    edge.updateData(&m_config,
                    EdgeFluid::Update_PointCount | EdgeFluid::Update_VisualLine | EdgeFluid::Update_CollisionLines);
    const EdgeProcessData& visual = edge.m_visualLine;
    EXPECT_EQ(visual.m_segmentCount, 2);
    expectNear(visual.m_start, Vec2d(1.0f, 0.25f), "visual start");
    expectNear(visual.m_step, Vec2d(0.5f, 0.0f), "visual step");
    expectNear(visual.m_normal, Vec2d(0.0f, 1.0f), "visual normal");
    expectNear(edge.m_collisionLines[0].m_start, Vec2d(1.0f, 0.75f), "collision start");
    expectNear(edge.m_collisionLines[1].m_start, Vec2d(2.0f, 0.75f), "back start");
    expectNear(edge.m_collisionLines[1].m_normal, Vec2d(0.0f, -1.0f), "back normal");

    // Polylines get max(segments - 1, 1) points, collision lines their end
    // too; the visual line records the indices it took.
    for (const auto& [perSegment, visualPoints] : {std::pair<u32, u32>{10, 1}, {4, 1}, {2, 4}, {0xFFFFFFFFu, 1}})
    {
        m_config.m_fluid.m_pointsPerCollisionSegment = perSegment;
        edge.updateData(&m_config, EdgeFluid::Update_VisualLine | EdgeFluid::Update_CollisionLines);
        PolyPointList list;
        list.addPoint(Vec2d(-1.0f, 0.0f));
        edge.fillPolyline(list, EdgeFluid::Update_VisualLine, 0);
        EXPECT_EQ(list.getPosCount(), 1 + visualPoints) << perSegment;
        EXPECT_EQ(edge.m_visualLine.m_firstPoint, 1) << perSegment;
        EXPECT_EQ(edge.m_visualLine.m_lastPoint, i32(visualPoints)) << perSegment;
        PolyPointList collision;
        edge.fillPolyline(collision, EdgeFluid::Update_CollisionLines, 1);
        ASSERT_EQ(collision.getPosCount(), visualPoints + 1) << perSegment;
        expectNear(collision.getPosAt(visualPoints), Vec2d(1.0f, 0.75f), "back line ends at the start");
    }

    // Boxes: each edge's quad grown by the height limits.
    m_config.m_fluid.m_heightMin = -0.5f;
    m_config.m_fluid.m_heightMax = 2.0f;
    DataFluid fluid;
    fluid.setFrieze(&m_frise);
    fluid.m_edgeFluids.push_back(stripEdge(0, 1.0f));
    fluid.m_edgeFluids.push_back(stripEdge(1, 1.0f));
    AABB box;
    fluid.computeAABB(box);
    expectNear(box.m_min, Vec2d(0.0f, 0.0f), "box min");
    expectNear(box.m_max, Vec2d(2.0f, 1.0f), "box max");
    expectNear(fluid.m_edgeFluids[1].m_localBox.m_min, Vec2d(1.0f, -0.5f), "edge box min");
    expectNear(fluid.m_edgeFluids[1].m_localBox.m_max, Vec2d(2.0f, 3.0f), "edge box max");
}

TEST_F(FluidFriezeTest, StringCollisionFollowsASplashOnBothSidesAndTellsTheActors)
{
    struct Case
    {
        const char* what;
        u32 pointsPerSegment;
    };
    const Case cases[] = {{"wavy, 2 points a segment", 2}, {"not wavy: one segment", 0xFFFFFFFFu}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_config.m_fluid.m_pointsPerCollisionSegment = c.pointsPerSegment;
        m_config.m_fluid.m_collisionSides = 2;
        DataFluid& fluid = buildWater(FriseConfig::BuildMethod_String, 2, 1.0f);
        // Edge 1's front line starts where edge 0's back line ends.
        polyline(2).setPrevious(&polyline(1));
        RecordingActor swimmer;
        splashAmongActors(fluid, swimmer, Vec2d(10.5f, 5.5f), 0.25f);

        // Told once per edge and side at every step, by the frieze.
        EXPECT_EQ(swimmer.m_polylineSenders.size(), 2u * 2u * 3u);
        for (const ObjectRef& sender : swimmer.m_polylineSenders)
            EXPECT_EQ(sender, m_frise.getRef());

        const u32 n = 10;
        const u32 segments = std::max(n / std::min(c.pointsPerSegment, n + 1), 1u);
        const f32 step = 1.0f / f32(segments);
        const auto h = [&](u32 e, u64 k)
        { return fluid.m_edgeFluids[e].points(0, 0)[u32(std::min<u64>(k, n))].m_height; };
        EXPECT_LT(h(0, 5), 0.5f) << "the splash is under the collision";
        for (u32 e = 0; e < 2; ++e)
        {
            const PolyLine& front = polyline(2 * e);
            const PolyLine& back = polyline(2 * e + 1);
            const u32 count = front.getPosCount();
            ASSERT_EQ(count, std::max(segments - 1, 1u) + 1);
            ASSERT_EQ(back.getPosCount(), count);
            // Front: on the line at half height, raised by the height of the
            // sample under the point; the last point at the end sample.
            for (u32 j = e == 1 ? 1 : 0; j + 1 < count; ++j)
                expectNear(front.getPosAt(j),
                           Vec2d(10.0f + f32(e) + step * f32(j), 5.5f + h(e, u64(j) * c.pointsPerSegment)),
                           "front " + std::to_string(e) + " " + std::to_string(j));
            expectNear(front.getPosAt(count - 1), Vec2d(11.0f + f32(e), 5.5f + h(e, n)), "front end");
            // Back: the same line walked backwards, lowered by 0.2 + |h|.
            for (u32 j = 1; j < count; ++j)
            {
                const u32 m = count - 1 - j;
                expectNear(back.getPosAt(j),
                           Vec2d(10.0f + f32(e) + step * f32(m), 5.5f - 0.2f - h(e, u64(m) * c.pointsPerSegment)),
                           "back " + std::to_string(e) + " " + std::to_string(j));
            }
            if (e == 0)
                expectNear(back.getPosAt(0), Vec2d(11.0f, 5.5f - 0.2f - h(0, n)), "back end");
        }
        // The joined first point sits on the previous polyline's last point.
        expectNear(polyline(2).getPosAt(0), polyline(1).getPosAt(polyline(1).getPosCount() - 1), "joined start");
        m_frise.clearComputedData();
        m_frise.getVisualPoints().m_points.clear();
    }
}

TEST_F(FluidFriezeTest, VolumeCollisionAndVisualPointsFollowTheDrawnSurface)
{
    for (const bool wavy : {true, false})
    {
        SCOPED_TRACE(wavy ? "wavy" : "flat");
        m_config.m_fluid.m_wavyCollision = wavy;
        m_config.m_fluid.m_pointsPerCollisionSegment = wavy ? 2 : 0xFFFFFFFFu;
        // The drawn set lags the simulated one.
        m_config.m_fluid.m_blendFactor = 0.5f;
        DataFluid& fluid = buildWater(FriseConfig::BuildMethod_Fluid, 1, 2.0f);
        std::vector<Vec2d> built;
        for (u32 j = 0; j < polyline(0).getPosCount(); ++j)
            built.push_back(polyline(0).getPosAt(j));
        RecordingActor swimmer;
        splashAmongActors(fluid, swimmer, Vec2d(11.0f, 5.5f), 0.5f);
        EXPECT_TRUE(swimmer.m_polylineSenders.empty());

        const EdgeFluid& edge = fluid.m_edgeFluids[0];
        ASSERT_TRUE(edge.m_useBlendSet);
        const u32 n = 20;
        const auto drawn = [&](u32 k) { return edge.points(1, 0)[std::min(k, n)].m_height; };
        ASSERT_NE(drawn(10), edge.points(0, 0)[10].m_height);
        const PolyLine& collision = polyline(0);
        const u32 count = collision.getPosCount();
        if (wavy)
        {
            // Ten segments: 10 points spread evenly from start to end, at
            // t = offset + drawn height across the quad.
            ASSERT_EQ(count, 10u);
            for (u32 j = 0; j < count; ++j)
                expectNear(collision.getPosAt(j),
                           Vec2d(10.0f + 2.0f * f32(j) / 9.0f, 5.0f + 0.5f + drawn(j == count - 1 ? n : 2 * j)),
                           "collision " + std::to_string(j));
        }
        else
        {
            ASSERT_EQ(count, built.size());
            for (u32 j = 0; j < count; ++j)
                expectNear(collision.getPosAt(j), built[j], "left where built");
        }
        // The visual points: the visual line raised by the drawn height, then
        // placed by the frieze.
        const PolyPointList& visual = m_frise.getVisualPoints();
        const u32 segments = wavy ? 10 : 1;
        ASSERT_EQ(visual.getPosCount(), std::max(segments - 1, 1u));
        ASSERT_EQ(m_frise.getVisualPolyline().getPosCount(), visual.getPosCount());
        for (u32 j = 0; j < visual.getPosCount(); ++j)
        {
            const Vec2d local(2.0f / f32(segments) * f32(j), 0.5f + drawn(wavy ? 2 * j : 0));
            expectNear(visual.getPosAt(j), local, "visual " + std::to_string(j));
            expectNear(m_frise.getVisualPolyline().getPosAt(j), local + Vec2d(10.0f, 5.0f),
                       "placed " + std::to_string(j));
        }
        m_frise.clearComputedData();
    }
}

TEST_F(FluidFriezeTest, DisturbancesPlayTheirEffectWhereTheSurfaceWasTouched)
{
    ZOR::Test::setEngineHookEntry(&FriseHooks::playFluidFx, &recordFx);
    m_config.m_collision.m_build = false;
    DataFluid& fluid = buildWater(FriseConfig::BuildMethod_Fluid, 2, 1.0f);
    m_frise.processUpdateFluid(&m_config, 1.0f / 60.0f);

    // Without an effect actor nothing is played.
    fluid.sendPerturbation(Vec2d(10.55f, 5.5f), 40.0f, 0.25f, false, 1.0f);
    EXPECT_TRUE(g_played.empty());

    // Scene-less: the world manager deletes it once its destruction is asked.
    const ObjectRef fxRef = (new (MemoryId::mId_System) Actor())->getRef();
    fluid.setFxActor(fxRef);
    // Point 5 of edge 0: the effect stands above the upper side by the
    // drawn layer-0 height, in world space at the frieze's Z.
    fluid.sendPerturbation(Vec2d(10.55f, 5.5f), 40.0f, 0.25f, false, 1.0f);
    ASSERT_EQ(g_played.size(), 1u);
    const f32 h = fluid.m_edgeFluids[0].points(0, 0)[5].m_height;
    EXPECT_LT(h, 0.5f);
    EXPECT_EQ(g_played[0].actor, fxRef);
    EXPECT_EQ(g_played[0].sender, m_frise.getRef());
    EXPECT_EQ(g_played[0].name, StringID("onPlouf"));
    EXPECT_NEAR(g_played[0].position.x, 10.5f, 1e-5f);
    EXPECT_NEAR(g_played[0].position.y, 5.0f + 1.0f + h, 1e-5f);
    EXPECT_EQ(g_played[0].position.z, 2.0f);

    // The effect is placed by the first drawn level of its edge, however
    // many levels the water holds and in whatever order.
    const vector<EdgeFluidLevel, MemoryId::mId_Vector> levels = fluid.m_edgeFluidLevels;
    fluid.m_edgeFluidLevels.clear();
    fluid.m_edgeFluidLevels.push_back(levels[1]);
    fluid.m_edgeFluidLevels[0].m_transform.m_pos += Vec2d(100.0f, 0.0f);
    fluid.sendPerturbation(Vec2d(11.55f, 5.5f), 40.0f, 0.25f, false, 1.0f);
    ASSERT_EQ(g_played.size(), 2u);
    EXPECT_NEAR(g_played[1].position.x, 111.5f, 1e-4f);
    g_played.pop_back();
    fluid.m_edgeFluidLevels = levels;

    // Entering, moving and leaving actors: their effects unless they ask
    // for none.
    Actor quiet;
    quiet.setPos(Vec3d(11.5f, 5.5f, 2.0f));
    fluid.addActor(quiet.getRef(), 1.0f, 0.25f, 1.0f, 0.0f, false, true);
    EXPECT_EQ(g_played.size(), 1u);
    Actor swimmer;
    swimmer.setPos(Vec3d(11.5f, 5.5f, 2.0f));
    fluid.addActor(swimmer.getRef(), 1.0f, 0.25f, 1.0f, 0.0f, false, false);
    swimmer.setPos(Vec3d(11.6f, 5.5f, 2.0f));
    m_frise.processUpdateFluid(&m_config, 1.0f / 60.0f);
    fluid.removeActor(swimmer.getRef(), 1.0f, false);
    fluid.removeActor(quiet.getRef(), 1.0f, true);
    std::vector<std::string> names;
    for (u32 i = 1; i < g_played.size(); ++i)
        names.push_back(g_played[i].name == StringID("onEnter")   ? "enter"
                        : g_played[i].name == StringID("onSwim")  ? "swim"
                        : g_played[i].name == StringID("onLeave") ? "leave"
                                                                  : "other");
    EXPECT_EQ(names, (std::vector<std::string>{"enter", "swim", "leave"}));

    // The effect actor binds once it is in the world update; dropping the
    // water has it destroyed.
    fluid.bindFxActor();
    EXPECT_FALSE(fluid.isFxActorBound());
    fluid.clear();
    const Actor* destroyed = ActorRef(fxRef).getActor();
    EXPECT_TRUE(destroyed == nullptr || destroyed->hasStatus(Pickable::Status_DestructionRequested));
    EXPECT_FALSE(fluid.getFxActor().isValid());
    fluid.bindFxActor();
    EXPECT_TRUE(fluid.isFxActorBound());
}

TEST_F(FluidFriezeTest, AnActorOfQueryPositionPushesWhereItSaysItTouches)
{
    m_config.m_collision.m_build = false;
    DataFluid& fluid = buildWater(FriseConfig::BuildMethod_Fluid, 1, 2.0f);
    m_frise.processUpdateFluid(&m_config, 1.0f / 60.0f);
    Actor diver;
    diver.setPos(Vec3d(10.5f, 5.5f, 2.0f));
    fluid.addActor(diver.getRef(), 0.0f, 0.25f, 1.0f, 0.0f, true, true);

    // The actor stands still over point 5, but says it touches point 15.
    ZOR::Test::setEngineHookEntry(&FriseHooks::queryWaterPosition, &answerPosition);
    g_answer = Vec2d(11.5f, 5.5f);
    m_frise.processUpdateFluid(&m_config, 1.0f / 60.0f);
    const EdgeFluid& edge = fluid.m_edgeFluids[0];
    EXPECT_LT(edge.points(0, 0)[15].m_height, 0.5f);
    EXPECT_GT(edge.points(0, 0)[5].m_height, edge.points(0, 0)[15].m_height);
}

TEST_F(FluidFriezeTest, ACollidableSurfaceIsSearchedAlongItsUpperSideOnlyWhenEverySegmentIsLevel)
{
    // One edge whose upper side is half as long as its lower side: along
    // the upper side x = 0.5 is half-way (point 10 of 20), along the lower
    // side a quarter of the way (point 5).
    struct Case
    {
        const char* what;
        std::vector<Vec2d> points;
        u32 touched;
    };
    const Case cases[] = {
        {"level segments", {Vec2d(0, 0), Vec2d(1, 0), Vec2d(2, 0)}, 10},
        {"a slanted segment", {Vec2d(0, 0), Vec2d(1, 0), Vec2d(2, 1)}, 5},
        // A repeated point: a segment without a direction is not level.
        {"a zero-length segment", {Vec2d(0, 0), Vec2d(1, 0), Vec2d(1, 0), Vec2d(2, 0)}, 5},
    };
    DataFluid& fluid = buildWater(FriseConfig::BuildMethod_Fluid, 1, 2.0f);
    fluid.m_edgeFluids[0].m_corners[3] = Vec2d(1.0f, 1.0f);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        fluid.m_edgeFluids[0].points(0, 0).clear();
        fluid.checkElevationMapInitialization(m_config.m_fluid);
        m_frise.m_pointList = PolyPointList();
        for (const Vec2d& p : c.points)
            m_frise.m_pointList.addPoint(p);
        fluid.sendPerturbation(Vec2d(10.5f, 5.5f), 1.0f, 0.25f, false, 1.0f);
        const vector<FluidPoint, MemoryId::mId_Vector>& heights = fluid.m_edgeFluids[0].points(0, 0);
        u32 lowest = 0;
        for (u32 k = 1; k <= 20; ++k)
        {
            if (heights[k].m_height < heights[lowest].m_height)
                lowest = k;
        }
        EXPECT_EQ(lowest, c.touched);
        // Standing weight 1 on a collidable surface: -(1 x 0.03 x 1).
        EXPECT_FLOAT_EQ(heights[lowest].m_height, 0.5f - 0.03f);
    }
}
