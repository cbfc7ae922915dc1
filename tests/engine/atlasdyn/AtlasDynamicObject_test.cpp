// The dynamic atlas object against an adapter that maps its vertex buffers to
// memory: the quads' corner order and UVs (atlas entries or the inset whole
// texture), the copy into alternating buffers, the one mesh queued in the
// views' main lists, the quad limits and the device-lost and unloaded cases.

#include "LogLineCapture.h"

#include "core/file/Path.h"
#include "core/object/ObjectRef.h"
#include "core/string/String8.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/display/AtlasDynamicObject.h"
#include "engine/display/GFXMaterial.h"
#include "engine/display/GFX_ZlistManager.h"
#include "engine/display/Texture.h"
#include "engine/display/UVAtlas.h"
#include "engine/display/View.h"
#include "engine/display/ZOR_IndexBuffer.h"
#include "engine/display/ZOR_VertexBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ZOR
{
namespace
{
// Hands out host memory for every vertex buffer lock and counts the buffers.
class MappingAdapter : public GFXAdapter
{
public:
    ~MappingAdapter() override { m_vertexBufferManager.deleteDynamicRingVB(); }

    using GFXAdapter::createVertexBuffer;

    bool init() override { return true; }
    const char* getRenderName() override { return "mapping test"; }
    void setVertexShaderConstantF(u32, const f32*, u32) override {}
    void setPixelShaderConstantF(u32, const f32*, u32) override {}
    void drawViewFrame(View&) override {}
    bool isDeviceLost() override { return m_lost; }

    void createVertexBuffer(ZOR_VertexBuffer* buffer) override { buffer->m_deviceHandle = ++m_nextHandle; }
    void releaseVertexBuffer(ZOR_VertexBuffer*) override { ++m_released; }
    void LockVertexBuffer(ZOR_VertexBuffer* buffer, void** out, u32, u32 size, u32) override
    {
        std::vector<u8>& memory = m_memory[buffer];
        memory.resize(size);
        *out = memory.data();
        m_locked.push_back(buffer);
    }
    void UnlockVertexBuffer(ZOR_VertexBuffer*) override { ++m_unlocks; }

    std::map<const ZOR_VertexBuffer*, std::vector<u8>> m_memory;
    std::vector<const ZOR_VertexBuffer*> m_locked;
    u32 m_unlocks = 0;
    u32 m_released = 0;
    u32 m_nextHandle = 0;
    bool m_lost = false;
};

class TestTexture : public Texture
{
public:
    TestTexture(u32 width, u32 height, const UVAtlas* atlas) : Texture(Path("atlas.tga"))
    {
        m_physicallyLoaded = true;
        m_width = width;
        m_height = height;
        m_uvAtlas = atlas;
    }
    void setLoaded(bool loaded) { m_physicallyLoaded = loaded; }
};

class AtlasDynamicObjectTest : public ::testing::Test
{
protected:
    AtlasDynamicObjectTest() { String8::createThreadsData(); }
    ~AtlasDynamicObjectTest() override { String8::deleteThreadsData(); }

    void SetUp() override
    {
        m_adapter = new MappingAdapter();
        m_view = View::createView("main", View::MASK_MAIN, true, 0, nullptr);
        m_view->setZListViewID(m_adapter->getZlistManager().getUnusedZListView());
        m_views.push_back(m_view);
        m_log.emplace();
    }
    void TearDown() override
    {
        m_log.reset();
        View::deleteAll();
        // Buffers removed with a delay go after a few frames' end.
        m_adapter->removeSpriteIndexBuffer();
        for (u32 frame = 0; frame < 4; ++frame)
            m_adapter->getVertexBufferManager().cleanEndOfFrame();
        delete m_adapter;
    }

    GFX_MATERIAL materialWith(Texture* texture)
    {
        GFX_MATERIAL material;
        material.getTextureSet().setTexture(TEXSET_ID_DIFFUSE, texture);
        return material;
    }

    const GFX_Zlist<GFXPrimitive>& mainList() const
    {
        return m_adapter->getZlistManager().getNode(*m_view)->m_mainList;
    }
    // The next frame's lists.
    void nextFrame()
    {
        m_adapter->getZlistManager().reset(m_view->getZListViewID());
        m_view->setZListViewID(m_adapter->getZlistManager().getUnusedZListView());
    }

    MappingAdapter* m_adapter = nullptr;
    View* m_view = nullptr;
    vector<View*> m_views;
    ObjectRef m_owner;
    std::optional<ZOR::Test::LogLineCapture> m_log;
};

void expectUV(const Vec2d& got, f32 u, f32 v)
{
    EXPECT_FLOAT_EQ(got.x, u);
    EXPECT_FLOAT_EQ(got.y, v);
}

// Corners a, b, c, d are stored as a, d, c, b; a takes UV 0, b UV 1, c UV 2,
// d UV 3. Without atlas the UVs are the whole texture inset by half a texel.
TEST_F(AtlasDynamicObjectTest, QuadsTakeTheirCornersAndUVsInOrder)
{
    UVAtlas atlas;
    // A four-point entry (stored order 0, 3, 2, 1 as corners) and a two-point
    // entry (minimum and maximum).
    for (const Vec2d& p : {Vec2d(0.1f, 0.2f), Vec2d(0.3f, 0.4f), Vec2d(0.5f, 0.6f), Vec2d(0.7f, 0.8f)})
        atlas.m_uvData[4].m_uvs.push_back(p);
    atlas.m_uvData[7].m_uvs.push_back(Vec2d(0.25f, 0.5f));
    atlas.m_uvData[7].m_uvs.push_back(Vec2d(0.75f, 1.0f));
    TestTexture withAtlas(64, 64, &atlas);
    TestTexture plain(4, 2, nullptr);

    struct Case
    {
        const char* what;
        Texture* texture;
        i32 index;
        Vec2d uv[4]; // of corners a, b, c, d
        u32 indices;
    };
    const Case cases[] = {
        {"four-point entry", &withAtlas, 4, {{0.1f, 0.2f}, {0.7f, 0.8f}, {0.5f, 0.6f}, {0.3f, 0.4f}}, 2},
        {"two-point entry", &withAtlas, 7, {{0.25f, 0.5f}, {0.25f, 1.0f}, {0.75f, 1.0f}, {0.75f, 0.5f}}, 2},
        {"no atlas", &plain, 3, {{0.125f, 0.25f}, {0.125f, 0.75f}, {0.875f, 0.75f}, {0.875f, 0.25f}}, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        AtlasDynamicObject object;
        object.initialize(materialWith(c.texture), 4);
        EXPECT_EQ(object.getNumIndices(), c.indices);
        const Vec2d a(1, 2), b(1, 12), cc(11, 12), d(11, 2);
        VertexPCT* v = object.addQuad(c.index, a, b, cc, d, 5.0f, 0x80402010u);
        ASSERT_NE(v, nullptr);
        ASSERT_EQ(object.getVertices().size(), 4u);
        const Vec2d* positions[4] = {&a, &d, &cc, &b};
        const Vec2d* uvs[4] = {&c.uv[0], &c.uv[3], &c.uv[2], &c.uv[1]};
        for (u32 i = 0; i < 4; ++i)
        {
            SCOPED_TRACE(i);
            EXPECT_EQ(v[i].m_pos.x, positions[i]->x);
            EXPECT_EQ(v[i].m_pos.y, positions[i]->y);
            EXPECT_EQ(v[i].m_pos.z, 5.0f);
            u32 colour = 0;
            std::memcpy(&colour, &v[i].m_color, 4);
            EXPECT_EQ(colour, 0x80402010u);
            expectUV(v[i].m_uv, uvs[i]->x, uvs[i]->y);
        }
    }
}

// Each draw copies the quads into the other buffer of the pair and queues the
// one mesh at depth + offset with six indices per quad from the shared sprite
// index buffer; without the clear flag the quads stay for the next frame, with
// it a second draw queues nothing.
TEST_F(AtlasDynamicObjectTest, DrawCopiesIntoAlternateBuffersAndQueuesTheMesh)
{
    TestTexture texture(8, 8, nullptr);
    AtlasDynamicObject object;
    object.initialize(materialWith(&texture), 16);
    ZOR_Mesh& mesh = object.getMesh();
    ASSERT_NE(mesh.m_vertexBufferPair[0], nullptr);
    ASSERT_NE(mesh.m_vertexBufferPair[1], nullptr);
    EXPECT_EQ(mesh.m_vertexBufferPair[0]->m_nVertex, 64u);
    EXPECT_EQ(mesh.m_vertexBufferPair[0]->m_stride, 24u);
    EXPECT_EQ(mesh.m_vertexBufferPair[0]->m_vertexFormat, VertexFormat_PCT);
    ASSERT_EQ(mesh.m_elements.size(), 1u);
    EXPECT_EQ(mesh.m_elements[0].m_indexBuffer, m_adapter->getSpriteIndexBuffer());
    ASSERT_NE(m_adapter->getSpriteIndexBuffer(), nullptr);

    for (u32 i = 0; i < 3; ++i)
        ASSERT_NE(object.addQuad(0, Vec2d(0, 0), Vec2d(0, 1), Vec2d(1, 1), Vec2d(1, 0), f32(i), 0xFFu + i), nullptr);
    GFXPrimitiveParam param;
    param.m_colorFactor = Color(0.5f, 0.5f, 0.5f, 1.0f);
    object.setPrimitiveParam(param);

    const ZOR_VertexBuffer* used[2] = {};
    for (u32 frame = 0; frame < 2; ++frame)
    {
        SCOPED_TRACE(frame);
        object.draw(m_views, 10.0f, 0.5f, false, m_owner);
        used[frame] = object.getCurrentVertexBuffer();
        ASSERT_EQ(m_adapter->m_locked.size(), frame + 1);
        EXPECT_EQ(m_adapter->m_locked.back(), used[frame]);
        const std::vector<u8>& bytes = m_adapter->m_memory[used[frame]];
        ASSERT_EQ(bytes.size(), 64u * 24u);
        EXPECT_EQ(std::memcmp(bytes.data(), object.getVertices().data(), 12 * 24), 0);
        EXPECT_EQ(mesh.m_elements[0].m_count, 18u);
        EXPECT_EQ(mesh.m_2DTransform.getTranslation().z, 10.0f);
        EXPECT_EQ(mesh.getCommonParam().m_colorFactor.getRed(), 0.5f);
        ASSERT_EQ(mainList().getCount(), 1u);
        EXPECT_EQ(mainList()[0].m_element, &mesh);
        EXPECT_EQ(mainList()[0].m_depth, 10.5f);
        EXPECT_EQ(object.getQuadCount(), 3u);
        nextFrame();
    }
    EXPECT_NE(used[0], used[1]);
    EXPECT_EQ(m_adapter->m_unlocks, 2u);

    object.draw(m_views, 1.0f, 0.0f, true, m_owner);
    EXPECT_EQ(object.getQuadCount(), 0u);
    EXPECT_EQ(object.getCurrentVertexBuffer(), used[0]);
    nextFrame();
    object.draw(m_views, 1.0f, 0.0f, true, m_owner);
    EXPECT_EQ(mainList().getCount(), 0u);
    EXPECT_EQ(m_adapter->m_locked.size(), 3u);
}

// The quads stop at the maximum count, and the maximum stops at what the
// shared sprite index buffer describes (5,461 quads), with a log line.
TEST_F(AtlasDynamicObjectTest, QuadsAreLimitedToTheMaximumAndTheSpriteIndexBuffer)
{
    TestTexture texture(8, 8, nullptr);
    struct Case
    {
        u32 asked;
        u32 kept;
        bool warned;
    };
    for (const Case& c : {Case{2, 2, false}, Case{GFXAdapter::SpriteMaxQuads, GFXAdapter::SpriteMaxQuads, false},
                          Case{6000, GFXAdapter::SpriteMaxQuads, true}})
    {
        SCOPED_TRACE(c.asked);
        m_log->clear();
        AtlasDynamicObject object;
        object.initialize(materialWith(&texture), c.asked);
        EXPECT_EQ(object.getMaxQuadCount(), c.kept);
        EXPECT_EQ(m_log->warnings > 0, c.warned);
        EXPECT_EQ(object.getMesh().m_vertexBufferPair[1]->m_nVertex, c.kept * 4);
        for (u32 i = 0; i < c.kept; ++i)
            ASSERT_NE(object.addQuad(0, Vec2d(0, 0), Vec2d(0, 1), Vec2d(1, 1), Vec2d(1, 0), 0.0f, 0u), nullptr);
        EXPECT_EQ(object.addQuad(0, Vec2d(0, 0), Vec2d(0, 1), Vec2d(1, 1), Vec2d(1, 0), 0.0f, 0u), nullptr);
        EXPECT_EQ(object.getQuadCount(), c.kept);
        object.draw(m_views, 0.0f, 0.0f, true, m_owner);
        EXPECT_EQ(object.getMesh().m_elements[0].m_count, c.kept * 6);
        EXPECT_LE(object.getMesh().m_elements[0].m_count, m_adapter->getSpriteIndexBuffer()->m_nIndices);
        nextFrame();
    }
}

// No quad while the texture is missing or not loaded; once it loads they come.
TEST_F(AtlasDynamicObjectTest, UnloadedTextureAddsNothingUntilItLoads)
{
    TestTexture texture(8, 8, nullptr);
    texture.setLoaded(false);
    AtlasDynamicObject object;
    EXPECT_EQ(object.addQuad(0, Vec2d(0, 0), Vec2d(0, 1), Vec2d(1, 1), Vec2d(1, 0), 0.0f, 0u), nullptr);
    EXPECT_EQ(object.getNumIndices(), AtlasDynamicObject::NoIndices);
    object.initialize(materialWith(&texture), 4);
    Vec2d uv[4];
    EXPECT_FALSE(object.getUVAt(0, uv));
    EXPECT_EQ(object.getNumIndices(), AtlasDynamicObject::NoIndices);
    EXPECT_EQ(object.addQuad(0, Vec2d(0, 0), Vec2d(0, 1), Vec2d(1, 1), Vec2d(1, 0), 0.0f, 0u), nullptr);
    texture.setLoaded(true);
    EXPECT_NE(object.addQuad(0, Vec2d(0, 0), Vec2d(0, 1), Vec2d(1, 1), Vec2d(1, 0), 0.0f, 0u), nullptr);
    EXPECT_EQ(object.getQuadCount(), 1u);
}

// While the device is lost a draw drops the quads and queues nothing.
TEST_F(AtlasDynamicObjectTest, LostDeviceDropsTheQuads)
{
    TestTexture texture(8, 8, nullptr);
    AtlasDynamicObject object;
    object.initialize(materialWith(&texture), 4);
    object.addQuad(0, Vec2d(0, 0), Vec2d(0, 1), Vec2d(1, 1), Vec2d(1, 0), 0.0f, 0u);
    m_adapter->m_lost = true;
    object.draw(m_views, 0.0f, 0.0f, false, m_owner);
    EXPECT_EQ(object.getQuadCount(), 0u);
    EXPECT_TRUE(m_adapter->m_locked.empty());
    EXPECT_EQ(mainList().getCount(), 0u);
}

// Callers writing the buffer themselves get the next buffer locked; the quads
// they queue are cut to what the buffer holds. Clearing removes both buffers
// and the elements; the next draw of a re-initialised object makes new ones.
TEST_F(AtlasDynamicObjectTest, FilledBufferIsQueuedAndClearRemovesTheBuffers)
{
    TestTexture texture(8, 8, nullptr);
    AtlasDynamicObject object;
    object.initialize(materialWith(&texture), 4);
    VertexPCT* out = object.startFillVertexBuffer();
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(static_cast<void*>(out), m_adapter->m_memory[object.getCurrentVertexBuffer()].data());
    object.endFillVertexBuffer();
    EXPECT_EQ(m_adapter->m_unlocks, 1u);
    for (const u32 quads : {3u, 9u})
    {
        SCOPED_TRACE(quads);
        object.drawVertexBuffer(m_views, 2.0f, quads, m_owner);
        EXPECT_EQ(object.getMesh().m_elements[0].m_count, (quads < 4 ? quads : 4) * 6);
        ASSERT_EQ(mainList().getCount(), 1u);
        EXPECT_EQ(mainList()[0].m_depth, 2.0f);
        nextFrame();
    }

    object.clear();
    EXPECT_EQ(object.getCurrentVertexBuffer(), nullptr);
    EXPECT_EQ(object.getMesh().m_vertexBufferPair[0], nullptr);
    EXPECT_TRUE(object.getMesh().m_elements.empty());
    EXPECT_TRUE(object.getMesh().m_materials.empty());
    object.initialize(materialWith(&texture), 4);
    object.addQuad(0, Vec2d(0, 0), Vec2d(0, 1), Vec2d(1, 1), Vec2d(1, 0), 0.0f, 0u);
    object.draw(m_views, 0.0f, 0.0f, true, m_owner);
    EXPECT_NE(object.getCurrentVertexBuffer(), nullptr);
    EXPECT_EQ(mainList().getCount(), 1u);
}
} // namespace
} // namespace ZOR
