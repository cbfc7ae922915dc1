// The zone and sector build methods: architecture (3, 11), pipe (5), pipe
// patch (12) and roundness (0): their zones and sectors, runs, tiles, caps,
// patches and fans, and the texture tables read from cooked data.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <sstream>

#include "FriezeTestChecks.h"
#include "FriezeTestShapes.h"
#include "FriezeZoneMethod.h"
#include "engine/display/frieze/FriseBuilder.h"

namespace ZOR
{
namespace
{
using test::expectNear;
using test::expectWellFormed;
using test::makeSettings;
using test::makeShape;

constexpr f32 Pi = 3.1415927f;

// The built collision points, " (x, y)" each, for failure messages.
std::string collisionPoints(const FriseBuilder& builder)
{
    std::ostringstream points;
    for (const FriseCollisionPointList& polyline : builder.m_collision)
        for (const FriseCollisionPoint& point : polyline.m_points)
            points << " (" << point.m_pos.x << ", " << point.m_pos.y << ")";
    return points.str();
}

FriseBuildSettings zoneMethodSettings(u32 method, bool collision = false)
{
    FriseBuildSettings settings = makeSettings(false, collision);
    settings.m_buildMethod = method;
    // Every sector drawn with texture 0 unless a test says otherwise.
    settings.m_textureIndexBySector.assign(17, 0);
    return settings;
}

std::vector<u32> zonesOf(const FriseBuilder& builder)
{
    std::vector<u32> zones;
    for (const edgeRun& run : builder.m_edgeRuns)
        zones.push_back(run.m_zoneId);
    return zones;
}

const Vec2d& uvOf(const FriseBuilder& builder, u32 vertex)
{
    return builder.m_mesh.m_staticVertices[vertex].m_uv;
}

Vec2d posOf(const FriseBuilder& builder, u32 vertex)
{
    const Vec3d& pos = builder.m_mesh.m_staticVertices[vertex].m_pos;
    return Vec2d(pos.x, pos.y);
}

// A clockwise rectangle: right, down, left, up.
FriseBuildShape clockwiseRectangle()
{
    return makeShape({{0, 0}, {4, 0}, {4, -3}, {0, -3}}, true);
}

TEST(FriseZoneMethods, DirectionsFallIntoZonesAndSectors)
{
    const FriseBuildSettings settings = zoneMethodSettings(0);
    const FriseBuildShape shape = makeShape({{0, 0}, {1, 0}});
    const FriseBuilder builder(settings, shape);
    struct Case
    {
        f32 angle;
        u32 zone;
    };
    // Bounds are inclusive and tested in order.
    for (const Case& c : {Case{0.0f, 0}, Case{Pi / 4, 0}, Case{-Pi / 4, 0}, Case{Pi / 2, 2}, Case{3 * Pi / 4, 2},
                          Case{-3 * Pi / 4, 1}, Case{-Pi / 2, 1}, Case{Pi, 3}, Case{-0.9f * Pi, 3}})
    {
        const Vec2d direction(std::cos(c.angle), std::sin(c.angle));
        EXPECT_EQ(FriseBuilder::getZoneIdByAngle(direction, Pi / 4), c.zone) << c.angle;
        EXPECT_EQ(builder.getZoneId_InPipe(direction), c.zone) << c.angle;
    }
    // The architecture methods take their side zones' width from the
    // configuration.
    EXPECT_EQ(FriseBuilder::getZoneIdByAngle(Vec2d(std::cos(0.5f), std::sin(0.5f)), 0.3f), 2u);
    struct Sector
    {
        Vec2d direction;
        u32 sector;
    };
    for (const Sector& s : {Sector{{1, 0}, 8}, Sector{{0, 1}, 12}, Sector{{-1, 0.001f}, 16}, Sector{{0, -1}, 4},
                            Sector{{-1, -0.001f}, 0}})
        EXPECT_EQ(builder.getSector_InRoundness(s.direction), s.sector);
}

TEST(FriseZoneMethods, ArchiRectangleMakesFourRunsWithCornerTiles)
{
    for (const u32 method : {3u, 11u})
    {
        SCOPED_TRACE(method);
        const FriseBuildSettings settings = zoneMethodSettings(method);
        const FriseBuildShape shape = clockwiseRectangle();
        FriseBuilder builder(settings, shape);
        test::buildZoneMethod(builder);
        ASSERT_EQ(builder.m_edgeRuns.size(), 4u);
        // Each run starts at a corner: edge 1 (down) first.
        EXPECT_EQ(zonesOf(builder), (std::vector<u32>{1, 3, 2, 0}));
        // Per run a corner tile and a one-edge strip.
        ASSERT_EQ(builder.m_mesh.m_staticVertices.size(), 32u);
        EXPECT_EQ(builder.m_mesh.m_staticIndexLists[0].m_indices.size(), 48u);
        expectWellFormed(builder.m_mesh);
        // Run of zone 1: the tile of a positive corner, then the strip on
        // row 1 (V 0.125 up to 0.25 down); zone 3 strips run the other way
        // up on row 2.
        const Vec2d tile = method == 3 ? Vec2d(0.25f, 0.5f) : Vec2d(0.5f, 0.5f);
        expectNear(uvOf(builder, 0), tile);
        EXPECT_FLOAT_EQ(uvOf(builder, 4).y, 0.25f);
        EXPECT_FLOAT_EQ(uvOf(builder, 5).y, 0.125f);
        EXPECT_FLOAT_EQ(uvOf(builder, 12).y, 0.375f);
        EXPECT_FLOAT_EQ(uvOf(builder, 13).y, 0.5f);
        EXPECT_LT(uvOf(builder, 14).x, uvOf(builder, 12).x);
    }
}

TEST(FriseZoneMethods, ArchiCornerTilesAlternateOnlyInTheFullMethod)
{
    // A staircase: up, right, up, right; both runs to the right start at a
    // positive corner.
    const FriseBuildShape shape = makeShape({{0, 0}, {0, 2}, {3, 2}, {3, 4}, {6, 4}});
    for (const u32 method : {3u, 11u})
    {
        SCOPED_TRACE(method);
        const FriseBuildSettings settings = zoneMethodSettings(method);
        FriseBuilder builder(settings, shape);
        test::buildZoneMethod(builder);
        ASSERT_EQ(zonesOf(builder), (std::vector<u32>{2, 0, 2, 0}));
        ASSERT_EQ(builder.m_mesh.m_staticVertices.size(), 28u);
        EXPECT_FLOAT_EQ(uvOf(builder, 4).x, 0.0f);
        EXPECT_FLOAT_EQ(uvOf(builder, 20).x, method == 3 ? 0.5f : 0.0f);
    }
}

TEST(FriseZoneMethods, ZoneLockForcesOneZoneOrFollowsTheCorners)
{
    for (const u32 method : {3u, 5u})
    {
        SCOPED_TRACE(method);
        FriseBuildSettings settings = zoneMethodSettings(method);
        const FriseBuildShape shape = clockwiseRectangle();
        settings.m_zoneLock = 2;
        FriseBuilder locked(settings, shape);
        test::buildZoneMethod(locked);
        ASSERT_EQ(locked.m_edgeRuns.size(), 1u);
        EXPECT_EQ(locked.m_edgeRuns[0].m_zoneId, 2u);
        EXPECT_EQ(locked.m_edges.size(), 4u);

        settings.m_zoneLock = 5;
        FriseBuilder continuity(settings, shape);
        test::buildZoneMethod(continuity);
        EXPECT_EQ(zonesOf(continuity), (std::vector<u32>{0, 1, 3, 2}));
    }
}

TEST(FriseZoneMethods, WithoutADrawableTextureOneUntexturedRunAndNoMesh)
{
    for (const u32 method : {0u, 3u, 5u, 11u, 12u})
    {
        SCOPED_TRACE(method);
        FriseBuildSettings settings = zoneMethodSettings(method);
        settings.m_textures[0].m_hasTexture = false;
        const FriseBuildShape shape = clockwiseRectangle();
        FriseBuilder builder(settings, shape);
        test::buildZoneMethod(builder);
        ASSERT_EQ(builder.m_edgeRuns.size(), 1u);
        EXPECT_EQ(builder.m_edgeRuns[0].m_idTex, -1);
        EXPECT_EQ(builder.m_edgeRuns[0].m_edgeCount, 4u);
        EXPECT_TRUE(builder.m_mesh.m_staticVertices.empty());
    }
}

TEST(FriseZoneMethods, TextureTablesOutsideTheirDataMeanNone)
{
    // Cooked tables come with any size and any values: a zone or sector past
    // the table, or an index past the texture configurations, means none.
    for (const u32 method : {3u, 5u, 12u})
    {
        SCOPED_TRACE(method);
        FriseBuildSettings settings = zoneMethodSettings(method);
        settings.m_textures.push_back(FriseBuildTexture());
        settings.m_textureIndexByZone = {1, 9};
        const FriseBuildShape shape = clockwiseRectangle();
        FriseBuilder builder(settings, shape);
        test::buildZoneMethod(builder);
        ASSERT_EQ(builder.m_edgeRuns.size(), 4u);
        for (const edgeRun& run : builder.m_edgeRuns)
            EXPECT_EQ(run.m_idTex, run.m_zoneId == 0 ? 1 : 0) << run.m_zoneId;
        expectWellFormed(builder.m_mesh);
    }
    FriseBuildSettings settings = zoneMethodSettings(0);
    // Rightwards is sector 8, downwards sector 4, leftwards 16: only the
    // downward edge has a texture.
    settings.m_textureIndexBySector = {-1, 5, -1, -1, 0, -1, -1, -1, 7};
    const FriseBuildShape shape = makeShape({{0, 0}, {4, 0}, {4, -4}, {0, -4}});
    FriseBuilder builder(settings, shape);
    test::buildZoneMethod(builder);
    ASSERT_EQ(builder.m_edgeRuns.size(), 3u);
    EXPECT_EQ(builder.m_edgeRuns[0].m_idTex, -1);
    EXPECT_EQ(builder.m_edgeRuns[1].m_idTex, 0);
    EXPECT_EQ(builder.m_edgeRuns[2].m_idTex, -1);
    // The downward run's strip and its corner fan, drawn once.
    EXPECT_EQ(builder.m_mesh.m_staticVertices.size(), 4u + 3u);
    expectWellFormed(builder.m_mesh);
}

TEST(FriseZoneMethods, OpenPipeIsShortenedAndCapped)
{
    const FriseBuildSettings settings = zoneMethodSettings(5);
    const FriseBuildShape shape = makeShape({{0, 0}, {6, 0}});
    FriseBuilder builder(settings, shape);
    test::buildZoneMethod(builder);
    ASSERT_EQ(builder.m_edges.size(), 1u);
    expectNear(builder.m_edges[0].m_pos, Vec2d(1, 0));
    ASSERT_EQ(builder.m_mesh.m_staticVertices.size(), 12u);
    EXPECT_EQ(builder.m_mesh.m_staticIndexLists[0].m_indices.size(), 18u);
    // Start cap (zone 0 tile from (0.5, 0.5)), band on V 0 up to 0.25 down,
    // stop cap.
    expectNear(posOf(builder, 0), Vec2d(0, -0.5f));
    expectNear(posOf(builder, 3), Vec2d(1, 0.5f));
    expectNear(uvOf(builder, 0), Vec2d(0.5f, 0.5f));
    expectNear(uvOf(builder, 3), Vec2d(0.75f, 0.75f));
    EXPECT_FLOAT_EQ(uvOf(builder, 4).y, 0.25f);
    EXPECT_FLOAT_EQ(uvOf(builder, 5).y, 0.0f);
    expectNear(posOf(builder, 10), Vec2d(6, -0.5f));
    expectNear(uvOf(builder, 8), Vec2d(0.5f, 0.75f));
    expectNear(uvOf(builder, 11), Vec2d(0.75f, 1.0f));
}

TEST(FriseZoneMethods, PipeSwitchTextureDrawsTheChosenCap)
{
    FriseBuildSettings settings = zoneMethodSettings(5);
    settings.m_textures.push_back(FriseBuildTexture());
    settings.m_switchTextureIndex = 1;
    settings.m_pipeEndMode = 2;
    const FriseBuildShape shape = makeShape({{0, 0}, {6, 0}});
    FriseBuilder builder(settings, shape);
    test::buildZoneMethod(builder);
    EXPECT_EQ(builder.m_mesh.m_staticIndexLists[0].m_indices.size(), 12u);
    ASSERT_EQ(builder.m_mesh.m_staticIndexLists[1].m_indices.size(), 6u);
    expectNear(uvOf(builder, 0), Vec2d(0.5f, 0.5f));
    expectNear(uvOf(builder, 8), Vec2d(0.0f, 0.5f));
    expectNear(uvOf(builder, 11), Vec2d(0.5f, 1.0f));
}

TEST(FriseZoneMethods, PipeKeepsOneOddEdgeBehindAMildCorner)
{
    struct Case
    {
        f32 firstAngle; // degrees of the first edge; the odd edge rises at 70
        size_t runs;
    };
    for (const Case& c : {Case{30.0f, 1}, Case{0.0f, 3}})
    {
        SCOPED_TRACE(c.firstAngle);
        const f32 a = c.firstAngle * Pi / 180.0f;
        const f32 b = 70.0f * Pi / 180.0f;
        const Vec2d p1(3 * std::cos(a), 3 * std::sin(a));
        const Vec2d p2 = p1 + Vec2d(2 * std::cos(b), 2 * std::sin(b));
        const FriseBuildShape shape = makeShape({{0, 0}, p1, p2, p2 + Vec2d(4, 0)});
        const FriseBuildSettings settings = zoneMethodSettings(5);
        FriseBuilder builder(settings, shape);
        test::buildZoneMethod(builder);
        ASSERT_EQ(builder.m_edges.size(), 3u);
        EXPECT_EQ(builder.m_edgeRuns.size(), c.runs);
    }
}

TEST(FriseZoneMethods, MirroredBuildsUseTheFlippedTables)
{
    // A downward pipe: zone 1, whose band rows swap when mirrored.
    for (const bool mirrored : {false, true})
    {
        FriseBuildSettings settings = zoneMethodSettings(5);
        settings.m_mirrorBuild = mirrored;
        const FriseBuildShape shape = makeShape({{0, 0}, {0, -6}});
        FriseBuilder builder(settings, shape);
        test::buildZoneMethod(builder);
        ASSERT_EQ(builder.m_mesh.m_staticVertices.size(), 12u);
        EXPECT_FLOAT_EQ(uvOf(builder, 4).y, mirrored ? 0.25f : 0.5f);
        EXPECT_FLOAT_EQ(uvOf(builder, 5).y, mirrored ? 0.5f : 0.25f);
    }
}

TEST(FriseZoneMethods, RoundnessBreaksRunsAtSharpCornersAndFansThem)
{
    struct Case
    {
        f32 bend; // degrees
        size_t runs;
    };
    for (const Case& c : {Case{10.0f, 1}, Case{40.0f, 2}})
    {
        SCOPED_TRACE(c.bend);
        const f32 a = -c.bend * Pi / 180.0f;
        const FriseBuildShape shape = makeShape({{0, 0}, {4, 0}, Vec2d(4 + 4 * std::cos(a), 4 * std::sin(a))});
        const FriseBuildSettings settings = zoneMethodSettings(0);
        FriseBuilder builder(settings, shape);
        test::buildZoneMethod(builder);
        EXPECT_EQ(builder.m_edgeRuns.size(), c.runs);
        if (c.runs == 2)
        {
            // Two strips and the one-triangle fan drawn twice.
            EXPECT_EQ(builder.m_mesh.m_staticVertices.size(), 8u + 6u);
            EXPECT_EQ(builder.m_mesh.m_staticIndexLists[0].m_indices.size(), 12u + 6u);
        }
        // The straight band spans V 0 to 0.25.
        EXPECT_FLOAT_EQ(uvOf(builder, 0).y, 0.25f);
        EXPECT_FLOAT_EQ(uvOf(builder, 1).y, 0.0f);
    }
}

TEST(FriseZoneMethods, RoundnessRightAngleFanSweepsInEqualSteps)
{
    FriseBuildSettings settings = zoneMethodSettings(0);
    settings.m_textures.push_back(FriseBuildTexture());
    settings.m_textureIndexBySector[4] = 1; // downwards
    settings.m_isSmoothVisual = true;
    settings.m_smoothVisual = 4.0f; // steps per radian
    const FriseBuildShape shape = makeShape({{0, 0}, {4, 0}, {4, -4}});
    FriseBuilder builder(settings, shape);
    test::buildZoneMethod(builder);
    ASSERT_EQ(builder.m_edgeRuns.size(), 2u);
    // Run 0's strip (4), then the fan (pi/2 x 4 -> 6 steps, 8 vertices) with
    // texture 0 and the right-hand UVs, the same fan with texture 1 and the
    // left-hand UVs, then run 1's strip.
    ASSERT_EQ(builder.m_mesh.m_staticVertices.size(), 4u + 8u + 8u + 4u);
    EXPECT_EQ(builder.m_mesh.m_staticIndexLists[0].m_indices.size(), 6u + 18u);
    EXPECT_EQ(builder.m_mesh.m_staticIndexLists[1].m_indices.size(), 18u + 6u);
    const u32 fan = 12;
    const Vec2d pivot = posOf(builder, fan);
    const f32 radius = (posOf(builder, fan + 1) - pivot).norm();
    for (u32 k = 1; k <= 7; ++k)
    {
        const Vec2d rim = posOf(builder, fan + k) - pivot;
        EXPECT_NEAR(rim.norm(), radius, 1e-4f);
        // Clockwise, 15 degrees a step.
        const Vec2d first = posOf(builder, fan + 1) - pivot;
        EXPECT_NEAR(std::atan2(first.cross(rim), first.dot(rim)), -f32(k - 1) * Pi / 12.0f, 1e-4f);
    }
    // Left-hand UVs of class 2: pivot (0.25, 0.5), first rim (0, 0.5), each
    // step turned by pi/12 about the pivot.
    expectNear(uvOf(builder, fan), Vec2d(0.25f, 0.5f));
    expectNear(uvOf(builder, fan + 1), Vec2d(0.0f, 0.5f));
    expectNear(uvOf(builder, fan + 2),
               Vec2d(0.25f - 0.25f * std::cos(Pi / 12.0f), 0.5f - 0.25f * std::sin(Pi / 12.0f)));
    expectNear(uvOf(builder, fan + 7), Vec2d(0.25f, 0.25f));
    expectWellFormed(builder.m_mesh);
}

TEST(FriseZoneMethods, PipePatchPullsBackJointsAndCoversThem)
{
    FriseBuildSettings settings = zoneMethodSettings(12);
    settings.m_patchBorderRatio = 0.5f;
    settings.m_uvXStart = 0.75f;
    const FriseBuildShape shape = makeShape({{0, 0}, {4, 0}, {4, -4}});
    FriseBuilder builder(settings, shape);
    test::buildZoneMethod(builder);
    ASSERT_EQ(builder.m_edgeRuns.size(), 2u);
    const auto& edges = builder.m_edges;
    // Outer ends shortened by a quarter height, joint ends pulled back by
    // half a height.
    expectNear(edges[0].m_points[0], Vec2d(0.25f, -0.5f));
    expectNear(edges[0].m_points[2], Vec2d(3.5f, -0.5f));
    expectNear(edges[1].m_points[0], Vec2d(3.5f, -0.5f));
    expectNear(edges[1].m_points[1], Vec2d(4.5f, -0.5f));
    // Two bands, two open-end caps, two joint caps, one patch.
    ASSERT_EQ(builder.m_mesh.m_staticVertices.size(), 28u);
    // The U of the bands starts at 0 and runs on into the second band.
    EXPECT_FLOAT_EQ(uvOf(builder, 0).x, 0.0f);
    EXPECT_FLOAT_EQ(uvOf(builder, 4).x, uvOf(builder, 2).x);
    // The patch: an axis-aligned square of one height on the joint.
    for (const Vec2d& corner : {Vec2d(3.5f, -0.5f), Vec2d(3.5f, 0.5f), Vec2d(4.5f, -0.5f), Vec2d(4.5f, 0.5f)})
    {
        bool found = false;
        for (u32 k = 24; k < 28; ++k)
            found = found || (posOf(builder, k) - corner).norm() < 1e-4f;
        EXPECT_TRUE(found) << corner.x << " " << corner.y;
    }
    expectNear(uvOf(builder, 24), Vec2d(0.25f, 1.0f));
    expectWellFormed(builder.m_mesh);
}

// A collision run that stops at a joint (the next run has no collision)
// leaves its last edge at its own offset: the joint's first point lies on the
// line the run was traced on, 0.2 across the band.
TEST(FriseZoneMethods, PipePatchCollisionStopsAtAJointOnItsOwnOffset)
{
    FriseBuildSettings settings = zoneMethodSettings(12, true);
    settings.m_textures[0].m_collisionOffset = 0.2f;
    settings.m_textures.resize(2, settings.m_textures[0]);
    settings.m_textures[1].m_collisionBuild = false;
    settings.m_textures[1].m_collisionOffset = 0.8f;
    settings.m_textureIndexByZone = {0, 1, 1, 1};
    const FriseBuildShape shape = makeShape({{0, 0}, {4, 0}, {4, -4}});
    FriseBuilder builder(settings, shape);
    builder.build();
    const std::string points = collisionPoints(builder);
    ASSERT_EQ(builder.m_collision.size(), 1u) << points;
    // From the shortened start along the run's line to the joint, then the
    // joint's middle point.
    const auto& line = builder.m_collision[0].m_points;
    ASSERT_EQ(line.size(), 3u) << points;
    expectNear(line[0].m_pos, Vec2d(0.25f, -0.3f));
    expectNear(line[1].m_pos, Vec2d(4.0f, -0.3f));
    expectNear(line[2].m_pos, Vec2d(4.0f, 0.0f));
}

TEST(FriseZoneMethods, PipePatchBreakAngleGroupsRunsBySharpness)
{
    struct Case
    {
        f32 turn;
        size_t runs;
    };
    for (const Case& c : {Case{0.4f, 1}, Case{0.6f, 3}})
    {
        FriseBuildSettings settings = zoneMethodSettings(12);
        settings.m_patchBreakAngle = 0.5f;
        FriseBuildShape shape = makeShape({{0, 0}});
        Vec2d at(0, 0);
        for (u32 k = 0; k < 3; ++k)
        {
            at += Vec2d(std::cos(c.turn * f32(k)), std::sin(c.turn * f32(k))) * 3.0f;
            FriseBuildPoint point;
            point.m_pos = at;
            shape.m_points.push_back(point);
        }
        FriseBuilder builder(settings, shape);
        test::buildZoneMethod(builder);
        EXPECT_EQ(builder.m_edgeRuns.size(), c.runs) << c.turn;
    }
}

TEST(FriseZoneMethods, CollisionFollowsTheRectangle)
{
    // With the collision at mid-band on a band centred on the points, every
    // collision point of every method lies on the rectangle.
    for (const u32 method : {0u, 3u, 5u, 11u, 12u})
    {
        SCOPED_TRACE(method);
        for (const bool rounded : {false, true})
        {
            FriseBuildSettings settings = zoneMethodSettings(method, true);
            settings.m_isSmoothCollision = rounded;
            settings.m_smoothCollision = 3.0f;
            const FriseBuildShape shape = clockwiseRectangle();
            FriseBuilder builder(settings, shape);
            test::buildZoneMethod(builder);
            ASSERT_EQ(builder.m_collision.size(), 1u);
            const auto& points = builder.m_collision[0].m_points;
            EXPECT_GE(points.size(), 4u);
            for (const FriseCollisionPoint& point : points)
            {
                const Vec2d& p = point.m_pos;
                const f32 fromSide = std::min(std::min(std::fabs(p.x), std::fabs(p.x - 4.0f)),
                                              std::min(std::fabs(p.y), std::fabs(p.y + 3.0f)));
                if (rounded)
                    EXPECT_LT(fromSide, 0.5f) << p.x << " " << p.y;
                else
                    EXPECT_LT(fromSide, 1e-3f) << p.x << " " << p.y;
            }
        }
    }
}

// Where a run of points stands in one of the collision polylines: the index
// of its first point in list `list`, or -1.
i32 findCollisionRun(const FriseBuilder& builder, std::initializer_list<Vec2d> run, u32& list)
{
    for (list = 0; list < builder.m_collision.size(); ++list)
    {
        const auto& points = builder.m_collision[list].m_points;
        for (size_t first = 0; first + run.size() <= points.size(); ++first)
        {
            size_t k = 0;
            for (const Vec2d& p : run)
            {
                if ((points[first + k].m_pos - p).norm() > 1e-4f)
                    break;
                ++k;
            }
            if (k == run.size())
                return i32(first);
        }
    }
    return -1;
}

TEST(FriseZoneMethods, PipeRoundedCollisionCurvesThroughTheCornerPoint)
{
    // A closed 10 x 10 pipe, clockwise: its top (zone 0) collides at 0.2
    // across the band, its other sides at 0.7. A rounded joint is the curve
    // whose two control points are the corner point C: at (10, 0), from
    // P0 (10.2, 0.5) to P3 (9.5, -0.2) through (P0 + 6C + P3) / 8. The
    // collision run starting after the top side begins with the second
    // half of its corner's curve, at its middle: from P0 (9.5, 9.7) with C
    // the crossing of the 0.7 lines there, (10.2, 10.2).
    struct Case
    {
        const char* what;
        Vec2d cornerOut;
        Vec2d middle;
        Vec2d startMiddle;
    };
    const Case cases[] = {
        {"crossing of the offset lines", Vec2d(FLT_MAX, FLT_MAX), Vec2d(10.1125f, -0.1125f), Vec2d(10.1125f, 10.05f)},
        // The texture's outer corner: 0.7 across the corner line, pushed
        // 0.1 heights along the next side's normal: C = (10.2, -0.3), and
        // (10.3, 10.2) at the start.
        {"texture corner", Vec2d(0.1f, 0.7f), Vec2d(10.1125f, -0.1875f), Vec2d(10.1875f, 10.05f)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A texture per zone, so that every corner is a joint between runs.
        FriseBuildSettings settings = zoneMethodSettings(5, true);
        settings.m_textures[0].m_collisionOffset = 0.7f;
        settings.m_textures[0].m_collisionCornerOut = c.cornerOut;
        settings.m_textures.resize(4, settings.m_textures[0]);
        settings.m_textures[1].m_collisionOffset = 0.2f;
        settings.m_textureIndexByZone = {1, 0, 2, 3};
        settings.m_isSmoothCollision = true;
        settings.m_smoothCollision = 2.0f;
        const FriseBuildShape shape = makeShape({{0, 0}, {0, 10}, {10, 10}, {10, 0}}, true);
        FriseBuilder builder(settings, shape);
        builder.build();
        const std::string points = collisionPoints(builder);
        // (Points on a straight stretch are merged into its far end.)
        u32 list = 0;
        EXPECT_GE(findCollisionRun(builder, {Vec2d(10.2f, 0.5f), c.middle}, list), 0) << points;
        EXPECT_EQ(findCollisionRun(builder, {c.startMiddle}, list), 0) << points;
        EXPECT_EQ(list, 0u);
    }
}

TEST(FriseZoneMethods, ArchiBridgesACornerBetweenUnrelatedZones)
{
    // Right, then sharply back down-left across a positive corner: zone 0
    // to zone 3, which do not follow each other; a chamfer of zone 1 is put
    // between them unless the zones are locked.
    const FriseBuildShape shape = makeShape({{0, 0}, {5, 0}, Vec2d(5 - 5 * std::cos(Pi / 6), -5 * std::sin(Pi / 6))});
    for (const u32 lock : {4u, 3u})
    {
        SCOPED_TRACE(lock);
        FriseBuildSettings settings = zoneMethodSettings(3);
        settings.m_zoneLock = lock;
        FriseBuilder builder(settings, shape);
        test::buildZoneMethod(builder);
        if (lock == 4)
        {
            ASSERT_EQ(builder.m_edges.size(), 3u);
            EXPECT_EQ(builder.getZoneId_InArchi(builder.m_edges[1].m_direction), 1u);
        }
        else
            EXPECT_EQ(builder.m_edges.size(), 2u);
        expectWellFormed(builder.m_mesh);
    }
}
TEST(FriseZoneMethods, ArbitraryShapesBuildWellFormedMeshes)
{
    // Seeded shapes with short and long edges, sharp and mild corners,
    // holes and switch marks, through every method and zone rule.
    u32 state = 12345u;
    const auto next = [&state]()
    {
        state = state * 1664525u + 1013904223u;
        return f32(state >> 8) / f32(1u << 24);
    };
    for (u32 shapeIndex = 0; shapeIndex < 40; ++shapeIndex)
    {
        const bool loop = (shapeIndex & 1u) != 0;
        FriseBuildShape shape;
        Vec2d at(0, 0);
        f32 angle = 0.0f;
        const u32 count = 3 + shapeIndex % 9;
        for (u32 k = 0; k < count; ++k)
        {
            FriseBuildPoint point;
            point.m_pos = at;
            point.m_holeMode = next() < 0.1f ? 1u + u32(next() * 3.0f) % 3u : 0u;
            point.m_switchTexture = next() < 0.2f;
            point.m_scale = 0.5f + next();
            shape.m_points.push_back(point);
            angle += (next() - 0.5f) * 3.0f;
            at += Vec2d(std::cos(angle), std::sin(angle)) * (0.1f + next() * 4.0f);
        }
        if (loop)
            shape.m_points.push_back(shape.m_points.front());
        shape.m_loop = loop;
        for (const u32 method : {0u, 3u, 5u, 11u, 12u})
            for (const u32 lock : {4u, 5u, 1u})
            {
                FriseBuildSettings settings = zoneMethodSettings(method, true);
                settings.m_textures.push_back(FriseBuildTexture());
                settings.m_switchTextureIndex = 1;
                settings.m_zoneLock = lock;
                settings.m_isSmoothCollision = (shapeIndex & 2u) != 0;
                settings.m_smoothCollision = 2.0f;
                settings.m_textureIndexByZone = {1, -1, 0};
                settings.m_textureIndexBySector = {0, 1, -1, 0, 1, 0, 0, 1, 0, 0, 1, 0};
                settings.m_patchBreakAngle = (shapeIndex & 4u) != 0 ? 0.5f : 0.0f;
                settings.m_patchFollowsCorner = (shapeIndex & 8u) != 0;
                FriseBuilder builder(settings, shape);
                test::buildZoneMethod(builder);
                SCOPED_TRACE(::testing::Message()
                             << "shape " << shapeIndex << " method " << method << " lock " << lock);
                expectWellFormed(builder.m_mesh);
                u32 covered = 0;
                for (const edgeRun& run : builder.m_edgeRuns)
                    covered += run.m_edgeCount;
                EXPECT_EQ(covered, builder.m_edges.size());
                for (const FriseCollisionPointList& list : builder.m_collision)
                    for (const FriseCollisionPoint& point : list.m_points)
                        ASSERT_TRUE(std::isfinite(point.m_pos.x) && std::isfinite(point.m_pos.y));
            }
    }
}
} // namespace
} // namespace ZOR
