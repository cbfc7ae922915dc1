#include "ResourceTestSupport.h"

#include "core/archive/ByteOrder.h"
#include "engine/display/Mesh3D.h"
#include "engine/display/Texture.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/resources/ResourceManager.h"
#include "engine/resources/VideoResourceStreamed.h"
#include "engine/video/VideoResource.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace ZOR
{
namespace
{
using ResourceTest::MemoryFileManager;

TEST(ResourceLoader, EveryKindGetsItsClass)
{
    struct Case
    {
        Resource::ResourceType type;
        const char* className;
    };
    const Case cases[] = {
        {Resource::ResourceType_Texture, "Texture"},
        // The track resource answers with its base's identity.
        {Resource::ResourceType_AnimTrack, "Resource"},
        {Resource::ResourceType_AnimSkeleton, "AnimSkeletonResource"},
        {Resource::ResourceType_AnimPatchBank, "AnimPatchBankResource"},
        {Resource::ResourceType_Mesh3D, "Mesh3DResource"},
        {Resource::ResourceType_Skeleton3D, "Skeleton3DResource"},
        {Resource::ResourceType_Animation3D, "Animation3DResource"},
        {Resource::ResourceType_AnimMeshVertex, "AnimMeshVertexResource"},
        {Resource::ResourceType_Video, "VideoResource"},
        {Resource::ResourceType_VideoStreamed, "VideoResourceStreamedBase"},
        {Resource::ResourceType_SoundBank, "WWiseSoundBank"},
    };
    ResourceLoader loader;
    for (const Case& c : cases)
    {
        std::unique_ptr<Resource> resource(loader.create(c.type, Path("data/file.bin")));
        ASSERT_NE(resource, nullptr) << c.className;
        EXPECT_STREQ(resource->GetObjectClassName(), c.className);
        EXPECT_EQ(resource->getType(), c.type) << c.className;
        EXPECT_TRUE(resource->IsClassCRC(Resource::GetClassCRCStatic())) << c.className;
        EXPECT_TRUE(resource->IsClassCmp("resource")) << c.className;
        EXPECT_TRUE(resource->IsClass(Resource::GetClassNameStatic())) << c.className;
        EXPECT_EQ(resource->GetObjectClassCRC(), classIdOf(c.className));
        EXPECT_EQ(resource->CreateNewObject(), nullptr);
    }
    for (u32 kind : {1u, 5u, 10u, 14u})
        EXPECT_EQ(loader.create(static_cast<Resource::ResourceType>(kind), Path("x.y")), nullptr);
}

TEST(ResourceLoader, StreamedVideoLoadsWithoutReadingAFile)
{
    MemoryFileManager files;
    ResourceManager manager;
    const ResourceID id = manager.newResourceFromFile(Resource::ResourceType_VideoStreamed, Path("movies/intro.mp4"));
    manager.loadResource(id);
    manager.synchronize();
    EXPECT_EQ(id.getResource()->getState(), Resource::ResourceState_Loading);
    manager.processPendingLoading();
    manager.synchronize();
    EXPECT_TRUE(id.getResource()->isPhysicallyLoaded());
    EXPECT_TRUE(files.opens().empty());
    manager.unloadResource(id);
    manager.releaseResource(id);
}

TEST(VideoResource, ReadsTheBikFileAndOptionalSubtitles)
{
    MemoryFileManager files;
    files.put(Path("movies/intro.bik"), "video-bytes");
    files.put(Path("movies/intro.srt"), "1\nhello");
    files.put(Path("movies/logo.bik"), "logo");

    VideoResource intro(Path("movies/intro.video"));
    ASSERT_TRUE(intro.tryLoadFile());
    EXPECT_EQ(intro.getVideoSize(), 11u);
    ASSERT_NE(intro.getSubtitles(), nullptr);
    EXPECT_STREQ(intro.getSubtitles(), "1\nhello");

    VideoResource logo(Path("movies/logo"));
    ASSERT_TRUE(logo.tryLoadFile());
    EXPECT_EQ(logo.getSubtitles(), nullptr);

    VideoResource missing(Path("movies/none.video"));
    EXPECT_FALSE(missing.tryLoadFile());
    intro.flushPhysicalData();
    EXPECT_EQ(intro.getVideoSize(), 0u);
}

TEST(Texture, OpaqueRatioFromTheHeader)
{
    struct Case
    {
        u16 w, h, d;
        u32 opaque;
        f32 expected;
    };
    const Case cases[] = {
        {64, 64, 1, 1024, 0.25f}, {64, 64, 1, 512, 0.125f}, {0, 64, 1, 512, 0.5f}, // no pixels: the default stays
    };
    for (const Case& c : cases)
    {
        Texture texture(Path("t.tga"));
        EXPECT_FLOAT_EQ(texture.getOpaqueRatio(), 0.5f);
        TextureCookedHeader header;
        header.m_width = c.w;
        header.m_height = c.h;
        header.m_depth = c.d;
        header.m_opaqueSum = c.opaque;
        header.m_format = 7;
        texture.setGenericParams(header);
        EXPECT_FLOAT_EQ(texture.getOpaqueRatio(), c.expected);
        EXPECT_EQ(texture.getFormat(), 7u);
    }
    Texture texture(Path("t.tga"));
    texture.postCreate();
    EXPECT_EQ(texture.getUVAtlas(), nullptr);
    EXPECT_FALSE(texture.tryLoadFile()) << "no adapter loads it";
}

// Mesh file builder: the layout written field by field.
class MeshBytes
{
public:
    MeshBytes& u(u32 v)
    {
        u8 b[4];
        ByteOrder::storeBE<u32>(b, v);
        m_bytes.append(reinterpret_cast<const char*>(b), 4);
        return *this;
    }
    MeshBytes& f(f32 v)
    {
        u8 b[4];
        ByteOrder::storeBE<f32>(b, v);
        m_bytes.append(reinterpret_cast<const char*>(b), 4);
        return *this;
    }
    MeshBytes& vertex(f32 x, f32 y, f32 z) { return f(x).f(y).f(z).u(0x01020304).u(0).f(0).f(0).u(0); }
    MeshBytes& identity()
    {
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                f(r == c ? 1.0f : 0.0f);
        return *this;
    }
    const u8* data() const { return reinterpret_cast<const u8*>(m_bytes.data()); }
    u32 size() const { return static_cast<u32>(m_bytes.size()); }
    std::string m_bytes;
};

// One element (two triangles, one with no triangles), three vertices and the
// skin elements given by the caller.
MeshBytes meshHead(u32 vertexCount)
{
    MeshBytes m;
    m.u(10).u(2);
    m.u(0).u(1).u(0).u(1).u(2);
    m.u(3).u(0);
    m.u(vertexCount);
    for (u32 i = 0; i < vertexCount; ++i)
        m.vertex(static_cast<f32>(i), -static_cast<f32>(i), 2.0f);
    return m;
}

TEST(Mesh3D, ReadsAndReducesTheSkinning)
{
    MeshBytes m = meshHead(3);
    // Five skin elements on vertex 0 (0.4, 0.3, 0.2, 0.05, 0.05), bone
    // indexes 7, 2, 0, 1, 3; vertex 1 only 0.01 and 0.005; vertex 2 one 0.5.
    const f32 weights0[5] = {0.4f, 0.3f, 0.2f, 0.05f, 0.05f};
    const u32 bones[5] = {7, 2, 0, 1, 3};
    m.u(5);
    for (int s = 0; s < 5; ++s)
    {
        m.u(bones[s]).u(0x1234 + s).identity();
        if (s == 0)
            m.u(3).u(0).f(weights0[s]).u(1).f(0.01f).u(2).f(0.5f);
        else if (s == 1)
            m.u(2).u(0).f(weights0[s]).u(1).f(0.005f);
        else
            m.u(1).u(0).f(weights0[s]);
    }
    Mesh3D mesh;
    ASSERT_TRUE(mesh.readFromBytes(m.data(), m.size()));
    ASSERT_EQ(mesh.m_elements.size(), 2u);
    EXPECT_EQ(mesh.m_elements[1].m_materialIndex, 3u);
    EXPECT_EQ(mesh.m_elements[1].m_triangles.size(), 0u);
    EXPECT_EQ(mesh.m_matrixCount, 8u);
    ASSERT_EQ(mesh.m_boneList.size(), 5u);
    EXPECT_EQ(mesh.m_boneList[0], 7u);
    EXPECT_EQ(mesh.m_boneList[1], 2u);

    // Vertex 0 keeps three influences normalized to 4/9, 3/9, 2/9; vertex 1
    // has none and is in neither list; vertex 2 has one.
    ASSERT_EQ(mesh.m_skinFourMatrices.size(), 1u);
    const Mesh3D::SkinVertexFourMatrices& four = mesh.m_skinFourMatrices[0];
    EXPECT_EQ(four.m_vertexIndex, 0u);
    ASSERT_EQ(four.m_influenceCount, 3u);
    f32 bySkin[5] = {};
    for (u32 i = 0; i < 3; ++i)
        bySkin[four.m_influences[i].m_index] = four.m_influences[i].m_weight;
    EXPECT_NEAR(bySkin[0], 4.0f / 9.0f, 1e-6f);
    EXPECT_NEAR(bySkin[1], 3.0f / 9.0f, 1e-6f);
    EXPECT_NEAR(bySkin[2], 2.0f / 9.0f, 1e-6f);
    ASSERT_EQ(mesh.m_skinOneMatrix.size(), 1u);
    EXPECT_EQ(mesh.m_skinOneMatrix[0].m_vertexIndex, 2u);
    EXPECT_EQ(mesh.m_skinOneMatrix[0].m_skinElementIndex, 0u);

    mesh.BVCompute();
    EXPECT_FLOAT_EQ(mesh.getBVMax().x, 2.0f);
    EXPECT_FLOAT_EQ(mesh.getBVMin().y, -2.0f);
    mesh.m_vertices[0].m_position.x = 100.0f;
    mesh.BVCompute();
    EXPECT_FLOAT_EQ(mesh.getBVMax().x, 2.0f) << "computed once";

    // The writer gives the same bytes back.
    vector<u8, MemoryId::mId_Mesh3D> written;
    Mesh3D reread;
    ASSERT_TRUE(reread.readFromBytes(m.data(), m.size()));
    reread.writeToBytes(written);
    ASSERT_EQ(written.size(), m.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&written[0]), written.size()), m.m_bytes);
}

TEST(Mesh3D, MalformedFilesAreRefused)
{
    struct Case
    {
        const char* name;
        MeshBytes bytes;
    };
    MeshBytes truncated = meshHead(3);
    truncated.m_bytes.resize(truncated.m_bytes.size() - 5);
    MeshBytes hugeCount;
    hugeCount.u(10).u(0xFFFFFFFF);
    MeshBytes badIndex;
    badIndex.u(10).u(1).u(0).u(1).u(0).u(1).u(9).u(2).vertex(0, 0, 0).vertex(1, 1, 1).u(0);
    MeshBytes badWeight = meshHead(3);
    badWeight.u(1).u(0).u(0).identity().u(1).u(3).f(1.0f);
    const Case cases[] = {
        {"truncated", truncated}, {"huge count", hugeCount}, {"index", badIndex}, {"weight", badWeight}};
    for (const Case& c : cases)
    {
        Mesh3D mesh;
        EXPECT_FALSE(mesh.readFromBytes(c.bytes.data(), c.bytes.size())) << c.name;
        EXPECT_TRUE(mesh.m_vertices.empty()) << c.name;
        EXPECT_TRUE(mesh.m_elements.empty()) << c.name;
    }
}

TEST(Mesh3D, ResourceFailsWithoutAFileButKeepsAnEmptyMesh)
{
    MemoryFileManager files;
    MeshBytes m = meshHead(3);
    m.u(0);
    files.put(Path("meshes/box.m3d"), m.m_bytes);
    Mesh3DResource box(Path("meshes/box.m3d"));
    EXPECT_TRUE(box.needsUpdate());
    ASSERT_TRUE(box.tryLoadFile());
    ASSERT_NE(box.getMesh(), nullptr);
    EXPECT_EQ(box.getMesh()->m_vertices.size(), 3u);

    Mesh3DResource missing(Path("meshes/none.m3d"));
    EXPECT_FALSE(missing.tryLoadFile());
    ASSERT_NE(missing.getMesh(), nullptr);
    EXPECT_TRUE(missing.getMesh()->m_elements.empty());
    EXPECT_GT(missing.getMesh()->getBVMin().x, missing.getMesh()->getBVMax().x) << "the empty box";
    box.flushPhysicalData();
    EXPECT_EQ(box.getMesh(), nullptr);
}
} // namespace
} // namespace ZOR
