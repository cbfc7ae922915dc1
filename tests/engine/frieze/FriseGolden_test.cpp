// The generic build of reference shapes (open, looping, with a collision
// hole and a visual hole, a zigzag whose teeth fold the band, variants
// whose fill and collision corners are rounded, two whose points scale the
// band and whose line lies off the band's middle, and a closed square whose
// band's corners are rounded too, drawn static or animated and welded as
// the frieze's meshes are) against golden files in tests/data/frieze. Those files are written by make_goldens.py next
// to them, a model of the build rules written apart from the engine; the shapes and settings here are the ones it
// describes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FriezeGoldenCompare.h"
#include "FriezeTestShapes.h"
#include "TestData.h"
#include "engine/display/frieze/FriseBuilder.h"
#include "engine/display/frieze/FriseMeshWeld.h"

namespace ZOR
{
namespace
{
std::string num(f32 value)
{
    return test::goldenNumber(value);
}

FriseBuildSettings goldenSettings(const std::string& name)
{
    FriseBuildSettings settings;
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
    FriseBuildTexture fill;
    fill.m_color = ColorInteger(0xFF808080u);
    settings.m_textures.push_back(fill);
    settings.m_fillTextureIndex = 1;
    settings.m_fillZ = 0.25f;
    // The rounded variants round the fill's and the collision's corners.
    if (name.find("_rounded") != std::string::npos)
    {
        settings.m_isSmoothFill = true;
        settings.m_smoothFill = 6.0f;
        settings.m_isSmoothCollision = true;
        settings.m_smoothCollision = 5.0f;
    }
    // The scaled shapes lay their band off its middle.
    if (name == "offset_scaled")
        settings.m_visualOffset = 0.3f;
    if (name == "offset_scaled_loop")
        settings.m_visualOffset = 0.7f;
    // The square rounds its band's corners; its animated variant sways.
    if (name.rfind("square", 0) == 0)
    {
        settings.m_isSmoothVisual = true;
        settings.m_smoothVisual = 2.0f;
    }
    if (name.size() > 5 && name.compare(name.size() - 5, 5, "_anim") == 0)
    {
        settings.m_vtxAnimSpeed = 1.0f;
        settings.m_vtxAnimSpeedX = 1.5f;
        settings.m_vtxAnimSpeedY = 0.5f;
        settings.m_vtxAnimSyncX = 0.25f;
        settings.m_vtxAnimSyncY = 0.125f;
        settings.m_vtxAnimSync = 0.5f;
        settings.m_vtxAnimAmplitudeX = 0.2f;
        settings.m_vtxAnimAmplitudeY = 0.1f;
    }
    return settings;
}

// The same text layout as the golden files.
std::string dump(const FriseBuilder& builder)
{
    std::ostringstream out;
    out << "edges " << builder.m_edges.size() << "\n";
    for (const edgeFrieze& e : builder.m_edges)
    {
        out << "e " << num(e.m_pos.x) << " " << num(e.m_pos.y) << " " << num(e.m_interDown.x) << " "
            << num(e.m_interDown.y) << " " << num(e.m_interUp.x) << " " << num(e.m_interUp.y) << " "
            << num(e.m_cornerAngle) << " " << num(e.m_normUv);
        for (const Vec2d& p : e.m_points)
            out << " " << num(p.x) << " " << num(p.y);
        out << " " << e.m_idPoint << " " << (e.isSnap() ? 1 : 0) << "\n";
    }
    for (const edgeRun& run : builder.m_edgeRuns)
        out << "run " << run.m_idEdgeStart << " " << run.m_edgeCount << " " << num(run.m_coeffUv) << "\n";
    out << "vertices " << builder.m_mesh.m_staticVertices.size() << "\n";
    for (const VertexPCT& v : builder.m_mesh.m_staticVertices)
    {
        char color[16];
        std::snprintf(color, sizeof(color), "%08X", v.m_color.getAsU32());
        out << "v " << num(v.m_pos.x) << " " << num(v.m_pos.y) << " " << num(v.m_pos.z) << " " << color << " "
            << num(v.m_uv.x) << " " << num(v.m_uv.y) << "\n";
    }
    out << "list 0";
    for (u16 index : builder.m_mesh.m_staticIndexLists[0].m_indices)
        out << " " << index;
    out << "\nfilltriangles " << builder.m_mesh.m_staticIndexLists[1].m_indices.size() / 3 << "\n";
    test::dumpCollision(builder.m_collision, out);
    if (builder.m_mesh.m_animVertices.empty())
        return out.str();
    out << "animvertices " << builder.m_mesh.m_animVertices.size() << "\n";
    for (const VertexPNC3T& v : builder.m_mesh.m_animVertices)
    {
        char color[16];
        std::snprintf(color, sizeof(color), "%08X", v.m_color.getAsU32());
        out << "w " << num(v.m_pos.x) << " " << num(v.m_pos.y) << " " << num(v.m_pos.z) << " " << color << " "
            << num(v.m_uv.x) << " " << num(v.m_uv.y);
        for (const f32 value :
             {v.m_uv2.m_x, v.m_uv2.m_y, v.m_uv2.m_z, v.m_uv2.m_w, v.m_uv3.m_x, v.m_uv3.m_y, v.m_uv3.m_z, v.m_uv3.m_w})
            out << " " << num(value);
        out << "\n";
    }
    out << "animlist 0";
    for (u16 index : builder.m_mesh.m_animIndexLists[0].m_indices)
        out << " " << index;
    out << "\n";
    return out.str();
}

class FriseGolden : public ::testing::TestWithParam<const char*>
{
};

TEST_P(FriseGolden, GenericBuildMatchesTheModel)
{
    const std::string name = GetParam();
    const std::string golden = test::readGolden(name);
    ASSERT_FALSE(golden.empty());

    const FriseBuildSettings settings = goldenSettings(name);
    const FriseBuildShape shape = test::referenceShape(name);
    FriseBuilder builder(settings, shape);
    builder.build();
    // The square's meshes are compared welded, list by list as the frieze
    // makes them.
    if (name.rfind("square", 0) == 0)
    {
        FriseMeshBuildData& mesh = builder.m_mesh;
        for (FriseIndexList& list : mesh.m_staticIndexLists)
            FriseWeld::WeldMeshData(list.m_indices, mesh.m_staticVertices,
                                    [](VertexPCT& to, const VertexPCT& from) { FriseWeld::copyWeldedData(to, from); });
        for (FriseIndexList& list : mesh.m_animIndexLists)
            FriseWeld::WeldMeshData(list.m_indices, mesh.m_animVertices,
                                    [](VertexPNC3T& to, const VertexPNC3T& from)
                                    { FriseWeld::copyWeldedData(to, from); });
    }
    const std::string actual = dump(builder);

    test::expectGoldenMatch(actual, golden);
}

INSTANTIATE_TEST_SUITE_P(Shapes, FriseGolden,
                         ::testing::Values("open", "loop", "holes", "zigzag", "open_rounded", "loop_rounded",
                                           "snap_rounded", "square_rounded", "square_rounded_anim", "offset_scaled",
                                           "offset_scaled_loop"));

// The extremity methods on a straight open line against the dumps of
// make_method_goldens.py: vertices, the texture's index list and collision.
struct MethodGolden
{
    const char* name;
    u32 method;
    f32 length;
    f32 overhang;
};

// Printed by name, so that the listed test names do not hold the case's bytes.
void PrintTo(const MethodGolden& c, std::ostream* os)
{
    *os << c.name;
}

class FriseMethodGolden : public ::testing::TestWithParam<MethodGolden>
{
};

TEST_P(FriseMethodGolden, ExtremityBuildMatchesTheModel)
{
    const MethodGolden& c = GetParam();
    const std::string golden = test::readGolden(c.name);
    ASSERT_FALSE(golden.empty());

    FriseBuildSettings settings = goldenSettings(c.name);
    settings.m_buildMethod = c.method;
    settings.m_width = 2.0f;
    settings.m_zVtxUp = 0.0f;
    settings.m_zVtxDown = 0.0f;
    settings.m_extremityOverhang = c.overhang;
    FriseBuildShape shape;
    for (const Vec2d& pos : {Vec2d(0.0f, 0.0f), Vec2d(c.length, 0.0f)})
    {
        FriseBuildPoint point;
        point.m_pos = pos;
        shape.m_points.push_back(point);
    }
    FriseBuilder builder(settings, shape);
    builder.build();
    const std::string full = dump(builder);
    // The model covers the mesh and the collision, not the edge records.
    const std::string actual = full.substr(full.find("vertices"));

    std::vector<std::string> got = test::goldenTokens(actual);
    // No fill texture is drawn by these methods on an open line.
    const auto fill = std::find(got.begin(), got.end(), "filltriangles");
    ASSERT_NE(fill, got.end());
    EXPECT_EQ(*(fill + 1), "0");
    got.erase(fill, fill + 2);
    std::string drawn;
    for (const std::string& token : got)
        drawn += token + " ";
    test::expectGoldenMatch(drawn, golden);
}

INSTANTIATE_TEST_SUITE_P(Methods, FriseMethodGolden,
                         ::testing::Values(MethodGolden{"extremity_m2", 2, 3.0f, 0.0f},
                                           MethodGolden{"extremity_m13", 13, 5.0f, 0.0f},
                                           MethodGolden{"extremity_m6", 6, 7.0f, 0.0f},
                                           MethodGolden{"extremity_m2_overhang", 2, 3.0f, 0.25f}),
                         [](const ::testing::TestParamInfo<MethodGolden>& info)
                         { return std::string(info.param.name); });
} // namespace
} // namespace ZOR
