// The mesh path of friezes: a configuration with mesh entries hands its
// quads and edge-run strips to it instead of emitting them; runs are cut
// into slots along their UV length, and each piece looks up the entry whose
// UV rectangle holds it.

#include <gtest/gtest.h>

#include "FriezeTestShapes.h"
#include "engine/display/frieze/FriseBuilder.h"

namespace ZOR
{
namespace
{
using test::expectNear;
using test::makeSettings;
using test::makeShape;

FriseBuildMeshData meshEntry(Vec2d uvMin, Vec2d uvMax, u32 elements = 1)
{
    return FriseBuildMeshData{uvMin, uvMax, elements};
}

TEST(FriseMeshElement, MeshEntriesTakeTheStripsAndQuads)
{
    struct Case
    {
        const char* what;
        bool entry;
        bool animated;
    };
    const Case cases[] = {
        {"static strip", false, false},
        {"animated strip", false, true},
        {"static strip with a mesh entry", true, false},
        {"animated strip with a mesh entry", true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        FriseBuildSettings settings = makeSettings();
        if (c.animated)
            settings.m_vtxAnimSpeed = 1.0f;
        // Whatever rectangle the entry covers, even none of the texture.
        if (c.entry)
            settings.m_meshes.push_back(meshEntry(Vec2d(5, 5), Vec2d(6, 6)));
        const FriseBuildShape shape = makeShape({{0, 0}, {3, 0}, {3, 3}});
        FriseBuilder builder(settings, shape);
        builder.build();
        const size_t strip = c.animated ? builder.m_mesh.m_animVertices.size() : builder.m_mesh.m_staticVertices.size();
        const size_t indices = c.animated ? builder.m_mesh.m_animIndexLists[0].m_indices.size()
                                          : builder.m_mesh.m_staticIndexLists[0].m_indices.size();
        if (c.entry)
        {
            EXPECT_EQ(strip, 0u);
            EXPECT_EQ(indices, 0u);
        }
        else
        {
            EXPECT_GT(strip, 0u);
            EXPECT_GT(indices, 0u);
        }

        // A free quad likewise.
        const size_t before = builder.m_mesh.m_staticVertices.size();
        const Vec2d pos[4] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
        const Vec2d uv[4] = {{0, 1}, {0, 0}, {1, 1}, {1, 0}};
        const ColorInteger colors[4] = {};
        FriseIndexList list;
        builder.buildVB_Static_Quad(list, pos, uv, colors, false);
        EXPECT_EQ(builder.m_mesh.m_staticVertices.size(), before + (c.entry ? 0u : 4u));
        EXPECT_EQ(list.m_indices.size(), c.entry ? 0u : 6u);
    }
}

// Two edges of UV length 2, an L: along x from (0, 0), then up from (2, 0);
// the band 1 high, centred on the line.
std::vector<edgeFrieze> lEdges()
{
    std::vector<edgeFrieze> edges(2);
    edges[0].m_points[0] = Vec2d(0, -0.5f);
    edges[0].m_points[1] = Vec2d(0, 0.5f);
    edges[0].m_points[2] = Vec2d(2, -0.5f);
    edges[0].m_points[3] = Vec2d(2, 0.5f);
    edges[1].m_points[0] = Vec2d(2.5f, 0);
    edges[1].m_points[1] = Vec2d(1.5f, 0);
    edges[1].m_points[2] = Vec2d(2.5f, 2);
    edges[1].m_points[3] = Vec2d(1.5f, 2);
    for (edgeFrieze& edge : edges)
        edge.m_normUv = 2.0f;
    return edges;
}

TEST(FriseMeshElement, RunsAreCutIntoSlotsAtEdgeBoundaries)
{
    FriseBuildSettings settings = makeSettings();
    // UV length 4 in slots of 1.5: 2.67 rounds to 3 slots of 4/3.
    settings.m_meshScale = 1.5f;
    const FriseBuildShape shape = makeShape({{0, 0}, {2, 0}, {2, 2}});
    FriseBuilder builder(settings, shape);
    builder.m_rd.m_edgeCount = 2;
    std::vector<edgeFrieze> edges = lEdges();
    edgeRun run;
    run.m_edgeCount = 2;
    const Vec2d uvUp(0.5f, 0.0f);
    const Vec2d uvDown(0.5f, 1.0f);
    std::vector<FriseMeshSlot> slots;
    ASSERT_EQ(builder.getEdgeRunMeshSlots(edges, run, uvUp, uvDown, 1.0f, slots), 3u);

    struct Piece
    {
        u32 slot, edge;
        f32 start, stop;
        Vec2d down0, up0, down1, up1;
        f32 u0, u1;
    };
    const f32 third = 1.0f / 3.0f;
    const Piece pieces[] = {
        {0, 0, 0, 1, {0, -0.5f}, {0, 0.5f}, {4 * third, -0.5f}, {4 * third, 0.5f}, 0.5f, 0.5f + 4 * third},
        // Slot 1 turns the corner: two thirds of edge 0's end, then edge 1.
        {1, 0, 0, 0.5f, {4 * third, -0.5f}, {4 * third, 0.5f}, {2, -0.5f}, {2, 0.5f}, 0.5f + 4 * third, 2.5f},
        {1, 1, 0.5f, 1, {2.5f, 0}, {1.5f, 0}, {2.5f, 2 * third}, {1.5f, 2 * third}, 2.5f, 0.5f + 8 * third},
        {2, 1, 0, 1, {2.5f, 2 * third}, {1.5f, 2 * third}, {2.5f, 2}, {1.5f, 2}, 0.5f + 8 * third, 4.5f},
    };
    ASSERT_EQ(slots.size(), std::size(pieces));
    for (u32 i = 0; i < slots.size(); ++i)
    {
        SCOPED_TRACE(i);
        const FriseMeshSlot& got = slots[i];
        const Piece& want = pieces[i];
        EXPECT_EQ(got.m_slot, want.slot);
        EXPECT_EQ(got.m_edge, want.edge);
        EXPECT_NEAR(got.m_start, want.start, 1e-4f);
        EXPECT_NEAR(got.m_stop, want.stop, 1e-4f);
        expectNear(got.m_pos[0], want.down0);
        expectNear(got.m_pos[1], want.up0);
        expectNear(got.m_pos[2], want.down1);
        expectNear(got.m_pos[3], want.up1);
        expectNear(got.m_uv[0], Vec2d(want.u0, 1));
        expectNear(got.m_uv[1], Vec2d(want.u0, 0));
        expectNear(got.m_uv[2], Vec2d(want.u1, 1));
        expectNear(got.m_uv[3], Vec2d(want.u1, 0));
    }

    // The U direction reversed: the same places, U running down.
    ASSERT_EQ(builder.getEdgeRunMeshSlots(edges, run, uvUp, uvDown, -1.0f, slots), 3u);
    ASSERT_EQ(slots.size(), 4u);
    expectNear(slots[1].m_pos[0], pieces[1].down0);
    EXPECT_NEAR(slots[1].m_uv[0].x, 0.5f - 4 * third, 1e-4f);

    // A visual hole on edge 0 keeps the slots but places nothing on it.
    edges[0].m_holeMode = 2;
    ASSERT_EQ(builder.getEdgeRunMeshSlots(edges, run, uvUp, uvDown, 1.0f, slots), 3u);
    ASSERT_EQ(slots.size(), 2u);
    EXPECT_EQ(slots[0].m_slot, 1u);
    EXPECT_EQ(slots[0].m_edge, 1u);
    edges[0].m_holeMode = 0;

    // No slot length, a run shorter than half a slot, or a run asking for
    // more slots than any buffer holds: no slots.
    for (const f32 scale : {0.0f, 9.0f, 1e-6f})
    {
        settings.m_meshScale = scale;
        EXPECT_EQ(builder.getEdgeRunMeshSlots(edges, run, uvUp, uvDown, 1.0f, slots), 0u) << scale;
        EXPECT_TRUE(slots.empty());
    }
}

TEST(FriseMeshElement, LookupFindsTheEntryHoldingTheUvButNoInstances)
{
    FriseBuildSettings settings = makeSettings();
    settings.m_meshes.push_back(meshEntry(Vec2d(0, 0), Vec2d(0.5f, 1), 2));
    settings.m_meshes.push_back(meshEntry(Vec2d(0.5f, 0), Vec2d(1, 1), 3));
    const FriseBuildShape shape = makeShape({{0, 0}, {1, 0}});
    FriseBuilder builder(settings, shape);
    struct Case
    {
        Vec2d uv;
        i32 entry; // -1: none
    };
    for (const Case& c : {Case{{0.7f, 0.5f}, 1}, Case{{0.5f, 1.0f}, 0}, Case{{2, 2}, -1}})
    {
        const FriseBuildMeshData* data = nullptr;
        std::vector<Mesh3dInfo> instances;
        EXPECT_FALSE(builder.getUVMeshes(c.uv, data, instances));
        if (c.entry < 0)
        {
            EXPECT_EQ(data, nullptr);
            EXPECT_TRUE(instances.empty());
            continue;
        }
        EXPECT_EQ(data, &settings.m_meshes[u32(c.entry)]);
        ASSERT_EQ(instances.size(), data->m_elementCount);
        EXPECT_EQ(instances[0].m_mesh, nullptr);
    }
}
} // namespace
} // namespace ZOR
