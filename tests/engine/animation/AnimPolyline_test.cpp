#include "AnimArchiveTestSupport.h"
#include "core/file/Path.h"
#include "core/system/Platform.h"
#include "engine/animation/AnimPolyline.h"
#include "engine/animation/AnimSkeleton.h"

#include <gtest/gtest.h>

using namespace ZOR;

namespace
{
// A bone at (1, 1) along +x, two units long, one unit across.
AnimBoneDyn bone(Vec2d scale)
{
    AnimBoneDyn s;
    s.m_pos = Vec2d(1.0f, 1.0f);
    s.m_scale = scale;
    s.m_boneEnd = Vec2d(scale.x, 0.0f);
    s.m_length = scale.x < 0.0f ? -scale.x : scale.x;
    return s;
}

AnimPolylinePoint pointAt(f32 u, f32 v)
{
    AnimPolylinePoint p;
    p.m_u = u;
    p.m_v = v;
    return p;
}

void expectNear(const Vec2d& got, const Vec2d& want, const char* what)
{
    EXPECT_NEAR(got.x, want.x, 1e-5f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-5f) << what;
}
} // namespace

TEST(AnimPolylinePoint, PlacementTable)
{
    struct Case
    {
        const char* what;
        f32 u, v;
        Vec2d scale;
        bool mirror;
        Vec2d want;
    };
    const Case cases[] = {
        {"u 1, v 0: the tip", 1.0f, 0.0f, Vec2d(2.0f, 1.0f), false, Vec2d(3.0f, 1.0f)},
        {"across the bone", 0.0f, 1.0f, Vec2d(2.0f, 1.0f), false, Vec2d(1.0f, 2.0f)},
        {"mirrored: the other side", 0.0f, 1.0f, Vec2d(2.0f, 1.0f), true, Vec2d(1.0f, 0.0f)},
        {"opposite scale signs: the other side", 0.0f, 1.0f, Vec2d(2.0f, -1.0f), false, Vec2d(1.0f, 0.0f)},
        {"mirror and opposite signs cancel", 0.0f, 1.0f, Vec2d(2.0f, -1.0f), true, Vec2d(1.0f, 2.0f)},
        {"width in units of the scale across", 0.5f, 1.0f, Vec2d(2.0f, 3.0f), false, Vec2d(2.0f, 4.0f)},
        {"a bone of no length: its position", 0.5f, 1.0f, Vec2d(0.0f, 1.0f), false, Vec2d(1.0f, 1.0f)},
    };
    for (const Case& c : cases)
    {
        AnimGlobalData g;
        g.m_mirror = c.mirror;
        const Vec2d got = pointAt(c.u, c.v).ComputeGlobalPosInternally(bone(c.scale), g);
        expectNear(got, c.want, c.what);
    }
}

// A frame whose x axis is twice as long as its y axis.
TEST(AnimPolylinePoint, NonUniformFrame)
{
    AnimGlobalData g;
    g.m_xAxis = Vec2d(2.0f, 0.0f);
    g.process();
    ASSERT_FALSE(g.m_uniform);
    ASSERT_EQ(g.m_ratio, 2.0f);
    EXPECT_EQ(g.m_xAxis, Vec2d(1.0f, 0.0f));
    expectNear(pointAt(1.0f, 0.0f).ComputeGlobalPosInternally(bone(Vec2d(2.0f, 1.0f)), g), Vec2d(3.0f, 0.5f), "tip");
    expectNear(pointAt(0.0f, 1.0f).ComputeGlobalPosInternally(bone(Vec2d(2.0f, 1.0f)), g), Vec2d(1.0f, 1.0f), "across");

    // A turned frame away from the origin: the bone end is stretched along
    // the frame's y axis, the point squeezed back about the origin.
    AnimGlobalData turned;
    turned.m_uniform = false;
    turned.m_ratio = 2.0f;
    turned.m_origin = Vec2d(10.0f, 5.0f);
    turned.m_xAxis = Vec2d(0.6f, 0.8f);
    turned.m_yAxis = Vec2d(-0.8f, 0.6f);
    AnimBoneDyn slanted;
    slanted.m_pos = Vec2d(1.0f, 2.0f);
    slanted.m_scale = Vec2d(1.0f, 2.0f);
    slanted.m_boneEnd = Vec2d(4.0f, 3.0f);
    slanted.m_length = 5.0f;
    expectNear(pointAt(0.5f, 0.25f).ComputeGlobalPosInternally(slanted, turned), Vec2d(5.04f, 3.72f), "turned");

    // An axis of no length leaves a uniform frame rather than a division.
    AnimGlobalData flat;
    flat.m_yAxis = Vec2d(0.0f, 0.0f);
    flat.process();
    EXPECT_TRUE(flat.m_uniform);
    EXPECT_EQ(flat.m_ratio, 1.0f);
    EXPECT_EQ(flat.m_yAxis, Vec2d(0.0f, 1.0f));
}

// The fixture's polylines ride on its bones: a point at u 1 is the bone's
// tip, a point across the bone moves to the other side when mirrored, and a
// point on an unknown bone follows the first ordered bone.
TEST(AnimPolyline, PointsFollowTheirBonesAlsoMirrored)
{
    AnimSkeleton s;
    ASSERT_TRUE(AnimTest::readBytes(s, AnimTest::readFixture("skeleton.skl")));
    s.postProcess(Path("anim/hero.skl"), Platform(), true);
    AnimPolyline* outline = nullptr;
    ASSERT_TRUE(s.getPolyline(StringID("outline"), outline));
    ASSERT_EQ(outline->getPointCount(), 4u);
    EXPECT_TRUE(outline->m_isLoop);
    EXPECT_EQ(outline->m_type, 3u);
    EXPECT_EQ(outline->m_points[3].m_bone, &s.m_bones[3]) << "unknown bone id: the root";
    EXPECT_FALSE(outline->resolvePtr(s));

    AnimBoneDyn states[4];
    s.SetTPause(states, 4);
    s.ComputeBonesGlobalPos(states, false);
    s.ComputeBonesEnd(states, 4, true, false);
    const AnimBoneDyn& hand = states[1];
    const AnimBoneDyn& arm = states[2];

    AnimGlobalData g;
    g.process();
    Vec2d plain[4];
    outline->ComputeGlobalPos(states, plain, g);
    expectNear(plain[0], hand.m_pos, "u 0 on the hand");
    expectNear(plain[1], hand.m_pos + hand.m_boneEnd, "u 1: the hand's tip");
    expectNear(plain[3],
               states[3].m_pos + states[3].m_boneEnd * 0.25f +
                   Vec2d(states[3].m_boneEnd.y, -states[3].m_boneEnd.x) * 0.5f,
               "on the root");

    AnimGlobalData mirrored;
    mirrored.m_mirror = true;
    mirrored.process();
    Vec2d flipped[4];
    outline->ComputeGlobalPos(states, flipped, mirrored);
    expectNear(flipped[1], plain[1], "on the bone: unchanged");
    const Vec2d onBone = arm.m_pos + arm.m_boneEnd * 0.5f;
    expectNear((plain[2] + flipped[2]) * 0.5f, onBone, "mirrored across the arm");
    EXPECT_GT((plain[2] - flipped[2]).norm(), 1.0f);
}

TEST(AnimPolyline, TableEntriesOutsideTheListsAreNotFound)
{
    AnimSkeleton s;
    ASSERT_TRUE(AnimTest::readBytes(s, AnimTest::readFixture("skeleton.skl")));
    AnimPolyline* found = nullptr;
    EXPECT_TRUE(s.getPolyline(StringID("line"), found));
    EXPECT_EQ(found, &s.m_polylineBank->m_polylines[1]);
    found = nullptr;
    EXPECT_FALSE(s.getPolyline(StringID("missing"), found)) << "names polyline 5 of 2";
    EXPECT_FALSE(s.getPolyline(StringID("nothing"), found));
    EXPECT_EQ(found, nullptr);

    const AnimPolyline& outline = s.m_polylineBank->m_polylines[0];
    EXPECT_EQ(outline.getPointIndex(StringID("p2")), 2);
    EXPECT_EQ(outline.getPointIndex(StringID("p3")), -1) << "names point 7 of 4";
    EXPECT_EQ(outline.getPointIndex(StringID("p9")), -1);

    AnimSkeleton noBank;
    ASSERT_TRUE(AnimTest::readBytes(noBank, AnimTest::readFixture("skeleton_nobank.skl")));
    EXPECT_FALSE(noBank.getPolyline(StringID("outline"), found));
}
