// Water surfaces: the step rule over joined edges, string collision heights,
// cooked water checked at load, actor and splash influences, drawn levels.

#include "../../core/file/FileTestSupport.h"
#include "EngineObjects.h"
#include "LogLineCapture.h"

#include "TestFrise.h"
#include "core/archive/ArchiveMemory.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "core/string/StringID.h"
#include "engine/actors/Actor.h"
#include "engine/display/Camera.h"
#include "engine/display/FluidToDraw.h"
#include "engine/display/FullFluidToDraw.h"
#include "engine/display/View.h"
#include "engine/display/frieze/DataFluid.h"
#include "engine/display/frieze/Frise.h"
#include "engine/display/frieze/FriseConfig.h"
#include "engine/display/frieze/FriseData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

using namespace ZOR;

namespace
{
struct StringGoldenStep
{
    u32 step;
    std::vector<std::vector<f32>> simulated;
    std::vector<std::vector<f32>> drawn;
};
#include "string_golden.inc"

// An edge along y = 0 from x0 to x2 whose quad is one unit high.
EdgeFluid makeEdge(f32 x0, f32 x2, u32 pointCount)
{
    EdgeFluid edge;
    edge.m_corners[0] = Vec2d(x0, 0.0f);
    edge.m_corners[1] = Vec2d(x0, 1.0f);
    edge.m_corners[2] = Vec2d(x2, 0.0f);
    edge.m_corners[3] = Vec2d(x2, 1.0f);
    edge.m_pointCount = pointCount;
    edge.m_length = x2 - x0;
    return edge;
}

FluidFrame frameOf(const FriseConfig& config, bool looping = false)
{
    FluidFrame frame;
    frame.m_config = &config;
    frame.m_looping = looping;
    return frame;
}

f32 height(const DataFluid& fluid, u32 edge, u32 point, u32 set = 0)
{
    return fluid.m_edgeFluids[edge].points(set, 0)[point].m_height;
}

class FluidTest : public ::testing::Test
{
protected:
    FluidTest() { m_engine = std::make_unique<EngineObjects>(); }
    std::unique_ptr<EngineObjects> m_engine;
};
} // namespace

TEST_F(FluidTest, ThreeEdgeStringWithOneSplashFollowsTheStepRule)
{
    // The values come from tests/data/fluid/make_golden.py, an independent
    // single-precision model of the absorption, propagation and blend rules
    // and of the splash's spread.
    FriseConfig config;
    config.m_buildMethod = FriseConfig::BuildMethod_String;
    FluidConfig& fluidConfig = config.m_fluid;
    fluidConfig.m_absorptionStart = 0.5f;
    fluidConfig.m_absorptionStop = 0.5f;
    fluidConfig.m_absorptionLength = 0.3f;
    fluidConfig.m_blendFactor = 0.5f;
    DataFluid fluid;
    fluid.m_edgeFluids.push_back(makeEdge(0.0f, 1.0f, 10));
    fluid.m_edgeFluids.push_back(makeEdge(1.0f, 1.8f, 8));
    fluid.m_edgeFluids.push_back(makeEdge(1.8f, 3.0f, 12));
    fluid.m_layers.push_back(FluidFriseLayer());
    fluid.computeEdgeFluidLevels(0, 1, false);
    const FluidFrame frame = frameOf(config);

    u32 checked = 0;
    for (u32 step = 1; step <= 120; ++step)
    {
        if (step == 5)
            fluid.sendPerturbation(frame, Vec2d(1.05f, 0.5f), 40.0f, 0.25f, false, 1.0f);
        fluid.processStep(frame, true, 1.0f / 60.0f, 1.0f / 60.0f);
        for (const StringGoldenStep& golden : kStringGolden)
        {
            if (golden.step != step)
                continue;
            ++checked;
            for (u32 e = 0; e < 3; ++e)
            {
                ASSERT_EQ(golden.simulated[e].size(), fluid.m_edgeFluids[e].m_pointCount + 1);
                EXPECT_EQ(fluid.m_edgeFluids[e].drawnSet(), 1u);
                for (u32 k = 0; k < golden.simulated[e].size(); ++k)
                {
                    EXPECT_FLOAT_EQ(height(fluid, e, k, 0), golden.simulated[e][k]) << step << " " << e << " " << k;
                    EXPECT_FLOAT_EQ(height(fluid, e, k, 1), golden.drawn[e][k]) << step << " " << e << " " << k;
                }
                // The records of the main level and of a fainter level before
                // it carry the drawn heights, scaled by the level's factor.
                for (const EdgeFluidLevel& level : fluid.m_edgeFluidLevels)
                {
                    if (level.m_edgeIndex != e)
                        continue;
                    FluidToDraw record;
                    ASSERT_TRUE(fluid.m_edgeFluids[e].FillFluidToDraw(&level.m_drawData, level.m_layers,
                                                                      level.m_transform, level.m_extentFactor, record));
                    const u32 samples = u32(golden.drawn[e].size());
                    EXPECT_EQ(record.m_sampleCount, samples);
                    EXPECT_EQ(record.m_groupCount, (samples + 1) / 2);
                    EXPECT_EQ(record.m_pointCountF, f32(samples - 1));
                    for (u32 k = 0; k < samples; ++k)
                        EXPECT_FLOAT_EQ(record.m_sampleGroups[k / 2][2 * (k % 2) + 1],
                                        level.m_drawData.m_factor * golden.drawn[e][k])
                            << step << " " << e << " " << k;
                }
            }
        }
    }
    EXPECT_EQ(checked, 3u);
    // The splash reached both sides of the joint and has not died out.
    EXPECT_LT(height(fluid, 0, 10), 0.5f);
    EXPECT_EQ(height(fluid, 0, 10), height(fluid, 1, 0));
}

TEST_F(FluidTest, WavesCrossJoinedEdgesAndReflectAtGaps)
{
    FriseConfig config;
    struct Case
    {
        const char* what;
        f32 secondStart;
        bool looping;
        bool secondMoves;
    };
    const Case cases[] = {
        {"joined", 1.0f, false, true},
        {"gap", 1.01f, false, false},
    };
    for (const Case& c : cases)
    {
        DataFluid fluid;
        fluid.m_edgeFluids.push_back(makeEdge(0.0f, 1.0f, 4));
        fluid.m_edgeFluids.push_back(makeEdge(c.secondStart, 2.0f, 4));
        fluid.checkElevationMapInitialization(config.m_fluid);
        // At rest the surface stays exactly at rest.
        fluid.handlePropagation(config.m_fluid, c.looping);
        for (u32 e = 0; e < 2; ++e)
            for (u32 k = 0; k <= 4; ++k)
                EXPECT_EQ(height(fluid, e, k), 0.5f) << c.what;
        fluid.m_edgeFluids[0].points(0, 0)[3].m_height = 0.9f;
        fluid.handlePropagation(config.m_fluid, c.looping);
        // Both neighbours rise within one step.
        EXPECT_GT(height(fluid, 0, 2), 0.5f) << c.what;
        EXPECT_GT(height(fluid, 0, 4), 0.5f) << c.what;
        EXPECT_LT(height(fluid, 0, 3), 0.9f) << c.what;
        bool moved = false;
        for (u32 k = 0; k <= 4; ++k)
            moved |= height(fluid, 1, k) != 0.5f;
        EXPECT_EQ(moved, c.secondMoves) << c.what;
    }
}

TEST_F(FluidTest, StringCollisionHeightKeepsItsIndicesBounded)
{
    // With non-wavy collision the points per segment are 0xFFFFFFFF: the
    // border offsets are far past the surface. So are they for a huge border
    // segment count. Points off the surface are owned by layer 0.
    struct Case
    {
        const char* what;
        u32 pointsPerSegment;
        u32 borderSegments;
        i32 point;
        f32 expected;
    };
    const Case cases[] = {
        {"no border", 0xFFFFFFFFu, 0, 3, 0.7f},
        {"non-wavy, one border segment", 0xFFFFFFFFu, 1, 3, 0.7f},
        {"non-wavy, three border segments", 0xFFFFFFFFu, 3, 0, 0.7f},
        {"huge border", 1, 0xFFFFFFFFu, 8, 0.7f},
        {"wavy, border inside the surface", 2, 1, 4, 0.7f},
        {"point index past the edge", 1, 1, 1000, 0.7f},
    };
    for (const Case& c : cases)
    {
        FriseConfig config;
        config.m_fluid.m_pointsPerCollisionSegment = c.pointsPerSegment;
        config.m_fluid.m_layerCount = 2;
        DataFluid fluid;
        FluidFriseLayer layer;
        layer.m_borderSegments = c.borderSegments;
        layer.m_forcedHeight = 0.7f;
        fluid.m_layers.push_back(layer);
        // Layer 1 owns no point: it adds its outside height.
        FluidFriseLayer second;
        second.m_hasOutsideHeight = true;
        second.m_outsideHeight = 0.0f;
        fluid.m_layers.push_back(second);
        fluid.m_edgeFluids.push_back(makeEdge(0.0f, 1.0f, 8));
        fluid.m_edgeFluids.push_back(makeEdge(1.0f, 2.0f, 8));
        fluid.checkElevationMapInitialization(config.m_fluid);
        StringID material;
        EXPECT_FLOAT_EQ(fluid.computeFluidHeight_InString(config, 1, c.point, 0, material), c.expected) << c.what;
        // The back side starts from 0.2.
        EXPECT_FLOAT_EQ(fluid.computeFluidHeight_InString(config, 0, c.point, 1, material), c.expected + 0.2f)
            << c.what;
    }
}

namespace
{
using Bytes = std::vector<u8>;

Bytes writeFluid(DataFluid& fluid)
{
    ArchiveMemory archive;
    CSerializerObjectBinary writer;
    writer.Init(&archive, false);
    fluid.Serialize(&writer, ESerialize_Data_Save);
    return Bytes(archive.getData(), archive.getData() + archive.getLength());
}

void readFluid(DataFluid& fluid, const Bytes& bytes)
{
    ArchiveMemory archive;
    archive.serializeInternalWrite(bytes.data(), static_cast<u32>(bytes.size()));
    archive.setPosition(0);
    archive.setReading(true);
    CSerializerObjectBinary reader;
    reader.Init(&archive, false);
    fluid.Serialize(&reader, ESerialize_Data_Load);
}

DataFluid validWater()
{
    DataFluid fluid;
    fluid.m_edgeFluids.push_back(makeEdge(0.0f, 1.0f, 10));
    fluid.m_edgeFluids[0].m_collisionLines[0].m_index = 0;
    fluid.m_edgeFluids[0].m_collisionLines[0].m_segmentCount = 10;
    fluid.m_edgeFluids[0].m_visualLine.m_index = 0;
    fluid.m_edgeFluids[0].m_visualLine.m_lastPoint = 10;
    fluid.m_edgeFluids[0].m_visualLine.m_segmentCount = 10;
    fluid.m_layers.push_back(FluidFriseLayer());
    fluid.computeEdgeFluidLevels(0, 0, false);
    return fluid;
}
} // namespace

TEST_F(FluidTest, CookedWaterThatDoesNotFitIsDroppedWithOneLogLine)
{
    struct Case
    {
        const char* what;
        std::function<void(DataFluid&)> damage;
    };
    const Case cases[] = {
        {"valid", [](DataFluid&) {}},
        {"no segment", [](DataFluid& f) { f.m_edgeFluids[0].m_pointCount = 0; }},
        {"129 segments", [](DataFluid& f) { f.m_edgeFluids[0].m_pointCount = 129; }},
        {"three corners", [](DataFluid& f) { f.m_edgeFluids[0].m_corners.pop_back(); }},
        {"five uvs", [](DataFluid& f) { f.m_edgeFluids[0].m_uvs.push_back(Vec2d(0.0f, 0.0f)); }},
        {"eleven colours", [](DataFluid& f) { f.m_edgeFluids[0].m_colors.pop_back(); }},
        {"one collision line", [](DataFluid& f) { f.m_edgeFluids[0].m_collisionLines.pop_back(); }},
        {"level past the edges", [](DataFluid& f) { f.m_edgeFluidLevels[0].m_edgeIndex = 1; }},
        {"reversed visual range", [](DataFluid& f) { f.m_edgeFluids[0].m_visualLine.m_firstPoint = 11; }},
        {"negative collision segments",
         [](DataFluid& f) { f.m_edgeFluids[0].m_collisionLines[1].m_segmentCount = -1; }},
        {"collision index below -1", [](DataFluid& f) { f.m_edgeFluids[0].m_collisionLines[1].m_index = -2; }},
    };
    for (const Case& c : cases)
    {
        DataFluid written = validWater();
        c.damage(written);
        const Bytes bytes = writeFluid(written);
        DataFluid read;
        ZOR::Test::LogLineCapture log;
        readFluid(read, bytes);
        const bool kept = std::string(c.what) == "valid";
        EXPECT_EQ(read.m_edgeFluids.size(), kept ? 1u : 0u) << c.what;
        EXPECT_EQ(read.m_edgeFluidLevels.size(), kept ? 1u : 0u) << c.what;
        EXPECT_EQ(log.lineList().size(), kept ? 0u : 1u) << c.what;
        if (kept)
        {
            EXPECT_EQ(writeFluid(read), bytes);
        }
    }
}

TEST_F(FluidTest, CookedWaterLinesMustLieInsideTheFriezesPolylines)
{
    struct Case
    {
        const char* what;
        u32 visualCount;
        std::vector<u32> collisionCounts;
        bool kept;
    };
    const Case cases[] = {
        {"fits", 11, {11}, true},
        {"no visual polyline to move", 0, {11}, true},
        {"collision polyline missing", 11, {}, false},
        {"collision polyline too short", 11, {9}, false},
        {"visual range past the polyline", 10, {11}, false},
    };
    for (const Case& c : cases)
    {
        DataFluid fluid = validWater();
        ZOR::Test::LogLineCapture log;
        EXPECT_EQ(fluid.checkPolylines(c.visualCount, c.collisionCounts.data(), u32(c.collisionCounts.size())), c.kept)
            << c.what;
        EXPECT_EQ(fluid.m_edgeFluids.size(), c.kept ? 1u : 0u) << c.what;
        EXPECT_EQ(log.lineList().size(), c.kept ? 0u : 1u) << c.what;
    }
}

// Asks for 'height' below 'upTo' along its direction (weight 0.3, owning
// the points for collision), and 'elsewhere' without acting beyond it.
class StepShaper : public FluidShaper
{
public:
    StepShaper(f32 upTo, f32 height, f32 elsewhere)
        : FluidShaper(Vec2d(1.0f, 0.0f)), m_upTo(upTo), m_height(height), m_elsewhere(elsewhere)
    {
    }
    f32 evaluate(f32 projected, bool& hit, f32& weight, bool&, bool& holdsCollision) const override
    {
        if (projected > m_upTo)
            return m_elsewhere;
        hit = true;
        weight = 0.3f;
        holdsCollision = true;
        return m_height;
    }
    f32 m_upTo, m_height, m_elsewhere;
};

TEST_F(FluidTest, PerturbersBlendTheirLayerTowardsTheHeightsTheyAskFor)
{
    FriseConfig config;
    config.m_fluid.m_layerCount = 2;
    DataFluid fluid;
    // Points at x = 0, 0.5, 1, 1.5, 2 of a frieze placed at x = 10.
    fluid.m_edgeFluids.push_back(makeEdge(0.0f, 2.0f, 4));
    fluid.checkElevationMapInitialization(config.m_fluid);
    FluidFrame frame = frameOf(config);
    frame.m_position = Vec2d(10.0f, 0.0f);
    StepShaper* acting = new StepShaper(10.5f, 0.9f, 0.0f);
    StepShaper* passive = new StepShaper(-1.0f, 0.0f, 0.1f);
    for (StepShaper* shaper : {acting, passive})
    {
        shaper->addRef();
        shaper->addRef(); // the test's own
        fluid.m_perturbers[1].push_back(shaper);
    }
    fluid.processVirtualPerturbers(frame, config.m_fluid);
    const EdgeFluid& edge = fluid.m_edgeFluids[0];
    for (u32 k = 0; k <= 4; ++k)
    {
        // Where one hits: weight min(max(0, 2 x 0.3), 1) = 0.6 over the sum
        // of every height asked (0.9 + 0.1), layer 1 resting at 0.
        const bool hit = k <= 1;
        EXPECT_FLOAT_EQ(edge.points(0, 1)[k].m_height, hit ? 0.6f * 1.0f : 0.0f) << k;
        EXPECT_EQ(edge.m_collisionOwner[k], hit ? 1u : 0u) << k;
        EXPECT_EQ(edge.m_visualOwner[k], 0u) << k;
        EXPECT_EQ(edge.points(0, 0)[k].m_height, 0.5f) << k;
    }
    // Each list entry holds one reference; deleting the lists drops it. A
    // copy holds its own, so that each list drops only what it took.
    EXPECT_EQ(acting->getRefCount(), 2u);
    {
        const DataFluid copy(fluid);
        EXPECT_EQ(acting->getRefCount(), 3u);
    }
    EXPECT_EQ(acting->getRefCount(), 2u);
    fluid.deleteFluidShapers();
    EXPECT_TRUE(fluid.m_perturbers[1].empty());
    EXPECT_EQ(acting->getRefCount(), 1u);
    EXPECT_EQ(passive->getRefCount(), 1u);
    acting->releaseRef();
    passive->releaseRef();
}

// An actor's speed is its move over the logic step. A step that is not
// positive or not a number gives a standing actor no speed (and no NaN); a
// move in a step of no time is the fastest push, held by the limits. On a
// collidable surface an actor pushes with its weight at every step.
TEST_F(FluidTest, ActorsPushTheSurfaceAsTheirMoveOverTheLogicStepSays)
{
    FriseConfig config;
    config.m_buildMethod = FriseConfig::BuildMethod_Fluid;
    config.m_fluid.m_heightMin = -100.0f;
    config.m_fluid.m_heightMax = 100.0f;
    TestFrise frise;
    frise.setConfig(&config);
    const FluidFrame frame = frameOf(config);

    struct Case
    {
        const char* what;
        bool collidable;
        f32 logicDt;
        f32 move;      // x moved between the two steps
        f32 centre;    // height of point 10 (non-collidable: point 11) after the two steps
        f32 neighbour; // the next point to the right
    };
    // Collidable, weight 1, fluid weight factor 0.03, distance 0.5 from the
    // upper side: the first step pushes with the entry floor 10 (-0.3), the
    // second with p = 0.5 (-0.015); the fall-off at one point of width 3 is
    // 8/9. Non-collidable, a move of 0.1 in no time: an infinite speed, the
    // force held at the limit and each touched point at the lowest height.
    const f32 collided = 0.5f - 0.3f - 0.015f;
    const f32 collidedNext = 0.5f + (8.0f / 9.0f) * (-0.3f - 0.015f);
    const Case cases[] = {
        {"standing, no step", false, 0.0f, 0.0f, 0.5f, 0.5f},
        {"moving, no step", false, 0.0f, 0.1f, -100.0f, -100.0f},
        {"moving, negative step", false, -1.0f / 60.0f, 0.1f, 0.5f, 0.5f},
        {"moving, NaN step", false, std::nanf(""), 0.1f, 0.5f, 0.5f},
        {"collidable, no step", true, 0.0f, 0.0f, collided, collidedNext},
        {"collidable, negative step", true, -1.0f / 60.0f, 0.0f, collided, collidedNext},
        {"collidable, NaN step", true, std::nanf(""), 0.0f, collided, collidedNext},
        {"collidable, running", true, 1.0f / 60.0f, 0.0f, collided, collidedNext},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        DataFluid fluid;
        fluid.setFrieze(&frise);
        fluid.m_hasCollision = c.collidable;
        fluid.m_weightFactor = 0.03f;
        fluid.m_edgeFluids.push_back(makeEdge(0.0f, 2.0f, 20));
        fluid.checkElevationMapInitialization(config.m_fluid);
        Actor swimmer;
        swimmer.setPos(Vec3d(1.0f, 0.5f, 0.0f));
        // Entering at rest speed pushes nothing.
        fluid.addActor(swimmer.getRef(), 0.0f, 0.25f, 1.0f, 1.0f, false, true);
        ASSERT_EQ(fluid.getActors().size(), 1u);
        fluid.checkActorInfluence(frame, c.logicDt);
        swimmer.setPos(Vec3d(1.0f + c.move, 0.5f, 0.0f));
        fluid.checkActorInfluence(frame, c.logicDt);
        const u32 centre = c.move > 0.0f ? 11 : 10;
        EXPECT_NEAR(height(fluid, 0, centre), c.centre, 1e-5f);
        EXPECT_NEAR(height(fluid, 0, centre + 1), c.neighbour, 1e-5f);
        EXPECT_EQ(height(fluid, 0, centre + 3), 0.5f);
        for (u32 k = 0; k <= 20; ++k)
            EXPECT_TRUE(std::isfinite(height(fluid, 0, k))) << k;
    }

    // A moving actor in a running game pushes the surface down.
    DataFluid fluid;
    fluid.setFrieze(&frise);
    fluid.m_edgeFluids.push_back(makeEdge(0.0f, 2.0f, 20));
    fluid.checkElevationMapInitialization(config.m_fluid);
    Actor swimmer;
    swimmer.setPos(Vec3d(1.0f, 0.5f, 0.0f));
    fluid.addActor(swimmer.getRef(), 0.0f, 0.25f, 1.0f, 0.0f, false, true);
    swimmer.setPos(Vec3d(1.1f, 0.5f, 0.0f));
    fluid.checkActorInfluence(frame, 1.0f / 60.0f);
    EXPECT_LT(height(fluid, 0, 11), 0.5f);
}

TEST_F(FluidTest, InfluenceWidthIsHeldInRangeAndItsWalkGoesRoundALoop)
{
    struct Case
    {
        const char* what;
        f32 spacing;
        f32 size;
        i32 width;
    };
    // One looping edge of 21 points.
    const Case cases[] = {
        {"size 0.25 at spacing 0.1", 0.1f, 0.25f, 3},
        {"size 0", 0.1f, 0.0f, 2},
        {"no spacing", 0.0f, 0.25f, 1},
        {"negative spacing", -0.1f, 0.25f, 2}, // a negative count, held at 2
        {"negative zero spacing", -0.0f, 0.25f, 1},
        {"NaN spacing", std::nanf(""), 0.25f, 1},
        {"size 3 at spacing 0.1", 0.1f, 3.0f, 30},
        {"huge size", 0.1f, 1e30f, DataFluid::InfluenceWidthMax},
        {"tiny spacing", 1e-30f, 1.0f, DataFluid::InfluenceWidthMax},
    };
    for (const Case& c : cases)
    {
        FriseConfig config;
        config.m_fluid.m_pointSpacing = c.spacing;
        EXPECT_EQ(DataFluid().influenceWidth(config.m_fluid, c.size), c.width) << c.what;
    }

    // Width 30 round a loop of 21 points: the walk to the right (i = 10 to
    // 39) passes the centre's point 10 again at i = 31 (fall-off
    // 1 - (21/30)^2 = 0.51) and point 11 at i = 32 (1 - (22/30)^2); the walk
    // to the left (i = 9 down to -19) reaches point 10 at i = -11 and point
    // 11 at i = -10 (1 - (20/30)^2).
    FriseConfig config;
    config.m_fluid.m_heightMin = -100.0f;
    config.m_fluid.m_heightMax = 100.0f;
    DataFluid fluid;
    fluid.m_edgeFluids.push_back(makeEdge(0.0f, 2.0f, 20));
    fluid.m_edgeFluids[0].m_corners[2] = fluid.m_edgeFluids[0].m_corners[0];
    fluid.m_edgeFluids[0].m_corners[3] = fluid.m_edgeFluids[0].m_corners[1];
    fluid.checkElevationMapInitialization(config.m_fluid);
    const f32 force = -0.1f;
    fluid.applyLocalInfluence(true, config.m_fluid, force, 0, 10, 10, 40, 1, false, 30);
    fluid.applyLocalInfluence(true, config.m_fluid, force, 0, 10, 9, -20, -1, false, 30);
    const f32 f1 = 1.0f - (1.0f / 30.0f) * (1.0f / 30.0f);
    const f32 f21 = 1.0f - (21.0f / 30.0f) * (21.0f / 30.0f);
    const f32 f22 = 1.0f - (22.0f / 30.0f) * (22.0f / 30.0f);
    const f32 f20 = 1.0f - (20.0f / 30.0f) * (20.0f / 30.0f);
    EXPECT_NEAR(height(fluid, 0, 10), 0.5f + force + 2.0f * f21 * force, 1e-5f);
    EXPECT_NEAR(height(fluid, 0, 11), 0.5f + f1 * force + f22 * force + f20 * force, 1e-5f);
}

TEST_F(FluidTest, SplashSpreadsWithAParabolicFallOffAndStopsAtOpenEnds)
{
    FriseConfig config;
    DataFluid fluid;
    fluid.m_edgeFluids.push_back(makeEdge(0.0f, 2.0f, 20));
    fluid.checkElevationMapInitialization(config.m_fluid);
    // Point 1 of an open edge, width 3: points -1 and below are lost.
    fluid.sendPerturbation(frameOf(config), Vec2d(0.15f, 0.5f), 40.0f, 0.25f, false, 1.0f);
    const f32 force = -0.2f;
    const f32 expected[] = {0.5f + (1.0f - 1.0f / 9.0f) * force, 0.5f + force, 0.5f + (1.0f - 1.0f / 9.0f) * force,
                            0.5f + (1.0f - 4.0f / 9.0f) * force, 0.5f};
    for (u32 k = 0; k < 5; ++k)
        EXPECT_FLOAT_EQ(height(fluid, 0, k), expected[k]) << k;

    // Size 3 gives a width of 30 on an edge of 21 points: every point is
    // reached once, weighted by the width of 30, not by the edge's size.
    DataFluid wide;
    wide.m_edgeFluids.push_back(makeEdge(0.0f, 2.0f, 20));
    wide.checkElevationMapInitialization(config.m_fluid);
    wide.sendPerturbation(frameOf(config), Vec2d(1.0f, 0.5f), 40.0f, 3.0f, false, 1.0f);
    for (u32 k = 0; k <= 20; ++k)
    {
        const f32 r = (f32(k) - 10.0f) / 30.0f;
        EXPECT_FLOAT_EQ(height(wide, 0, k), 0.5f + (1.0f - r * r) * force) << k;
    }
}

TEST_F(FluidTest, DrawnLevelsFadeAndTheirCountFitsTheFadeTable)
{
    struct Case
    {
        u32 after;
        u32 before;
        std::vector<f32> factors;
        std::vector<f32> depths;
    };
    const Case cases[] = {
        {2, 1, {0.5f, 1.0f, 2.0f / 3.0f, 1.0f / 3.0f}, {-0.25f, 0.0f, 0.25f, 0.5f}},
        {0, 0, {1.0f}, {0.0f}},
    };
    for (const Case& c : cases)
    {
        DataFluid fluid;
        fluid.m_edgeFluids.push_back(makeEdge(0.0f, 1.0f, 4));
        fluid.m_edgeFluids.push_back(makeEdge(1.0f, 2.0f, 4));
        fluid.computeEdgeFluidLevels(c.after, c.before, true);
        ASSERT_EQ(fluid.m_edgeFluidLevels.size(), 2 * c.factors.size());
        for (u32 i = 0; i < fluid.m_edgeFluidLevels.size(); ++i)
        {
            const EdgeFluidLevel& level = fluid.m_edgeFluidLevels[i];
            EXPECT_EQ(level.m_edgeIndex, i / c.factors.size());
            EXPECT_FLOAT_EQ(level.m_drawData.m_factor, c.factors[i % c.factors.size()]) << i;
            EXPECT_FLOAT_EQ(level.m_drawData.m_depth, c.depths[i % c.factors.size()]) << i;
            EXPECT_TRUE(level.m_drawData.m_hasFaces);
        }
    }

    // Counts past the table are cut to 32 levels, the main one kept.
    for (const auto& [after, before] : {std::pair<u32, u32>{40, 40}, {0, 100}, {100, 0}, {0xFFFFFFFFu, 0xFFFFFFFFu}})
    {
        DataFluid fluid;
        fluid.m_edgeFluids.push_back(makeEdge(0.0f, 1.0f, 4));
        ZOR::Test::LogLineCapture log;
        fluid.computeEdgeFluidLevels(after, before, false);
        ASSERT_EQ(fluid.m_edgeFluidLevels.size(), FluidLevelMax) << after << " " << before;
        EXPECT_EQ(log.lineList().size(), 1u);
        u32 mains = 0;
        for (const EdgeFluidLevel& level : fluid.m_edgeFluidLevels)
        {
            EXPECT_GT(level.m_drawData.m_factor, 0.0f);
            EXPECT_LE(level.m_drawData.m_factor, 1.0f);
            mains += level.m_drawData.m_depth == 0.0f ? 1u : 0u;
        }
        EXPECT_EQ(mains, 1u);
    }
}

TEST_F(FluidTest, DrawRecordsPackSamplesPlaceTheLevelAndRemapFaceUvs)
{
    struct Case
    {
        const char* what;
        u32 pointCount;
        i32 side;
        bool hasFaces;
        u32 groups;
        f32 sampleSign;
        Vec2d uvs[4];
    };
    // Corner UVs before any remapping: (0, 0), (0, 1), (1, 0), (1, 1).
    const Case cases[] = {
        {"main, N = 3", 3, 0, false, 2, 1.0f, {{0, 0}, {0, 1}, {1, 0}, {1, 1}}},
        {"main with faces, N = 4", 4, 0, true, 3, 1.0f, {{0, 0}, {0, 0.25f}, {1, 0}, {1, 0.25f}}},
        // Side 1, extent 1 of a total 2: s = 0.625.
        {"face towards higher Z", 4, 1, true, 3, -1.0f, {{0, 0.25f}, {0, 0.625f}, {1, 0.25f}, {1, 0.625f}}},
        // Side -1: s = (2 - 1) * 0.75 / 2 + 0.25 = 0.625, upper and lower swapped.
        {"face towards lower Z", 4, -1, true, 3, 1.0f, {{0, 1}, {0, 0.625f}, {1, 1}, {1, 0.625f}}},
    };
    for (const Case& c : cases)
    {
        FriseConfig config;
        DataFluid fluid;
        fluid.m_edgeFluids.push_back(makeEdge(0.0f, 1.0f, c.pointCount));
        EdgeFluid& edge = fluid.m_edgeFluids[0];
        edge.m_uvs[1] = Vec2d(0.0f, 1.0f);
        edge.m_uvs[2] = Vec2d(1.0f, 0.0f);
        edge.m_uvs[3] = Vec2d(1.0f, 1.0f);
        edge.m_colors[5] = ColorInteger(255, 0, 51, 102);
        edge.m_faceLength = 1.0f;
        edge.m_faceHeight = 1.0f;
        edge.m_baseZ = 2.0f;
        FluidToDraw record;
        EdgeData data;
        data.m_side = c.side;
        data.m_hasFaces = c.hasFaces;
        data.m_totalExtent = 2.0f;
        data.m_factor = 0.5f;
        vector<FluidFriseLayer, MemoryId::mId_Vector> layers;
        layers.push_back(FluidFriseLayer());
        // Nothing to draw before the first step.
        EXPECT_FALSE(edge.FillFluidToDraw(&data, layers, Transform2d(), 1.0f, record)) << c.what;
        fluid.checkElevationMapInitialization(config.m_fluid);
        for (u32 k = 0; k <= c.pointCount; ++k)
            edge.points(0, 0)[k].m_height = 0.1f * f32(k + 1);
        Transform2d identity;
        identity.setIdentity();
        ASSERT_TRUE(edge.FillFluidToDraw(&data, layers, identity, 1.0f, record)) << c.what;
        EXPECT_EQ(record.m_sampleCount, c.pointCount + 1) << c.what;
        EXPECT_EQ(record.m_groupCount, c.groups) << c.what;
        for (u32 k = 0; k <= c.pointCount; ++k)
            EXPECT_FLOAT_EQ(record.m_sampleGroups[k / 2][2 * (k % 2) + 1], c.sampleSign * 0.5f * 0.1f * f32(k + 1))
                << c.what << " " << k;
        if (c.pointCount % 2 == 0)
        {
            // The last group holds the final sample and zeros.
            EXPECT_EQ(record.m_sampleGroups[c.groups - 1][2], 0.0f) << c.what;
            EXPECT_EQ(record.m_sampleGroups[c.groups - 1][3], 0.0f) << c.what;
        }
        for (u32 i = 0; i < 4; ++i)
        {
            EXPECT_NEAR(record.m_uvs[i].x, c.uvs[i].x, 1e-6f) << c.what << " uv " << i;
            EXPECT_NEAR(record.m_uvs[i].y, c.uvs[i].y, 1e-6f) << c.what << " uv " << i;
        }
        EXPECT_FLOAT_EQ(record.m_colors[5][0], 1.0f);
        EXPECT_FLOAT_EQ(record.m_colors[5][2], 0.2f);
        EXPECT_FLOAT_EQ(record.m_colors[5][3], 0.4f);
        // A square edge has no skew.
        EXPECT_EQ(record.m_startSkew, 0.0f) << c.what;
        if (c.side == 0)
        {
            // Rotated a quarter turn clockwise: the height axis points down
            // from the upper side, the grid's columns run along the edge.
            const Vec3d height = record.m_world.getRow3(0);
            const Vec3d column = record.m_world.getRow3(1);
            EXPECT_NEAR(height.x, 0.0f, 1e-6f);
            EXPECT_NEAR(height.y, -1.0f, 1e-6f);
            EXPECT_NEAR(column.x, 128.0f / f32(c.pointCount), 1e-4f);
            EXPECT_NEAR(column.y, 0.0f, 1e-4f);
            const Vec3d at = record.m_world.getTranslation();
            EXPECT_NEAR(at.x, 0.0f, 1e-6f);
            EXPECT_NEAR(at.y, 1.0f, 1e-6f);
            EXPECT_EQ(at.z, 2.0f);
        }
        else
        {
            // Faces stand at the upper side, moved by their Z offset only.
            const Vec3d at = record.m_world.getTranslation();
            EXPECT_NEAR(at.x, 0.0f, 1e-6f) << c.what;
            EXPECT_NEAR(at.y, 1.0f, 1e-6f) << c.what;
            EXPECT_EQ(at.z, 2.0f) << c.what;
        }
    }
}

// A level carries its frieze's transform: a frieze turned a quarter turn
// draws its water over its own turned corners, the grid's columns running
// along the turned edge and its height axis turned with it.
TEST_F(FluidTest, DrawRecordsOfATurnedLevelLieOverItsTurnedCorners)
{
    FriseConfig config;
    DataFluid fluid;
    fluid.m_edgeFluids.push_back(makeEdge(0.0f, 2.0f, 4));
    EdgeFluid& edge = fluid.m_edgeFluids[0];
    edge.m_faceLength = 2.0f;
    edge.m_faceHeight = 1.0f;
    edge.m_baseZ = 2.0f;
    fluid.checkElevationMapInitialization(config.m_fluid);
    vector<FluidFriseLayer, MemoryId::mId_Vector> layers;
    layers.push_back(FluidFriseLayer());
    Transform2d turned;
    turned.setFrom(Vec2d(5.0f, 2.0f), 3.14159265f * 0.5f, Vec2d(1.0f, 1.0f), Vec2d(0.0f, 0.0f));
    // The grid's far column lies N / 128 along; both kinds of level put it
    // at the turned end of the edge, (5, 2) to (5, 4).
    const Vec3d gridStart(0.0f, 0.0f, 0.0f);
    const Vec3d gridEnd(0.0f, 4.0f / 128.0f, 0.0f);
    for (const i32 side : {0, 1})
    {
        SCOPED_TRACE(side);
        EdgeData data;
        data.m_side = side;
        FluidToDraw record;
        ASSERT_TRUE(edge.FillFluidToDraw(&data, layers, turned, 1.0f, record));
        const Vec3d along = record.m_world.transformPoint(gridEnd) - record.m_world.transformPoint(gridStart);
        EXPECT_NEAR(along.x, 0.0f, 1e-5f);
        EXPECT_NEAR(along.y, 2.0f, 1e-5f);
        EXPECT_NEAR(along.z, 0.0f, 1e-5f);
        if (side == 0)
        {
            // The grid's first row is the upper corner (0, 1), its last
            // the lower corner (0, 0), both turned.
            const Vec3d upper = record.m_world.transformPoint(gridStart);
            const Vec3d lower = record.m_world.transformPoint(Vec3d(1.0f, 0.0f, 0.0f));
            EXPECT_NEAR(upper.x, 4.0f, 1e-5f);
            EXPECT_NEAR(upper.y, 2.0f, 1e-5f);
            EXPECT_NEAR(lower.x, 5.0f, 1e-5f);
            EXPECT_NEAR(lower.y, 2.0f, 1e-5f);
            EXPECT_NEAR(lower.z, 2.0f, 1e-6f);
        }
    }
}

TEST_F(FluidTest, DrawGroupsKeyLevelsBySideAndDepthAndCullOverTheLevelsDepthRange)
{
    FriseConfig config;
    // A view that sees the depths from minZ on, everywhere in the plane.
    View* view = View::createView("fluidDraw", View::MASK_3, false, 0, nullptr);
    view->createCamera();
    vector<View*> views;
    views.push_back(view);
    const auto seeFrom = [&](f32 minZ)
    {
        for (u32 i = 0; i < Camera::FrustumPlaneCount; ++i)
            view->getCamera()->setFrustumPlane(i, i == 0 ? Plane(Vec3d(0.0f, 0.0f, -1.0f), -minZ) : Plane());
    };
    // One edge per base depth (each one unit high), a level of the given
    // side on each.
    const auto water = [&](std::initializer_list<f32> bases, i32 side, const Transform2d& placed)
    {
        auto fluid = std::make_unique<DataFluid>();
        for (const f32 base : bases)
        {
            EdgeFluid edge = makeEdge(0.0f, 1.0f, 4);
            edge.m_baseZ = base;
            edge.m_faceLength = 1.0f;
            edge.m_faceHeight = 1.0f;
            edge.m_worldBox = AABB(Vec2d(0.0f, 0.0f), Vec2d(1.0f, 1.0f));
            edge.updateWorldGeometry(placed);
            EdgeFluidLevel level;
            level.m_edgeIndex = fluid->m_edgeFluids.size();
            level.m_drawData.m_side = side;
            level.m_drawData.m_depth = 0.5f;
            level.m_layers.push_back(FluidFriseLayer());
            fluid->m_edgeFluids.push_back(edge);
            fluid->m_edgeFluidLevels.push_back(level);
        }
        fluid->checkElevationMapInitialization(config.m_fluid);
        return fluid;
    };
    Transform2d identity;
    identity.setIdentity();
    seeFrom(-1000.0f);

    // Main levels of one side share a group within 1e-5 of depth.
    struct Tolerance
    {
        f32 secondBase;
        u32 groups;
    };
    for (const Tolerance& c : {Tolerance{0.000005f, 1u}, Tolerance{0.00002f, 2u}})
    {
        std::unique_ptr<DataFluid> fluid = water({0.0f, c.secondBase}, 0, identity);
        EXPECT_EQ(fluid->fillDrawPrimitives(views, GFXPrimitiveParam()), c.groups) << c.secondBase;
    }

    // A face is batched and queued at its edge's base depth plus its own
    // depth, whatever its Z offset and extent.
    {
        std::unique_ptr<DataFluid> fluid = water({2.0f}, 1, identity);
        fluid->m_edgeFluidLevels[0].m_drawData.m_zOffset = -1.0f;
        ASSERT_EQ(fluid->fillDrawPrimitives(views, GFXPrimitiveParam()), 1u);
        EXPECT_FLOAT_EQ(fluid->getDrawPrimitives()[0]->m_depthKey, 2.5f);
        EXPECT_EQ(fluid->getDrawPrimitives()[0]->m_side, 1);
    }

    // A face's true depth grows with the edge's world height: twice the
    // local one on a frieze scaled 2 in y, so the level reaches 0 + 0.5 x 2.
    // An edge seen at neither end of the range is not drawn at all.
    Transform2d scaled;
    scaled.setFrom(Vec2d(0.0f, 0.0f), Vec2d(1.0f, 0.0f), Vec2d(1.0f, 2.0f), false);
    struct Culling
    {
        f32 minZ;
        u32 groups;
    };
    for (const Culling& c : {Culling{0.8f, 1u}, Culling{1.2f, 0u}})
    {
        seeFrom(c.minZ);
        std::unique_ptr<DataFluid> fluid = water({0.0f}, 1, scaled);
        EXPECT_FLOAT_EQ(fluid->m_edgeFluidLevels[0].getTrueDepth(fluid->m_edgeFluids[0]), 1.0f);
        EXPECT_EQ(fluid->fillDrawPrimitives(views, GFXPrimitiveParam()), c.groups) << c.minZ;
    }

    // Cooked water keeps each level's transform but not its edge's world
    // geometry: restoring it places the edges by those transforms.
    {
        TestFrise frise;
        frise.m_meshFluidData = new Frise::MeshFluidData();
        std::unique_ptr<DataFluid> cooked = water({0.0f}, 1, identity);
        cooked->m_edgeFluidLevels[0].m_transform = scaled;
        frise.m_meshFluidData->m_fluid = *cooked;
        frise.initDataCooked_InFluid();
        const DataFluid& restored = frise.m_meshFluidData->m_fluid;
        EXPECT_FLOAT_EQ(restored.m_edgeFluidLevels[0].getTrueDepth(restored.m_edgeFluids[0]), 1.0f);
    }
    View::deleteView(view);
}

TEST_F(FluidTest, LevelsAreSeenOverTheRangeFromTheFriezesDepthToTheirOwn)
{
    FriseConfig config;
    TestFrise frise;
    frise.setConfig(&config);
    DataFluid fluid;
    fluid.setFrieze(&frise);
    // The frieze at Z 0, its level at 5: the level is drawn when a view sees
    // its box at either end of the range 0..5.
    fluid.m_edgeFluids.push_back(makeEdge(0.0f, 1.0f, 4));
    fluid.m_edgeFluids[0].m_baseZ = 5.0f;
    fluid.m_edgeFluids[0].m_worldBox = AABB(Vec2d(0.0f, 0.0f), Vec2d(1.0f, 1.0f));
    fluid.m_layers.push_back(FluidFriseLayer());
    fluid.computeEdgeFluidLevels(0, 0, false);
    fluid.checkElevationMapInitialization(config.m_fluid);
    View* view = View::createView("main", View::MASK_MAIN, true, 0, nullptr);
    ASSERT_NE(view, nullptr);
    view->createCamera();
    view->setActive(true);
    vector<View*> views;
    views.push_back(view);
    struct Case
    {
        f32 farthestZ; // the view sees z up to this
        u32 primitives;
    };
    for (const Case& c : {Case{-1.0f, 0u}, Case{1.0f, 1u}, Case{6.0f, 1u}})
    {
        FrustumDesc frustum;
        frustum.m_planes[0].m_normal = Vec3d(0.0f, 0.0f, 1.0f);
        frustum.m_planes[0].m_dist = c.farthestZ;
        view->getCamera()->setViewFrustum(frustum);
        EXPECT_EQ(fluid.fillDrawPrimitives(views, GFXPrimitiveParam()), c.primitives) << c.farthestZ;
    }
    View::deleteView(view);
    View::deletePendingViews();
}
