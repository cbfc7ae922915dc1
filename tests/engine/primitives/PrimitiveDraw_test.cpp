#include "PrimitiveTestAdapter.h"

#include "engine/display/Primitives/Mesh3DPrim.h"
#include "engine/display/Primitives/Quad2DPrim.h"
#include "engine/display/Primitives/Quad3DPrim.h"
#include "engine/display/Primitives/QuadFrameBlendPrim.h"
#include "engine/display/Primitives/ZOR_Mesh.h"
#include "engine/display/ZOR_IndexBuffer.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ZOR;

namespace
{
class PrimitiveDrawTest : public ::testing::Test
{
protected:
    PrimitiveTestAdapter m_adapter;

    RenderPassContext passContext(GFX_ZLIST_PASS_TYPE pass)
    {
        RenderPassContext ctx;
        ctx.m_pass = pass;
        ctx.m_viewport[0] = 800.0f;
        ctx.m_viewport[1] = 600.0f;
        return ctx;
    }
};
} // namespace

TEST_F(PrimitiveDrawTest, MeshBuffersAndTheirRemoval)
{
    constexpr u32 AtOnce = 0xFFFFFFFFu;
    struct Case
    {
        const char* name;
        VBLockType lock;
        u32 delay;
        u32 buffers;
        bool dynamic;
        // End-of-frame cleanings after which every buffer is released (0: at once).
        u32 cleansUntilReleased;
    } cases[] = {
        {"static, at once", VB_LOCK_STATIC, 0, 1, false, 0},
        {"static, one frame", VB_LOCK_STATIC, 1, 1, false, 2},
        {"dynamic single, two frames", VB_LOCK_DYNAMIC, 2, 1, true, 3},
        {"static pair, at once", VB_LOCK_STATIC_PAIR, AtOnce, 2, false, 0},
        {"dynamic pair, delay 2 is three frames", VB_LOCK_DYNAMIC_PAIR, 2, 2, true, 4},
        {"dynamic pair, delay 0 is one frame", VB_LOCK_DYNAMIC_PAIR, 0, 2, true, 2},
    };
    for (const Case& c : cases)
    {
        m_adapter.m_createdBuffers = 0;
        m_adapter.m_releasedBuffers = 0;
        ZOR_Mesh mesh;
        mesh.createVertexBuffer(64, VertexFormat_PCT, 24, c.lock, VB_T_NONE);
        EXPECT_EQ(m_adapter.m_createdBuffers, c.buffers) << c.name;
        ASSERT_NE(mesh.m_vertexBuffer, nullptr) << c.name;
        EXPECT_EQ(mesh.m_vertexBuffer->m_dynamic, c.dynamic) << c.name;
        if (c.buffers == 2)
        {
            EXPECT_EQ(mesh.m_vertexBufferPair[0], mesh.m_vertexBuffer) << c.name;
            EXPECT_NE(mesh.m_vertexBufferPair[1], nullptr) << c.name;
        }

        ZOR_Mesh sharing;
        sharing.copyVBFromMesh(mesh);
        EXPECT_EQ(sharing.m_vertexBuffer, mesh.m_vertexBuffer) << c.name;

        mesh.removeVertexBuffer(c.delay);
        EXPECT_EQ(mesh.m_vertexBuffer, nullptr) << c.name;
        EXPECT_EQ(mesh.m_vertexBufferPair[0], nullptr) << c.name;
        EXPECT_EQ(mesh.m_vertexBufferPair[1], nullptr) << c.name;
        for (u32 frame = 1; frame <= c.cleansUntilReleased; ++frame)
        {
            EXPECT_EQ(m_adapter.m_releasedBuffers, 0u) << c.name << " before cleaning " << frame;
            m_adapter.cleanBufferEndOfFrame();
        }
        EXPECT_EQ(m_adapter.m_releasedBuffers, c.buffers) << c.name;
        mesh.removeVertexBuffer(0); // nothing left: no effect
        EXPECT_EQ(m_adapter.m_releasedBuffers, c.buffers) << c.name;
    }
}

TEST_F(PrimitiveDrawTest, StaticIndexMeshSetUp)
{
    struct Case
    {
        i32 format;
        u32 count;
        i32 expectedFormat;
        u32 expectedStride;
        u32 expectedCount;
    } cases[] = {{7, 0, 7, 24, 2048}, {7, 100, 7, 24, 100}, {0, 0, 0x4005, 20, 2048}, {0x4005, 16, 0x4005, 20, 16}};
    for (const Case& c : cases)
    {
        ZOR_IndexBuffer* indices = m_adapter.createIndexBuffer(6, false);
        ZOR_Mesh mesh;
        mesh.initStaticIndexMesh(c.format, indices, c.count, VB_LOCK_STATIC);
        ASSERT_NE(mesh.m_vertexBuffer, nullptr);
        EXPECT_EQ(mesh.m_vertexBuffer->m_vertexFormat, c.expectedFormat);
        EXPECT_EQ(mesh.m_vertexBuffer->m_stride, c.expectedStride);
        EXPECT_EQ(mesh.m_vertexBuffer->m_nVertex, c.expectedCount);
        EXPECT_EQ(mesh.m_vertexBuffer->m_type, static_cast<dbEnumType>(6));
        ASSERT_EQ(mesh.m_elements.size(), 1u);
        ASSERT_EQ(mesh.m_materials.size(), 1u);
        EXPECT_EQ(mesh.m_elements[0].m_indexBuffer, indices);
        EXPECT_EQ(mesh.m_elements[0].m_materialIndex, 0u);
        mesh.emptyIndexedMesh();
        EXPECT_EQ(mesh.m_vertexBuffer, nullptr);
        m_adapter.cleanBufferEndOfFrame();
        m_adapter.cleanBufferEndOfFrame();
        m_adapter.removeIndexBuffer(indices);
    }
}

// In the 2D pass a mesh is placed from the top of the viewport: scale with y
// flipped, rotated by its angle, translated to (x, viewport height - y).
TEST_F(PrimitiveDrawTest, MeshIn2DPassBuildsItsTransform)
{
    ZOR_Mesh mesh;
    mesh.set2DPosAndScale(Vec2d(100.0f, 50.0f), Vec2d(2.0f, 3.0f));
    RenderPassContext ctx2D = passContext(GFX_ZLIST_PASS_2D);
    mesh.directDraw(ctx2D, &m_adapter, 1.0f, 2.0f, 3.0f);
    const Matrix44& m = mesh.m_2DTransform;
    const f32 expectedFlat[4][4] = {{2, 0, 0, 0}, {0, -3, 0, 0}, {0, 0, 1, 0}, {100, 550, 0, 1}};
    for (u32 r = 0; r < 4; ++r)
        for (u32 c = 0; c < 4; ++c)
            EXPECT_FLOAT_EQ(m.m[r][c], expectedFlat[r][c]) << r << "," << c;
    EXPECT_EQ(m_adapter.m_calls.back(), "drawMesh");
    EXPECT_EQ(m_adapter.m_lastPrimitiveContext.m_renderPassContext, &ctx2D);
    EXPECT_EQ(m_adapter.m_lastPrimitiveContext.m_primitiveParam, &mesh.getCommonParam());
    EXPECT_FLOAT_EQ(m_adapter.m_lastPrimitiveContext.m_depthDelta, 1.0f);
    EXPECT_FLOAT_EQ(m_adapter.m_lastPrimitiveContext.m_depth, 2.0f);
    EXPECT_FLOAT_EQ(m_adapter.m_lastPrimitiveContext.m_absDepthDelta, 3.0f);

    // A quarter turn: the x axis (scaled by 2) goes to +y.
    mesh.set2DAngle(static_cast<f32>(M_PI / 2));
    mesh.directDraw(ctx2D, &m_adapter, 0, 0, 0);
    EXPECT_NEAR(mesh.m_2DTransform.m[0][0], 0.0f, 1e-5f);
    EXPECT_NEAR(mesh.m_2DTransform.m[0][1], 2.0f, 1e-5f);
    EXPECT_NEAR(mesh.m_2DTransform.m[1][0], 3.0f, 1e-5f);
    EXPECT_NEAR(mesh.m_2DTransform.m[1][1], 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(mesh.m_2DTransform.m[3][1], 550.0f);

    // Other passes leave the 2D transform alone.
    mesh.m_2DTransform = Matrix44::Identity();
    RenderPassContext regular = passContext(GFX_ZLIST_PASS_REGULAR);
    mesh.directDraw(regular, &m_adapter, 0, 0, 0);
    EXPECT_FLOAT_EQ(mesh.m_2DTransform.m[3][1], 0.0f);
    EXPECT_EQ(m_adapter.getCurrentPrimitiveParam(), &mesh.getCommonParam());
}

TEST_F(PrimitiveDrawTest, SkinnedMeshHandsItsBonesFirst)
{
    Mesh3DPrim skinned;
    RenderPassContext ctx = passContext(GFX_ZLIST_PASS_2D);
    skinned.directDraw(ctx, &m_adapter, 0, 0, 0);
    EXPECT_EQ(m_adapter.m_calls, (std::vector<std::string>{"globalColor", "fogColor", "staticFog 1", "drawMesh"}));
    // The embedded mesh draws as a regular one even in the 2D pass.
    EXPECT_FLOAT_EQ(skinned.m_mesh.m_2DTransform.m[1][1], 1.0f);

    m_adapter.clearLog();
    skinned.m_boneMatrices.push_back(Matrix44::Identity());
    skinned.m_boneMatrices.push_back(Matrix44::Identity());
    skinned.m_boneCount = 2;
    skinned.directDraw(ctx, &m_adapter, 0, 0, 0);
    ASSERT_FALSE(m_adapter.m_calls.empty());
    EXPECT_EQ(m_adapter.m_calls.front(), "bones 2");
    EXPECT_EQ(m_adapter.m_calls.back(), "drawMesh");
}

TEST_F(PrimitiveDrawTest, Quad2DHandsItsValuesInOrder)
{
    Quad2DPrim quad;
    quad.m_posX = 1;
    quad.m_posY = 2;
    quad.m_width = 3;
    quad.m_height = 4;
    quad.m_z = 5;
    quad.m_angle = 6;
    quad.m_pivot = Vec2d(7, 8);
    quad.m_color = 9;
    quad.m_uvStart = Vec2d(10, 0);
    quad.m_uvEnd = Vec2d(11, 0);
    RenderPassContext ctx = passContext(GFX_ZLIST_PASS_2D);
    quad.directDraw(ctx, &m_adapter, 0, 0, 0);
    EXPECT_EQ(m_adapter.m_quad2DArgs, (std::vector<f32>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(m_adapter.m_calls.back(), "drawQuad2D");
    EXPECT_EQ(m_adapter.getCurrentPrimitiveParam(), &quad.getCommonParam());
}

// A quad binds its material (or the default one) and draws nothing when the
// binding says the material is not part of this pass.
TEST_F(PrimitiveDrawTest, WorldQuadsDrawOnlyWithABoundMaterial)
{
    GFX_MATERIAL material;
    struct Case
    {
        bool withMaterial;
        bool answer;
        bool frameBlend;
        std::string bind;
        bool drawn;
    } cases[] = {
        {true, true, false, "setGfxMaterial", true},   {false, true, false, "setGfxMatDefault", true},
        {true, false, false, "setGfxMaterial", false}, {false, false, false, "setGfxMatDefault", false},
        {true, true, true, "setGfxMaterial", true},    {false, false, true, "setGfxMatDefault", false},
    };
    for (const Case& c : cases)
    {
        m_adapter.clearLog();
        m_adapter.m_materialAnswer = c.answer;
        RenderPassContext ctx = passContext(GFX_ZLIST_PASS_REGULAR);
        const std::string draw = c.frameBlend ? "drawFrameBlendQuad" : "draw3DQuad";
        if (c.frameBlend)
        {
            QuadFrameBlendPrim quad;
            quad.m_material = c.withMaterial ? &material : nullptr;
            quad.directDraw(ctx, &m_adapter, 0, 4, 0);
        }
        else
        {
            Quad3DPrim quad;
            quad.m_material = c.withMaterial ? &material : nullptr;
            quad.directDraw(ctx, &m_adapter, 0, 4, 0);
        }
        std::vector<std::string> expected{"globalColor", "fogColor", "staticFog 0", c.bind};
        if (c.drawn)
            expected.push_back(draw);
        EXPECT_EQ(m_adapter.m_calls, expected) << draw << " material " << c.withMaterial << " answer " << c.answer;
    }
    EXPECT_FLOAT_EQ(m_adapter.m_lastPrimitiveContext.m_depth, 4.0f);
}

// A new 3D quad covers the whole texture ((0, 0) to (1, 1) as its two UV
// points) and holds nothing else: no position, size, rotation or colour,
// blend mode 2 and no material. Its UV rectangle is what its owner sets.
TEST(Quad3DPrim, ANewQuadCoversTheWholeTextureAndHoldsNothingElse)
{
    Quad3DPrim quad;
    ASSERT_EQ(quad.m_uvData.getUVs().size(), 2u);
    EXPECT_EQ(quad.m_uvData.getUVs()[0], Vec2d(0.0f, 0.0f));
    EXPECT_EQ(quad.m_uvData.getUVs()[1], Vec2d(1.0f, 1.0f));
    EXPECT_EQ(quad.m_pos, Vec3d(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(quad.m_size, Vec2d(0.0f, 0.0f));
    EXPECT_EQ(quad.m_blendMode, 2u);
    EXPECT_EQ(quad.m_angleX, 0.0f);
    EXPECT_EQ(quad.m_angleY, 0.0f);
    EXPECT_EQ(quad.m_angle, 0.0f);
    EXPECT_EQ(quad.m_color, 0u);
    EXPECT_EQ(quad.m_material, nullptr);

    quad.setUVs(Vec2d(0.25f, 0.5f), Vec2d(0.75f, 1.0f));
    ASSERT_EQ(quad.m_uvData.getUVs().size(), 2u);
    EXPECT_EQ(quad.getUVStart(), Vec2d(0.25f, 0.5f));
    EXPECT_EQ(quad.getUVEnd(), Vec2d(0.75f, 1.0f));
    const Quad3DPrim copy = quad;
    EXPECT_EQ(copy.getUVEnd(), Vec2d(0.75f, 1.0f));
}
