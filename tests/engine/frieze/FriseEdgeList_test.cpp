#include <gtest/gtest.h>

#include <cmath>

#include "FriezeTestShapes.h"
#include "core/math/MathTools.h"
#include "engine/display/frieze/FriseBuilder.h"

namespace ZOR
{
namespace
{
using test::expectNear;
using test::makeSettings;
using test::makeShape;

struct EdgeListRun
{
    FriseBuildSettings settings = makeSettings();
    FriseBuildShape shape;
    FriseBuilder builder{settings, shape};

    std::vector<edgeFrieze>& run()
    {
        builder.initDatas(false);
        builder.checkDataConsistency();
        builder.copyEdgeFromPolyline(builder.m_edges);
        builder.buildEdgeList(builder.m_edges, true);
        return builder.m_edges;
    }
};

TEST(FriseEdgeList, StraightOpenLineKeepsBothEdgesWithAFlatCorner)
{
    EdgeListRun r;
    r.shape = makeShape({{0, 0}, {2, 0}, {4, 0}});
    const auto& edges = r.run();
    ASSERT_EQ(edges.size(), 2u);
    EXPECT_EQ(edges[1].m_cornerAngle, 0.0f);
    expectNear(edges[1].m_interDown, edges[1].m_points[0]);
    expectNear(edges[1].m_interUp, edges[1].m_points[1]);
    // Band of height 1 centred on the line (visual offset 0.5).
    expectNear(edges[0].m_points[0], {0.0f, -0.5f});
    expectNear(edges[0].m_points[1], {0.0f, 0.5f});
    expectNear(edges[1].m_points[3], {4.0f, 0.5f});
}

TEST(FriseEdgeList, DuplicatedPointsAreSkippedAndAllEqualGivesOneShortEdge)
{
    EdgeListRun dup;
    dup.shape = makeShape({{0, 0}, {2, 0}, {2, 0}, {2, 2}});
    const auto& edges = dup.run();
    ASSERT_EQ(edges.size(), 2u);
    // The second edge starts at the first of the two equal points.
    EXPECT_EQ(edges[1].m_idPoint, 1u);
    expectNear(edges[1].m_sight, {0.0f, 2.0f});

    EdgeListRun same;
    same.shape = makeShape({{3, 4}, {3, 4}, {3, 4}});
    same.builder.initDatas(false);
    same.builder.checkDataConsistency();
    same.builder.copyEdgeFromPolyline(same.builder.m_edges);
    ASSERT_EQ(same.builder.m_edges.size(), 1u);
    expectNear(same.builder.m_edges[0].m_pos, {2.99f, 4.0f});
    expectNear(same.builder.m_edges[0].m_sight, {0.02f, 0.0f});
    EXPECT_EQ(same.builder.m_edges[0].m_idPoint, 2u);
}

TEST(FriseEdgeList, LeftTurnPutsTheUpperBorderInside)
{
    EdgeListRun r;
    r.shape = makeShape({{0, 0}, {4, 0}, {4, 4}});
    const auto& edges = r.run();
    ASSERT_EQ(edges.size(), 2u);
    EXPECT_NEAR(edges[1].m_cornerAngle, -MTH_PI * 0.5f, 1e-5f);
    // The upper borders y = 0.5 and x = 3.5 meet the corner line at (3.5, 0.5).
    expectNear(edges[1].m_interUp, {3.5f, 0.5f});
    // The outer corner lies on the bisector at most cornerSnapRatio x height
    // from the inner one.
    EXPECT_LE((edges[1].m_interUp - edges[1].m_interDown).norm(), 1.5f + 1e-4f);
    // Border points of the two edges meet at the inner corner.
    expectNear(edges[0].m_points[3], edges[1].m_interUp);
    expectNear(edges[1].m_points[1], edges[1].m_interUp);
}

TEST(FriseEdgeList, SharpCornerPullsTheOuterPointToTheReach)
{
    EdgeListRun r;
    // A narrow V: the outer corner would lie far out along the bisector.
    r.shape = makeShape({{0, 0}, {4, 0}, {0, 3}});
    const auto& edges = r.run();
    ASSERT_EQ(edges.size(), 2u);
    EXPECT_LT(edges[1].m_cornerAngle, 0.0f);
    EXPECT_NEAR((edges[1].m_interUp - edges[1].m_interDown).norm(), 1.5f, 1e-4f);
}

TEST(FriseEdgeList, FoldBackFailsWithCentredBandAndTurnsWithLineOnTheLowerBorder)
{
    EdgeListRun centred;
    centred.shape = makeShape({{0, 0}, {4, 0}, {1, 0}});
    EXPECT_EQ(centred.run().size(), 1u) << "the folded edge is removed";

    EdgeListRun lower;
    lower.settings.m_visualOffset = 0.0f;
    lower.shape = makeShape({{0, 0}, {4, 0}, {1, 0}});
    lower.builder.initDatas(false);
    lower.builder.checkDataConsistency();
    lower.builder.copyEdgeFromPolyline(lower.builder.m_edges);
    f32 dot = 0.0f;
    ASSERT_TRUE(lower.builder.buildEdgeCorner(lower.builder.m_edges[1], lower.builder.m_edges[0], 1.5f, dot));
    EXPECT_EQ(dot, -1.0f);
    EXPECT_EQ(lower.builder.m_edges[1].m_cornerAngle, MTH_PI);
}

TEST(FriseEdgeList, SkewAngleGivesOneNormalAndRemovesNothing)
{
    EdgeListRun r;
    r.settings.m_skewAngle = 0.5f;
    r.shape = makeShape({{0, 0}, {4, 0}, {4.01f, 3}, {0, 0.05f}});
    const auto& edges = r.run();
    ASSERT_EQ(edges.size(), 3u);
    for (const edgeFrieze& edge : edges)
    {
        expectNear(edge.m_normal, {std::cos(0.5f), std::sin(0.5f)});
        EXPECT_EQ(edge.m_build, 1);
        EXPECT_FALSE(edge.isSnap());
    }
}

TEST(FriseEdgeList, ShortLastEdgeOfOpenFriezeIsDroppedOrSnapped)
{
    // Minimum edge length: width 1 x ratio 0.1.
    EdgeListRun straight;
    straight.shape = makeShape({{0, 0}, {4, 0}, {4.05f, 0}});
    EXPECT_EQ(straight.run().size(), 1u);

    // A frieze of one short edge is that last edge too: it goes, and a
    // long one stays whole.
    EdgeListRun single;
    single.shape = makeShape({{0, 0}, {0.05f, 0}});
    EXPECT_TRUE(single.run().empty());
    EdgeListRun longSingle;
    longSingle.shape = makeShape({{0, 0}, {3, 0}});
    const auto& kept = longSingle.run();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_FALSE(kept[0].isSnap());
    EXPECT_FLOAT_EQ(kept[0].m_norm, 3.0f);
    expectNear(kept[0].m_points[3], {3.0f, 0.5f});

    // With the line on the lower border a right turn keeps its inner corner
    // on the line, so the short edge survives the walk and is snapped.
    EdgeListRun turned;
    turned.settings.m_visualOffset = 0.0f;
    turned.shape = makeShape({{0, 0}, {4, 0}, {4, -0.05f}});
    const auto& edges = turned.run();
    ASSERT_EQ(edges.size(), 2u);
    EXPECT_TRUE(edges[1].isSnap());
    EXPECT_EQ(edges[1].m_norm, 0.0f);
}

TEST(FriseEdgeList, ShortEdgeBeforeACornerIsSnappedAtTheAverageScale)
{
    // A 0.05 edge before a right turn, the line on the lower border. With
    // scales 1 and 2 the two edges first take 1.5 each, then the short one
    // is snapped; equal scales snap at once. The snapped edge's start height
    // is lowered by 1e-5 below the height where the edge before it stops.
    struct Case
    {
        f32 turnScale;
        f32 scale;
    };
    for (const Case& c : {Case{1.0f, 1.0f}, Case{2.0f, 1.5f}})
    {
        EdgeListRun r;
        r.settings.m_visualOffset = 0.0f;
        r.shape = makeShape({{0, 0}, {4, 0}, {4.05f, 0}, {4.05f, -4}});
        r.shape.m_points[2].m_scale = c.turnScale;
        const auto& edges = r.run();
        ASSERT_EQ(edges.size(), 3u) << c.turnScale;
        EXPECT_TRUE(edges[1].isSnap()) << c.turnScale;
        EXPECT_FLOAT_EQ(edges[1].m_scaleCur, c.scale) << c.turnScale;
        EXPECT_FLOAT_EQ(edges[2].m_scaleCur, c.scale) << c.turnScale;
        EXPECT_FLOAT_EQ(edges[0].m_heightStop, c.scale) << c.turnScale;
        EXPECT_FLOAT_EQ(edges[1].m_heightStart, c.scale - 1e-5f) << c.turnScale;
        // The edge after the snapped one is moved back onto the corner.
        expectNear(edges[2].m_pos, {4.0f, 0.0f});
    }
}

TEST(FriseEdgeList, TinyLoopBecomesTheFourEdgeFigureAroundItsCentroid)
{
    EdgeListRun r;
    r.shape = makeShape({{1, 1}, {1.01f, 1}, {1.01f, 1.01f}}, true);
    const auto& edges = r.run();
    ASSERT_EQ(edges.size(), 4u);
    const Vec2d centre((1.0f + 1.01f + 1.01f) / 3.0f, (1.0f + 1.0f + 1.01f) / 3.0f);
    for (const edgeFrieze& edge : edges)
    {
        EXPECT_TRUE(edge.isSnap());
        expectNear(edge.m_pos, centre);
        EXPECT_FLOAT_EQ(edge.m_heightStart, 1.0f);
        EXPECT_NEAR(std::fabs(edge.m_cornerAngle), MTH_PI * 0.5f, 1e-6f);
    }
}

TEST(FriseEdgeList, SquareLoopKeepsFourCornersWhoseBordersMeet)
{
    EdgeListRun r;
    r.shape = makeShape({{0, 0}, {4, 0}, {4, 4}, {0, 4}}, true);
    const auto& edges = r.run();
    ASSERT_EQ(edges.size(), 4u);
    for (u32 i = 0; i < 4; ++i)
    {
        const edgeFrieze& edge = edges[i];
        const edgeFrieze& prev = edges[(i + 3) % 4];
        EXPECT_NEAR(edge.m_cornerAngle, -MTH_PI * 0.5f, 1e-5f) << i;
        expectNear(prev.m_points[3], edge.m_points[1]);
    }
    expectNear(edges[0].m_interUp, {0.5f, 0.5f});
}

TEST(FriseEdgeList, PathologicalZigzagEndsWithinTheWalkBudget)
{
    for (u32 count : {10u, 100u, 400u})
    {
        EdgeListRun r;
        r.shape = test::makeZigzag(count);
        r.run();
        const u64 edges = count - 1;
        EXPECT_EQ(r.builder.m_walkBudget, std::max<u64>(100u, edges * edges)) << count;
        EXPECT_LE(r.builder.m_walkVisits, r.builder.m_walkBudget) << count;
        for (const edgeFrieze& edge : r.builder.m_edges)
            EXPECT_TRUE(std::isfinite(edge.m_points[3].x) && std::isfinite(edge.m_points[3].y));
    }
    // A looping zigzag that never settles becomes the four-edge figure.
    EdgeListRun loop;
    loop.shape = test::makeZigzag(60);
    loop.shape.m_loop = true;
    loop.shape.m_points.push_back(loop.shape.m_points.front());
    loop.run();
    EXPECT_LE(loop.builder.m_walkVisits, loop.builder.m_walkBudget);
}
} // namespace
} // namespace ZOR
