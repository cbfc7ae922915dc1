// The zone and sector build methods (the pipe also with rounded collision),
// the frame, water and atlas methods on reference point lists, against
// golden files in tests/data/frieze written
// by make_zone_goldens.py, make_fluid_goldens.py and make_atlas_goldens.py,
// models of the build rules written apart from the engine; the shapes and
// settings here are the ones they describe.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FriezeGoldenCompare.h"
#include "FriezeTestShapes.h"
#include "FriezeZoneMethod.h"
#include "TestData.h"
#include "engine/display/UVAtlas.h"
#include "engine/display/frieze/FriseBuilder.h"

namespace ZOR
{
namespace
{
std::string num(f32 value)
{
    return test::goldenNumber(value);
}

struct GoldenCase
{
    u32 method;
    const char* shape;
};

// Printed by its fields, so that the listed test names do not hold the case's bytes.
void PrintTo(const GoldenCase& c, std::ostream* os)
{
    *os << "method " << c.method << ", " << c.shape;
}

FriseBuildSettings zoneSettings(u32 method)
{
    FriseBuildSettings settings;
    settings.m_buildMethod = method;
    settings.m_height = 1.0f;
    settings.m_width = 1.5f;
    settings.m_zVtxUp = 0.1f;
    settings.m_zVtxDown = -0.1f;
    settings.m_collisionBuild = true;
    FriseBuildTexture band;
    band.m_color = ColorInteger(0xC0336699u);
    band.m_alphaUp = 128;
    band.m_alphaBorder = 64;
    band.m_collisionBuild = true;
    settings.m_textures.push_back(band);
    settings.m_textureIndexBySector.assign(17, 0);
    settings.m_patchBorderRatio = 0.5f;
    settings.m_patchSizeRatio = 1.0f;
    settings.m_collisionPatchLimit = 1.0f;
    return settings;
}

std::string dump(const FriseBuilder& builder)
{
    std::ostringstream out;
    out << "runs " << builder.m_edgeRuns.size() << "\n";
    for (const edgeRun& run : builder.m_edgeRuns)
        out << "r " << run.m_idEdgeStart << " " << run.m_edgeCount << " " << run.m_zoneId << "\n";
    out << "vertices " << builder.m_mesh.m_staticVertices.size() << "\n";
    for (const VertexPCT& v : builder.m_mesh.m_staticVertices)
    {
        out << "v " << num(v.m_pos.x) << " " << num(v.m_pos.y) << " " << num(v.m_pos.z) << " "
            << test::goldenColor(v.m_color.getAsU32()) << " " << num(v.m_uv.x) << " " << num(v.m_uv.y) << "\n";
    }
    for (u32 t = 0; t < builder.m_mesh.m_staticIndexLists.size(); ++t)
    {
        out << "list " << t;
        for (u16 index : builder.m_mesh.m_staticIndexLists[t].m_indices)
            out << " " << index;
        out << "\n";
    }
    test::dumpCollision(builder.m_collision, out);
    return out.str();
}

class FriseZoneGolden : public ::testing::TestWithParam<GoldenCase>
{
};

TEST_P(FriseZoneGolden, BuildMatchesTheModel)
{
    const GoldenCase c = GetParam();
    const std::string name = "zone" + std::to_string(c.method) + "_" + c.shape;
    const std::string golden = test::readGolden(name);
    ASSERT_FALSE(golden.empty());

    const FriseBuildSettings settings = zoneSettings(c.method);
    const FriseBuildShape shape = test::referenceShape(c.shape);
    FriseBuilder builder(settings, shape);
    test::buildZoneMethod(builder);
    const std::string actual = dump(builder);

    test::expectGoldenMatch(actual, golden);
}

std::vector<GoldenCase> goldenCases()
{
    std::vector<GoldenCase> cases;
    for (const u32 method : {0u, 3u, 11u, 5u, 12u, 10u})
        for (const char* shape : {"open", "loop", "zigzag", "snap_rounded", "square_rounded", "holes"})
            cases.push_back(GoldenCase{method, shape});
    // Method 6's longer caps fold the loops away.
    for (const u32 method : {2u, 13u, 6u})
        for (const char* shape : {"open", "loop", "zigzag", "snap_rounded", "square_rounded", "holes"})
            if (method != 6 || !test::referenceShape(shape).m_loop)
                cases.push_back(GoldenCase{method, shape});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Methods, FriseZoneGolden, ::testing::ValuesIn(goldenCases()),
                         [](const ::testing::TestParamInfo<GoldenCase>& info)
                         { return "method" + std::to_string(info.param.method) + "_" + info.param.shape; });
// The pipe with a texture per zone, each with its own collision offset, and
// rounded collision joints: against the pipe_rounded golden files of
// make_zone_goldens.py.
class FrisePipeRoundedGolden : public ::testing::TestWithParam<const char*>
{
};

TEST_P(FrisePipeRoundedGolden, RoundedCollisionMatchesTheModel)
{
    const std::string shapeName = GetParam();
    const std::string golden = test::readGolden("pipe_rounded_" + shapeName);
    ASSERT_FALSE(golden.empty());

    FriseBuildSettings settings = zoneSettings(5);
    // Zone 0 texture 1, zone 1 texture 0, zone 2 texture 2, zone 3 texture 3.
    settings.m_textures.resize(4, settings.m_textures[0]);
    const f32 offsets[4] = {0.7f, 0.2f, 0.4f, 0.6f};
    for (u32 t = 0; t < 4; ++t)
        settings.m_textures[t].m_collisionOffset = offsets[t];
    settings.m_textureIndexByZone = {1, 0, 2, 3};
    settings.m_isSmoothCollision = true;
    settings.m_smoothCollision = 2.0f;
    const FriseBuildShape shape = test::referenceShape(shapeName);
    FriseBuilder builder(settings, shape);
    test::buildZoneMethod(builder);
    test::expectGoldenMatch(dump(builder), golden);
}

INSTANTIATE_TEST_SUITE_P(Shapes, FrisePipeRoundedGolden,
                         ::testing::Values("open", "loop", "zigzag", "snap_rounded", "square_rounded"));

// The water methods: their water edges (corners, UVs, colours, subdivision,
// lines) and the collision polylines along them, against the golden files of
// make_fluid_goldens.py.
std::string dumpFluid(const FriseBuilder& builder)
{
    std::ostringstream out;
    out << "fluid " << builder.m_fluidEdges.size() << "\n";
    for (const FriseFluidEdge& f : builder.m_fluidEdges)
    {
        out << "f";
        for (const Vec2d& p : f.m_pos)
            out << " " << num(p.x) << " " << num(p.y);
        for (const Vec2d& uv : f.m_uv)
            out << " " << num(uv.x) << " " << num(uv.y);
        for (u32 k = 0; k < 4; ++k)
            out << " " << test::goldenColor(f.m_colors[k].getAsU32());
        out << " " << f.m_subdivisionCount << " " << f.m_pointCapacity << " " << num(f.m_length) << " "
            << f.m_visualLine.m_index << " " << f.m_visualLine.m_pointCount << " " << f.m_collisionLines[0].m_index
            << " " << f.m_collisionLines[1].m_index << "\n";
    }
    test::dumpCollision(builder.m_collision, out);
    return out.str();
}

class FriseFluidGolden : public ::testing::TestWithParam<GoldenCase>
{
};

TEST_P(FriseFluidGolden, WaterEdgesMatchTheModel)
{
    const GoldenCase c = GetParam();
    const std::string name = "fluid" + std::to_string(c.method) + "_" + c.shape;
    const std::string golden = test::readGolden(name);
    ASSERT_FALSE(golden.empty());

    FriseBuildSettings settings = zoneSettings(c.method);
    settings.m_fluidSubdivisionLength = 0.5f;
    settings.m_fluidPointsPerStep = 2;
    settings.m_fluidStringSides = 2;
    const FriseBuildShape shape = test::referenceShape(c.shape);
    FriseBuilder builder(settings, shape);
    builder.build();
    test::expectGoldenMatch(dumpFluid(builder), golden);
}

std::vector<GoldenCase> fluidCases()
{
    std::vector<GoldenCase> cases;
    for (const u32 method : {4u, 7u})
        for (const char* shape : {"open", "loop", "zigzag", "snap_rounded", "square_rounded", "holes"})
            cases.push_back(GoldenCase{method, shape});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Methods, FriseFluidGolden, ::testing::ValuesIn(fluidCases()),
                         [](const ::testing::TestParamInfo<GoldenCase>& info)
                         { return "method" + std::to_string(info.param.method) + "_" + info.param.shape; });
// The atlas method: a rectangle entry stretched along the reference point
// lists, and a shape entry with its own triangles and depths, against the
// golden files of make_atlas_goldens.py.
class FriseAtlasGolden : public ::testing::TestWithParam<const char*>
{
};

TEST_P(FriseAtlasGolden, AtlasBuildMatchesTheModel)
{
    const std::string shapeName = GetParam();
    const std::string golden = test::readGolden("atlas_" + shapeName);
    ASSERT_FALSE(golden.empty());

    UVAtlas atlas;
    if (shapeName == "shape")
    {
        const Vec2d uvs[5] = {{0.1f, 0.1f}, {0.5f, 0.0f}, {0.9f, 0.2f}, {0.7f, 0.6f}, {0.2f, 0.5f}};
        const f32 depths[5] = {0.1f, -0.2f, 0.0f, 0.3f, 0.0f};
        UVparameters& parameters = atlas.m_uvParams[0];
        for (u32 i = 0; i < 5; ++i)
        {
            atlas.m_uvData[0].m_uvs.push_back(uvs[i]);
            parameters.m_params.push_back(UVparameters::Parameters{1.0f, depths[i]});
        }
        for (const u32 first : {2u, 3u, 4u})
        {
            UVparameters::Triangle triangle;
            triangle.index[0] = 0;
            triangle.index[1] = first - 1;
            triangle.index[2] = first;
            parameters.m_triangles.push_back(triangle);
        }
    }
    else
    {
        atlas.m_uvData[0].m_uvs.push_back(Vec2d(0.25f, 0.0f));
        atlas.m_uvData[0].m_uvs.push_back(Vec2d(0.5f, 0.5f));
    }
    FriseBuildSettings settings = zoneSettings(8);
    settings.m_textures[0].m_atlas = &atlas;
    const FriseBuildShape shape = test::referenceShape(shapeName == "shape" ? "open" : shapeName);
    FriseBuilder builder(settings, shape);
    builder.build();
    const std::string dumped = dump(builder);
    // The vertices and the list only.
    const size_t from = dumped.find("vertices");
    const size_t to = dumped.find("collision");
    test::expectGoldenMatch(dumped.substr(from, to - from), golden);
    EXPECT_TRUE(builder.m_collision.empty());
}

INSTANTIATE_TEST_SUITE_P(Shapes, FriseAtlasGolden,
                         ::testing::Values("open", "loop", "zigzag", "snap_rounded", "square_rounded", "holes",
                                           "shape"));
} // namespace
} // namespace ZOR
