// The stateless intersection tests behind the collision routines.

#include "Vec2dExpect.h"

#include "engine/physics/Collision/Intersection.h"

#include <gtest/gtest.h>

namespace ZOR
{
namespace
{
constexpr f32 kIntersectionTolerance = 1e-5f;
using Test::expectNear;

TEST(IntersectionTest, PointInTriangleFollowsTheWinding)
{
    struct Case
    {
        const char* name;
        Vec2d a, b, c, p;
        bool inside;
    };
    const Case cases[] = {
        {"clockwise holds its interior", Vec2d(0, 0), Vec2d(0, 1), Vec2d(1, 0), Vec2d(0.2f, 0.2f), true},
        {"counter-clockwise holds no interior", Vec2d(0, 0), Vec2d(1, 0), Vec2d(0, 1), Vec2d(0.2f, 0.2f), false},
        {"on an edge", Vec2d(0, 0), Vec2d(0, 1), Vec2d(1, 0), Vec2d(0.5f, 0.5f), true},
        {"at a corner", Vec2d(0, 0), Vec2d(0, 1), Vec2d(1, 0), Vec2d(0, 1), true},
        {"outside", Vec2d(0, 0), Vec2d(0, 1), Vec2d(1, 0), Vec2d(0.6f, 0.6f), false},
        {"a point triangle holds its point", Vec2d(2, 3), Vec2d(2, 3), Vec2d(2, 3), Vec2d(2, 3), true},
        {"and nothing else", Vec2d(2, 3), Vec2d(2, 3), Vec2d(2, 3), Vec2d(2, 3.5f), false},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(IntersectionMath::isPointInTriangle(test.a, test.b, test.c, test.p), test.inside);
    }
}

TEST(IntersectionTest, TrianglesAgainstCirclesCapsulesAndRectangles)
{
    const Vec2d a(0, 0), b(0, 2), c(2, 0);
    EXPECT_TRUE(IntersectionMath::intersectTriangleWithCircle(a, b, c, Vec2d(0.5f, 0.5f), 0.01f));
    EXPECT_TRUE(IntersectionMath::intersectTriangleWithCircle(a, b, c, Vec2d(-0.5f, 1), 0.5f));
    EXPECT_FALSE(IntersectionMath::intersectTriangleWithCircle(a, b, c, Vec2d(-0.5f, 1), 0.49f));
    EXPECT_TRUE(IntersectionMath::intersectTriangleWithCircle(a, b, c, Vec2d(2, 2), 1.415f));
    EXPECT_FALSE(IntersectionMath::intersectTriangleWithCircle(a, b, c, Vec2d(2, 2), 1.41f));

    struct Rect
    {
        const char* name;
        Vec2d a, b, c;
        bool hit;
    };
    const Rect rects[] = {
        {"crossing edge, no corner inside", Vec2d(-1, 0), Vec2d(1, 3), Vec2d(3, 0.5f), true},
        {"only a horizontal edge crosses", Vec2d(-1, 0.5f), Vec2d(1, 2), Vec2d(3, 0.5f), false},
        {"a corner inside", Vec2d(1, 0), Vec2d(5, 5), Vec2d(5, -5), true},
        {"all to the right", Vec2d(2.5f, 0), Vec2d(3, 1), Vec2d(3, -1), false},
        {"all above", Vec2d(0, 1.5f), Vec2d(1, 3), Vec2d(2, 1.1f), false},
    };
    for (const Rect& test : rects)
    {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(IntersectionMath::intersectTriangleWithRectangle(test.a, test.b, test.c, 2.0f, 1.0f), test.hit);
    }
    // Vertical segments never count; slanted ones through the box do.
    EXPECT_FALSE(IntersectionMath::intersectLineWithRectangle(Vec2d(1, -5), Vec2d(1, 5), 0, 2, -1, 1));
    EXPECT_TRUE(IntersectionMath::intersectLineWithRectangle(Vec2d(-1, -2), Vec2d(3, 2), 0, 2, -1, 1));
    EXPECT_FALSE(IntersectionMath::intersectLineWithRectangle(Vec2d(-1, 2), Vec2d(3, 6), 0, 2, -1, 1));

    struct Capsule
    {
        const char* name;
        Vec2d start, end;
        bool hit;
        f32 t;
    };
    const Vec2d p(4, -0.5f), q(5, 0.5f), s(6, -0.5f);
    const Capsule capsules[] = {
        {"met in the middle", Vec2d(0, 0), Vec2d(10, 0), true, 0.5f},
        {"met at the start", Vec2d(5, -1), Vec2d(20, -1), true, 0.0f},
        {"met at the end", Vec2d(0, 2), Vec2d(5, 1), true, 1.0f},
        {"passing beside", Vec2d(0, 2), Vec2d(10, 2), false, -1.0f},
    };
    for (const Capsule& test : capsules)
    {
        SCOPED_TRACE(test.name);
        f32 t = -1.0f;
        EXPECT_EQ(IntersectionMath::intersectCapsuleWithTriangle(p, q, s, test.start, test.end, 1.0f, t), test.hit);
        EXPECT_EQ(t, test.t);
    }
}

TEST(IntersectionTest, CirclesAgainstSegments)
{
    struct Case
    {
        const char* name;
        Vec2d start, end;
        bool hit;
        f32 t;
        Vec2d pos, contact, normal;
    };
    // The segment (-2, 0)-(2, 0); a circle of radius 1.
    const Case cases[] = {
        {"falling onto the middle", Vec2d(0, 5), Vec2d(0, -5), true, 0.4f, Vec2d(0, 1), Vec2d(0, 0), Vec2d(0, -1)},
        {"touching at the start", Vec2d(0, 0.5f), Vec2d(0, -5), true, 0.0f, Vec2d(0, 0.5f), Vec2d(0, 0), Vec2d(0, -1)},
        {"slanting onto the middle", Vec2d(-3, 4), Vec2d(3, -4), true, 0.375f, Vec2d(-0.75f, 1), Vec2d(-0.75f, 0),
         Vec2d(0, -1)},
        {"grazing the end", Vec2d(3, 5), Vec2d(3, -5), true, 0.5f, Vec2d(3, 0), Vec2d(2, 0), Vec2d(-1, 0)},
        {"beside the end", Vec2d(3.5f, 5), Vec2d(3.5f, -5), false, 0, {}, {}, {}},
        {"moving away", Vec2d(0, 2), Vec2d(0, 5), false, 0, {}, {}, {}},
    };
    const Vec2d p0(-2, 0), p1(2, 0), dir(1, 0);
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        const Vec2d move = test.end - test.start;
        const f32 length = move.norm();
        f32 t = -1.0f;
        Vec2d pos(9, 9), contact(9, 9), normal(9, 9);
        ASSERT_EQ(IntersectionMath::intersectMovingCircleWithSegment(
                      p0, p1, dir, 4.0f, test.start, test.end, move / length, length, 1.0f, t, pos, contact, normal),
                  test.hit);
        if (!test.hit)
        {
            EXPECT_EQ(t, -1.0f);
            EXPECT_EQ(pos, Vec2d(9, 9));
            continue;
        }
        EXPECT_NEAR(t, test.t, 1e-5f);
        expectNear(pos, test.pos, kIntersectionTolerance);
        expectNear(contact, test.contact, kIntersectionTolerance);
        expectNear(normal, test.normal, kIntersectionTolerance);
        // Met after the start, the circle just touches.
        if (test.t > 0.0f)
        {
            EXPECT_NEAR((contact - pos).norm(), 1.0f, 1e-5f);
        }
    }

    Vec2d contact, normal;
    EXPECT_TRUE(IntersectionMath::intersectCircleWithSegment(Vec2d(3, 1), 1.5f, p0, dir, 4.0f, contact, normal));
    expectNear(contact, Vec2d(2, 0), kIntersectionTolerance);
    expectNear(normal, Vec2d(-1, -1) / std::sqrt(2.0f), kIntersectionTolerance);
    EXPECT_FALSE(IntersectionMath::intersectCircleWithSegment(Vec2d(3, 1), 1.4f, p0, dir, 4.0f, contact, normal));
}
} // namespace
} // namespace ZOR
