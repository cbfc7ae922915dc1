#include <gtest/gtest.h>

#include <cmath>

#include "FriezeTestChecks.h"
#include "FriezeTestShapes.h"
#include "LogLineCapture.h"
#include "engine/display/frieze/FriseBuilder.h"

namespace ZOR
{
namespace
{
using test::expectNear;
using test::expectWellFormed;
using test::makeSettings;
using test::makeShape;

TEST(FriseGenericBuild, TwoPointsMakeOneQuadBandWithTheConfiguredUvs)
{
    struct Case
    {
        bool uvYFlip;
        f32 uvXStart;
        f32 vUp;
        f32 vDown;
    };
    for (const Case& c : {Case{false, 0.0f, 0.2f, 0.7f}, Case{true, 3.5f, 0.7f, 0.2f}})
    {
        FriseBuildSettings settings = makeSettings();
        settings.m_uvYFlip = c.uvYFlip;
        settings.m_uvXStart = c.uvXStart;
        settings.m_uvYStart = 0.2f;
        settings.m_uvYSize = 0.5f;
        const FriseBuildShape shape = makeShape({{0, 0}, {3, 0}});
        FriseBuilder builder(settings, shape);
        builder.build();
        ASSERT_EQ(builder.m_edges.size(), 1u);
        ASSERT_EQ(builder.m_edgeRuns.size(), 1u);
        const auto& vertices = builder.m_mesh.m_staticVertices;
        ASSERT_EQ(vertices.size(), 4u);
        EXPECT_EQ(builder.m_mesh.m_staticIndexLists[0].m_indices.size(), 6u);
        // Column at the start (down, up) then at the end.
        EXPECT_FLOAT_EQ(vertices[0].m_uv.x, c.uvXStart);
        EXPECT_FLOAT_EQ(vertices[0].m_uv.y, c.vDown);
        EXPECT_FLOAT_EQ(vertices[1].m_uv.y, c.vUp);
        // An open run advances U by its length over the width (3 / 1).
        EXPECT_NEAR(vertices[2].m_uv.x, c.uvXStart + 3.0f, 1e-5f);
        EXPECT_NEAR(vertices[1].m_pos.y - vertices[0].m_pos.y, 1.0f, 1e-5f);
        expectWellFormed(builder.m_mesh);
    }
}

TEST(FriseGenericBuild, LoopSpansAWholeNumberOfTextureRepeats)
{
    FriseBuildSettings settings = makeSettings();
    settings.m_width = 1.3f;
    const FriseBuildShape shape = makeShape({{0, 0}, {4, 0}, {4, 3}, {0, 3}}, true);
    FriseBuilder builder(settings, shape);
    builder.build();
    ASSERT_EQ(builder.m_edgeRuns.size(), 1u);
    f32 total = 0.0f;
    for (const edgeFrieze& edge : builder.m_edges)
        total += edge.m_normUv;
    const f32 repeats = total * builder.m_edgeRuns[0].m_coeffUv;
    EXPECT_NEAR(repeats, std::round(repeats), 1e-4f);
    EXPECT_GE(repeats, 1.0f);
    expectWellFormed(builder.m_mesh);
    // One run from edge 0 round to edge 3: a column at each of the five
    // run ends and edge joints, and two fan vertices at each of the three
    // corners inside the run.
    EXPECT_EQ(builder.m_mesh.m_staticVertices.size(), 5u * 2u + 3u * 2u);
}

TEST(FriseGenericBuild, ClosedRunTakesTheNearestWholeNumberOfTextureParts)
{
    // One edge going round, 2 wide texture, band height 1: the run's UV
    // length is its edge length, so g = length / 2 texture lengths.
    struct Case
    {
        f32 length;
        f32 uvRatio;
        f32 parts; // texture lengths the run spans
    };
    const Case cases[] = {
        {6.8f, 1.0f, 3.0f}, {7.2f, 1.0f, 4.0f}, {0.4f, 1.0f, 1.0f}, {6.8f, 0.25f, 3.5f}, {0.4f, 0.25f, 0.25f},
    };
    for (const Case& c : cases)
    {
        const FriseBuildShape shape = makeShape({{0, 0}, {c.length, 0}}, true);
        FriseBuilder builder(makeSettings(), shape);
        builder.m_rd.m_edgeCount = 1;
        builder.m_rd.m_height = 1.0f;
        builder.m_rd.m_width = 2.0f;
        builder.m_rd.m_edgeLengthFactor = c.uvRatio;
        std::vector<edgeFrieze> edges(1);
        edges[0].m_norm = c.length;
        edges[0].m_heightStart = edges[0].m_heightStop = 1.0f;
        edgeRun run;
        run.m_edgeCount = 1;
        run.m_idTex = 0;
        builder.setEdgeRunCoeffUv(edges, run);
        EXPECT_NEAR(edges[0].m_normUv, c.length, 1e-5f);
        EXPECT_NEAR(edges[0].m_normUv * run.m_coeffUv, c.parts, 1e-5f) << c.length << " " << c.uvRatio;
    }
}

TEST(FriseGenericBuild, WithoutUsableTextureOnlyTheGradientFillIsDrawn)
{
    FriseBuildSettings settings = makeSettings(true);
    settings.m_textures[0].m_hasTexture = false;
    const FriseBuildShape shape = makeShape({{0, 0}, {2, 0}, {4, 1}});
    FriseBuilder builder(settings, shape);
    builder.build();
    EXPECT_TRUE(builder.m_mesh.m_staticIndexLists[0].m_indices.empty());
    EXPECT_TRUE(builder.m_rd.hasFlag(RecomputeData::FlagGradientFill));
    ASSERT_FALSE(builder.m_mesh.m_staticIndexLists[1].m_indices.empty());
    // Lower corners opaque, upper corners transparent.
    const auto& vertices = builder.m_mesh.m_staticVertices;
    EXPECT_EQ(vertices[0].m_color.getAlpha(), 255u);
    EXPECT_EQ(vertices[1].m_color.getAlpha(), 0u);
    for (const edgeFrieze& edge : builder.m_edges)
    {
        expectNear(edge.m_points[0], edge.m_interDown);
        expectNear(edge.m_points[1], edge.m_interUp);
    }
    expectWellFormed(builder.m_mesh);
}

TEST(FriseGenericBuild, QuadDiagonalStartsAtTheMoreOpaqueLowerCorner)
{
    struct Case
    {
        u8 alpha0;
        u8 alpha2;
        bool flip;
        std::vector<u16> triangles;
    };
    const Case cases[] = {
        {128, 255, false, {0, 1, 2, 1, 3, 2}},
        {255, 128, true, {0, 1, 3, 0, 3, 2}},
        {255, 255, true, {0, 1, 2, 1, 3, 2}},
        {255, 255, false, {0, 1, 3, 0, 3, 2}},
    };
    for (const Case& c : cases)
    {
        const FriseBuildSettings settings = makeSettings();
        const FriseBuildShape shape;
        FriseBuilder builder(settings, shape);
        builder.initDatas(false);
        const Vec2d pos[4] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
        const Vec2d uv[4] = {};
        const ColorInteger colors[4] = {ColorInteger(0, 0, 0, c.alpha0), ColorInteger(),
                                        ColorInteger(0, 0, 0, c.alpha2), ColorInteger()};
        FriseIndexList list;
        builder.buildVB_Static_Quad(list, pos, uv, colors, c.flip);
        EXPECT_EQ(list.m_indices, c.triangles) << int(c.alpha0) << " " << int(c.alpha2) << " " << c.flip;
    }
}

TEST(FriseGenericBuild, VertexBufferStopsBeforeSixteenBitIndicesOverflow)
{
    // A long wavy frieze: every corner adds a fan, far more than 65,536
    // vertices in all.
    FriseBuildSettings settings = makeSettings(true);
    FriseBuildShape shape;
    for (u32 i = 0; i < 24000; ++i)
    {
        FriseBuildPoint point;
        point.m_pos = Vec2d(f32(i) * 2.0f, (i & 1u) != 0 ? 1.0f : 0.0f);
        shape.m_points.push_back(point);
    }
    FriseBuilder builder(settings, shape);
    ZOR::Test::LogLineCapture log;
    builder.build();
    EXPECT_TRUE(builder.m_mesh.m_vertexLimitReached);
    EXPECT_LE(builder.m_mesh.m_staticVertices.size(), FriseMeshBuildData::MaxVertices);
    EXPECT_GT(builder.m_mesh.m_staticVertices.size(), 60000u);
    EXPECT_EQ(log.warnings, 1);
    expectWellFormed(builder.m_mesh);
}

TEST(FriseGenericBuild, ExtremityColoursFadeTheRunEndsAndKeepTheUpperFade)
{
    struct Case
    {
        u32 color;
        u8 alphaUp;
        u8 alphaBorder;
        bool loop;
        bool force;
        u8 upExtremity;
        u8 downExtremity;
    };
    const Case cases[] = {
        {0xFF336699u, 0, 0, false, false, 0, 0},
        {0xFF336699u, 255, 40, false, false, 40, 40},
        {0xFF336699u, 100, 51, false, false, 75, 51},
        {0xC8336699u, 90, 200, false, false, 90, 200},
        // A loop has no ends unless they are asked for.
        {0xFF336699u, 100, 51, true, false, 100, 255},
        {0xFF336699u, 100, 51, true, true, 75, 51},
    };
    for (const Case& c : cases)
    {
        FriseBuildTexture texture;
        texture.m_color = ColorInteger(c.color);
        texture.m_alphaUp = c.alphaUp;
        texture.m_alphaBorder = c.alphaBorder;
        const FriseBuildShape shape = makeShape({{0, 0}, {4, 0}, {4, 4}}, c.loop);
        const FriseBuilder builder(makeSettings(), shape);
        ColorInteger up, down, upEnd, downEnd;
        builder.setVtxColorWithExtrem(texture, up, down, upEnd, downEnd, c.force);
        EXPECT_EQ(down.getAsU32(), c.color) << u32(c.alphaUp) << " " << u32(c.alphaBorder);
        EXPECT_EQ(up.getAsU32(), (c.color & 0x00FFFFFFu) | (u32(c.alphaUp) << 24));
        EXPECT_EQ(upEnd.getAsU32(), (c.color & 0x00FFFFFFu) | (u32(c.upExtremity) << 24))
            << u32(c.alphaUp) << " " << u32(c.alphaBorder) << " " << c.loop;
        EXPECT_EQ(downEnd.getAsU32(), (c.color & 0x00FFFFFFu) | (u32(c.downExtremity) << 24))
            << u32(c.alphaUp) << " " << u32(c.alphaBorder) << " " << c.loop;
    }
}

TEST(FriseGenericBuild, ExtrudedEndsRampDepthAlongTheLine)
{
    FriseBuildSettings settings = makeSettings();
    settings.m_zVtxExtrudeStart = 1.0f;
    settings.m_zVtxExtrudeStop = 3.0f;
    const FriseBuildShape shape = makeShape({{0, 0}, {4, 0}});
    FriseBuilder builder(settings, shape);
    builder.build();
    const auto& vertices = builder.m_mesh.m_staticVertices;
    ASSERT_EQ(vertices.size(), 4u);
    EXPECT_FLOAT_EQ(vertices[0].m_pos.z, 1.0f);
    EXPECT_FLOAT_EQ(vertices[3].m_pos.z, 3.0f);

    // Along the straight line from (0, 0) to (4, 3), clamped to its ends:
    // a vertex beyond the last point gets exactly the stop depth.
    const FriseBuildShape bent = makeShape({{0, 0}, {4, 0}, {4, 3}});
    FriseBuilder bentBuilder(settings, bent);
    bentBuilder.build();
    struct Expected
    {
        Vec2d pos;
        f32 z;
    };
    for (const Expected& e : {Expected{{0.0f, -0.5f}, 1.0f}, Expected{{0.0f, 0.5f}, 1.12f},
                              Expected{{4.5f, 3.0f}, 3.0f}, Expected{{3.5f, 3.0f}, 2.84f}})
    {
        bool found = false;
        for (const VertexPCT& vertex : bentBuilder.m_mesh.m_staticVertices)
        {
            if ((Vec2d(vertex.m_pos.x, vertex.m_pos.y) - e.pos).norm() > 1e-4f)
                continue;
            found = true;
            EXPECT_NEAR(vertex.m_pos.z, e.z, 1e-5f) << e.pos.x << " " << e.pos.y;
        }
        EXPECT_TRUE(found) << e.pos.x << " " << e.pos.y;
    }

    // A loop is never extruded.
    const FriseBuildShape loop = makeShape({{0, 0}, {4, 0}, {4, 4}}, true);
    FriseBuilder looped(settings, loop);
    looped.build();
    for (const VertexPCT& vertex : looped.m_mesh.m_staticVertices)
        EXPECT_EQ(vertex.m_pos.z, 0.0f);
}
} // namespace
} // namespace ZOR

namespace ZOR
{
namespace
{
TEST(FriseBuildPipeline, BuildParametersFromConfigurationAndFrieze)
{
    struct Case
    {
        bool flipped;
        bool flipByTransform;
        bool mirrorBuild;
        bool uvYFlip;
        f32 uvXSign;
        bool mirrored;
        bool uvYFlipFlag;
    };
    const Case cases[] = {
        {false, true, false, false, 1.0f, false, false},
        {true, true, false, false, 1.0f, false, false},  // mirrored by its transform only
        {true, false, false, false, -1.0f, true, false}, // rebuilt mirrored
        {false, true, true, false, -1.0f, true, true},   // turned: mirrored and V flipped
        {true, false, true, true, -1.0f, true, false},   // both: U negated once
    };
    for (const Case& c : cases)
    {
        FriseBuildSettings settings = test::makeSettings();
        settings.m_flipped = c.flipped;
        settings.m_flipByTransform = c.flipByTransform;
        settings.m_mirrorBuild = c.mirrorBuild;
        settings.m_uvYFlip = c.uvYFlip;
        const FriseBuildShape shape;
        FriseBuilder builder(settings, shape);
        builder.initDatas(false);
        builder.checkDataConsistency();
        EXPECT_EQ(builder.m_rd.m_uvXSign, c.uvXSign);
        EXPECT_EQ(builder.m_rd.hasFlag(RecomputeData::FlagMirrored), c.mirrored);
        EXPECT_EQ(builder.m_rd.hasFlag(RecomputeData::FlagUvYFlip), c.uvYFlipFlag);
    }

    FriseBuildSettings flat = test::makeSettings();
    flat.m_height = 0.0f;
    flat.m_vtxAnimSpeed = 0.0f;
    const FriseBuildShape shape;
    FriseBuilder builder(flat, shape);
    builder.initDatas(false);
    builder.checkDataConsistency();
    EXPECT_FLOAT_EQ(builder.m_rd.m_height, 0.01f);
    EXPECT_FLOAT_EQ(builder.m_rd.m_heightInv, 100.0f);
    EXPECT_FALSE(builder.m_rd.hasFlag(RecomputeData::FlagVertexAnim));
}
} // namespace
} // namespace ZOR

namespace ZOR
{
namespace
{
TEST(FriseGenericBuild, VertexAnimationSendsTheBandToTheAnimatedBuffers)
{
    FriseBuildSettings settings = test::makeSettings();
    settings.m_vtxAnimSpeed = 1.0f;
    settings.m_vtxAnimAmplitudeX = 0.25f;
    settings.m_vtxAnimSyncX = 0.5f;
    const FriseBuildShape shape = test::makeShape({{0, 0}, {4, 0}, {4, 4}});
    FriseBuilder builder(settings, shape);
    builder.build();
    EXPECT_TRUE(builder.m_mesh.m_staticIndexLists[0].m_indices.empty());
    EXPECT_TRUE(builder.m_mesh.m_staticVertices.empty());
    const auto& vertices = builder.m_mesh.m_animVertices;
    ASSERT_FALSE(builder.m_mesh.m_animIndexLists[0].m_indices.empty());
    for (u16 index : builder.m_mesh.m_animIndexLists[0].m_indices)
        ASSERT_LT(index, vertices.size());
    // Lower vertices stay put; upper ones sway, each one phase step on.
    EXPECT_EQ(vertices[0].m_uv3.m_x, 0.0f);
    EXPECT_EQ(vertices[1].m_uv3.m_x, 0.25f);
    EXPECT_EQ(vertices[1].m_uv2.m_z, 0.0f);
    EXPECT_EQ(vertices[3].m_uv2.m_z, 0.5f);
    // Along the first edge (angle 0), then along the corner's bisector.
    EXPECT_NEAR(vertices[1].m_uv3.m_w, 0.0f, 1e-6f);
    EXPECT_NEAR(vertices[3].m_uv3.m_w,
                std::atan2(-builder.m_edges[1].m_cornerNormal.x, builder.m_edges[1].m_cornerNormal.y), 1e-6f);
}
} // namespace
} // namespace ZOR

namespace ZOR
{
namespace
{
TEST(FriseGenericBuild, AnimatedStripsBesideAVisualHoleStayOnTheEdgesBorder)
{
    // The static strip stops and starts exactly at the hole's point, 0.001
    // beside it; the animated one stops on the edge's end and starts the
    // band's lower share (visual offset x height) back along its edge.
    struct Case
    {
        const char* what;
        FriseBuildShape shape;
        u32 holePoint;
        // The column checked: its first vertex (from the end when negative),
        // the edge it belongs to and whether it is the edge's end (where the
        // strip's closing column moves on past it).
        i32 vertex;
        u32 edge;
        bool atStop;
        Vec2d staticDown;
    };
    const Case cases[] = {
        {"stop before a hole", makeShape({{0, 0}, {3, 0}, {6, 0}, {9, 0}}), 1, 2, 0, true, Vec2d(3.001f, -0.5f)},
        {"start after a hole closing a loop", makeShape({{0, 0}, {4, 0}, {4, 4}, {0, 4}}, true), 3, 0, 0, false,
         Vec2d(-0.001f, -0.5f)},
        {"closing column before a hole opening a loop", makeShape({{0, 0}, {4, 0}, {4, 4}, {0, 4}}, true), 0, -2, 3,
         true, Vec2d(-0.5f, -0.001f)},
    };
    for (const Case& c : cases)
    {
        FriseBuildShape shape = c.shape;
        shape.m_points[c.holePoint].m_holeMode = 2;
        FriseBuildSettings settings = makeSettings();
        FriseBuilder still(settings, shape);
        still.build();
        const auto& stillVertices = still.m_mesh.m_staticVertices;
        const u32 vertex = c.vertex >= 0 ? u32(c.vertex) : u32(i32(stillVertices.size()) + c.vertex);
        ASSERT_GT(stillVertices.size(), vertex + 1) << c.what;
        expectNear(stillVertices[vertex].m_pos.truncateTo2D(), c.staticDown);

        settings.m_vtxAnimSpeed = 1.0f;
        FriseBuilder swaying(settings, shape);
        swaying.build();
        const auto& vertices = swaying.m_mesh.m_animVertices;
        ASSERT_EQ(vertices.size(), stillVertices.size()) << c.what;
        const edgeFrieze& edge = swaying.m_edges[c.edge];
        const Vec2d border = edge.m_points[c.atStop ? 2 : 0];
        const Vec2d height = edge.m_points[c.atStop ? 3 : 1] - border;
        // Only the run's own ends move beside the hole; a column inside the
        // run stays on the edge's end.
        const bool runEnd = c.vertex < 0 || vertex == 0;
        const Vec2d shift = runEnd ? edge.m_direction * (c.atStop ? 0.5f : -0.5f) : Vec2d(0.0f, 0.0f);
        SCOPED_TRACE(c.what);
        expectNear(vertices[vertex].m_pos.truncateTo2D(), border + shift);
        expectNear(vertices[vertex + 1].m_pos.truncateTo2D(), border + shift + height);
    }
}
} // namespace
} // namespace ZOR

namespace ZOR
{
namespace
{
// Each of the two buffers stops at its own 65,536 vertices: an animated strip
// needs room among the animated vertices whatever the static buffer holds,
// and a full animated buffer takes no more of the strip, with a log line,
// while the static buffer still takes vertices.
TEST(FriseGenericBuild, StaticAndAnimatedBuffersEachKeepToTheirOwnVertexLimit)
{
    FriseBuildSettings settings = test::makeSettings();
    settings.m_vtxAnimSpeed = 1.0f;
    settings.m_vtxAnimAmplitudeX = 0.25f;
    const FriseBuildShape shape = test::makeShape({{0, 0}, {4, 0}, {4, 4}});
    struct Case
    {
        const char* what;
        u32 staticBefore;
        u32 animBefore;
        bool stripFits;
    };
    const Case cases[] = {
        {"static buffer nearly full", FriseMeshBuildData::MaxVertices - 2, 0, true},
        {"animated buffer nearly full", 0, FriseMeshBuildData::MaxVertices - 2, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        FriseBuilder builder(settings, shape);
        builder.build();
        const u32 stripVertices = u32(builder.m_mesh.m_animVertices.size());
        const std::vector<u16> stripIndices = builder.m_mesh.m_animIndexLists[0].m_indices;
        ASSERT_GT(stripVertices, 2u);
        ASSERT_FALSE(builder.m_mesh.m_vertexLimitReached);

        builder.m_mesh.m_staticVertices.assign(c.staticBefore, VertexPCT());
        builder.m_mesh.m_animVertices.assign(c.animBefore, VertexPNC3T());
        builder.m_mesh.m_animIndexLists[0].m_indices.clear();
        ZOR::Test::LogLineCapture log;
        u16 down = 0;
        u16 up = 0;
        ColorInteger white(0xFFFFFFFFu);
        Vec2d uvUp(0.0f, 0.0f);
        Vec2d uvDown(0.0f, 1.0f);
        builder.buildVB_Anim_EdgeRun(builder.m_edges, builder.m_edgeRuns[0], builder.m_mesh.m_animIndexLists[0], white,
                                     white, white, 1.0f, white, down, up, uvUp, uvDown);
        const bool staticRoomAfter = builder.hasVertexRoom(2);

        EXPECT_EQ(builder.m_mesh.m_staticVertices.size(), c.staticBefore);
        const auto& animIndices = builder.m_mesh.m_animIndexLists[0].m_indices;
        if (c.stripFits)
        {
            EXPECT_EQ(builder.m_mesh.m_animVertices.size(), stripVertices);
            EXPECT_EQ(animIndices, stripIndices);
            EXPECT_FALSE(builder.m_mesh.m_vertexLimitReached);
            EXPECT_EQ(log.warnings, 0);
        }
        else
        {
            // What was laid before the limit stays: whole triangles over
            // vertices that 16-bit indices address.
            EXPECT_LE(builder.m_mesh.m_animVertices.size(), FriseMeshBuildData::MaxVertices);
            EXPECT_LT(builder.m_mesh.m_animVertices.size(), c.animBefore + stripVertices);
            EXPECT_EQ(animIndices.size() % 3, 0u);
            for (u16 index : animIndices)
                ASSERT_LT(index, builder.m_mesh.m_animVertices.size());
            EXPECT_TRUE(builder.m_mesh.m_vertexLimitReached);
            EXPECT_EQ(log.warnings, 1);
            EXPECT_TRUE(staticRoomAfter);
        }
    }
}
} // namespace
} // namespace ZOR

namespace ZOR
{
namespace
{
// A rounded corner between bands of different heights takes its UVs by the
// length of its curve in texture units, as its fan vertices do: an open
// frieze twice as wide per texture repeat has every U halved, the corner's
// closing vertex and the edges after it included.
TEST(FriseGenericBuild, BlendedCornersKeepTheirUvsInTextureUnits)
{
    for (const char* name : {"offset_scaled", "snap_rounded"})
    {
        SCOPED_TRACE(name);
        FriseBuildSettings settings = makeSettings();
        settings.m_isSmoothVisual = true;
        settings.m_smoothVisual = 2.0f;
        const FriseBuildShape shape = test::referenceShape(name);
        FriseBuilder narrow(settings, shape);
        narrow.build();
        settings.m_width = 2.0f;
        FriseBuilder wide(settings, shape);
        wide.build();
        const auto& a = narrow.m_mesh.m_staticVertices;
        const auto& b = wide.m_mesh.m_staticVertices;
        ASSERT_EQ(a.size(), b.size());
        ASSERT_FALSE(a.empty());
        for (size_t i = 0; i < a.size(); ++i)
            EXPECT_NEAR(b[i].m_uv.x, a[i].m_uv.x * 0.5f, 1e-4f) << i;
    }
}
} // namespace
} // namespace ZOR

namespace ZOR
{
namespace
{
// A corner into a snapped edge leaves the second half of its UVs for the
// next quad; when a visual hole comes first, the hole's advance takes it,
// and the edge after the hole does not take it again: the run's closing
// column has the same U on both borders, the sum of the edges' UV lengths.
TEST(FriseGenericBuild, ACornerHalfLeftBeforeAVisualHoleIsTakenOnce)
{
    // Edge 1 is snapped. The edge builder snaps no edge beside a visual
    // hole, so the hole is built on point 3 (the builder then draws visual
    // holes) and moved by hand to edge 2, right after the snapped edge.
    FriseBuildShape shape =
        test::makeShape({{0, 0}, {3, 0}, {3.115f, 0.035f}, {5.6f, 1.73f}, {7.6f, 3.7f}, {10, 3.7f}});
    shape.m_points[3].m_holeMode = 2;
    const FriseBuildSettings settings = makeSettings();
    FriseBuilder builder(settings, shape);
    builder.build();
    ASSERT_EQ(builder.m_edgeRuns.size(), 1u);
    std::vector<edgeFrieze>& edges = builder.m_edges;
    ASSERT_EQ(edges.size(), 5u);
    ASSERT_TRUE(edges[1].isSnap());
    ASSERT_NE(edges[1].m_cornerAngle, 0.0f);
    edges[3].m_holeMode = 0;
    edges[2].m_holeMode = 2;
    f32 total = 0.0f;
    for (const edgeFrieze& edge : edges)
        total += edge.m_normUv * builder.m_edgeRuns[0].m_coeffUv;

    builder.m_mesh.m_staticVertices.clear();
    FriseIndexList& list = builder.m_mesh.m_staticIndexLists[0];
    list.m_indices.clear();
    u16 down = 0;
    u16 up = 0;
    const ColorInteger white(0xFFFFFFFFu);
    Vec2d uvUp(0.0f, 0.0f);
    Vec2d uvDown(0.0f, 1.0f);
    builder.buildVB_Static_EdgeRun(edges, builder.m_edgeRuns[0], list, white, white, white, 1.0f, white, down, up, uvUp,
                                   uvDown);
    const auto& vertices = builder.m_mesh.m_staticVertices;
    ASSERT_GE(vertices.size(), 4u);
    EXPECT_NEAR(vertices[vertices.size() - 2].m_uv.x, total, 1e-4f);
    EXPECT_NEAR(vertices[vertices.size() - 1].m_uv.x, total, 1e-4f);
    expectWellFormed(builder.m_mesh);
}
} // namespace
} // namespace ZOR
