#include "../gfxbuffers/BufferTestAdapter.h"
#include "LogLineCapture.h"
#include "MemoryFileManager.h"
#include "TestData.h"
#include "core/archive/ArchiveMemory.h"
#include "core/file/Path.h"
#include "core/string/String8.h"
#include "core/system/Platform.h"
#include "engine/display/Mesh3D.h"
#include "engine/display/Primitives/ZOR_Mesh.h"
#include "engine/display/material/GFXMaterialSerializable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

using namespace ZOR;

namespace
{
using Bytes = std::vector<u8>;

// The meshes written by tests/data/m3d/make_fixtures.py.
Bytes readFixture(const char* name)
{
    std::ifstream in(ZOR::Test::testDataFolder() + "/m3d/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Big-endian field writer for hand-made meshes.
struct Writer
{
    Bytes bytes;
    Writer& u(u32 v)
    {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(static_cast<u8>(v >> shift));
        return *this;
    }
    Writer& f(f32 v)
    {
        u32 bits;
        std::memcpy(&bits, &v, 4);
        return u(bits);
    }
    Writer& vertices(u32 count)
    {
        u(count);
        for (u32 i = 0; i < count; ++i)
            f(f32(i)).f(0).f(0).u(0).u(0).f(0).f(0).u(0);
        return *this;
    }
    Writer& matrix()
    {
        for (u32 i = 0; i < 16; ++i)
            f(i % 5 == 0 ? 1.0f : 0.0f);
        return *this;
    }
};

// The fixture's vertices: position, packed normal, packed secondary, uv.
struct FixtureVertex
{
    f32 x, y, z;
    u32 normal, secondary;
    f32 u, v;
};
const FixtureVertex fixtureVertices[4] = {
    {-1.0f, -2.0f, 0.5f, 0x11223344u, 0xA0B0C0D0u, 0.0f, 1.0f},
    {3.0f, -2.0f, -4.0f, 0x55667788u, 0xA1B1C1D1u, 1.0f, 1.0f},
    {3.0f, 5.0f, 0.0f, 0x99AABBCCu, 0xA2B2C2D2u, 1.0f, 0.0f},
    {-1.0f, 5.0f, 2.0f, 0xDDEEFF00u, 0xA3B3C3D3u, 0.0f, 0.0f},
};

f32 floatAt(const u8* p)
{
    f32 v;
    std::memcpy(&v, p, 4);
    return v;
}
u32 wordAt(const u8* p)
{
    u32 v;
    std::memcpy(&v, p, 4);
    return v;
}

class Mesh3DTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { String8::createThreadsData(); }
    void TearDown() override
    {
        // Resources hand their buffers to the delayed release (3 frames).
        for (int frame = 0; frame < 5; ++frame)
            adapter.getVertexBufferManager().cleanEndOfFrame();
    }

    // A resource whose cooked file holds 'bytes' (none when null), loaded.
    bool load(Mesh3DResource& resource, const Bytes* bytes)
    {
        if (bytes != nullptr)
            files.put(resource.getCookedPath(), *bytes);
        return resource.tryLoadFile();
    }

    BufferTestAdapter adapter;
    InMemoryFileManager files;
    ZOR::Test::LogLineCapture m_log;
};

// Checks bytes 0-23 shared by both layouts.
void expectCommonVertexBytes(const u8* p, const FixtureVertex& v)
{
    EXPECT_EQ(floatAt(p), v.x);
    EXPECT_EQ(floatAt(p + 4), v.y);
    EXPECT_EQ(floatAt(p + 8), v.z);
    EXPECT_EQ(wordAt(p + 12), v.normal);
    EXPECT_EQ(wordAt(p + 16), v.secondary);
    EXPECT_EQ(wordAt(p + 20), 0xFFFFFFFFu);
}
} // namespace

TEST_F(Mesh3DTest, StaticFixtureLoadsIntoExactBuffersAndBox)
{
    const Bytes bytes = readFixture("static.m3d");
    Mesh3DResource resource(Path("meshes/static.m3d"));
    ASSERT_TRUE(load(resource, &bytes));
    EXPECT_EQ(m_log.errors, 0);
    const Mesh3D& mesh = *resource.getMesh();
    ASSERT_EQ(mesh.m_elements.size(), 1u);
    EXPECT_EQ(mesh.m_elements[0].m_materialIndex, 3u);
    EXPECT_EQ(mesh.m_vertices[3].m_extra, 10u);
    EXPECT_TRUE(mesh.m_skinOneMatrix.empty() && mesh.m_skinFourMatrices.empty());
    EXPECT_EQ(mesh.m_matrixCount, 0u);

    ASSERT_EQ(resource.getIndexBufferCount(), 1u);
    ASSERT_EQ(resource.getIndexBuffer(0)->m_nIndices, 6u);
    const u16 expectedIndices[6] = {0, 1, 2, 2, 3, 0};
    EXPECT_EQ(std::memcmp(BufferTestAdapter::indices(resource.getIndexBuffer(0)), expectedIndices, 12), 0);

    const ZOR_VertexBuffer* vb = resource.getVertexBuffer();
    ASSERT_NE(vb, nullptr);
    EXPECT_EQ(vb->m_vertexFormat, 15);
    EXPECT_EQ(vb->m_stride, 32u);
    ASSERT_EQ(vb->m_nVertex, 4u);
    const u8* data = static_cast<const u8*>(vb->m_cpuData);
    for (u32 i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        const u8* p = data + i * 32;
        expectCommonVertexBytes(p, fixtureVertices[i]);
        EXPECT_EQ(floatAt(p + 24), fixtureVertices[i].u);
        EXPECT_EQ(floatAt(p + 28), fixtureVertices[i].v);
    }

    EXPECT_EQ(mesh.getBVMin().x, -1.0f);
    EXPECT_EQ(mesh.getBVMin().y, -2.0f);
    EXPECT_EQ(mesh.getBVMin().z, -4.0f);
    EXPECT_EQ(mesh.getBVMax().x, 3.0f);
    EXPECT_EQ(mesh.getBVMax().y, 5.0f);
    EXPECT_EQ(mesh.getBVMax().z, 2.0f);
    // Its box under a quarter turn about z then a move: (x, y, z) goes to
    // (10 - y, 20 + x, 30 + z) for row vectors.
    Matrix44 turn = Matrix44::Identity();
    turn.m[0][0] = 0.0f;
    turn.m[0][1] = 1.0f;
    turn.m[1][0] = -1.0f;
    turn.m[1][1] = 0.0f;
    turn.m[3][0] = 10.0f;
    turn.m[3][1] = 20.0f;
    turn.m[3][2] = 30.0f;
    AABB3d turned;
    mesh.BVtoAABB3d(turned, turn);
    EXPECT_EQ(turned.m_min, Vec3d(5.0f, 19.0f, 26.0f));
    EXPECT_EQ(turned.m_max, Vec3d(12.0f, 23.0f, 32.0f));

    // The drawable mesh takes the resource's buffers; unloading queues them
    // for delayed release.
    // It also starts from the identity transform, whatever it held before.
    ZOR_Mesh drawable;
    drawable.m_2DTransform.setTranslation(Vec3d(4.0f, 5.0f, 6.0f));
    resource.getMesh()->MeshGenerate(&resource, drawable);
    EXPECT_TRUE(drawable.m_2DTransform == Matrix44::Identity());
    ASSERT_EQ(drawable.m_elements.size(), 1u);
    EXPECT_EQ(drawable.m_elements[0].m_indexBuffer, resource.getIndexBuffer(0));
    EXPECT_EQ(drawable.m_elements[0].m_count, 6u);
    EXPECT_EQ(drawable.m_vertexBuffer, resource.getVertexBuffer());
    Mesh3D::MeshDestroyContent(drawable);
    EXPECT_TRUE(drawable.m_elements.empty());
    EXPECT_EQ(drawable.m_vertexBuffer, nullptr);

    // Read again from a file that is now empty: the mesh left attached is an
    // empty one, not the mesh read before.
    files.put(resource.getCookedPath(), Bytes());
    m_log.clear();
    EXPECT_FALSE(resource.loadFile(resource.getPath(), Platform()));
    EXPECT_GE(m_log.errors, 1);
    ASSERT_NE(resource.getMesh(), nullptr);
    EXPECT_TRUE(resource.getMesh()->m_elements.empty() && resource.getMesh()->m_vertices.empty());

    resource.flushPhysicalData();
    EXPECT_EQ(resource.getMesh(), nullptr);
    EXPECT_EQ(adapter.getVertexBufferManager().getPendingIndexRemovals(), 1u);
    EXPECT_EQ(adapter.getVertexBufferManager().getPendingVertexRemovals(), 1u);
}

TEST_F(Mesh3DTest, SkinnedFixtureReducesInfluencesAndPacksThem)
{
    const Bytes bytes = readFixture("skinned.m3d");
    Mesh3DResource resource(Path("meshes/skinned.m3d"));
    ASSERT_TRUE(load(resource, &bytes));
    const Mesh3D& mesh = *resource.getMesh();

    EXPECT_EQ(mesh.m_matrixCount, 8u);
    ASSERT_EQ(mesh.m_boneList.size(), 2u);
    EXPECT_EQ(mesh.m_boneList[0], 7u);
    EXPECT_EQ(mesh.m_boneList[1], 2u);
    EXPECT_EQ(mesh.m_skinElements[0].m_boneName.getId(), 0x1234u);
    EXPECT_FLOAT_EQ(mesh.m_skinElements[0].m_inverseBindMatrix.m[0][0], 0.5f);

    // Vertex 0: one influence; vertex 1: two; vertex 2: 0.005 and 0.01 are
    // both dropped; vertex 3 has none.
    ASSERT_EQ(mesh.m_skinOneMatrix.size(), 1u);
    EXPECT_EQ(mesh.m_skinOneMatrix[0].m_vertexIndex, 0u);
    EXPECT_EQ(mesh.m_skinOneMatrix[0].m_skinElementIndex, 0u);
    ASSERT_EQ(mesh.m_skinFourMatrices.size(), 1u);
    const Mesh3D::SkinVertexFourMatrices& two = mesh.m_skinFourMatrices[0];
    EXPECT_EQ(two.m_vertexIndex, 1u);
    EXPECT_EQ(two.m_influenceCount, 2u);
    EXPECT_FLOAT_EQ(two.m_influences[0].m_weight, 0.75f);
    EXPECT_EQ(two.m_influences[0].m_index, 0u);
    EXPECT_FLOAT_EQ(two.m_influences[1].m_weight, 0.25f);
    EXPECT_EQ(two.m_influences[1].m_index, 1u);

    // An element with no triangle still gets its (empty) index buffer.
    ASSERT_EQ(resource.getIndexBufferCount(), 2u);
    EXPECT_EQ(resource.getIndexBuffer(0)->m_nIndices, 3u);
    EXPECT_EQ(resource.getIndexBuffer(1)->m_nIndices, 0u);

    const ZOR_VertexBuffer* vb = resource.getVertexBuffer();
    ASSERT_NE(vb, nullptr);
    EXPECT_EQ(vb->m_vertexFormat, 0x3000F);
    EXPECT_EQ(vb->m_stride, 40u);
    ASSERT_EQ(vb->m_nVertex, 4u);
    const u8* data = static_cast<const u8*>(vb->m_cpuData);
    // Weight byte 1 = 0.25 x 255 truncated = 63; byte 0 = 255 - 63.
    const u8 weights[4][4] = {{255, 0, 0, 0}, {192, 63, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}};
    const u8 indices[4][4] = {{0, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}};
    for (u32 i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        const u8* p = data + i * 40;
        expectCommonVertexBytes(p, fixtureVertices[i]);
        EXPECT_EQ(std::memcmp(p + 24, weights[i], 4), 0);
        EXPECT_EQ(std::memcmp(p + 28, indices[i], 4), 0);
        EXPECT_EQ(floatAt(p + 32), fixtureVertices[i].u);
        EXPECT_EQ(floatAt(p + 36), fixtureVertices[i].v);
    }

    // Writing gives back the file as read; reading it back from an archive
    // that holds other data first steps over the whole file.
    ArchiveMemory archive;
    u32 lead = 7;
    archive.serialize(lead);
    ASSERT_TRUE(resource.getMesh()->serialize(archive));
    ASSERT_EQ(static_cast<size_t>(archive.getLength()), 4 + bytes.size());
    EXPECT_EQ(std::memcmp(archive.getData() + 4, bytes.data(), bytes.size()), 0);
    archive.rewindForReading();
    archive.serialize(lead);
    Mesh3D reread;
    ASSERT_TRUE(reread.serialize(archive));
    EXPECT_EQ(archive.getBytesLeft(), 0);
    ASSERT_EQ(reread.m_skinFourMatrices.size(), mesh.m_skinFourMatrices.size());
    EXPECT_EQ(reread.m_skinOneMatrix.size(), mesh.m_skinOneMatrix.size());
    EXPECT_EQ(reread.m_matrixCount, mesh.m_matrixCount);
}

TEST_F(Mesh3DTest, MoreThanThreeInfluencesKeepTheHeaviestNormalized)
{
    // Five skin elements on vertex 0: 0.4, 0.3, 0.2, 0.05, 0.05.
    const f32 w[5] = {0.4f, 0.3f, 0.2f, 0.05f, 0.05f};
    Writer file;
    file.u(10).u(0).vertices(1).u(5);
    for (u32 s = 0; s < 5; ++s)
        file.u(s).u(0).matrix().u(1).u(0).f(w[s]);
    Mesh3D mesh;
    ASSERT_TRUE(mesh.readFromBytes(file.bytes.data(), file.bytes.size()));
    ASSERT_EQ(mesh.m_skinFourMatrices.size(), 1u);
    const Mesh3D::SkinVertexFourMatrices& v = mesh.m_skinFourMatrices[0];
    ASSERT_EQ(v.m_influenceCount, 3u);
    for (u32 k = 0; k < 3; ++k)
    {
        EXPECT_EQ(v.m_influences[k].m_index, k);
        EXPECT_NEAR(v.m_influences[k].m_weight, (4.0f - k) / 9.0f, 1e-6f);
    }
    EXPECT_EQ(mesh.m_matrixCount, 5u);
}

TEST_F(Mesh3DTest, MoreBonesThanAPaletteCutTheElementsIntoRuns)
{
    // Three bones a draw. Vertices 0 to 5 on skin elements 0, 0 and 1 (half
    // each), 1, 2, 3, 4. Element 0: (0 1 2) and (2 3 1) need elements 0-2,
    // (3 4 5) needs 2-4: a second run with its own copy of vertex 3.
    // Element 1: (1 3 4) needs four, more than a draw can use, and is
    // dropped; (0 5 4) makes a run of its own.
    adapter.m_paletteSize = 3;
    Writer file;
    file.u(10).u(2);
    file.u(0).u(3).u(0).u(1).u(2).u(2).u(3).u(1).u(3).u(4).u(5);
    file.u(0).u(2).u(1).u(3).u(4).u(0).u(5).u(4);
    file.vertices(6).u(5);
    file.u(0).u(0).matrix().u(2).u(0).f(1.0f).u(1).f(0.5f);
    file.u(1).u(0).matrix().u(2).u(1).f(0.5f).u(2).f(1.0f);
    file.u(2).u(0).matrix().u(1).u(3).f(1.0f);
    file.u(3).u(0).matrix().u(1).u(4).f(1.0f);
    file.u(4).u(0).matrix().u(1).u(5).f(1.0f);
    Mesh3DResource resource(Path("meshes/palettes.m3d"));
    ASSERT_TRUE(load(resource, &file.bytes));
    EXPECT_EQ(m_log.errors, 1); // the dropped triangle

    struct Run
    {
        u32 start, count;
        std::vector<u32> bones;
    };
    const std::vector<Run> runs[2] = {{{0, 6, {0, 1, 2}}, {6, 3, {2, 3, 4}}}, {{0, 3, {0, 4, 3}}}};
    const std::vector<u16> indices[2] = {{0, 1, 2, 2, 3, 1, 4, 5, 6}, {7, 8, 9}};
    ASSERT_EQ(resource.getIndexBufferCount(), 2u);
    for (u32 e = 0; e < 2; ++e)
    {
        SCOPED_TRACE(e);
        ASSERT_EQ(resource.getPaletteCount(e), runs[e].size());
        for (u32 r = 0; r < runs[e].size(); ++r)
        {
            const ZOR_MeshBonePalette& palette = resource.getPalettes(e)[r];
            EXPECT_EQ(palette.m_startIndex, runs[e][r].start);
            EXPECT_EQ(palette.m_count, runs[e][r].count);
            EXPECT_EQ(std::vector<u32>(palette.m_bones.begin(), palette.m_bones.end()), runs[e][r].bones);
        }
        const ZOR_IndexBuffer* ib = resource.getIndexBuffer(e);
        ASSERT_EQ(ib->m_nIndices, indices[e].size());
        EXPECT_EQ(std::vector<u16>(BufferTestAdapter::indices(ib), BufferTestAdapter::indices(ib) + ib->m_nIndices),
                  indices[e]);
    }

    // Each copy keeps its vertex's position and names palette entries.
    struct Copy
    {
        f32 x;
        u8 weights[4];
        u8 indices[4];
    };
    const Copy copies[10] = {
        {0, {255, 0, 0, 0}, {0, 0, 0, 0}}, {1, {128, 127, 0, 0}, {0, 1, 0, 0}}, {2, {255, 0, 0, 0}, {1, 0, 0, 0}},
        {3, {255, 0, 0, 0}, {2, 0, 0, 0}}, {3, {255, 0, 0, 0}, {0, 0, 0, 0}},   {4, {255, 0, 0, 0}, {1, 0, 0, 0}},
        {5, {255, 0, 0, 0}, {2, 0, 0, 0}}, {0, {255, 0, 0, 0}, {0, 0, 0, 0}},   {5, {255, 0, 0, 0}, {1, 0, 0, 0}},
        {4, {255, 0, 0, 0}, {2, 0, 0, 0}},
    };
    const ZOR_VertexBuffer* vb = resource.getVertexBuffer();
    ASSERT_NE(vb, nullptr);
    EXPECT_EQ(vb->m_vertexFormat, 0x3000F);
    ASSERT_EQ(vb->m_nVertex, 10u);
    const u8* data = static_cast<const u8*>(vb->m_cpuData);
    for (u32 i = 0; i < 10; ++i)
    {
        SCOPED_TRACE(i);
        const u8* p = data + i * 40;
        EXPECT_EQ(floatAt(p), copies[i].x);
        EXPECT_EQ(std::memcmp(p + 24, copies[i].weights, 4), 0);
        EXPECT_EQ(std::memcmp(p + 28, copies[i].indices, 4), 0);
    }

    // The drawable elements carry the runs; element 1 draws what is left.
    ZOR_Mesh drawable;
    resource.getMesh()->MeshGenerate(&resource, drawable);
    ASSERT_EQ(drawable.m_elements.size(), 2u);
    EXPECT_EQ(drawable.m_elements[0].m_palettes, resource.getPalettes(0));
    EXPECT_EQ(drawable.m_elements[0].m_paletteCount, 2u);
    EXPECT_EQ(drawable.m_elements[0].m_count, 9u);
    EXPECT_EQ(drawable.m_elements[1].m_paletteCount, 1u);
    EXPECT_EQ(drawable.m_elements[1].m_count, 3u);

    // With room for every bone the mesh draws in one run, as stored.
    Mesh3DResource whole(Path("meshes/whole.m3d"));
    adapter.m_paletteSize = 5;
    m_log.clear();
    ASSERT_TRUE(load(whole, &file.bytes));
    EXPECT_EQ(m_log.errors, 0);
    EXPECT_EQ(whole.getPaletteCount(0), 0u);
    EXPECT_EQ(whole.getVertexBuffer()->m_nVertex, 6u);
    EXPECT_EQ(whole.getIndexBuffer(1)->m_nIndices, 6u);
}

TEST_F(Mesh3DTest, BadFilesFailWithALogLine)
{
    struct Case
    {
        const char* name;
        Bytes bytes;
    };
    const Bytes skinned = readFixture("skinned.m3d");
    std::vector<Case> cases;
    cases.push_back({"empty", {}});
    cases.push_back({"truncated", Bytes(skinned.begin(), skinned.end() - 3)});
    cases.push_back({"huge element count", Writer().u(10).u(0xFFFFFFFFu).bytes});
    cases.push_back(
        {"triangle index past the vertices", Writer().u(10).u(1).u(0).u(1).u(0).u(1).u(3).vertices(3).u(0).bytes});
    cases.push_back({"skin weight past the vertices",
                     Writer().u(10).u(0).vertices(2).u(1).u(0).u(0).matrix().u(1).u(2).f(1.0f).bytes});
    cases.push_back({"more vertices than 16-bit indices address", Writer().u(10).u(0).vertices(65537).u(0).bytes});
    // Vertex 0 shared by two skin elements, the second weight damaged: a
    // NaN or an infinity would pass the reduction into the byte packing.
    const struct
    {
        const char* name;
        f32 weight;
    } damagedWeights[] = {{"NaN skin weight", std::numeric_limits<f32>::quiet_NaN()},
                          {"infinite skin weight", std::numeric_limits<f32>::infinity()},
                          {"minus infinite skin weight", -std::numeric_limits<f32>::infinity()},
                          {"negative skin weight", -0.5f}};
    for (const auto& damaged : damagedWeights)
    {
        Writer file;
        file.u(10).u(0).vertices(1).u(2);
        file.u(0).u(0).matrix().u(1).u(0).f(0.5f);
        file.u(1).u(0).matrix().u(1).u(0).f(damaged.weight);
        cases.push_back({damaged.name, file.bytes});
    }
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_log.clear();
        Mesh3DResource resource(Path("meshes/bad.m3d"));
        EXPECT_FALSE(load(resource, &c.bytes));
        EXPECT_GE(m_log.errors, 1);
        // The mesh stays attached, empty, with empty buffers and the empty box.
        const Mesh3D* mesh = resource.getMesh();
        ASSERT_NE(mesh, nullptr);
        EXPECT_TRUE(mesh->m_elements.empty() && mesh->m_vertices.empty() && mesh->m_skinElements.empty());
        EXPECT_EQ(resource.getIndexBufferCount(), 0u);
        ASSERT_NE(resource.getVertexBuffer(), nullptr);
        EXPECT_EQ(resource.getVertexBuffer()->m_nVertex, 0u);
        EXPECT_GT(mesh->getBVMin().x, mesh->getBVMax().x);
        ZOR_Mesh drawable;
        resource.getMesh()->MeshComputeVertexBuffer(&resource, drawable);
        EXPECT_TRUE(drawable.m_elements.empty());
    }
}

TEST_F(Mesh3DTest, MissingFileFailsAndLargestIndexableMeshLoads)
{
    Mesh3DResource missing(Path("meshes/missing.m3d"));
    EXPECT_FALSE(load(missing, nullptr));
    EXPECT_GE(m_log.errors, 1);

    // 65,536 vertices with an index of 65,535: the most 16-bit indices address.
    m_log.clear();
    Writer file;
    file.u(10).u(1).u(0).u(1).u(0).u(65535).u(1);
    file.vertices(65536).u(0);
    Mesh3DResource largest(Path("meshes/largest.m3d"));
    ASSERT_TRUE(load(largest, &file.bytes));
    EXPECT_EQ(m_log.errors, 0);
    EXPECT_EQ(BufferTestAdapter::indices(largest.getIndexBuffer(0))[1], 65535u);
    EXPECT_EQ(largest.getVertexBuffer()->m_nVertex, 65536u);
}

TEST_F(Mesh3DTest, MaterialsBindPerElementWithFallbacksAndADefault)
{
    // The skinned fixture: element 0 uses material 1, element 1 material 0.
    const Bytes bytes = readFixture("skinned.m3d");
    Mesh3DResource resource(Path("meshes/materials.m3d"));
    ASSERT_TRUE(load(resource, &bytes));
    using Materials = vector<GFXMaterialSerializable, MemoryId::mId_Mesh3D>;
    auto tagged = [](u32 count, u32 firstTag)
    {
        Materials list;
        for (u32 i = 0; i < count; ++i)
        {
            GFXMaterialSerializable material;
            material.setStencilMode(firstTag + i);
            list.push_back(material);
        }
        return list;
    };
    struct Case
    {
        const char* name;
        Materials materials, fallbacks;
        // Per element: the material number and the tag of the bound
        // material, or -1 when the element keeps its number.
        int tag[2];
        u32 materialCount;
    };
    const Case cases[] = {
        {"from the materials", tagged(2, 10), tagged(2, 20), {11, 10}, 2},
        {"from the fallbacks", Materials(), tagged(2, 20), {21, 20}, 2},
        {"index outside the materials", tagged(1, 10), Materials(), {-1, 10}, 1},
        {"no material at all", Materials(), Materials(), {-1, -1}, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ZOR_Mesh drawable;
        resource.getMesh()->MeshGenerate(&resource, drawable);
        ASSERT_EQ(drawable.m_elements.size(), 2u);
        drawable.m_elements[0].m_materialIndex = drawable.m_elements[1].m_materialIndex = 77;
        resource.SetMaterial(drawable, c.materials, c.fallbacks);
        ASSERT_EQ(drawable.m_materials.size(), c.materialCount);
        for (u32 i = 0; i < 2; ++i)
        {
            if (c.tag[i] < 0)
            {
                EXPECT_EQ(drawable.m_elements[i].m_materialIndex, 77u);
                continue;
            }
            const u32 number = drawable.m_elements[i].m_materialIndex;
            ASSERT_LT(number, drawable.m_materials.size());
            EXPECT_EQ(drawable.m_materials[number].getStencilMode(), u32(c.tag[i]));
        }
        EXPECT_NE(drawable.getPassFilterFlag(), 0u);

        Mesh3DResource::DetachMaterial(drawable);
        EXPECT_EQ(drawable.m_materials.size(), 1u);
        EXPECT_EQ(drawable.m_elements[0].m_materialIndex, 0u);
        EXPECT_EQ(drawable.m_elements[1].m_materialIndex, 0u);
    }
}
