// The static mesh vertex component: depth order and depth groups, the tint
// written into each vertex's colour bytes in both vertex layouts, indices
// rebased per group, elements that index past their vertices left out,
// groups continued past 65536 vertices, and the placement (meshes not
// mirrored, box mirrored, meshes moved only when following the actor).

#include "MeshComponentFixture.h"

#include "engine/actors/components/StaticMeshVertexComponent.h"

#include <initializer_list>

namespace ZOR
{
namespace
{
// An element at a depth: `count` vertices with the given colour, each
// carrying its number in its position and distinct values in every other
// field, and the given triangle indices.
StaticMeshElement element(f32 depth, u32 count, std::initializer_list<u16> indices,
                          const Color& tint = Color(1.0f, 1.0f, 1.0f, 1.0f), bool full = false,
                          u32 colour = 0xFFFFFFFFu)
{
    StaticMeshElement e;
    e.m_pos = Vec3d(100.0f, 200.0f, depth);
    e.m_color = tint;
    e.m_fullVertexFormat = full;
    for (u16 i : indices)
        e.m_indices.push_back(i);
    e.m_vertices.resize(count);
    for (u32 v = 0; v < count; ++v)
    {
        VertexPNC3T& vertex = e.m_vertices[v];
        const f32 n = static_cast<f32>(v);
        vertex.m_pos = Vec3d(n, depth, 0.5f);
        vertex.m_color = ColorInteger(colour);
        vertex.m_uv = Vec2d(n * 0.25f, 0.75f);
        vertex.m_uv2 = GFX_Vector4{1.0f, 2.0f, 3.0f, n};
        vertex.m_uv3 = GFX_Vector4{5.0f, 6.0f, 7.0f, 8.0f};
        vertex.m_uv4 = Vec2d(9.0f, n);
    }
    return e;
}

class StaticMeshTest : public meshcomponentstest::MeshComponentTest
{
protected:
    void load(StaticMeshVertexComponent& component)
    {
        component.setTemplate(&m_template);
        component.setActor(m_actor.get());
        component.onActorLoaded(Pickable::HotReloadType_None);
    }

    static std::vector<u32> order(const StaticMeshVertexComponent& component)
    {
        const vector<u32>& o = component.getElementOrder();
        return std::vector<u32>(o.begin(), o.end());
    }
    static std::vector<u16> meshIndices(const ZOR_Mesh& mesh)
    {
        EXPECT_EQ(mesh.m_elements.size(), 1u);
        if (mesh.m_elements.size() != 1 || mesh.m_elements[0].m_indexBuffer == nullptr)
            return {};
        EXPECT_EQ(mesh.m_elements[0].m_count, mesh.m_elements[0].m_indexBuffer->m_nIndices);
        return indicesOf(mesh.m_elements[0].m_indexBuffer);
    }
    // Vertex v of a buffer of the given stride.
    static VertexPNC3T vertexAt(const std::vector<u8>& bytes, u32 stride, u32 v)
    {
        VertexPNC3T vertex;
        std::memset(static_cast<void*>(&vertex), 0, sizeof vertex);
        std::memcpy(static_cast<void*>(&vertex), bytes.data() + static_cast<size_t>(v) * stride, stride);
        return vertex;
    }

    StaticMeshVertexComponent_Template m_template;
};

// Elements are ordered by depth (equal depths in stored order) and grouped
// while within the tolerance of the group's first element: 0, 0.05, 0.05,
// 0.1 share a mesh, 0.15 starts another. Each group's indices follow the
// vertices written before each element; each mesh is queued at the actor's
// depth plus the depth offsets plus its group's depth, with the component's
// alpha.
TEST_F(StaticMeshTest, ElementsAreSortedAndGroupedByDepth)
{
    StaticMeshVertexComponent component;
    component.getElements().push_back(element(0.15f, 3, {0, 1, 2}));
    component.getElements().push_back(element(0.05f, 3, {2, 1, 0}));
    component.getElements().push_back(element(0.0f, 4, {0, 1, 2, 2, 3, 0}));
    component.getElements().push_back(element(0.1f, 3, {0, 2, 1}));
    component.getElements().push_back(element(0.05f, 3, {1, 2, 0}));
    m_template.m_depthOffset = 0.5f;
    m_actor->setPos(Vec3d(0.0f, 0.0f, 2.0f));
    load(component);

    EXPECT_EQ(order(component), (std::vector<u32>{2, 1, 4, 3, 0}));
    const vector<MeshZData>& groups = component.getGroups();
    ASSERT_EQ(groups.size(), 2u);
    ASSERT_EQ(component.getMeshes().size(), 2u);
    EXPECT_EQ(groups[0].m_first, 0u);
    EXPECT_EQ(groups[0].m_count, 4u);
    EXPECT_EQ(groups[0].m_vertexCount, 13u);
    EXPECT_EQ(groups[0].m_indexCount, 15u);
    EXPECT_FLOAT_EQ(groups[0].m_depth, 0.0f);
    EXPECT_EQ(groups[1].m_first, 4u);
    EXPECT_EQ(groups[1].m_count, 1u);
    EXPECT_FLOAT_EQ(groups[1].m_depth, 0.15f);

    EXPECT_EQ(meshIndices(component.getMeshes()[0]),
              (std::vector<u16>{0, 1, 2, 2, 3, 0, 6, 5, 4, 8, 9, 7, 10, 12, 11}));
    EXPECT_EQ(meshIndices(component.getMeshes()[1]), (std::vector<u16>{0, 1, 2}));
    // The vertices in group order: each element's depth went into its
    // vertices' y.
    const std::vector<u8> bytes = bytesOf(component.getMeshes()[0].m_vertexBuffer);
    const f32 depths[13] = {0, 0, 0, 0, 0.05f, 0.05f, 0.05f, 0.05f, 0.05f, 0.05f, 0.1f, 0.1f, 0.1f};
    for (u32 v = 0; v < 13; ++v)
        EXPECT_FLOAT_EQ(vertexAt(bytes, 24, v).m_pos.y, depths[v]) << "vertex " << v;

    component.setAlpha(0.25f);
    component.Update(0.1f);
    component.batchPrimitives(m_views);
    ASSERT_EQ(mainList().getCount(), 2u);
    EXPECT_EQ(mainList()[0].m_element, &component.getMeshes()[0]);
    EXPECT_FLOAT_EQ(mainList()[0].m_depth, 2.5f);
    EXPECT_FLOAT_EQ(mainList()[1].m_depth, 2.65f);
    EXPECT_FLOAT_EQ(component.getMeshes()[1].getCommonParam().m_colorFactor.m_a, 0.25f);
}

// The tint factor of a component c is trunc(c x 256), 0 below 0, 255 above;
// each colour byte becomes trunc(byte x factor / 256). A group of 24-byte
// vertices holds position, tinted colour and first texture coordinate; a
// group with one full-format element holds every vertex in 64 bytes, all
// the other fields as stored.
TEST_F(StaticMeshTest, TintIsWrittenIntoEachVertexColour)
{
    struct Case
    {
        Color tint;
        u8 expected[4]; // from the vertex bytes 200, 100, 50, 255
    };
    const Case cases[] = {
        {Color(1.0f, 0.5f, -0.2f, 0.25f), {199, 50, 0, 63}},
        {Color(2.0f, 0.999f, 0.0f, 1.0f), {199, 99, 0, 254}},
        {Color(0.0039f, 0.75f, 0.5f, 0.5f), {0, 75, 25, 127}},
    };
    const u32 colour = ColorInteger(200, 100, 50, 255).getAsU32();
    for (bool full : {false, true})
    {
        for (const Case& c : cases)
        {
            SCOPED_TRACE(testing::Message() << (full ? "64-byte" : "24-byte") << " tint (" << c.tint.m_r << ", "
                                            << c.tint.m_g << ", " << c.tint.m_b << ", " << c.tint.m_a << ")");
            StaticMeshVertexComponent component;
            // Both elements in one group; only the second may ask for the
            // full format.
            component.getElements().push_back(element(0.0f, 2, {0, 1, 1}, c.tint, false, colour));
            component.getElements().push_back(element(0.0f, 2, {1, 0, 0}, c.tint, full, colour));
            load(component);
            ASSERT_EQ(component.getMeshes().size(), 1u);
            const ZOR_VertexBuffer* buffer = component.getMeshes()[0].m_vertexBuffer;
            ASSERT_NE(buffer, nullptr);
            const u32 stride = full ? 64 : 24;
            EXPECT_EQ(buffer->m_vertexFormat, static_cast<i32>(full ? VertexFormat_PNC3T : VertexFormat_PCT));
            EXPECT_EQ(buffer->m_stride, stride);
            const std::vector<u8> bytes = bytesOf(const_cast<ZOR_VertexBuffer*>(buffer));
            ASSERT_EQ(bytes.size(), 4u * stride);
            for (u32 v = 0; v < 4; ++v)
            {
                SCOPED_TRACE(testing::Message() << "vertex " << v);
                // The colour's four bytes in memory order.
                const u8* written = bytes.data() + static_cast<size_t>(v) * stride + 12;
                for (u32 b = 0; b < 4; ++b)
                    EXPECT_EQ(written[b], c.expected[b]) << "byte " << b;
                const VertexPNC3T stored = component.getElements()[v / 2].m_vertices[v % 2];
                const VertexPNC3T got = vertexAt(bytes, stride, v);
                EXPECT_EQ(got.m_pos.x, stored.m_pos.x);
                EXPECT_EQ(got.m_uv.x, stored.m_uv.x);
                if (full)
                {
                    EXPECT_EQ(std::memcmp(&got.m_uv2, &stored.m_uv2, 64 - 24), 0);
                }
            }
            EXPECT_EQ(meshIndices(component.getMeshes()[0]), (std::vector<u16>{0, 1, 1, 3, 2, 2}));
        }
    }
}

// An element whose indices name a vertex it does not have would make the
// draw read past its vertices (and, rebased, into its neighbours'): it is
// left out with a log line and the others are built as if it were not there.
TEST_F(StaticMeshTest, ElementIndexingPastItsVerticesIsLeftOut)
{
    StaticMeshVertexComponent component;
    component.getElements().push_back(element(0.0f, 3, {0, 1, 2}));
    component.getElements().push_back(element(0.0f, 3, {0, 1, 3}));
    component.getElements().push_back(element(0.02f, 3, {2, 1, 0}));
    // A partial triangle would shift the triangles of the element after it.
    component.getElements().push_back(element(0.01f, 3, {0, 1, 2, 0}));
    load(component);

    EXPECT_TRUE(logged("element 1 (3 indices) names vertices past its 3"));
    EXPECT_TRUE(logged("element 3 (4 indices)"));
    EXPECT_EQ(order(component), (std::vector<u32>{0, 2}));
    ASSERT_EQ(component.getGroups().size(), 1u);
    EXPECT_EQ(component.getGroups()[0].m_vertexCount, 6u);
    ASSERT_EQ(component.getMeshes().size(), 1u);
    EXPECT_EQ(component.getMeshes()[0].m_vertexBuffer->m_nVertex, 6u);
    EXPECT_EQ(meshIndices(component.getMeshes()[0]), (std::vector<u16>{0, 1, 2, 5, 4, 3}));
}

// An element without triangles is an element like any other: it takes its
// place in the depth order, starts the group at depth 0 (so 0.15 starts a
// second one), its vertices are written before the next element's (whose
// indices follow them) and its vertices count in the local box. An element
// left out for bad indices still counts in the box.
TEST_F(StaticMeshTest, AnElementWithoutTrianglesStillGroupsAndCountsInTheBox)
{
    StaticMeshVertexComponent component;
    component.getElements().push_back(element(0.08f, 3, {0, 1, 2}));
    component.getElements().push_back(element(0.0f, 5, {}));
    component.getElements().push_back(element(0.15f, 3, {2, 1, 0}));
    component.getElements().push_back(element(-1.0f, 7, {0, 1, 9}));
    load(component);

    EXPECT_EQ(order(component), (std::vector<u32>{1, 0, 2}));
    const vector<MeshZData>& groups = component.getGroups();
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].m_count, 2u);
    EXPECT_EQ(groups[0].m_vertexCount, 8u);
    EXPECT_EQ(groups[0].m_indexCount, 3u);
    EXPECT_FLOAT_EQ(groups[0].m_depth, 0.0f);
    EXPECT_FLOAT_EQ(groups[1].m_depth, 0.15f);
    ASSERT_EQ(component.getMeshes().size(), 2u);
    EXPECT_EQ(meshIndices(component.getMeshes()[0]), (std::vector<u16>{5, 6, 7}));
    // Vertex x runs 0 to count - 1 and y is the element's depth.
    EXPECT_EQ(component.getLocalBox(), AABB(Vec2d(0.0f, -1.0f), Vec2d(6.0f, 0.15f)));
}

// 16-bit indices address 65536 vertices: a group that would grow past them
// goes on in a further mesh at the same depth, whose indices start again.
TEST_F(StaticMeshTest, GroupsPast65536VerticesContinueAtTheSameDepth)
{
    StaticMeshVertexComponent component;
    component.getElements().push_back(element(0.0f, 30000, {0, 1, 29999}));
    component.getElements().push_back(element(0.01f, 30000, {29999, 1, 0}));
    component.getElements().push_back(element(0.02f, 30000, {0, 29998, 29999}));
    component.getElements().push_back(element(0.05f, 10, {0, 1, 9}));
    component.getElements().push_back(element(0.5f, 3, {0, 1, 2}));
    load(component);

    const vector<MeshZData>& groups = component.getGroups();
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].m_count, 2u);
    EXPECT_EQ(groups[0].m_vertexCount, 60000u);
    EXPECT_EQ(groups[1].m_first, 2u);
    EXPECT_EQ(groups[1].m_count, 2u);
    EXPECT_EQ(groups[1].m_vertexCount, 30010u);
    EXPECT_FLOAT_EQ(groups[1].m_depth, 0.0f);
    EXPECT_FLOAT_EQ(groups[2].m_depth, 0.5f);
    ASSERT_EQ(component.getMeshes().size(), 3u);
    EXPECT_EQ(meshIndices(component.getMeshes()[0]), (std::vector<u16>{0, 1, 29999, 59999, 30001, 30000}));
    EXPECT_EQ(meshIndices(component.getMeshes()[1]), (std::vector<u16>{0, 29998, 29999, 30000, 30001, 30009}));

    component.Update(0.1f);
    component.batchPrimitives(m_views);
    ASSERT_EQ(mainList().getCount(), 3u);
    EXPECT_FLOAT_EQ(mainList()[0].m_depth, mainList()[1].m_depth);
}

// A flipped actor's box is mirrored in x, while its meshes are placed by
// scale, angle and position only. Without following, a moved actor moves
// its box at once and its meshes never; following, both move.
TEST_F(StaticMeshTest, FlippedActorMirrorsTheBoxNotTheMeshes)
{
    for (bool follow : {false, true})
    {
        SCOPED_TRACE(follow ? "following" : "not following");
        StaticMeshVertexComponent component;
        // Vertex x 0 to 3 (their numbers), y the depths -1 and 2.
        StaticMeshElement low = element(-1.0f, 4, {1, 2, 3});
        StaticMeshElement high = element(2.0f, 4, {1, 3, 2});
        component.getElements().push_back(low);
        component.getElements().push_back(high);
        component.setFollowActor(follow);
        m_actor->setPos(Vec3d(10.0f, 5.0f, 1.0f));
        m_actor->setScale(Vec2d(2.0f, 1.0f));
        m_actor->setAngle(0.0f);
        m_actor->setIsFlipped(true);
        m_actor->setAABB(AABB(Vec2d(6.0f, 5.0f)));
        load(component);
        EXPECT_EQ(component.getLocalBox(), AABB(Vec2d(0.0f, -1.0f), Vec2d(3.0f, 2.0f)));
        // Scaled x 0 to 6, mirrored -6 to 0, moved to 4 to 10.
        EXPECT_EQ(m_actor->getAABB(), AABB(Vec2d(4.0f, 4.0f), Vec2d(10.0f, 7.0f)));

        EXPECT_TRUE(component.isRebuildPending());
        component.Update(0.1f);
        EXPECT_FALSE(component.isRebuildPending());
        ASSERT_EQ(component.getMeshes().size(), 2u);
        for (const ZOR_Mesh& mesh : component.getMeshes())
        {
            const Matrix44& world = mesh.m_2DTransform;
            EXPECT_FLOAT_EQ(world.m[0][0], 2.0f);
            EXPECT_FLOAT_EQ(world.m[1][1], 1.0f);
            EXPECT_FLOAT_EQ(world.m[3][0], 10.0f);
            EXPECT_FLOAT_EQ(world.m[3][2], 1.0f);
            EXPECT_EQ(mesh.getCommonParam().m_fogVolume, component.getLocalBox());
            ASSERT_EQ(mesh.m_materials.size(), 1u);
        }

        m_actor->setPos(Vec3d(30.0f, 5.0f, 1.0f));
        m_actor->setAABB(AABB(Vec2d(26.0f, 5.0f)));
        component.Update(0.1f);
        EXPECT_EQ(m_actor->getAABB(), AABB(Vec2d(24.0f, 4.0f), Vec2d(30.0f, 7.0f)));
        EXPECT_FLOAT_EQ(component.getMeshes()[0].m_2DTransform.m[3][0], follow ? 30.0f : 10.0f);
        m_actor->setIsFlipped(false);
    }
}

// Without elements: no mesh, an empty box that grows nothing, nothing
// queued.
TEST_F(StaticMeshTest, NoElementDrawsNothing)
{
    StaticMeshVertexComponent component;
    m_actor->setAABB(AABB(Vec2d(1.0f, 2.0f), Vec2d(3.0f, 4.0f)));
    load(component);
    component.Update(0.1f);
    component.batchPrimitives(m_views);
    EXPECT_TRUE(component.getMeshes().empty());
    EXPECT_FALSE(component.getLocalBox().isValid());
    EXPECT_EQ(m_actor->getAABB(), AABB(Vec2d(1.0f, 2.0f), Vec2d(3.0f, 4.0f)));
    EXPECT_EQ(mainList().getCount(), 0u);
    EXPECT_EQ(m_adapter.count(GFXAdapter_Recording::Call_CreateVertexBuffer), 0u);
}
} // namespace
} // namespace ZOR
