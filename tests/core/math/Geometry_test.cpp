#include "ArchiveBytes.h"
#include "core/archive/ArchiveMemory.h"
#include "core/math/MathTools.h"
#include "core/math/Plane.h"
#include "core/math/Transform2d.h"
#include "core/math/Transform3d.h"
#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace ZOR;

TEST(Vec, ArchiveFormsAreBigEndianFloats)
{
    ArchiveMemory archive;
    Vec2d v2(1.0f, -2.0f);
    Vec3d v3(0.5f, 2.0f, 1.0f);
    v2.serialize(archive);
    v3.serialize(archive);
    EXPECT_EQ(bytesOf(archive),
              (std::vector<u8>{0x3F, 0x80, 0, 0, 0xC0, 0, 0, 0, 0x3F, 0, 0, 0, 0x40, 0, 0, 0, 0x3F, 0x80, 0, 0}));
    archive.rewindForReading();
    Vec2d r2;
    Vec3d r3;
    r2.serialize(archive);
    r3.serialize(archive);
    EXPECT_EQ(r2, v2);
    EXPECT_EQ(r3, v3);
}

TEST(Vec, Operations)
{
    const Vec2d a(3, 4), b(-1, 2);
    EXPECT_EQ(a.dot(b), 5.0f);
    EXPECT_EQ(a.cross(b), 10.0f);
    EXPECT_EQ(a.norm(), 5.0f);
    EXPECT_EQ(a.normalized(), Vec2d(0.6f, 0.8f));
    EXPECT_EQ(Vec2d::Zero().normalized(), Vec2d::Zero());
    EXPECT_EQ(a.getPerpendicular(), Vec2d(-4, 3));
    EXPECT_TRUE(Vec2d(1, 0).Rotate(MTH_PIBY2).isEqual(Vec2d(0, 1), 1e-6f));
    EXPECT_EQ(Vec3d(1, 0, 0).cross(Vec3d(0, 1, 0)), Vec3d(0, 0, 1));
    EXPECT_EQ(Vec3d(1, 2, 3).dot(Vec3d(4, 5, 6)), 32.0f);
}

TEST(Plane, FromPointsAndLineIntersection)
{
    Plane plane;
    plane.computeFromPoints(Vec3d(0, 0, 2), Vec3d(1, 0, 2), Vec3d(0, 1, 2));
    EXPECT_EQ(plane.m_normal, Vec3d(0, 0, 1));
    EXPECT_EQ(plane.m_dist, 2.0f);
    EXPECT_EQ(plane.getSignedDistance(Vec3d(5, 5, 5)), 3.0f);

    struct Case
    {
        Vec3d origin, direction;
        bool hit;
        f32 t;
        Vec3d point;
    };
    const Case cases[] = {
        {Vec3d(1, 1, 0), Vec3d(0, 0, 1), true, 2.0f, Vec3d(1, 1, 2)},
        {Vec3d(1, 1, 5), Vec3d(0, 0, 1), true, -3.0f, Vec3d(1, 1, 2)}, // behind the origin: not clamped
        {Vec3d(0, 0, 0), Vec3d(1, 0, 4), true, 0.5f, Vec3d(0.5f, 0, 2)},
        {Vec3d(0, 0, 0), Vec3d(1, 1, 0), false, 0.0f, Vec3d()}, // parallel
    };
    for (const Case& c : cases)
    {
        Vec3d point(-9, -9, -9);
        f32 t = -9.0f;
        EXPECT_EQ(plane.testLineIntersection(c.origin, c.direction, point, t), c.hit);
        if (c.hit)
        {
            EXPECT_FLOAT_EQ(t, c.t);
            EXPECT_TRUE(point.isEqual(c.point, 1e-6f));
        }
    }

    // Tilted plane: x + y = 1.
    plane.computeFromPoints(Vec3d(1, 0, 0), Vec3d(0, 1, 0), Vec3d(1, 0, 1));
    EXPECT_NEAR(std::fabs(plane.m_normal.x), std::sqrt(0.5f), 1e-6f);
    EXPECT_NEAR(plane.getSignedDistance(Vec3d(0.5f, 0.5f, 7.0f)), 0.0f, 1e-6f);
}

TEST(Plane, CollinearPointsGiveTheZeroPlane)
{
    Plane plane(Vec3d(0, 1, 0), 3.0f);
    plane.computeFromPoints(Vec3d(0, 0, 0), Vec3d(1, 1, 1), Vec3d(2, 2, 2));
    EXPECT_EQ(plane.m_normal, Vec3d::Zero());
    EXPECT_EQ(plane.m_dist, 0.0f);
    Vec3d point;
    f32 t;
    EXPECT_FALSE(plane.testLineIntersection(Vec3d(0, 0, 0), Vec3d(0, 0, 1), point, t));
}

TEST(Transform, IdentityAndSetFrom)
{
    const Transform3d& identity = Transform3d::Identity();
    EXPECT_EQ(&identity, &Transform3d::Identity());
    EXPECT_EQ(identity.m_rot.m_xAxis, Vec2d(1, 0));
    EXPECT_EQ(identity.m_rot.m_yAxis, Vec2d(0, 1));
    EXPECT_TRUE(std::signbit(identity.m_rot.m_yAxis.x)); // the y axis is (-0, 1)
    EXPECT_EQ(identity.m_pos, Vec3d::Zero());

    const f32 c = std::cos(0.5f), s = std::sin(0.5f);
    struct Case
    {
        bool flip;
        Vec2d xAxis, yAxis;
    };
    for (const Case& k : {Case{false, Vec2d(2 * c, 2 * s), Vec2d(-3 * s, 3 * c)},
                          Case{true, Vec2d(-2 * c, -2 * s), Vec2d(-3 * s, 3 * c)}})
    {
        Transform3d t;
        t.setFrom(Vec3d(1, 2, 3), Vec2d(c, s), Vec2d(2, 3), k.flip);
        EXPECT_EQ(t.m_rot.m_xAxis, k.xAxis);
        EXPECT_EQ(t.m_rot.m_yAxis, k.yAxis);
        EXPECT_EQ(t.m_pos, Vec3d(1, 2, 3));
        EXPECT_NEAR(t.getAngle(), 0.5f, 1e-6f);
        // (1, 0, z) goes to position + x axis and keeps its own depth; the
        // relative placement adds the transform's.
        EXPECT_TRUE(t.transformPos(Vec3d(1, 0, 4)).isEqual(Vec3d(1 + k.xAxis.x, 2 + k.xAxis.y, 4), 1e-6f));
        EXPECT_TRUE(t.transformPosAddDepth(Vec3d(1, 0, 4)).isEqual(Vec3d(1 + k.xAxis.x, 2 + k.xAxis.y, 7), 1e-6f));

        Transform2d t2;
        t2.setFrom(Vec2d(1, 2), Vec2d(c, s), Vec2d(2, 3), k.flip);
        EXPECT_EQ(t2.m_rot, t.m_rot);
        EXPECT_EQ(t2.m_pos, Vec2d(1, 2));
    }
}

// The direction is used as given: a quarter turn swaps the axes, and a
// direction longer than one scales both of them. The seven floats are laid
// out as the two axes, the translation and the depth.
TEST(Transform, SetFromUsesTheDirectionUnnormalised)
{
    static_assert(sizeof(Transform3d) == 7 * sizeof(f32));
    struct Case
    {
        Vec2d dir, scale, xAxis, yAxis;
    };
    const Case cases[] = {{Vec2d(0, 1), Vec2d(1, 1), Vec2d(0, 1), Vec2d(-1, 0)},
                          {Vec2d(2, 0), Vec2d(1, 1), Vec2d(2, 0), Vec2d(0, 2)},
                          {Vec2d(1, 0), Vec2d(2, 3), Vec2d(2, 0), Vec2d(0, 3)}};
    for (const Case& k : cases)
    {
        Transform3d t;
        t.setFrom(Vec3d(5, 6, 7), k.dir, k.scale, false);
        EXPECT_EQ(t.m_rot.m_xAxis, k.xAxis);
        EXPECT_EQ(t.m_rot.m_yAxis, k.yAxis);
        EXPECT_EQ(t.m_pos, Vec3d(5, 6, 7));
        const f32* fields = reinterpret_cast<const f32*>(&t);
        EXPECT_EQ(fields[0], k.xAxis.x);
        EXPECT_EQ(fields[3], k.yAxis.y);
        EXPECT_EQ(fields[6], 7.0f);
    }
}

TEST(Transform, ComposeAndInverse)
{
    Transform3d a, b, ab, inv, back;
    a.setFrom(Vec3d(1, 2, 3), Vec2d(std::cos(0.4f), std::sin(0.4f)), Vec2d(2, 0.5f), false);
    b.setFrom(Vec3d(-4, 0.5f, 1), Vec2d(std::cos(-1.1f), std::sin(-1.1f)), Vec2d(1.5f, 1.5f), true);
    ab.mul(a, b);
    const Vec3d points[] = {Vec3d(0, 0, 0), Vec3d(1, 0, 2), Vec3d(-3, 7, -1)};
    for (const Vec3d& p : points)
        EXPECT_TRUE(ab.transformPos(p).isEqual(a.transformPos(b.transformPos(p)), 1e-5f));

    ASSERT_TRUE(inv.inverse(ab));
    for (const Vec3d& p : points)
        EXPECT_TRUE(inv.transformPos(ab.transformPos(p)).isEqual(p, 1e-5f));
    back.mul(ab, inv);
    EXPECT_TRUE(back.transformPos(Vec3d(5, 6, 7)).isEqual(Vec3d(5, 6, 7), 1e-4f));

    // The result may be an argument.
    Transform3d alias = a;
    alias.mul(alias, b);
    EXPECT_EQ(alias, ab);

    Transform2d t2, i2;
    t2.setFrom(Vec2d(3, -1), Vec2d(0, 1), Vec2d(2, 4), false);
    ASSERT_TRUE(i2.inverse(t2));
    EXPECT_TRUE(i2.transformPos(t2.transformPos(Vec2d(0.25f, 8))).isEqual(Vec2d(0.25f, 8), 1e-5f));

    // A product applies the right-hand transform first: an actor at (10, 0)
    // stretched twice along x, after a zone turned a quarter turn and offset
    // by (1, 0): (1, 0) -> (1, 1) in the actor -> (12, 1).
    Transform2d actor;
    actor.setFrom(Vec2d(10, 0), Vec2d(1, 0), Vec2d(2, 1), false);
    Transform2d zone;
    zone.setFrom(Vec2d(1, 0), Vec2d(0, 1), Vec2d(1, 1), false);
    EXPECT_TRUE((actor * zone).transformPos(Vec2d(1, 0)).isEqual(Vec2d(12, 1), 1e-6f));
    EXPECT_TRUE((zone * actor).transformPos(Vec2d(1, 0)).isEqual(Vec2d(1, 12), 1e-6f));

    // A singular matrix has no inverse.
    Transform2d flat(matrix2d(Vec2d(1, 2), Vec2d(2, 4)), Vec2d(1, 1));
    EXPECT_FALSE(i2.inverse(flat));
    EXPECT_EQ(i2, Transform2d());
}
