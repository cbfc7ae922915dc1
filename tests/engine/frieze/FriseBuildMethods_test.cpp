// The extremity, frame and atlas build methods and the dispatch by build
// method: geometry, UVs, runs and what each method keeps of the collision.

#include <gtest/gtest.h>

#include <cmath>

#include "FriezeTestShapes.h"
#include "engine/display/UVAtlas.h"
#include "engine/display/frieze/FriseBuilder.h"

namespace ZOR
{
namespace
{
using test::makeSettings;
using test::makeShape;

constexpr u32 MethodExtremity = 2;
constexpr u32 MethodExtremitySimple = 6;
constexpr u32 MethodAtlas = 8;
constexpr u32 MethodFrame = 10;
constexpr u32 MethodExtremityQuarter = 13;

FriseBuildSettings methodSettings(u32 method, f32 width = 1.0f)
{
    FriseBuildSettings settings = makeSettings(false, true);
    settings.m_buildMethod = method;
    settings.m_width = width;
    return settings;
}

// x of the four vertices of quad q (vertices 4q to 4q + 3).
void expectQuadX(const std::vector<VertexPCT>& vertices, u32 q, f32 outer, f32 inner, const char* what)
{
    ASSERT_GE(vertices.size(), 4u * q + 4u) << what;
    EXPECT_NEAR(vertices[4 * q].m_pos.x, outer, 1e-4f) << what;
    EXPECT_NEAR(vertices[4 * q + 1].m_pos.x, outer, 1e-4f) << what;
    EXPECT_NEAR(vertices[4 * q + 2].m_pos.x, inner, 1e-4f) << what;
    EXPECT_NEAR(vertices[4 * q + 3].m_pos.x, inner, 1e-4f) << what;
}

void expectIndicesInRange(const FriseMeshBuildData& mesh)
{
    for (const FriseIndexList& list : mesh.m_staticIndexLists)
    {
        EXPECT_EQ(list.m_indices.size() % 3, 0u);
        for (u16 index : list.m_indices)
            ASSERT_LT(index, mesh.m_staticVertices.size());
    }
    for (const FriseIndexList& list : mesh.m_animIndexLists)
    {
        EXPECT_EQ(list.m_indices.size() % 3, 0u);
        for (u16 index : list.m_indices)
            ASSERT_LT(index, mesh.m_animVertices.size());
    }
}

// ---------------------------------------------------------------- extremity

TEST(FriseExtremityBuild, CapsTakeThePlaceOfTheShortenedEnds)
{
    struct Case
    {
        const char* what;
        u32 method;
        f32 length;
        f32 overhang;
        // Start cap from startOuter to startInner, stop cap from stopInner
        // to stopOuter.
        f32 startOuter, startInner, stopInner, stopOuter;
        // A single edge cut down to no more than the minimum length is the
        // open frieze's last edge too: it goes, and nothing is drawn.
        bool drawn = true;
    };
    const Case cases[] = {
        {"method 2, length 3", MethodExtremity, 3.0f, 0.0f, 0.0f, 0.5f, 2.5f, 3.0f},
        {"method 2, length 0.6", MethodExtremity, 0.6f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, false},
        {"method 2, overhang 0.25", MethodExtremity, 3.0f, 0.25f, -0.5f, 0.0f, 3.0f, 3.5f},
        {"method 13, overhang 0.25", MethodExtremityQuarter, 3.0f, 0.25f, -0.5f, 0.0f, 3.0f, 3.5f},
        // The 1 long middle is too short for an edge run of width 2.
        {"method 6, length 3", MethodExtremitySimple, 3.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, false},
        {"method 6, length 4", MethodExtremitySimple, 4.0f, 0.0f, 0.0f, 1.0f, 3.0f, 4.0f},
    };
    for (const Case& c : cases)
    {
        FriseBuildSettings settings = methodSettings(c.method, 2.0f);
        settings.m_extremityOverhang = c.overhang;
        const FriseBuildShape shape = makeShape({{0, 0}, {c.length, 0}});
        FriseBuilder builder(settings, shape);
        builder.build();
        const auto& vertices = builder.m_mesh.m_staticVertices;
        if (!c.drawn)
        {
            EXPECT_EQ(builder.m_rd.m_edgeCount, 0u) << c.what;
            EXPECT_TRUE(vertices.empty()) << c.what;
            continue;
        }
        // Start cap, band, stop cap; a band too short for an edge of its own
        // is one column.
        ASSERT_GE(vertices.size(), 10u) << c.what;
        expectQuadX(vertices, 0, c.startOuter, c.startInner, c.what);
        if (vertices.size() == 12)
            expectQuadX(vertices, 1, c.startInner, c.stopInner, c.what);
        std::vector<VertexPCT> stopCap(vertices.end() - 4, vertices.end());
        expectQuadX(stopCap, 0, c.stopInner, c.stopOuter, c.what);
        // Caps use the texture's lower half, the band its upper half.
        EXPECT_FLOAT_EQ(vertices[0].m_uv.y, 1.0f) << c.what;
        EXPECT_FLOAT_EQ(vertices[1].m_uv.y, 0.5f) << c.what;
        EXPECT_FLOAT_EQ(vertices[4].m_uv.y, 0.5f) << c.what;
        EXPECT_FLOAT_EQ(vertices[5].m_uv.y, 0.0f) << c.what;
        expectIndicesInRange(builder.m_mesh);
    }
}

TEST(FriseExtremityBuild, AnEdgeCutBelowTheMinimumLeavesNoEdgeAndNoCaps)
{
    // Method 2, width 2, height 1: a 0.6 long edge whose end point is twice
    // as high is cut down to a single edge shorter than the minimum. That
    // edge is the open frieze's last one: it goes, and with no edge left the
    // build draws neither band nor caps.
    FriseBuildSettings settings = methodSettings(MethodExtremity, 2.0f);
    FriseBuildShape shape = makeShape({{0, 0}, {0.6f, 0}});
    shape.m_points[1].m_scale = 2.0f;
    FriseBuilder builder(settings, shape);
    builder.build();
    EXPECT_EQ(builder.m_rd.m_edgeCount, 0u);
    EXPECT_TRUE(builder.m_mesh.m_staticVertices.empty());
    EXPECT_TRUE(builder.m_mesh.m_animVertices.empty());
}

TEST(FriseExtremityBuild, CapUsFollowTheMethodTheSettingsAndTheBand)
{
    struct Case
    {
        const char* what;
        u32 method;
        bool uvXFlip;
        bool startHalf;
        bool fromBand;
        f32 uvXStart;
        // U of the start cap (outer, inner) and of the stop cap (inner, outer).
        f32 start0, start1, stop0, stop1;
    };
    const Case cases[] = {
        {"method 2", MethodExtremity, false, false, false, 0.0f, 0.25f, 0.5f, 0.0f, 0.25f},
        {"method 2 reversed", MethodExtremity, true, false, false, 0.0f, 0.25f, 0.0f, 0.5f, 0.25f},
        {"method 2 start half", MethodExtremity, false, true, false, 0.0f, 0.75f, 1.0f, 0.0f, 0.25f},
        {"method 6 ignores halves", MethodExtremitySimple, false, true, false, 0.0f, 0.5f, 1.0f, 0.0f, 0.5f},
        // The band starts at U 0.5 and is 1.5 long (3 units over width 2).
        {"method 2 from the band", MethodExtremity, false, false, true, 1.0f, 0.25f, 0.5f, 2.0f, 2.25f},
    };
    for (const Case& c : cases)
    {
        FriseBuildSettings settings = methodSettings(c.method, 2.0f);
        settings.m_uvXFlip = c.uvXFlip;
        settings.m_extremityStartHalf = c.startHalf;
        settings.m_extremityUvFromBand = c.fromBand;
        settings.m_uvXStart = c.uvXStart;
        settings.m_extremityOverhang = 0.25f;
        const FriseBuildShape shape = makeShape({{0, 0}, {3, 0}});
        FriseBuilder builder(settings, shape);
        builder.build();
        const auto& vertices = builder.m_mesh.m_staticVertices;
        ASSERT_EQ(vertices.size(), 12u) << c.what;
        EXPECT_NEAR(vertices[0].m_uv.x, c.start0, 1e-5f) << c.what;
        EXPECT_NEAR(vertices[2].m_uv.x, c.start1, 1e-5f) << c.what;
        EXPECT_NEAR(vertices[8].m_uv.x, c.stop0, 1e-5f) << c.what;
        EXPECT_NEAR(vertices[10].m_uv.x, c.stop1, 1e-5f) << c.what;
    }
}

TEST(FriseExtremityBuild, SimpleBandStartsOnAWholeUAndSpansWholeTextureLengths)
{
    FriseBuildSettings settings = methodSettings(MethodExtremitySimple, 1.0f);
    settings.m_uvXStart = -0.5f;
    const FriseBuildShape shape = makeShape({{0, 0}, {3.3f, 0}, {4.1f, 1.0f}});
    FriseBuilder builder(settings, shape);
    builder.build();
    const auto& vertices = builder.m_mesh.m_staticVertices;
    ASSERT_GE(vertices.size(), 12u);
    const f32 bandStart = vertices[4].m_uv.x;
    const f32 bandEnd = vertices[vertices.size() - 4].m_uv.x;
    EXPECT_FLOAT_EQ(bandStart, -1.0f);
    EXPECT_NEAR(bandEnd - bandStart, std::round(bandEnd - bandStart), 1e-4f);
    EXPECT_GE(bandEnd - bandStart, 1.0f);
}

TEST(FriseExtremityBuild, HiddenEndEdgesGetNoCapButKeepTheBand)
{
    FriseBuildSettings settings = methodSettings(MethodExtremity, 1.0f);
    FriseBuildShape shape = makeShape({{0, 0}, {3, 0}, {6, 0}, {9, 0}});
    shape.m_points[0].m_holeMode = 2;
    FriseBuilder builder(settings, shape);
    builder.build();
    const auto& vertices = builder.m_mesh.m_staticVertices;
    ASSERT_GE(vertices.size(), 8u);
    // No start cap: the first vertices are the band's, in the upper half.
    EXPECT_FLOAT_EQ(vertices[1].m_uv.y, 0.0f);
    // The stop cap is there, in the lower half, reaching 0.25 past the end.
    EXPECT_FLOAT_EQ(vertices[vertices.size() - 1].m_uv.y, 0.5f);
    EXPECT_NEAR(vertices[vertices.size() - 1].m_pos.x, 9.0f, 1e-4f);
}

TEST(FriseExtremityBuild, AnimatedCapsMoveWithTheBandEndsBesideThem)
{
    FriseBuildSettings settings = methodSettings(MethodExtremity, 1.0f);
    settings.m_vtxAnimSpeed = 1.0f;
    settings.m_vtxAnimSync = 0.3f;
    settings.m_vtxAnimSyncX = 0.2f;
    const FriseBuildShape shape = makeShape({{0, 0}, {3, 0}});
    FriseBuilder builder(settings, shape);
    builder.build();
    const auto& vertices = builder.m_mesh.m_animVertices;
    ASSERT_EQ(vertices.size(), 12u);
    EXPECT_TRUE(builder.m_mesh.m_staticVertices.empty());
    auto sameMotion = [](const VertexPNC3T& a, const VertexPNC3T& b)
    {
        return a.m_uv2.m_z == b.m_uv2.m_z && a.m_uv3.m_z == b.m_uv3.m_z && a.m_uv3.m_x == b.m_uv3.m_x &&
               a.m_uv3.m_w == b.m_uv3.m_w;
    };
    // Start cap's inner upper vertex as the band's first upper one; stop
    // cap's inner upper vertex as the band's last upper one.
    EXPECT_TRUE(sameMotion(vertices[3], vertices[5]));
    EXPECT_TRUE(sameMotion(vertices[9], vertices[7]));
    // The outer upper vertices sway on their own phase.
    EXPECT_FALSE(sameMotion(vertices[1], vertices[5]));
    EXPECT_EQ(vertices[0].m_uv3.m_x, 0.0f);
    expectIndicesInRange(builder.m_mesh);
}

// ---------------------------------------------------------------- frame

TEST(FriseFrameBuild, SidesByDirectionWithInclusiveBounds)
{
    const f32 r = std::sqrt(0.5f);
    struct Case
    {
        Vec2d direction;
        u32 side;
    };
    for (const Case& c : {Case{{1, 0}, 0}, Case{{0, -1}, 1}, Case{{0, 1}, 2}, Case{{-1, 0}, 3}, Case{{-r, r}, 2},
                          Case{{r, -r}, 0}, Case{{r, r}, 0}, Case{{-r, -r}, 1}, Case{{-1, -0.01f}, 3}})
        EXPECT_EQ(FriseBuilder::getZoneId_InFrame(c.direction), c.side) << c.direction.x << " " << c.direction.y;
}

TEST(FriseFrameBuild, LoopingRectangleHasOneRunPerSideAndFourCornerSquares)
{
    FriseBuildSettings settings = methodSettings(MethodFrame);
    const FriseBuildShape shape = makeShape({{0, 0}, {4, 0}, {4, 3}, {0, 3}}, true);
    FriseBuilder builder(settings, shape);
    builder.build();
    const u32 sides[] = {2, 3, 1, 0};
    ASSERT_EQ(builder.m_edgeRuns.size(), 4u);
    for (u32 i = 0; i < 4; ++i)
    {
        EXPECT_EQ(builder.m_edgeRuns[i].m_zoneId, sides[i]);
        EXPECT_EQ(builder.m_edgeRuns[i].m_idEdgeStart, (i + 1) % 4);
        EXPECT_EQ(builder.m_edgeRuns[i].m_edgeCount, 1u);
    }
    // A corner square then a one-quad band per run, all in one list.
    const auto& vertices = builder.m_mesh.m_staticVertices;
    ASSERT_EQ(vertices.size(), 32u);
    EXPECT_EQ(builder.m_mesh.m_staticIndexLists[0].m_indices.size(), 48u);
    // The first run (side 2) starts with its corner square from the lower
    // half of the texture, then its band at V 0.375 to 0.5.
    EXPECT_FLOAT_EQ(vertices[0].m_uv.y, 1.0f);
    EXPECT_FLOAT_EQ(vertices[3].m_uv.y, 0.875f);
    EXPECT_FLOAT_EQ(vertices[4].m_uv.y, 0.5f);
    EXPECT_FLOAT_EQ(vertices[5].m_uv.y, 0.375f);
    // Frames keep no collision.
    EXPECT_TRUE(builder.m_collision.empty());
    expectIndicesInRange(builder.m_mesh);
}

TEST(FriseFrameBuild, OpenFrameStartsAtTheFirstEdgeWithoutACornerThere)
{
    FriseBuildSettings settings = methodSettings(MethodFrame);
    const FriseBuildShape shape = makeShape({{0, 0}, {4, 0}, {4, 3}});
    FriseBuilder builder(settings, shape);
    builder.build();
    ASSERT_EQ(builder.m_edgeRuns.size(), 2u);
    EXPECT_EQ(builder.m_edgeRuns[0].m_idEdgeStart, 0u);
    EXPECT_EQ(builder.m_edgeRuns[0].m_zoneId, 0u);
    // Band of side 0, corner square and band of side 2.
    const auto& vertices = builder.m_mesh.m_staticVertices;
    ASSERT_EQ(vertices.size(), 12u);
    EXPECT_FLOAT_EQ(vertices[1].m_uv.y, 0.0f);
    EXPECT_FLOAT_EQ(vertices[0].m_uv.y, 0.125f);
}

TEST(FriseFrameBuild, ZoneTexturesOutsideTheTableOrTheConfigurationsMeanTheFirstTexture)
{
    FriseBuildSettings settings = methodSettings(MethodFrame);
    settings.m_textures.push_back(settings.m_textures[0]);
    settings.m_textures.push_back(settings.m_textures[0]);
    // Side 0 names texture 2, side 1 one that does not exist, side 2 none;
    // side 3 is past the table.
    settings.m_textureIndexByZone = {2, 7, -1};
    const FriseBuildShape shape = makeShape({{0, 0}, {4, 0}, {4, 3}, {0, 3}}, true);
    FriseBuilder builder(settings, shape);
    builder.build();
    ASSERT_EQ(builder.m_edgeRuns.size(), 4u);
    for (const edgeRun& run : builder.m_edgeRuns)
        EXPECT_EQ(run.m_idTex, run.m_zoneId == 0 ? 2 : 0) << "side " << run.m_zoneId;
    // Everything is drawn with the frame's first texture.
    EXPECT_EQ(builder.m_mesh.m_staticIndexLists[0].m_indices.size(), 48u);
    EXPECT_TRUE(builder.m_mesh.m_staticIndexLists[2].m_indices.empty());
}

// ---------------------------------------------------------------- atlas

class FriseAtlasBuild : public ::testing::Test
{
protected:
    void addEntry(i32 index, std::initializer_list<Vec2d> uvs)
    {
        UVdata data;
        for (const Vec2d& uv : uvs)
            data.m_uvs.push_back(uv);
        m_atlas.m_uvData[index] = data;
    }

    FriseBuilder& build(std::initializer_list<Vec2d> points, bool loop = false)
    {
        m_settings.m_textures[0].m_atlas = &m_atlas;
        m_shape = makeShape(points, loop);
        m_builder = std::make_unique<FriseBuilder>(m_settings, m_shape);
        m_builder->build();
        return *m_builder;
    }

    UVAtlas m_atlas;
    FriseBuildSettings m_settings = methodSettings(MethodAtlas, 2.0f);
    FriseBuildShape m_shape;
    std::unique_ptr<FriseBuilder> m_builder;
};

TEST_F(FriseAtlasBuild, RectangleSpansTheWholePointListOnceAndHasNoCollision)
{
    addEntry(0, {{0.25f, 0.0f}, {0.5f, 0.5f}});
    for (bool flipped : {false, true})
    {
        for (bool loop : {false, true})
        {
            m_settings.m_uvXFlip = flipped;
            const FriseBuilder& builder = build({{0, 0}, {5, 0}, {5, 3}}, loop);
            const auto& vertices = builder.m_mesh.m_staticVertices;
            ASSERT_GE(vertices.size(), 4u);
            EXPECT_NEAR(vertices.front().m_uv.x, flipped ? 0.5f : 0.25f, 1e-5f) << loop;
            EXPECT_NEAR(vertices.back().m_uv.x, flipped ? 0.25f : 0.5f, 1e-5f) << loop;
            EXPECT_TRUE(builder.m_collision.empty());
            expectIndicesInRange(builder.m_mesh);
        }
    }
}

TEST_F(FriseAtlasBuild, FixedRatioSetsTheHeightFromTheRectangleAndTheLength)
{
    addEntry(0, {{0.25f, 0.0f}, {0.5f, 0.5f}});
    m_settings.m_atlasRatioFixed = true;
    const FriseBuilder& builder = build({{0, 0}, {10, 0}});
    EXPECT_FLOAT_EQ(builder.m_rd.m_height, 10.0f);
    const auto& vertices = builder.m_mesh.m_staticVertices;
    ASSERT_EQ(vertices.size(), 4u);
    EXPECT_NEAR(vertices[1].m_pos.y - vertices[0].m_pos.y, 10.0f, 1e-4f);
    EXPECT_NEAR(vertices[2].m_pos.x - vertices[0].m_pos.x, 10.0f, 1e-4f);
}

TEST_F(FriseAtlasBuild, IndexPastTheAtlasDrawsTheLastEntryAndIsKept)
{
    addEntry(0, {{0.0f, 0.0f}, {0.1f, 0.1f}});
    addEntry(1, {{0.0f, 0.0f}, {0.2f, 0.2f}});
    addEntry(2, {{0.5f, 0.0f}, {0.75f, 0.25f}});
    m_settings.m_atlasIndex = 7;
    const FriseBuilder& builder = build({{0, 0}, {2, 0}});
    EXPECT_EQ(builder.m_atlasIndex, 2u);
    ASSERT_FALSE(builder.m_mesh.m_staticVertices.empty());
    EXPECT_NEAR(builder.m_mesh.m_staticVertices.front().m_uv.x, 0.5f, 1e-5f);
}

TEST_F(FriseAtlasBuild, PointShapeIsFilledFromItsSubIndexAndCentredOnTheFrieze)
{
    addEntry(0, {{0.0f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.5f}, {0.0f, 0.5f}});
    m_settings.m_height = 1.0f;
    m_settings.m_atlasSubIndex = 1;
    const FriseBuilder& builder = build({{0, 0}, {3, 0}});
    const auto& vertices = builder.m_mesh.m_staticVertices;
    ASSERT_EQ(vertices.size(), 4u);
    EXPECT_EQ(builder.m_mesh.m_staticIndexLists[0].m_indices.size(), 6u);
    // Point 0 of the shape is UV point 1, at (+0.25 x width, +0.25 x height).
    EXPECT_FLOAT_EQ(vertices[0].m_uv.x, 0.5f);
    EXPECT_FLOAT_EQ(vertices[0].m_uv.y, 0.0f);
    EXPECT_NEAR(vertices[0].m_pos.x, 0.5f, 1e-5f);
    EXPECT_NEAR(vertices[0].m_pos.y, 0.25f, 1e-5f);
    // No depth offsets nor parameters: flat at depth 0.
    for (const VertexPCT& vertex : vertices)
        EXPECT_EQ(vertex.m_pos.z, 0.0f);
    EXPECT_EQ(builder.m_zMin, 0.0f);
    EXPECT_EQ(builder.m_zMax, 0.0f);
    EXPECT_TRUE(builder.m_rd.hasFlag(RecomputeData::FlagAtlasPoints));
}

TEST_F(FriseAtlasBuild, MeshTrianglesNamingMissingPointsAreLeftOut)
{
    addEntry(0, {{0.0f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.5f}, {0.0f, 0.5f}});
    UVparameters& parameters = m_atlas.m_uvParams[0];
    UVparameters::Triangle good;
    good.index[0] = 0;
    good.index[1] = 1;
    good.index[2] = 2;
    UVparameters::Triangle bad;
    bad.index[0] = 0;
    bad.index[1] = 2;
    bad.index[2] = 70000;
    parameters.m_triangles.push_back(good);
    parameters.m_triangles.push_back(bad);
    // One parameter per point, then one more: a parameter past the entry's
    // points is never read and does not stop the others from being used. A
    // list too short for the points is not used at all.
    for (u32 count : {4u, 5u, 3u})
    {
        parameters.m_params.clear();
        for (f32 depth : {0.5f, -0.25f, 0.0f, 0.0f, 9.0f})
        {
            if (parameters.m_params.size() < count)
                parameters.m_params.push_back(UVparameters::Parameters{1.0f, depth});
        }
        const FriseBuilder& builder = build({{0, 0}, {3, 0}});
        const auto& vertices = builder.m_mesh.m_staticVertices;
        ASSERT_EQ(vertices.size(), 4u);
        EXPECT_EQ(builder.m_mesh.m_staticIndexLists[0].m_indices, (std::vector<u16>{0, 1, 2}));
        // The parameters' depths move the vertices and widen the depth range.
        const bool used = count >= 4u;
        EXPECT_FLOAT_EQ(vertices[0].m_pos.z, used ? 0.5f : 0.0f) << count;
        EXPECT_FLOAT_EQ(builder.m_zMin, used ? -0.25f : 0.0f) << count;
        EXPECT_FLOAT_EQ(builder.m_zMax, used ? 0.5f : 0.0f) << count;
    }
}

// ---------------------------------------------------------------- dispatch

TEST(FriseBuildDispatch, EveryMethodBuildsAClosedListAndKeepsCollisionAsItShould)
{
    UVAtlas atlas;
    atlas.m_uvData[0].m_uvs.push_back(Vec2d(0.0f, 0.0f));
    atlas.m_uvData[0].m_uvs.push_back(Vec2d(0.5f, 0.5f));
    const FriseBuildShape shape = makeShape({{0, 0}, {6, 0}, {7, 4}, {1, 5}}, true);
    for (u32 method = 0; method <= 14; ++method)
    {
        FriseBuildSettings settings = methodSettings(method);
        settings.m_textures[0].m_atlas = &atlas;
        // The roundness method takes its textures by direction sector.
        settings.m_textureIndexBySector.assign(16, 0);
        FriseBuilder builder(settings, shape);
        builder.build();
        const FriseMeshBuildData& mesh = builder.m_mesh;
        // Water methods draw no band: they make water edges. The overlay
        // method lays sprites of a sprite atlas only (its own tests).
        const bool water = method == 4 || method == 7;
        if (method != 9)
            EXPECT_GT(water ? builder.m_fluidEdges.size() : mesh.m_staticVertices.size() + mesh.m_animVertices.size(),
                      0u)
                << "method " << method;
        else
            EXPECT_TRUE(mesh.m_staticVertices.empty());
        expectIndicesInRange(mesh);
        const bool noCollision = method == MethodAtlas || method == MethodFrame || method == 9;
        EXPECT_EQ(builder.m_collision.empty(), noCollision) << "method " << method;
    }
}
} // namespace
} // namespace ZOR
