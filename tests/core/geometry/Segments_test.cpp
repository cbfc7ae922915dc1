#include "core/math/Geometry2d.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ZOR;

TEST(Segments, SegmentSegment)
{
    struct Case
    {
        const char* what;
        Vec2d a0, a1, b0, b1;
        bool crosses;
        f32 t;
        Vec2d point;
    };
    const Case cases[] = {
        {"cross", {0, 0}, {4, 0}, {1, -1}, {1, 1}, true, 0.25f, {1, 0}},
        {"touch at the start", {0, 0}, {4, 0}, {0, 0}, {0, 3}, true, 0.0f, {0, 0}},
        {"touch at the end", {0, 0}, {4, 0}, {4, 0}, {5, 5}, true, 1.0f, {4, 0}},
        {"miss beyond the end", {0, 0}, {4, 0}, {5, -1}, {5, 1}, false, 0, {}},
        {"miss beside", {0, 0}, {4, 0}, {1, 1}, {1, 2}, false, 0, {}},
        {"parallel", {0, 0}, {4, 0}, {0, 1}, {4, 1}, false, 0, {}},
        {"collinear overlap", {0, 0}, {4, 0}, {1, 0}, {5, 0}, false, 0, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Vec2d point(-9, -9);
        f32 t = -9.0f;
        EXPECT_EQ(Segment_Segment(c.a0, c.a1, c.b0, c.b1, point, &t), c.crosses);
        if (c.crosses)
        {
            EXPECT_FLOAT_EQ(t, c.t);
            EXPECT_TRUE(point.isEqual(c.point, 1e-6f));
        }
        EXPECT_EQ(Segment_Segment(c.a0, c.a1, c.b0, c.b1, point), c.crosses);
    }
}

TEST(Segments, SegmentSegmentDist)
{
    struct Case
    {
        const char* what;
        Vec2d a0, a1, b0, b1;
        f32 squared;
        Vec2d closestA, closestB;
    };
    const Case cases[] = {
        {"crossing", {0, 0}, {2, 2}, {0, 2}, {2, 0}, 0.0f, {1, 1}, {1, 1}},
        {"parallel one apart", {0, 0}, {1, 0}, {0, 1}, {1, 1}, 1.0f, {0, 0}, {0, 1}},
        {"end to end", {0, 0}, {1, 0}, {3, 0}, {4, 2}, 4.0f, {1, 0}, {3, 0}},
        {"end to inside", {0, 0}, {4, 0}, {2, 3}, {2, 1}, 1.0f, {2, 0}, {2, 1}},
        {"both points", {1, 1}, {1, 1}, {4, 5}, {4, 5}, 25.0f, {1, 1}, {4, 5}},
        {"first a point", {2, 2}, {2, 2}, {0, 0}, {4, 0}, 4.0f, {2, 2}, {2, 0}},
        {"second a point", {0, 0}, {4, 0}, {5, 1}, {5, 1}, 2.0f, {4, 0}, {5, 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Vec2d closestA, closestB;
        EXPECT_NEAR(Segment_Segment_Dist(c.a0, c.a1, c.b0, c.b1, &closestA, &closestB), c.squared, 1e-5f);
        EXPECT_TRUE(closestA.isEqual(c.closestA, 1e-5f)) << closestA.x << " " << closestA.y;
        EXPECT_TRUE(closestB.isEqual(c.closestB, 1e-5f)) << closestB.x << " " << closestB.y;
        EXPECT_NEAR(Segment_Segment_Dist(c.a0, c.a1, c.b0, c.b1), c.squared, 1e-5f);
    }
}

TEST(Segments, Lines)
{
    Vec2d point;
    ASSERT_TRUE(Line_Line(Vec2d(0, 1), Vec2d(2, 0), Vec2d(3, 0), Vec2d(0, 5), point));
    EXPECT_TRUE(point.isEqual(Vec2d(3, 1), 1e-6f));
    EXPECT_FALSE(Line_Line(Vec2d(0, 1), Vec2d(2, 0), Vec2d(3, 0), Vec2d(-4, 0), point));

    // The lines, not the segments: the crossing lies beyond both.
    ASSERT_TRUE(intersectionLineLine(Vec2d(0, 0), Vec2d(1, 1), Vec2d(4, 0), Vec2d(3, 1), point));
    EXPECT_TRUE(point.isEqual(Vec2d(2, 2), 1e-6f));
    f32 u = 0.0f;
    ASSERT_TRUE(intersectionLineLineCoeff(Vec2d(0, 0), Vec2d(1, 1), Vec2d(4, 0), Vec2d(3, 1), u));
    EXPECT_FLOAT_EQ(u, 2.0f);
    EXPECT_FALSE(intersectionLineLine(Vec2d(0, 0), Vec2d(1, 1), Vec2d(0, 1), Vec2d(2, 3), point));
    EXPECT_FALSE(intersectionLineLineCoeff(Vec2d(0, 0), Vec2d(1, 1), Vec2d(0, 1), Vec2d(2, 3), u));
}

TEST(Segments, PointDistToSegment)
{
    struct Case
    {
        Vec2d p, a, b;
        f32 distance;
    };
    const Case cases[] = {
        {{3, 4}, {0, 0}, {0, 0}, 5.0f},                    // a = b
        {{-3, 4}, {0, 0}, {10, 0}, 5.0f},                  // before a
        {{13, -4}, {0, 0}, {10, 0}, 5.0f},                 // beyond b
        {{5, -2}, {0, 0}, {10, 0}, 2.0f},                  // beside
        {{1, 1}, {0, 0}, {0.000001f, 0}, std::sqrt(2.0f)}, // too short for a direction
    };
    for (const Case& c : cases)
        EXPECT_NEAR(PointDistToSegment(c.p, c.a, c.b), c.distance, 1e-5f) << c.p.x << "," << c.p.y;
}
