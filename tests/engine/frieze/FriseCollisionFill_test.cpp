#include <gtest/gtest.h>

#include <cmath>

#include "FriezeTestShapes.h"
#include "engine/display/frieze/FriseBuilder.h"

namespace ZOR
{
namespace
{
using test::expectNear;
using test::makeSettings;
using test::makeShape;

TEST(FriseCollisionBuild, OpenLineGivesOnePolylineOnItsOffset)
{
    FriseBuildSettings settings = makeSettings(false, true);
    settings.m_textures[0].m_collisionOffset = 1.0f; // the upper border
    const FriseBuildShape shape = makeShape({{0, 0}, {4, 0}, {8, 0}, {8, 4}});
    FriseBuilder builder(settings, shape);
    builder.build();
    ASSERT_EQ(builder.m_collision.size(), 1u);
    const auto& points = builder.m_collision[0].m_points;
    EXPECT_FALSE(builder.m_collision[0].m_loop);
    // The collinear middle point is gone; the left turn's inner corner stays.
    ASSERT_EQ(points.size(), 3u);
    expectNear(points[0].m_pos, {0.0f, 0.5f});
    expectNear(points[1].m_pos, {7.5f, 0.5f});
    expectNear(points[2].m_pos, {7.5f, 4.0f});
}

TEST(FriseCollisionBuild, CapPointOpensTheOutline)
{
    FriseBuildSettings settings = makeSettings(false, true);
    settings.m_collisionCapA = Vec2d(0.25f, 0.5f);
    const FriseBuildShape shape = makeShape({{0, 0}, {4, 0}});
    FriseBuilder builder(settings, shape);
    builder.build();
    ASSERT_EQ(builder.m_collision.size(), 1u);
    const auto& points = builder.m_collision[0].m_points;
    ASSERT_GE(points.size(), 2u);
    // points[0] of the edge is (0, -0.5); the cap goes 0.25 back and half up.
    expectNear(points[0].m_pos, {-0.25f, 0.0f});
}

TEST(FriseCollisionBuild, CollisionHoleSplitsTheRun)
{
    FriseBuildSettings settings = makeSettings(false, true);
    FriseBuildShape shape = makeShape({{0, 0}, {4, 0}, {8, 0}, {12, 0}});
    shape.m_points[1].m_holeMode = 1; // the edge from point 1 does not collide
    FriseBuilder builder(settings, shape);
    builder.build();
    ASSERT_EQ(builder.m_collision.size(), 2u);
    expectNear(builder.m_collision[0].m_points.front().m_pos, {0.0f, 0.0f});
    expectNear(builder.m_collision[0].m_points.back().m_pos, {4.0f, 0.0f});
    expectNear(builder.m_collision[1].m_points.front().m_pos, {8.0f, 0.0f});
    expectNear(builder.m_collision[1].m_points.back().m_pos, {12.0f, 0.0f});
}

TEST(FriseCollisionBuild, DoubledLoopGivesTwoClosedPolylinesOnOppositeSides)
{
    FriseBuildSettings settings = makeSettings(false, true);
    settings.m_textures[0].m_collisionOffset = 0.0f;
    settings.m_collisionDouble = 1;
    const FriseBuildShape shape = makeShape({{0, 0}, {4, 0}, {4, 4}, {0, 4}}, true);
    FriseBuilder builder(settings, shape);
    builder.build();
    ASSERT_EQ(builder.m_collision.size(), 2u);
    for (const FriseCollisionPointList& list : builder.m_collision)
        EXPECT_TRUE(list.m_loop);
    // Counter-clockwise square: the lower border lies outside, the upper one
    // inside.
    auto hasPoint = [](const FriseCollisionPointList& list, const Vec2d& p)
    {
        for (const FriseCollisionPoint& point : list.m_points)
            if (point.m_pos.isEqual(p, 1e-4f))
                return true;
        return false;
    };
    EXPECT_TRUE(hasPoint(builder.m_collision[0], {4.5f, -0.5f}));
    EXPECT_TRUE(hasPoint(builder.m_collision[1], {3.5f, 0.5f}));
}

TEST(FriseCollisionBuild, OneListForBothSidesCarriesTheExtremityMaterials)
{
    FriseBuildSettings settings = makeSettings(false, true);
    settings.m_collisionDouble = 2;
    settings.m_textures[0].m_collisionOffset = 0.0f;
    settings.m_gameMaterialExtremityStart = StringID(11u);
    settings.m_gameMaterialExtremityStop = StringID(22u);
    const FriseBuildShape shape = makeShape({{0, 0}, {4, 0}});
    FriseBuilder builder(settings, shape);
    builder.build();
    ASSERT_EQ(builder.m_collision.size(), 1u);
    const auto& points = builder.m_collision[0].m_points;
    EXPECT_TRUE(builder.m_collision[0].m_loop);
    // Out along the lower border, back along the upper one, closed.
    ASSERT_EQ(points.size(), 5u);
    expectNear(points[1].m_pos, {4.0f, -0.5f});
    EXPECT_EQ(points[1].m_gameMaterial, StringID(22u));
    expectNear(points[3].m_pos, {0.0f, 0.5f});
    EXPECT_EQ(points[3].m_gameMaterial, StringID(11u));
}

TEST(FriseCollisionBuild, NoCollisionSwitchMakesNoLists)
{
    const FriseBuildSettings settings = makeSettings(false, false);
    const FriseBuildShape shape = makeShape({{0, 0}, {4, 0}});
    FriseBuilder builder(settings, shape);
    builder.build();
    EXPECT_TRUE(builder.m_collision.empty());
}

TEST(FriseFilling, OpenFriezeIsClosedByTheStraightSegmentBetweenItsEnds)
{
    FriseBuildSettings settings = makeSettings(true);
    settings.m_textures[0].m_fillOffset = 0.5f;
    const FriseBuildShape shape = makeShape({{0, 0}, {4, 0}, {4, 4}});
    FriseBuilder builder(settings, shape);
    std::vector<Vec2d> outline;
    builder.initDatas(false);
    builder.checkDataConsistency();
    builder.buildFrieze_InGeneric(builder.m_edges, builder.m_edgeRuns);
    builder.buildFilling_Points(outline, builder.m_edges, builder.m_edgeRuns);
    ASSERT_GE(outline.size(), 3u);
    expectNear(outline[0], {4.0f, 4.0f});
    expectNear(outline[1], {0.0f, 0.0f});
    builder.buildFilling(builder.m_edges, builder.m_edgeRuns);
    // (4,4) (0,0) (4,0) (4,0.25): the square corner's middle line dips to
    // (4,0) and comes back on the second edge's middle; two triangles.
    EXPECT_EQ(builder.m_mesh.m_staticIndexLists[1].m_indices.size(), 6u);
}

TEST(FriseFilling, NeighboursShareWorldFixedTextureCoordinates)
{
    FriseBuildSettings settings = makeSettings(true);
    settings.m_fillUvAngle = 0.3f;
    settings.m_fillSize = Vec2d(3.0f, 1.5f);
    const FriseBuildShape left = makeShape({{0, 0}, {4, 0}, {4, 4}, {0, 4}}, true);
    const FriseBuildShape right = makeShape({{4, 0}, {9, 0}, {9, 4}, {4, 4}}, true);
    FriseBuilder a(settings, left);
    FriseBuilder b(settings, right);
    a.build();
    b.build();
    auto uvAt = [](const FriseBuilder& builder, const Vec2d& p, Vec2d& uv)
    {
        const auto& fill = builder.m_mesh.m_staticIndexLists[1].m_indices;
        for (u16 index : fill)
        {
            const VertexPCT& v = builder.m_mesh.m_staticVertices[index];
            if (Vec2d(v.m_pos.x, v.m_pos.y).isEqual(p, 1e-4f))
            {
                uv = v.m_uv;
                return true;
            }
        }
        return false;
    };
    // Both fill polygons run on the band's middle line; they meet at x = 4.
    Vec2d uvA;
    Vec2d uvB;
    ASSERT_TRUE(uvAt(a, {4.0f, 0.0f}, uvA));
    ASSERT_TRUE(uvAt(b, {4.0f, 0.0f}, uvB));
    const f32 du = uvA.x - uvB.x;
    const f32 dv = uvA.y - uvB.y;
    EXPECT_NEAR(du, std::round(du), 1e-4f);
    EXPECT_NEAR(dv, std::round(dv), 1e-4f);
}

TEST(FriseFilling, TextureCoordinatesTurnShiftAndScaleThePoint)
{
    // Point (1, 2) moved by the frieze's fill offset (0.5, 0) is (1.5, 2);
    // the UV offset (0.25, 0.5) then the size scale it; a zero size gives 0.
    struct Case
    {
        f32 angle;
        Vec2d size;
        Vec2d uv;
    };
    const Case cases[] = {
        {0.0f, {2.0f, 4.0f}, {0.875f, -0.625f}},
        {1.5707964f, {2.0f, 4.0f}, {-0.875f, -0.5f}},
        {1.5707964f, {0.0f, 4.0f}, {0.0f, -0.5f}},
    };
    for (const Case& c : cases)
    {
        FriseBuildSettings settings = makeSettings(true);
        settings.m_fillOffset = Vec2d(0.5f, 0.0f);
        settings.m_fillUvOffset = Vec2d(0.25f, 0.5f);
        settings.m_fillUvAngle = c.angle;
        settings.m_fillSize = c.size;
        const FriseBuildShape shape;
        const FriseBuilder builder(settings, shape);
        expectNear(builder.getFillUv(Vec2d(1.0f, 2.0f)), c.uv);
    }
}

TEST(FriseFilling, BorderOffsetSwitchesTheCollinearMerge)
{
    for (f32 borderOffset : {0.0f, 0.5f})
    {
        FriseBuildSettings settings = makeSettings(true);
        settings.m_fillBorderOffset = borderOffset;
        const FriseBuildShape shape;
        FriseBuilder builder(settings, shape);
        std::vector<Vec2d> safe;
        builder.setFillingSafe({{0, 0}, {1, 0}, {2, 0.005f}, {3, 1}}, safe);
        EXPECT_EQ(safe.size(), borderOffset == 0.0f ? 4u : 3u) << borderOffset;
    }
}
} // namespace
} // namespace ZOR

namespace ZOR
{
namespace
{
TEST(FriseCollisionBuild, StrayScalesAndSmoothnessGiveBoundedRoundedCorners)
{
    // Corner steps grow with smoothness and point scale; values no
    // configuration check has seen still give bounded corners in the band,
    // the fill and the collision outline.
    struct Case
    {
        const char* what;
        f32 smoothness;
        f32 scale;
    };
    const Case cases[] = {
        {"huge smoothness", 1e30f, 1.0f},
        {"not a number", std::nanf(""), 1.0f},
        {"huge point scale", 10.0f, 1e30f},
    };
    for (const Case& c : cases)
    {
        FriseBuildSettings settings = makeSettings(true, true);
        settings.m_isSmoothCollision = true;
        settings.m_smoothCollision = c.smoothness;
        settings.m_isSmoothFill = true;
        settings.m_smoothFill = c.smoothness;
        settings.m_isSmoothVisual = true;
        settings.m_smoothVisual = c.smoothness;
        FriseBuildShape shape = makeShape({{0, 0}, {4, 0}, {4, 4}, {8, 4}});
        shape.m_points[2].m_scale = c.scale;
        FriseBuilder builder(settings, shape);
        builder.build();
        for (const FriseCollisionPointList& list : builder.m_collision)
            EXPECT_LE(list.m_points.size(), 4u * (FriseBuilder::MaxCornerSteps + 4u)) << c.what;
    }
}
} // namespace
} // namespace ZOR
