// The curve of a 3D frieze: Bezier segments through the points (handles,
// loops, skipped duplicates), arc length and its inverse, bounds, and the
// collision polyline sampled along the curve.

#include "FriezeTestShapes.h"
#include "engine/display/frieze/3d/Frieze3DBuildData.h"
#include "engine/physics/PolyLine.h"

#include <gtest/gtest.h>

#include <initializer_list>

using namespace ZOR;
using ZOR::test::expectNear;

namespace
{
struct ScaledPoint
{
    Vec2d pos;
    f32 scale = 1.0f;
};

PolyPointList points(std::initializer_list<ScaledPoint> list, bool loop = false)
{
    PolyPointList out;
    for (const ScaledPoint& p : list)
    {
        out.addPoint(p.pos);
        out.m_points.back().m_scale = p.scale;
    }
    out.forceLoop(loop);
    return out;
}

BezierCurveFrieze3D curve(Vec2d p0, Vec2d p1, Vec2d p2, Vec2d p3)
{
    BezierCurveFrieze3D c;
    c.m_p0 = p0;
    c.m_p1 = p1;
    c.m_p2 = p2;
    c.m_p3 = p3;
    c.computeCurveLength();
    return c;
}

TEST(Frieze3DCurve, TwoPointsMakeOneSegmentWithHandlesOnTheLine)
{
    Frieze3DBuildData data;
    // Handles a tenth of the distance times each point's scale.
    data.generateBezier(points({{Vec2d(0, 0), 1.0f}, {Vec2d(10, 0), 2.0f}}));
    ASSERT_EQ(data.m_curves.size(), 1u);
    const BezierCurveFrieze3D& c = data.m_curves[0];
    expectNear(c.m_p1, Vec2d(1, 0));
    expectNear(c.m_p2, Vec2d(8, 0));
    EXPECT_NEAR(data.m_totalLength, 10.0f, 1e-4f);
    EXPECT_FALSE(data.m_isLooping);

    // Equal scales: the middle parameter is the midpoint, at half the length.
    data.generateBezier(points({{Vec2d(0, 0)}, {Vec2d(10, 0)}}));
    const BezierCurveFrieze3D& even = data.m_curves[0];
    expectNear(even.getPointAtT(0.5f), Vec2d(5, 0));
    EXPECT_NEAR(even.getTforDist(5.0f), 0.5f, 1e-5f);
    EXPECT_EQ(even.getTforDist(-1.0f), 0.0f);
    EXPECT_EQ(even.getTforDist(10.5f), 1.0f);
    expectNear(even.getTangentAtT(0.3f), Vec2d(1, 0));
    // The table holds the running length at each twentieth.
    EXPECT_NEAR(even.m_lengthTable[9], 5.0f, 1e-4f);
    EXPECT_NEAR(even.m_lengthTable[19], even.m_length, 0.0f);
}

TEST(Frieze3DCurve, DuplicatesAreSkippedAndShortListsGiveNoCurve)
{
    struct Case
    {
        const char* what;
        PolyPointList list;
        u32 curves;
    };
    const Case cases[] = {
        {"three points", points({{Vec2d(0, 0)}, {Vec2d(4, 0)}, {Vec2d(4, 4)}}), 2},
        {"one duplicated", points({{Vec2d(0, 0)}, {Vec2d(4, 0)}, {Vec2d(4, 0)}, {Vec2d(4, 4)}}), 2},
        {"one point", points({{Vec2d(0, 0)}}), 0},
        {"two equal points", points({{Vec2d(1, 1)}, {Vec2d(1, 1)}}), 0},
        {"a loop of two points", points({{Vec2d(0, 0)}, {Vec2d(4, 0)}, {Vec2d(0, 0)}}, true), 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Frieze3DBuildData data;
        data.generateBezier(c.list);
        EXPECT_EQ(data.m_curves.size(), c.curves);
        if (c.curves == 0)
        {
            EXPECT_EQ(data.m_totalLength, 0.0f);
        }
    }
}

TEST(Frieze3DCurve, ALoopClosesWithOneTangentAtItsFirstPoint)
{
    Frieze3DBuildData data;
    data.generateBezier(points({{Vec2d(0, 0)}, {Vec2d(10, 0)}, {Vec2d(10, 10)}, {Vec2d(0, 10)}, {Vec2d(0, 0)}}, true));
    ASSERT_EQ(data.m_curves.size(), 4u);
    EXPECT_TRUE(data.m_isLooping);
    // The first point's tangent bisects the arriving and leaving edges; the
    // last segment arrives along the same tangent.
    const f32 h = 0.70710678f;
    expectNear(data.m_curves[0].m_p1, Vec2d(h, -h));
    expectNear(data.m_curves[3].m_p2, Vec2d(-h, h));
    // A middle point's tangent bisects its two edges.
    expectNear(data.m_curves[0].m_p2, Vec2d(10 - h, -h));
    expectNear(data.m_curves[1].m_p1, Vec2d(10 + h, h));
}

TEST(Frieze3DCurve, QuadraticZerosAreClampedToTheRange)
{
    struct Case
    {
        f32 a, b, c, low, high, first, second;
    };
    const Case cases[] = {
        {1, -3, 2, 0, 10, 1, 2},           // two roots
        {1, -2, 1, 0, 10, 1, 1},           // a double root
        {1, 0, 1, 0.2f, 0.8f, 0.2f, 0.8f}, // none: the range's ends
        {1, -3, 2, 0, 1.5f, 1, 1.5f},      // clamped
        {0, -12, 6, 0, 1, 0.5f, 0.5f},     // degree one: its single root
        {0, 0, 3, 0, 1, 0, 1},             // constant
    };
    for (const Case& c : cases)
    {
        f32 first = -1.0f;
        f32 second = -1.0f;
        getQuadraticZeros(c.a, c.b, c.c, c.low, c.high, first, second);
        EXPECT_FLOAT_EQ(first, c.first) << c.a << " " << c.b << " " << c.c;
        EXPECT_FLOAT_EQ(second, c.second) << c.a << " " << c.b << " " << c.c;
    }
}

TEST(Frieze3DCurve, BoundsHoldTheCurvesTurningPoints)
{
    const BezierCurveFrieze3D arch = curve(Vec2d(0, 0), Vec2d(0, 3), Vec2d(10, 3), Vec2d(10, 0));
    const AABB whole = arch.getBoundingBox(0.0f, 1.0f);
    expectNear(whole.m_min, Vec2d(0, 0));
    expectNear(whole.m_max, Vec2d(10, 2.25f));
    const AABB part = arch.getBoundingBox(0.0f, 0.25f);
    expectNear(part.m_max, Vec2d(1.5625f, 1.6875f));

    // x of degree two: its turning point at t = 0.5 (x = 1.5) bounds the box,
    // though both ends lie at x = 0.
    const BezierCurveFrieze3D bulge = curve(Vec2d(0, 0), Vec2d(2, 1), Vec2d(2, 2), Vec2d(0, 3));
    const AABB box = bulge.getBoundingBox(0.0f, 1.0f);
    expectNear(box.m_min, Vec2d(0, 0));
    expectNear(box.m_max, Vec2d(1.5f, 3));
}

TEST(Frieze3DCurve, CollisionIsSampledAlongTheCurveAndSimplified)
{
    Frieze3DBuildData data;
    PolyPointList out;
    // Nothing without a curve: the list is left alone.
    out.addPoint(Vec2d(7, 7));
    data.generateCollision(out, false);
    EXPECT_EQ(out.getPosCount(), 1u);

    // A straight curve keeps its first and last samples only, open.
    data.generateBezier(points({{Vec2d(0, 0)}, {Vec2d(5, 0)}, {Vec2d(10, 0)}}));
    data.generateCollision(out, false);
    ASSERT_EQ(out.getPosCount(), 2u);
    EXPECT_FALSE(out.isLooping());
    expectNear(out.getPosAt(0), Vec2d(0, 0));
    expectNear(out.getPosAt(1), Vec2d(10, 0));
    data.generateCollision(out, true);
    ASSERT_EQ(out.getPosCount(), 2u);
    expectNear(out.getPosAt(0), Vec2d(10, 0));
    expectNear(out.getPosAt(1), Vec2d(0, 0));

    // A curve far too long to sample four times a unit is sampled at most
    // MaxCollisionSamples times.
    data.generateBezier(points({{Vec2d(0, 0)}, {Vec2d(2e9f, 0)}}));
    data.generateCollision(out, false);
    ASSERT_EQ(out.getPosCount(), 2u);
    expectNear(out.getPosAt(1), Vec2d(2e9f, 0));

    // A straight stretch of several capped curves keeps a sample at least
    // every MaxCollisionSamples samples, each on the line.
    data.generateBezier(points({{Vec2d(0, 0)}, {Vec2d(2000, 0)}, {Vec2d(4000, 0)}, {Vec2d(6000, 0)}}));
    data.generateCollision(out, false);
    ASSERT_GE(out.getPosCount(), 3u);
    expectNear(out.getPosAt(0), Vec2d(0, 0));
    expectNear(out.getPosAt(out.getPosCount() - 1), Vec2d(6000, 0));
    for (u32 i = 1; i < out.getPosCount(); ++i)
    {
        EXPECT_NEAR(out.getPosAt(i).y, 0.0f, Frieze3DBuildData::CollisionTolerance) << i;
        EXPECT_GT(out.getPosAt(i).x, out.getPosAt(i - 1).x) << i;
    }

    // A curve of length 0.1 is sampled once, then its end.
    data.generateBezier(points({{Vec2d(0, 0)}, {Vec2d(0.1f, 0)}}));
    data.generateCollision(out, false);
    EXPECT_EQ(out.getPosCount(), 2u);

    // A bend keeps samples on it (each within the curve's box) besides its
    // ends; reversed, the same curve is walked from its end.
    data.generateBezier(points({{Vec2d(0, 0)}, {Vec2d(10, 0)}, {Vec2d(10, 10)}}));
    data.generateCollision(out, false);
    ASSERT_GT(out.getPosCount(), 2u);
    expectNear(out.getPosAt(0), Vec2d(0, 0));
    expectNear(out.getPosAt(out.getPosCount() - 1), Vec2d(10, 10));
    AABB box = data.m_curves[0].getBoundingBox(0, 1);
    box.grow(data.m_curves[1].getBoundingBox(0, 1));
    for (u32 i = 0; i < out.getPosCount(); ++i)
    {
        EXPECT_TRUE(box.contains(out.getPosAt(i))) << i;
        // No sample is kept twice.
        if (i > 0)
        {
            EXPECT_NE(out.getPosAt(i), out.getPosAt(i - 1));
        }
    }
    data.generateCollision(out, true);
    expectNear(out.getPosAt(0), Vec2d(10, 10));
    expectNear(out.getPosAt(out.getPosCount() - 1), Vec2d(0, 0));
}
} // namespace
