// The mesh path of friezes: a configuration with mesh entries hands its
// quads and edge-run strips to it instead of emitting them; runs are cut
// into slots along their UV length, each piece looks up the entry whose UV
// rectangle holds it, an element is chosen for each slot and its mesh is
// fitted between the piece's corners.

#include <gtest/gtest.h>

#include <cmath>

#include "FriezeTestShapes.h"
#include "engine/display/Mesh3D.h"
#include "engine/display/frieze/FriseBuilder.h"

namespace ZOR
{
namespace
{
using test::expectNear;
using test::makeSettings;
using test::makeShape;

constexpr u32 NoFamily = FriseBuildMeshElement::NoFamily;

FriseBuildMeshData meshEntry(Vec2d uvMin, Vec2d uvMax, u32 elements = 1, const Mesh3D* mesh = nullptr)
{
    FriseBuildMeshData data{uvMin, uvMax, {}};
    for (u32 i = 0; i < elements; ++i)
        data.m_elements.push_back(FriseBuildMeshElement{0, NoFamily, 0, mesh});
    return data;
}

// A mesh over x 0..2, y -1..1: four corners and a centre vertex, four
// triangles around the centre. Depths and UVs tell the vertices apart; the
// alphas (top byte of the extra word) are 255 at the corners, 51 (0.2) at
// the centre.
Mesh3D fanMesh()
{
    Mesh3D mesh;
    const f32 v[5][5] = {
        {0, -1, 0.1f, 0, 1}, {0, 1, 0.2f, 0, 0}, {2, -1, 0.3f, 1, 1}, {2, 1, 0.4f, 1, 0}, {1, 0, 0.5f, 0.5f, 0.5f}};
    for (u32 i = 0; i < 5; ++i)
    {
        Mesh3D::UniqueVertex vertex;
        vertex.m_position = Vec3d(v[i][0], v[i][1], v[i][2]);
        vertex.m_u = v[i][3];
        vertex.m_v = v[i][4];
        vertex.m_extra = i == 4 ? 51u << 24 : 255u << 24;
        mesh.m_vertices.push_back(vertex);
    }
    Mesh3D::Element element;
    for (const auto& t : {Mesh3D::Triangle{{0, 2, 4}}, Mesh3D::Triangle{{2, 3, 4}}, Mesh3D::Triangle{{3, 1, 4}},
                          Mesh3D::Triangle{{1, 0, 4}}})
        element.m_triangles.push_back(t);
    mesh.m_elements.push_back(element);
    return mesh;
}

TEST(FriseMeshElement, MeshEntriesTakeTheStripsAndQuads)
{
    // The entries' elements have no loaded mesh: what the path takes is
    // not drawn at all.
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

TEST(FriseMeshElement, CornerTilesGoToTheMeshPathToo)
{
    // A closed rectangle: four runs, each with a corner tile.
    const FriseBuildShape shape = makeShape({{0, 0}, {0, 4}, {6, 4}, {6, 0}}, true);
    for (const u32 method : {3u, 11u, 10u})
    {
        SCOPED_TRACE(method);
        FriseBuildSettings settings = makeSettings();
        settings.m_buildMethod = method;
        FriseBuilder plain(settings, shape);
        plain.build();
        EXPECT_FALSE(plain.m_mesh.m_staticVertices.empty());
        settings.m_meshes.push_back(meshEntry(Vec2d(-100, -100), Vec2d(100, 100)));
        FriseBuilder meshed(settings, shape);
        meshed.build();
        EXPECT_TRUE(meshed.m_mesh.m_staticVertices.empty());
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

TEST(FriseMeshElement, LookupFindsTheEntryHoldingTheUvAndItsLoadedMeshes)
{
    const Mesh3D mesh = fanMesh();
    FriseBuildSettings settings = makeSettings();
    settings.m_meshes.push_back(meshEntry(Vec2d(0, 0), Vec2d(0.5f, 1), 2));
    settings.m_meshes.push_back(meshEntry(Vec2d(0.5f, 0), Vec2d(1, 1), 3));
    settings.m_meshes[1].m_elements[2].m_mesh = &mesh;
    const FriseBuildShape shape = makeShape({{0, 0}, {1, 0}});
    FriseBuilder builder(settings, shape);
    struct Case
    {
        Vec2d uv;
        i32 entry; // -1: none
        bool found;
    };
    for (const Case& c : {Case{{0.7f, 0.5f}, 1, true}, Case{{0.5f, 1.0f}, 0, false}, Case{{2, 2}, -1, false}})
    {
        const FriseBuildMeshData* data = nullptr;
        std::vector<Mesh3dInfo> instances;
        EXPECT_EQ(builder.getUVMeshes(c.uv, data, instances), c.found);
        if (c.entry < 0)
        {
            EXPECT_EQ(data, nullptr);
            EXPECT_TRUE(instances.empty());
            continue;
        }
        EXPECT_EQ(data, &settings.m_meshes[u32(c.entry)]);
        ASSERT_EQ(instances.size(), data->m_elements.size());
        EXPECT_EQ(instances.back().m_mesh, c.found ? &mesh : nullptr);
    }
}

TEST(FriseMeshElement, ElementChoiceFollowsForcedChoicesFamiliesAndTheSeededGenerator)
{
    // Family A of three parts, B and C of two (C listed with part 1 first),
    // two elements of no family.
    FriseBuildMeshData data;
    const u32 a = 0xAu, b = 0xBu, c = 0xCu;
    const std::pair<u32, i32> elements[] = {{a, 0}, {a, 1}, {a, 2},        {b, 0},       {b, 1},
                                            {c, 1}, {c, 0}, {NoFamily, 0}, {NoFamily, 0}};
    for (const auto& [family, part] : elements)
        data.m_elements.push_back(FriseBuildMeshElement{0, family, part, nullptr});

    FriseBuildSettings settings = makeSettings();
    settings.m_randomSeed = 1;
    // Slot 5 is forced to element 4; slot 6's choice (-1) and slot 7's (past
    // the element count) force nothing.
    settings.m_meshChoices = {-1, -1, -1, -1, -1, 4, -1, 99};
    const FriseBuildShape shape = makeShape({{0, 0}, {1, 0}});
    FriseBuilder builder(settings, shape);
    builder.initDatas(false);

    // Generator states from seed 1: 1015568748, 1586005467, 2165703038,
    // 3027450565; picks among 2 candidates: 0, 1, 0, 0. Every random choice
    // takes one step, even with a single candidate.
    struct Step
    {
        u32 remaining;
        i32 element;
    };
    const Step steps[] = {
        {9, 0}, {8, 1}, {7, 2}, // A, the only family of three
        {2, 6},                 // A no longer fits: B or C, the draw takes C, from its part 0
        {2, 5},                 // C goes on to part 1 (listed before part 0)
        {2, 4},                 // forced: element 4, ending the placement
        {2, 3},                 // B or C again: the draw takes B
        {1, 4},                 // B goes on
        {1, 7},                 // no family fits one slot: a loose element
    };
    u32 family = NoFamily;
    i32 part = -1;
    for (u32 i = 0; i < std::size(steps); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(builder.getMeshIndex(data, family, part, steps[i].remaining), steps[i].element);
    }
    EXPECT_EQ(builder.m_rd.m_meshCursor, std::size(steps));
    EXPECT_EQ(builder.m_rd.m_randomState, 3027450565u);

    // Families only, none fitting: nothing.
    FriseBuildMeshData families;
    families.m_elements.push_back(FriseBuildMeshElement{0, a, 0, nullptr});
    families.m_elements.push_back(FriseBuildMeshElement{0, a, 1, nullptr});
    family = NoFamily;
    EXPECT_EQ(builder.getMeshIndex(families, family, part, 1), -1);

    // The sort: largest first, ties in their order.
    std::vector<FriseBuilder::MeshFamily> sorted = {{1, 2}, {2, 3}, {3, 2}, {4, 5}};
    FriseBuilder::familySort(sorted);
    const u32 order[] = {4, 2, 1, 3};
    for (u32 i = 0; i < 4; ++i)
        EXPECT_EQ(sorted[i].m_id, order[i]);
}

TEST(FriseMeshElement, MeshesAreFittedBetweenTheQuadCorners)
{
    const Mesh3D mesh = fanMesh();
    FriseBuildSettings settings = makeSettings();
    settings.m_textures.resize(2);
    settings.m_vtxAnimAmplitudeX = 2.0f;
    settings.m_vtxAnimAmplitudeY = 4.0f;
    FriseBuildMeshData entry = meshEntry(Vec2d(0, 0), Vec2d(1, 1), 1, &mesh);
    // Texture configuration 7 is clamped to the last list (1).
    entry.m_elements[0].m_textureIndex = 7;
    settings.m_meshes.push_back(entry);
    const FriseBuildShape shape = makeShape({{0, 0}, {1, 0}});
    FriseBuilder builder(settings, shape);
    builder.initDatas(false);

    // A skewed quad: lower (10, 0)..(20, 0), upper (10, 4)..(22, 6).
    const Vec2d pos[4] = {{10, 0}, {10, 4}, {20, 0}, {22, 6}};
    const Vec2d uv[4] = {{0, 1}, {0, 0}, {1, 1}, {1, 0}};
    ASSERT_TRUE(builder.buildVB_Static_QuadMeshAlone(pos, uv));
    const std::vector<VertexPCT>& vertices = builder.m_mesh.m_staticVertices;
    ASSERT_EQ(vertices.size(), 5u);
    const Vec2d placed[5] = {{10, 0}, {10, 4}, {20, 0}, {22, 6}, {15.5f, 2.5f}};
    for (u32 i = 0; i < 5; ++i)
    {
        SCOPED_TRACE(i);
        expectNear(Vec2d(vertices[i].m_pos.x, vertices[i].m_pos.y), placed[i]);
        EXPECT_FLOAT_EQ(vertices[i].m_pos.z, mesh.m_vertices[i].m_position.z);
        expectNear(vertices[i].m_uv, Vec2d(mesh.m_vertices[i].m_u, mesh.m_vertices[i].m_v));
        EXPECT_EQ(vertices[i].m_color.getAsU32(), 0xFFFFFFFFu);
    }
    EXPECT_TRUE(builder.m_mesh.m_staticIndexLists[0].m_indices.empty());
    const std::vector<u16> indices = {0, 2, 4, 2, 3, 4, 3, 1, 4, 1, 0, 4};
    EXPECT_EQ(builder.m_mesh.m_staticIndexLists[1].m_indices, indices);

    // A second placement: indices offset by the vertices before it; the
    // share 0.5..1 of a slot presses the left half onto the piece's start.
    u32 first = 0;
    ASSERT_TRUE(builder.InitMeshData(entry.m_elements[0], mesh, false, first));
    EXPECT_EQ(first, 5u);
    EXPECT_EQ(builder.m_mesh.m_staticIndexLists[1].m_indices[12], 5u);
    builder.fillMeshVertex(mesh, first, pos, 0.5f, 1.0f, false);
    const Vec2d half[5] = {{10, 0}, {10, 4}, {20, 0}, {22, 6}, {10, 2}};
    for (u32 i = 0; i < 5; ++i)
        expectNear(Vec2d(vertices[5 + i].m_pos.x, vertices[5 + i].m_pos.y), half[i]);

    // Into the animated buffers: the sway along the quad, scaled by each
    // vertex's alpha.
    ASSERT_TRUE(builder.InitMeshData(entry.m_elements[0], mesh, true, first));
    EXPECT_EQ(first, 0u);
    builder.fillMeshVertex(mesh, first, pos, 0.0f, 1.0f, true);
    const std::vector<VertexPNC3T>& anim = builder.m_mesh.m_animVertices;
    ASSERT_EQ(anim.size(), 5u);
    EXPECT_EQ(builder.m_mesh.m_animIndexLists[1].m_indices, indices);
    expectNear(Vec2d(anim[4].m_pos.x, anim[4].m_pos.y), Vec2d(15.5f, 2.5f));
    EXPECT_FLOAT_EQ(anim[0].m_uv3.m_x, 2.0f);
    EXPECT_FLOAT_EQ(anim[0].m_uv3.m_y, 4.0f);
    EXPECT_NEAR(anim[4].m_uv3.m_x, 0.4f, 1e-5f);
    EXPECT_NEAR(anim[4].m_uv3.m_y, 0.8f, 1e-5f);
    EXPECT_FLOAT_EQ(anim[4].m_uv3.m_w, 0.0f); // along +x

    // A mesh naming a vertex it lacks, or with a vertex that is no finite
    // number, is not placed.
    Mesh3D missing = fanMesh();
    missing.m_elements[0].m_triangles[0].m_index[1] = 5;
    Mesh3D infinite = fanMesh();
    infinite.m_vertices[2].m_position.y = INFINITY;
    Mesh3D undefined = fanMesh();
    undefined.m_vertices[3].m_u = NAN;
    for (const Mesh3D* broken : {&missing, &infinite, &undefined})
    {
        const size_t before = vertices.size();
        const size_t indices = builder.m_mesh.m_staticIndexLists[1].m_indices.size();
        EXPECT_FALSE(builder.InitMeshData(entry.m_elements[0], *broken, false, first));
        EXPECT_EQ(vertices.size(), before);
        EXPECT_EQ(builder.m_mesh.m_staticIndexLists[1].m_indices.size(), indices);
    }
}

TEST(FriseMeshElement, StripsAndCapsArePavedWithMeshes)
{
    const Mesh3D mesh = fanMesh();
    struct Case
    {
        const char* what;
        bool animated;
    };
    for (const Case& c : {Case{"static", false}, Case{"animated", true}})
    {
        SCOPED_TRACE(c.what);
        FriseBuildSettings settings = makeSettings();
        if (c.animated)
            settings.m_vtxAnimSpeed = 1.0f;
        settings.m_meshes.push_back(meshEntry(Vec2d(-100, -100), Vec2d(100, 100), 1, &mesh));
        // A straight strip of UV length 3: three slots of 1.
        const FriseBuildShape shape = makeShape({{0, 0}, {3, 0}});
        FriseBuilder builder(settings, shape);
        builder.build();
        const std::vector<FriseIndexList>& lists =
            c.animated ? builder.m_mesh.m_animIndexLists : builder.m_mesh.m_staticIndexLists;
        std::vector<Vec2d> centres;
        if (c.animated)
        {
            for (u32 i = 4; i < builder.m_mesh.m_animVertices.size(); i += 5)
                centres.push_back(
                    Vec2d(builder.m_mesh.m_animVertices[i].m_pos.x, builder.m_mesh.m_animVertices[i].m_pos.y));
            EXPECT_TRUE(builder.m_mesh.m_staticVertices.empty());
        }
        else
        {
            for (u32 i = 4; i < builder.m_mesh.m_staticVertices.size(); i += 5)
                centres.push_back(
                    Vec2d(builder.m_mesh.m_staticVertices[i].m_pos.x, builder.m_mesh.m_staticVertices[i].m_pos.y));
            EXPECT_TRUE(builder.m_mesh.m_animVertices.empty());
        }
        // Each slot's mesh centred on it, across the band (y -0.5..0.5).
        ASSERT_EQ(centres.size(), 3u);
        for (u32 k = 0; k < 3; ++k)
            expectNear(centres[k], Vec2d(0.5f + f32(k), 0.0f));
        EXPECT_EQ(lists[0].m_indices.size(), 3u * 12u);

        // A free animated quad (an extremity's cap) takes one mesh too.
        const size_t before = builder.m_mesh.m_animVertices.size();
        const Vec2d pos[4] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
        const Vec2d uv[4] = {{0, 1}, {0, 0}, {1, 1}, {1, 0}};
        const ColorInteger colors[4] = {};
        FriseIndexList list;
        builder.buildVB_Anim_Quad(list, pos, uv, colors, false, true, true, nullptr);
        EXPECT_EQ(builder.m_mesh.m_animVertices.size(), before + 5u);
        EXPECT_TRUE(list.m_indices.empty());
    }
}
TEST(FriseMeshElement, AtlasFriezeWithOneMeshEntryDrawsTheElementOfItsAtlasIndexOnTheUnitSquare)
{
    const Mesh3D fan = fanMesh();
    Mesh3D triangle = fanMesh();
    triangle.m_vertices.resize(3);
    triangle.m_elements[0].m_triangles.resize(1);
    triangle.m_elements[0].m_triangles[0] = Mesh3D::Triangle{{0, 1, 2}};
    FriseBuildSettings settings = makeSettings();
    settings.m_buildMethod = 8;
    FriseBuildMeshData entry = meshEntry(Vec2d(0, 0), Vec2d(1, 1), 2, &fan);
    entry.m_elements[1].m_mesh = &triangle;
    settings.m_meshes.push_back(entry);
    const FriseBuildShape shape = makeShape({{0, 0}, {4, 0}});
    struct Case
    {
        u32 atlasIndex;
        size_t vertices;
    };
    // Past the elements: the last one.
    for (const Case& c : {Case{0, 5}, Case{1, 3}, Case{9, 3}})
    {
        SCOPED_TRACE(c.atlasIndex);
        settings.m_atlasIndex = c.atlasIndex;
        FriseBuilder builder(settings, shape);
        builder.build();
        const std::vector<VertexPCT>& vertices = builder.m_mesh.m_staticVertices;
        ASSERT_EQ(vertices.size(), c.vertices);
        if (c.vertices == 5)
            expectNear(Vec2d(vertices[4].m_pos.x, vertices[4].m_pos.y), Vec2d(0.5f, 0.5f));
        expectNear(Vec2d(vertices[2].m_pos.x, vertices[2].m_pos.y), Vec2d(1, 0));
        EXPECT_TRUE(builder.m_collision.empty());
    }
}
} // namespace
} // namespace ZOR
