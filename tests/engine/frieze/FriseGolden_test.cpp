// The generic build of reference shapes (open, looping, with a collision
// hole and a visual hole, a zigzag whose teeth fold the band, and variants
// whose fill and collision corners are rounded) against golden files
// in tests/data/frieze. Those files are written by make_goldens.py next to
// them, a model of the build rules written apart from the engine; the shapes
// and settings here are the ones it describes.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FriezeGoldenCompare.h"
#include "TestData.h"
#include "engine/display/frieze/FriseBuilder.h"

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
    if (name.size() > 8 && name.compare(name.size() - 8, 8, "_rounded") == 0)
    {
        settings.m_isSmoothFill = true;
        settings.m_smoothFill = 6.0f;
        settings.m_isSmoothCollision = true;
        settings.m_smoothCollision = 5.0f;
    }
    return settings;
}

FriseBuildShape goldenShape(const std::string& name)
{
    struct Def
    {
        const char* name;
        std::vector<Vec2d> points;
        bool loop;
        i32 holePoint;
    };
    const Def defs[] = {
        {"open", {{0, 0}, {3, 0}, {5, 1.5f}, {7, 1.5f}, {8, -1}}, false, -1},
        {"loop", {{0, 0}, {5, 0}, {6, 3}, {2.5f, 5}, {-1, 3}}, true, -1},
        {"holes", {{0, 0}, {3, 0}, {6, 0.5f}, {9, 0.5f}, {12, 0}, {15, 1}}, false, 2},
        {"zigzag", {{0, 0}, {0.3f, 0.8f}, {0.6f, 0}, {0.9f, 0.8f}, {1.2f, 0}, {4, 0}, {6, 2}}, false, -1},
        {"open_rounded", {{0, 0}, {3, 0}, {5, 1.5f}, {7, 1.5f}, {8, -1}}, false, -1},
        {"loop_rounded", {{0, 0}, {5, 0}, {6, 3}, {2.5f, 5}, {-1, 3}}, true, -1},
        {"snap_rounded", {{0, 0}, {3, 0}, {3.115f, 0.035f}, {5.6f, 1.73f}, {7.6f, 3.7f}}, false, -1},
    };
    FriseBuildShape shape;
    for (const Def& def : defs)
    {
        if (name != def.name)
            continue;
        for (const Vec2d& pos : def.points)
        {
            FriseBuildPoint point;
            point.m_pos = pos;
            shape.m_points.push_back(point);
        }
        if (def.loop)
            shape.m_points.push_back(shape.m_points.front());
        // A collision hole at the given point and a visual hole at the next.
        if (def.holePoint >= 0)
        {
            shape.m_points[u32(def.holePoint)].m_holeMode = 1;
            shape.m_points[u32(def.holePoint) + 1].m_holeMode = 2;
        }
        shape.m_loop = def.loop;
    }
    return shape;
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
    out << "collision " << builder.m_collision.size() << "\n";
    for (const FriseCollisionPointList& list : builder.m_collision)
    {
        out << "c " << (list.m_loop ? 1 : 0) << " " << list.m_points.size() << "\n";
        for (const FriseCollisionPoint& p : list.m_points)
            out << "p " << num(p.m_pos.x) << " " << num(p.m_pos.y) << "\n";
    }
    return out.str();
}

class FriseGolden : public ::testing::TestWithParam<const char*>
{
};

TEST_P(FriseGolden, GenericBuildMatchesTheModel)
{
    const std::string name = GetParam();
    std::ifstream file(ZOR::Test::testDataFolder() + "/frieze/" + name + ".txt");
    ASSERT_TRUE(file.good()) << name;
    std::stringstream golden;
    golden << file.rdbuf();

    const FriseBuildSettings settings = goldenSettings(name);
    const FriseBuildShape shape = goldenShape(name);
    FriseBuilder builder(settings, shape);
    builder.build();
    const std::string actual = dump(builder);

    test::expectGoldenMatch(actual, golden.str());
}

INSTANTIATE_TEST_SUITE_P(Shapes, FriseGolden,
                         ::testing::Values("open", "loop", "holes", "zigzag", "open_rounded", "loop_rounded",
                                           "snap_rounded"));
} // namespace
} // namespace ZOR
