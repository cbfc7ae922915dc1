// Overlay sprite scatter: seeded placement checked by hand, packing with a
// full density, edge selection and the blend-index counter.

#include "engine/display/frieze/FriseOverlayScatter.h"

#include <gtest/gtest.h>

namespace ZOR
{
namespace
{
edgeFrieze flatEdge(Vec2d start, f32 length)
{
    edgeFrieze edge;
    edge.m_points[0] = start;
    edge.m_direction = Vec2d(1.0f, 0.0f);
    edge.m_sight = Vec2d(length, 0.0f);
    edge.m_normal = Vec2d(0.0f, 1.0f);
    edge.m_norm = length;
    return edge;
}

struct Scatter
{
    std::vector<VertexPCBT> vertices;
    std::vector<u16> indices;
    u32 sprites = 0;
};

Scatter scatter(const std::vector<edgeFrieze>& edges, f32 density = 1.0f, const std::vector<bool>* hidden = nullptr)
{
    // One rectangle 0.5 × 0.25, scale 2: first sprite 1 wide, 0.5 high.
    const std::vector<OverlayUvRect> atlas = {{Vec2d(0.0f, 0.0f), Vec2d(0.5f, 0.25f)}};
    OverlayScatterParams params;
    params.m_height = 0.0f; // no lift: sprites sit on the edge
    params.m_overlayScale = 2.0f;
    params.m_overlayDensity = density;
    params.m_colorDown = ColorInteger(0x11223344u);
    params.m_colorUp = ColorInteger(0x55667788u);
    Scatter out;
    out.sprites = scatterOverlaySprites(edges, hidden, atlas, params, out.vertices, out.indices);
    return out;
}
} // namespace

TEST(FriseOverlayScatterTest, RandomStepAndUnitValue)
{
    EXPECT_EQ(overlayNext(0u), 1013904223u);
    EXPECT_EQ(overlayNext(20u), 1047194723u);
    EXPECT_EQ(overlayUnit(0u), 0.0f);
    EXPECT_EQ(overlayUnit(0x80000000u), 0.5f);
    EXPECT_LT(overlayUnit(0xFFFFFFFFu), 1.0f);
}

TEST(FriseOverlayScatterTest, SeededEdgeGetsTheHandCheckedSprites)
{
    // Edge from (2, 0), 10 long: seed 20, one rectangle so no advance before
    // the first sprite. r1 = 1047194723, r1 mod 101 = 59: u shift 29.5; the
    // mirror value gives f × 20 − 10 < 0, so the first sprite is mirrored.
    const Scatter out = scatter({flatEdge(Vec2d(2.0f, 0.0f), 10.0f)});
    ASSERT_EQ(out.sprites, 19u);
    ASSERT_EQ(out.vertices.size(), 19u * 4u);
    ASSERT_EQ(out.indices.size(), 19u * 6u);
    const Vec2d corners[4] = {{2.0f, 0.0f}, {2.0f, 0.5f}, {3.0f, 0.0f}, {3.0f, 0.5f}};
    const Vec2d uvs[4] = {{30.0f, 0.25f}, {30.0f, 0.0f}, {29.5f, 0.25f}, {29.5f, 0.0f}};
    for (u32 i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(out.vertices[i].m_pos.x, corners[i].x);
        EXPECT_FLOAT_EQ(out.vertices[i].m_pos.y, corners[i].y);
        EXPECT_EQ(out.vertices[i].m_pos.z, 0.0f);
        EXPECT_FLOAT_EQ(out.vertices[i].m_uv.x, uvs[i].x);
        EXPECT_FLOAT_EQ(out.vertices[i].m_uv.y, uvs[i].y);
        EXPECT_EQ(out.vertices[i].m_color.m_rgba, (i & 1u) ? 0x55667788u : 0x11223344u);
    }
    const u16 firstTriangles[6] = {0, 1, 2, 1, 3, 2};
    for (u32 i = 0; i < 6; ++i)
        EXPECT_EQ(out.indices[i], firstTriangles[i]);
    // Full density: each next sprite starts half the previous width on
    // (0.5 after the first; the second is 1.1857867 wide by its size factor).
    EXPECT_FLOAT_EQ(out.vertices[4].m_pos.x, 2.5f);
    EXPECT_NEAR(out.vertices[6].m_pos.x - out.vertices[4].m_pos.x, 1.1857867f, 1e-5f);
    EXPECT_NEAR(out.vertices[8].m_pos.x, 2.0f + 1.0928934f, 1e-5f);
    // Every sprite stays on the edge.
    for (size_t v = 0; v < out.vertices.size(); ++v)
        EXPECT_LE(out.vertices[v].m_pos.x, 12.0f + 1e-4f) << v;
}

TEST(FriseOverlayScatterTest, BlendIndicesRunOneToEightOnTopCornersOnly)
{
    const Scatter out = scatter({flatEdge(Vec2d(2.0f, 0.0f), 10.0f)});
    ASSERT_GE(out.sprites, 9u);
    for (u32 q = 0; q < out.sprites; ++q)
    {
        SCOPED_TRACE(q);
        EXPECT_EQ(out.vertices[4 * q].m_blendIndex, 0u);
        EXPECT_EQ(out.vertices[4 * q + 2].m_blendIndex, 0u);
        EXPECT_EQ(out.vertices[4 * q + 1].m_blendIndex, q % 8u + 1u);
        EXPECT_EQ(out.vertices[4 * q + 3].m_blendIndex, q % 8u + 1u);
    }
}

TEST(FriseOverlayScatterTest, EdgeSelectionAndReproducibility)
{
    edgeFrieze snapped = flatEdge(Vec2d(2.0f, 0.0f), 10.0f);
    snapped.setSnap(true);
    const std::vector<bool> hideFirst = {true};
    EXPECT_EQ(scatter({flatEdge(Vec2d(2.0f, 0.0f), 0.9f)}).sprites, 0u); // shorter than one sprite
    EXPECT_EQ(scatter({snapped}).sprites, 0u);
    EXPECT_EQ(scatter({flatEdge(Vec2d(2.0f, 0.0f), 10.0f)}, 1.0f, &hideFirst).sprites, 0u);

    // The same edges give the same sprites; changing the first edge leaves
    // the second edge's sprites where they were.
    const edgeFrieze second = flatEdge(Vec2d(20.0f, 0.0f), 6.0f);
    const Scatter a = scatter({flatEdge(Vec2d(2.0f, 0.0f), 10.0f), second}, 0.3f);
    const Scatter b = scatter({flatEdge(Vec2d(2.0f, 0.0f), 10.0f), second}, 0.3f);
    const Scatter c = scatter({flatEdge(Vec2d(3.0f, 0.0f), 10.0f), second}, 0.3f);
    ASSERT_EQ(a.vertices.size(), b.vertices.size());
    for (size_t v = 0; v < a.vertices.size(); ++v)
        EXPECT_EQ(a.vertices[v].m_pos, b.vertices[v].m_pos) << v;
    const Scatter alone = scatter({second}, 0.3f);
    ASSERT_GT(alone.sprites, 0u);
    ASSERT_GE(c.vertices.size(), alone.vertices.size());
    const size_t offset = c.vertices.size() - alone.vertices.size();
    for (size_t v = 0; v < alone.vertices.size(); ++v)
    {
        EXPECT_EQ(c.vertices[offset + v].m_pos, alone.vertices[v].m_pos) << v;
        EXPECT_EQ(c.vertices[offset + v].m_uv, alone.vertices[v].m_uv) << v;
    }
}

TEST(FriseOverlayScatterTest, AZeroWidthRectangleEndsTheWalkWithinTheBuffer)
{
    // Zero-width sprites at full density never step along the edge; the walk
    // still ends, with every sprite on the edge's start and 16-bit indices.
    const std::vector<OverlayUvRect> atlas = {{Vec2d(0.25f, 0.0f), Vec2d(0.25f, 0.25f)}};
    OverlayScatterParams params;
    params.m_overlayDensity = 1.0f;
    std::vector<VertexPCBT> vertices;
    std::vector<u16> indices;
    const u32 sprites =
        scatterOverlaySprites({flatEdge(Vec2d(2.0f, 0.0f), 10.0f)}, nullptr, atlas, params, vertices, indices);
    EXPECT_GT(sprites, 0u);
    EXPECT_LE(vertices.size(), 65536u);
    for (const VertexPCBT& vertex : vertices)
        EXPECT_FLOAT_EQ(vertex.m_pos.x, 2.0f);
}
} // namespace ZOR
