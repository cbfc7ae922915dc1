// The water build methods: water edges cut from the edge list, their
// borders, UVs and colours, the surface collision lines and outline, and the
// water data a water frieze keeps.

#include <gtest/gtest.h>

#include <cmath>

#include "EngineObjects.h"
#include "FriezeTestShapes.h"
#include "engine/display/frieze/Frise.h"
#include "engine/display/frieze/FriseBuilder.h"
#include "engine/display/frieze/FriseConfig.h"
#include "engine/display/frieze/FriseData.h"

namespace ZOR
{
namespace
{
using test::makeSettings;
using test::makeShape;

constexpr u32 MethodFluid = 4;
constexpr u32 MethodString = 7;

FriseBuildSettings fluidSettings(u32 method = MethodFluid, bool collision = true)
{
    FriseBuildSettings settings = makeSettings(false, collision);
    settings.m_buildMethod = method;
    settings.m_textures[0].m_color = ColorInteger(0xFF102030u);
    settings.m_textures[0].m_alphaBorder = 0x40;
    settings.m_fluidSubdivisionLength = 0.5f;
    return settings;
}

void expectNear(const Vec2d& actual, const Vec2d& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
}

// A frieze built by a water configuration over (0, 0), (4, 0), (8, 1); the
// configuration gets the water texture.
struct WaterFrise : Frise
{
    void build(FriseConfig& config)
    {
        FriseTextureConfig texture;
        texture.m_gfxMaterial.getTexturePath(TextureSetSubID(0)) = Path("water.tga");
        config.m_textures.push_back(texture);
        m_template = &config;
        for (const Vec2d& p : {Vec2d(0, 0), Vec2d(4, 0), Vec2d(8, 1)})
            m_pointList.addPoint(p);
        forceRecomputeData(false);
    }
};

TEST(FriseFluidBuild, OpenLineGivesOneWaterEdgePerEdgeWithSquareOuterBorders)
{
    const FriseBuildSettings settings = fluidSettings();
    const FriseBuildShape shape = makeShape({{0, 0}, {4, 0}, {8, 2}});
    FriseBuilder builder(settings, shape);
    builder.build();
    ASSERT_EQ(builder.m_fluidEdges.size(), 2u);
    const FriseFluidEdge& first = builder.m_fluidEdges[0];
    const FriseFluidEdge& second = builder.m_fluidEdges[1];
    // The first starts square to its edge (nothing before it).
    EXPECT_NEAR((first.m_pos[1] - first.m_pos[0]).dot(builder.m_edges[0].m_direction), 0.0f, 1e-5f);
    // Each ends where the next starts; the last at the last edge's end border.
    expectNear(first.m_pos[2], second.m_pos[0], "joint, lower");
    expectNear(first.m_pos[3], second.m_pos[1], "joint, upper");
    expectNear(second.m_pos[2], builder.m_edges[1].m_points[2], "end, lower");
    expectNear(second.m_pos[3], builder.m_edges[1].m_points[3], "end, upper");
    // Subdivisions: the lower border's length over 0.5, at most 128.
    EXPECT_EQ(first.m_subdivisionCount, u32(std::ceil(first.m_length / 0.5f)));
    EXPECT_EQ(first.m_pointCapacity, first.m_subdivisionCount > 8 ? 16u : 8u);
    // End colours at the open ends only; the joint takes the band colours.
    const ColorInteger down(0xFF102030u);
    const ColorInteger downEnd(0x40102030u);
    EXPECT_EQ(first.m_colors[0], downEnd);
    EXPECT_EQ(first.m_colors[2], down);
    EXPECT_EQ(second.m_colors[0], down);
    EXPECT_EQ(second.m_colors[2], downEnd);
    // One collision line per water edge along its surface, no band.
    ASSERT_EQ(builder.m_collision.size(), 2u);
    EXPECT_EQ(builder.m_fluidEdges[1].m_collisionLines[0].m_index, 1);
    EXPECT_EQ(builder.m_collision[0].m_points.size(), first.m_collisionLines[0].m_pointCount);
    expectNear(builder.m_collision[0].m_points.back().m_pos, first.m_collisionLines[0].m_end, "line end");
    EXPECT_TRUE(builder.m_mesh.m_staticIndexLists[0].m_indices.empty());
}

TEST(FriseFluidBuild, LoopClosesOnTheFirstEdgeWithoutEndColours)
{
    const FriseBuildSettings settings = fluidSettings();
    const FriseBuildShape shape = makeShape({{0, 0}, {6, 0}, {6, 4}, {0, 4}}, true);
    FriseBuilder builder(settings, shape);
    builder.build();
    ASSERT_EQ(builder.m_fluidEdges.size(), 4u);
    expectNear(builder.m_fluidEdges[3].m_pos[2], builder.m_fluidEdges[0].m_pos[0], "closing joint");
    for (const FriseFluidEdge& fluid : builder.m_fluidEdges)
    {
        EXPECT_EQ(fluid.m_colors[0], ColorInteger(0xFF102030u));
        EXPECT_EQ(fluid.m_colors[2], ColorInteger(0xFF102030u));
    }
}

TEST(FriseFluidBuild, HiddenEdgeEndsTheWaterEdgeBeforeItAndStartsNone)
{
    const FriseBuildSettings settings = fluidSettings();
    FriseBuildShape shape = makeShape({{0, 0}, {4, 0}, {8, 0}, {12, 0}});
    shape.m_points[1].m_holeMode = 2;
    FriseBuilder builder(settings, shape);
    builder.build();
    ASSERT_EQ(builder.m_fluidEdges.size(), 2u);
    const FriseFluidEdge& before = builder.m_fluidEdges[0];
    const FriseFluidEdge& after = builder.m_fluidEdges[1];
    EXPECT_EQ(before.m_visualLine.m_index, 0);
    EXPECT_EQ(after.m_visualLine.m_index, 2);
    // Both borders at the hole stand square to the water edges' own edges.
    EXPECT_NEAR((before.m_pos[3] - before.m_pos[2]).dot(builder.m_edges[0].m_direction), 0.0f, 1e-5f);
    EXPECT_NEAR((after.m_pos[1] - after.m_pos[0]).dot(builder.m_edges[2].m_direction), 0.0f, 1e-5f);
}

TEST(FriseFluidBuild, VerticalUvsFollowTheFriezesStartSizeAndFlip)
{
    for (bool flip : {false, true})
    {
        FriseBuildSettings settings = fluidSettings();
        settings.m_uvYFlip = flip;
        settings.m_uvYStart = 0.2f;
        settings.m_uvYSize = 0.5f;
        const FriseBuildShape shape = makeShape({{0, 0}, {4, 0}});
        FriseBuilder builder(settings, shape);
        builder.build();
        ASSERT_EQ(builder.m_fluidEdges.size(), 1u);
        const FriseFluidEdge& fluid = builder.m_fluidEdges[0];
        EXPECT_FLOAT_EQ(fluid.m_uv[0].y, flip ? 0.2f : 0.7f);
        EXPECT_FLOAT_EQ(fluid.m_uv[1].y, flip ? 0.5f : 0.2f);
        EXPECT_FLOAT_EQ(fluid.m_uv[3].y, flip ? 0.5f : 0.2f);
    }
}

TEST(FriseFluidBuild, StringCollidesOnBothSidesTheSecondVisitedBackwards)
{
    FriseBuildSettings settings = fluidSettings(MethodString);
    settings.m_fluidStringSides = 2;
    const FriseBuildShape shape = makeShape({{0, 0}, {4, 0}, {8, 1}});
    FriseBuilder builder(settings, shape);
    builder.build();
    ASSERT_EQ(builder.m_fluidEdges.size(), 2u);
    ASSERT_EQ(builder.m_collision.size(), 4u);
    EXPECT_EQ(builder.m_fluidEdges[0].m_collisionLines[0].m_index, 0);
    EXPECT_EQ(builder.m_fluidEdges[1].m_collisionLines[0].m_index, 1);
    EXPECT_EQ(builder.m_fluidEdges[1].m_collisionLines[1].m_index, 2);
    EXPECT_EQ(builder.m_fluidEdges[0].m_collisionLines[1].m_index, 3);
    // The back line runs against the edge.
    const FriseFluidLine& back = builder.m_fluidEdges[0].m_collisionLines[1];
    expectNear(back.m_start, builder.m_fluidEdges[0].m_collisionLines[0].m_end, "back line start");
}

TEST(FriseFluidBuild, SwimmingRegionOutlinesTheSurface)
{
    for (bool swim : {false, true})
    {
        FriseBuildSettings settings = fluidSettings();
        settings.m_regionIsSwim = swim;
        const FriseBuildShape shape = makeShape({{0, 0}, {4, 0}, {4, -3}, {0, -3}}, true);
        FriseBuilder builder(settings, shape);
        builder.build();
        if (!swim)
        {
            EXPECT_TRUE(builder.m_fluidVisualPoints.empty());
            continue;
        }
        const std::vector<Vec2d>& points = builder.m_fluidVisualPoints;
        ASSERT_GE(points.size(), 5u);
        expectNear(points.back(), points.front(), "closed");
        const FriseFluidLine& line = builder.m_fluidEdges[0].m_visualLine;
        EXPECT_EQ(line.m_firstPoint, 0u);
        expectNear(points[line.m_firstPoint], line.m_start, "surface start");
    }
}

TEST(FriseFluidBuild, WaterFriezeKeepsItsEdgesAndLevelsInItsWaterData)
{
    EngineObjects engine;
    FriseConfig config;
    config.m_buildMethod = FriseConfig::BuildMethod_Fluid;
    config.m_height = 1.0f;
    config.m_width = 1.0f;
    config.m_fluid.m_levelsBefore = 1;
    config.m_fluid.m_levelsAfter = 2;
    config.m_fluid.m_perpNegEnabled = 1;
    config.m_fluid.m_perpNegExtent = 2.0f;
    config.m_fluid.m_perpNegZ = 0.5f;
    config.m_fluid.m_heightMin = -0.5f;
    // Waves may rise to twice the band above its upper border.
    config.m_fluid.m_heightMax = 2.0f;
    // Layers 1 and 2 colour the water edges; a fourth layer gets no colour.
    config.m_fluid.m_layers.clear();
    for (const Color& color : {Color(0.3f, 0.3f, 0.3f, 0.3f), Color(1.0f, 0.5f, 0.0f, 1.0f),
                               Color(0.25f, 0.0f, 1.0f, 0.5f), Color(0.1f, 0.1f, 0.1f, 0.1f)})
    {
        FluidFriseLayer layer;
        layer.m_color = color;
        config.m_fluid.m_layers.push_back(layer);
    }
    WaterFrise frise;
    frise.build(config);
    ASSERT_NE(frise.getMeshFluidData(), nullptr);
    const DataFluid& fluid = frise.getMeshFluidData()->m_fluid;
    ASSERT_EQ(fluid.m_edgeFluids.size(), 2u);
    // Per edge 1 + 1 + 2 levels, and one side level.
    EXPECT_EQ(fluid.m_edgeFluidLevels.size(), 2u * 4u + 2u);
    EXPECT_EQ(fluid.getFrieze(), &frise);
    EXPECT_FLOAT_EQ(frise.m_zMin, -1.5f);
    EXPECT_GT(frise.getMeshFluidData()->m_localAabb.getWidth(), 7.9f);
    // Each edge's box: its quad, grown to where the heights may take the
    // surface (heightMin -0.5 and heightMax 2 of the quad's height).
    for (const EdgeFluid& edge : fluid.m_edgeFluids)
    {
        const Vec2d* c = edge.m_corners.data();
        const Vec2d up0 = c[1] - c[0];
        const Vec2d up2 = c[3] - c[2];
        AABB expected(c[0]);
        for (const Vec2d& p :
             {c[1], c[2], c[3], c[0] - up0 * 0.5f, c[1] + up0 * 2.0f, c[2] - up2 * 0.5f, c[3] + up2 * 2.0f})
            expected.grow(p);
        expectNear(edge.m_localBox.m_min, expected.m_min, "edge box min");
        expectNear(edge.m_localBox.m_max, expected.m_max, "edge box max");
    }
    // Each edge's box holds its corners and the height its waves may reach:
    // the first edge's upper start corner (0, 0.5) lies one band height, 1,
    // above its lower one, so its box reaches up to 0.5 + 2 x 1.
    const EdgeFluid& first = fluid.m_edgeFluids[0];
    for (const Vec2d& corner : first.m_corners)
    {
        EXPECT_GE(corner.x, first.m_localBox.getMin().x);
        EXPECT_GE(corner.y, first.m_localBox.getMin().y);
        EXPECT_LE(corner.x, first.m_localBox.getMax().x);
    }
    EXPECT_GE(first.m_localBox.getMax().y, 2.5f - 1e-4f);
    // Layer colours: alpha in the top byte, then blue, green and red, each
    // channel 256 x its value kept within 0..255 (256 x 1 gives 255).
    for (const EdgeFluid& edge : fluid.m_edgeFluids)
        for (u32 k = 0; k < 4; ++k)
        {
            EXPECT_EQ(edge.m_colors[4 + k].getAsU32(), 0xFF0080FFu) << k;
            EXPECT_EQ(edge.m_colors[8 + k].getAsU32(), 0x80FF0040u) << k;
        }
}

TEST(FriseFluidBuild, WaterDataFindsItsFriezeOnlyWhileTheFriezeLives)
{
    // The water data names its frieze by reference: a copy that outlives the
    // frieze finds none rather than a destroyed one.
    EngineObjects engine(false);
    DataFluid copy;
    {
        Frise frise;
        DataFluid fluid;
        fluid.setFrieze(&frise);
        copy = fluid;
        EXPECT_EQ(copy.getFrieze(), &frise);
    }
    EXPECT_EQ(copy.getFrieze(), nullptr);
}

// A translation moves every water edge's world box by the delta once, though
// several levels (the layers) draw each edge.
TEST(FriseFluidBuild, ATranslationMovesEachWaterEdgeBoxOnce)
{
    EngineObjects engine;
    FriseConfig config;
    config.m_buildMethod = FriseConfig::BuildMethod_Fluid;
    config.m_height = 1.0f;
    config.m_width = 1.0f;
    config.m_fluid.m_levelsAfter = 2;
    WaterFrise frise;
    frise.build(config);
    ASSERT_NE(frise.getMeshFluidData(), nullptr);
    DataFluid& fluid = frise.getMeshFluidData()->m_fluid;
    ASSERT_EQ(fluid.m_edgeFluids.size(), 2u);
    ASSERT_GT(fluid.m_edgeFluidLevels.size(), fluid.m_edgeFluids.size());
    std::vector<AABB> before;
    for (const EdgeFluid& edge : fluid.m_edgeFluids)
        before.push_back(edge.m_worldBox);
    const Vec2d delta(3.0f, -2.0f);
    frise.updateFluidData(delta);
    for (size_t i = 0; i < before.size(); ++i)
    {
        expectNear(fluid.m_edgeFluids[i].m_worldBox.m_min, before[i].m_min + delta, "edge box min");
        expectNear(fluid.m_edgeFluids[i].m_worldBox.m_max, before[i].m_max + delta, "edge box max");
    }
}

TEST(FriseFluidBuild, NewWaterEdgeStartsWithFullSubdivisionAndAnEmptyBox)
{
    const EdgeFluid edge;
    EXPECT_EQ(edge.m_pointCount, 128u);
    EXPECT_EQ(edge.m_pointCountPow2, 8u);
    EXPECT_EQ(edge.m_corners.size(), 4u);
    EXPECT_EQ(edge.m_colors.size(), 12u);
    EXPECT_EQ(edge.m_collisionLines.size(), 2u);
    EXPECT_EQ(edge.m_visualLine.m_index, -1);
    EXPECT_FLOAT_EQ(edge.m_localBox.getMin().x, 3.4028235e38f);
    EXPECT_FLOAT_EQ(edge.m_localBox.getMax().y, -3.4028235e38f);
    EXPECT_FLOAT_EQ(edge.m_worldBox.getMax().x, 0.0f);
}
} // namespace
} // namespace ZOR
