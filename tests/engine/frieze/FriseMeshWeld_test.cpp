// Welding of duplicate frieze mesh vertices: the rule on small vertex lists,
// and a built frieze whose buffers come out welded.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "TestFrise.h"
#include "engine/display/frieze/Frise.h"
#include "engine/display/frieze/FriseConfig.h"
#include "engine/display/frieze/FriseData.h"
#include "engine/display/frieze/FriseMeshWeld.h"

namespace ZOR
{
namespace
{
VertexPCT vertex(f32 x, f32 y, f32 u, u32 color)
{
    VertexPCT v;
    v.m_pos = Vec3d(x, y, 0.0f);
    v.m_uv = Vec2d(u, 0.0f);
    v.m_color = ColorInteger(color);
    return v;
}

void copyPositionAndColor(VertexPCT& to, const VertexPCT& from)
{
    to.m_pos = from.m_pos;
    to.m_color = from.m_color;
}

TEST(FriseMeshWeld, DuplicatesAreMergedOrAlignedByTheirUv)
{
    struct Case
    {
        const char* what;
        std::vector<VertexPCT> vertices;
        std::vector<u16> indices;
        std::vector<u16> expectedIndices;
        // Vertex 1 afterwards: its x, colour and U.
        f32 x1;
        u32 color1;
        f32 u1;
    };
    const Case cases[] = {
        {"same place, same UV: the later one is replaced by the first",
         {vertex(1, 1, 0.5f, 0xFF0000FFu), vertex(1, 1, 0.5f, 0xFF00FF00u), vertex(3, 0, 0, 0xFFFFFFFFu)},
         {0, 1, 2, 1},
         {0, 0, 2, 0},
         1.0f,
         0xFF00FF00u,
         0.5f},
        {"within the tolerance counts as the same",
         {vertex(1, 1, 0.5f, 0xFF0000FFu), vertex(1.001f, 1, 0.501f, 0xFF00FF00u), vertex(3, 0, 0, 0xFFFFFFFFu)},
         {1, 2, 0},
         {0, 2, 0},
         1.001f,
         0xFF00FF00u,
         0.501f},
        {"same place, another UV: kept, but takes the first one's position and colour",
         {vertex(1, 1, 0.5f, 0xFF0000FFu), vertex(1.001f, 1, 2.5f, 0xFF00FF00u), vertex(3, 0, 0, 0xFFFFFFFFu)},
         {0, 1, 2},
         {0, 1, 2},
         1.0f,
         0xFF0000FFu,
         2.5f},
        {"apart: nothing changes",
         {vertex(1, 1, 0.5f, 0xFF0000FFu), vertex(1, 1.1f, 0.5f, 0xFF00FF00u), vertex(3, 0, 0, 0xFFFFFFFFu)},
         {0, 1, 2},
         {0, 1, 2},
         1.0f,
         0xFF00FF00u,
         0.5f},
        {"the order is by distance from the origin, not by index",
         {vertex(3, 0, 0, 0xFFFFFFFFu), vertex(0, 1, 0.25f, 0xFF00FF00u), vertex(0, 1, 0.25f, 0xFF0000FFu)},
         {2, 0, 1},
         {1, 0, 1},
         0.0f,
         0xFF00FF00u,
         0.25f},
        {"same place split by another point at the same distance: left apart",
         {vertex(1, 0, 0, 0xFF0000FFu), vertex(0, 1, 0, 0xFF00FF00u), vertex(1, 0, 0, 0xFFFFFFFFu)},
         {0, 1, 2},
         {0, 1, 2},
         0.0f,
         0xFF00FF00u,
         0.0f},
    };
    for (const Case& c : cases)
    {
        std::vector<VertexPCT> vertices = c.vertices;
        std::vector<u16> indices = c.indices;
        FriseWeld::WeldMeshData(indices, vertices, &copyPositionAndColor);
        EXPECT_EQ(indices, c.expectedIndices) << c.what;
        ASSERT_EQ(vertices.size(), c.vertices.size()) << c.what;
        EXPECT_FLOAT_EQ(vertices[1].m_pos.x, c.x1) << c.what;
        EXPECT_EQ(vertices[1].m_color.getAsU32(), c.color1) << c.what;
        EXPECT_FLOAT_EQ(vertices[1].m_uv.x, c.u1) << c.what;
    }
}

TEST(FriseMeshWeld, BuiltBuffersShareTheVerticesWhereQuadsMeet)
{
    // Only a fill texture: the frieze is drawn by its gradient band, one
    // free quad per edge, whose corners repeat those of the next quad with
    // the same world-space UV.
    FriseConfig config;
    config.m_height = 1.0f;
    config.m_width = 1.0f;
    FriseTextureConfig fill;
    fill.m_gfxMaterial.getTexturePath(TextureSetSubID(0)) = Path("fill.tga");
    config.m_textures.push_back(fill);
    config.m_fill.m_fillTextureIndex = 0;
    TestFrise frise;
    frise.setConfig(&config);
    for (const Vec2d& p : {Vec2d(0, 0), Vec2d(3, 0), Vec2d(5, 2), Vec2d(8, 2)})
        frise.m_pointList.addPoint(p);
    frise.forceRecomputeData(true);

    ASSERT_NE(frise.getMeshBuildData(), nullptr);
    const Frise::MeshBuildData& data = *frise.getMeshBuildData();
    ASSERT_EQ(data.m_staticIndexLists.size(), 1u);
    const auto& indices = data.m_staticIndexLists[0].m_indices;
    const std::set<u16> used(indices.begin(), indices.end());
    // Three quads of four vertices, then the fill polygon along the lower
    // border (four points); the quads share the two inner corners' pairs.
    EXPECT_EQ(data.m_staticVertices.size(), 16u);
    EXPECT_EQ(used.size(), 12u);
}
} // namespace
} // namespace ZOR
