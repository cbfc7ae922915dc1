// Skeletal animation patches drawn by the GL adapter on its patch grid and
// read back.

#include "GLAdapterFixture.h"
#include "GLDrawRecorder.h"
#include "LogLineCapture.h"
#include "PixelColours.h"

#include "adapters/GFXAdapter_OpenGLES2/GFXAdapter_OpenGLES2_shaders.h"

#include "engine/animation/AnimMeshScene.h"
#include "engine/display/GFXMaterial.h"
#include "engine/display/GFXPrimitiveParam.h"
#include "engine/display/Primitives/RenderInTexture.h"
#include "engine/display/RenderTarget.h"

#include "AnimPatchFixture.h"

#include <vector>

namespace ZOR
{
namespace
{
using Test::kBlue;
using Test::kGreen;
using Test::kRed;

// The square (lo, lo)-(hi, hi) as one patch in two layers (split after the
// first entry), batched, with the second layer's batch moved `shift` to the
// right; the scene's colour factor is red.
void batchTwoLayerSquares(test::AnimPatchFixture& f, GFX_MATERIAL& material, f32 lo, f32 hi, f32 shift)
{
    f.place({{Vec2d(lo, hi), Vec2d(0.0f, 1.0f)},
             {Vec2d(lo, lo), Vec2d(0.0f, -1.0f)},
             {Vec2d(hi, hi), Vec2d(0.0f, 1.0f)},
             {Vec2d(hi, lo), Vec2d(0.0f, -1.0f)}});
    AnimPatch* patch = f.addPatch({0, 1, 2, 3});
    f.setList({{patch, &material, -1.0f}, {patch, &material, 1.0f}});
    f.m_scene.m_info.m_splitIndex = 1;
    f.m_scene.m_draw.computeShaderBuffer(&f.m_scene);
    ASSERT_EQ(f.m_scene.m_draw.m_batches.size(), 2u);
    f32* second = f.m_scene.m_draw.m_batches[1].m_controls;
    for (u32 k = 0; k < 8; ++k)
        second[k * 4] += shift;
    GFXPrimitiveParam param;
    param.m_colorFactor = Color(1.0f, 0.0f, 0.0f, 1.0f);
    f.m_scene.setCommonParam(param);
}

class AnimPatchDrawTest : public Test::GLAdapterTest
{
protected:
    void SetUp() override
    {
        GLAdapterTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        clearToBlue();
        viewScreenPixels(m_pass);
        bindWhiteTexture();
    }
    u32 pixel(const std::vector<u8>& pixels, u32 x, u32 y) const { return ZOR::Test::pixelAt(pixels, 64, x, y); }

    RenderPassContext m_pass;
};

// Two patches: the left square in layer 0, the right one in layer 1. Each
// pass scene draws only its layer's batch, one draw of the patch grid per
// batch; the colour is the scene's colour factor.
TEST_F(AnimPatchDrawTest, EachPassDrawsItsLayerOfPatches)
{
    test::AnimPatchFixture f;
    // Left square (4, 4)-(28, 28); the template has four points, so the
    // right square is the second layer's batch moved to the right half.
    GFX_MATERIAL material;
    f.m_scene.m_info.m_hSubdivision = 2;
    f.m_scene.m_info.m_vSubdivision = 2;
    batchTwoLayerSquares(f, material, 4.0f, 28.0f, 32.0f);
    if (HasFatalFailure())
        return;
    f.worldMatrix() = Matrix44::Identity();

    struct Case
    {
        u32 pass;
        u32 redX;
        u32 blueX;
    };
    for (const Case& c : {Case{0, 16, 48}, Case{1, 48, 16}})
    {
        clearToBlue();
        viewScreenPixels(m_pass);
        bindWhiteTexture();
        AnimMeshScenePass pass(&f.m_scene, c.pass);
        ZOR::Test::DrawElementsRecorder recorder;
        pass.directDraw(m_pass, m_adapter, 0.0f, 0.0f, 0.0f);
        EXPECT_EQ(recorder.m_counts, std::vector<u32>{2 * 2 * 6}) << "pass " << c.pass;
        const std::vector<u8> pixels = readBack();
        EXPECT_EQ(pixel(pixels, c.redX, 16), kRed) << "pass " << c.pass;
        EXPECT_EQ(pixel(pixels, c.blueX, 16), kBlue) << "pass " << c.pass;
        EXPECT_EQ(pixel(pixels, c.redX, 1), kBlue) << "pass " << c.pass;
    }
}

// At the 128 vertex uniform vectors every OpenGL ES 2.0 context offers, the
// patch program keeps to them and a full batch of 16 patches is drawn whole:
// 13 patches, then 3, each from the lists' first registers; at 100 vectors,
// 10 then 6. The patches are 6 x 6 squares, eight to a row, two rows.
TEST_F(AnimPatchDrawTest, AFullBatchIsDrawnWholeWithinTheUniformLimit)
{
    struct Case
    {
        u32 vectors;
        u32 perDraw;
    };
    for (const Case c : {Case{128, 13}, Case{100, 10}})
    {
        SCOPED_TRACE(c.vectors);
        View::deleteAll();
        delete m_adapter;
        m_adapter = new GFXAdapter_OpenGLES2();
        m_adapter->setVertexUniformVectorLimit(c.vectors);
        ASSERT_TRUE(m_adapter->init());
        EXPECT_EQ(m_adapter->getPatchesPerDraw(), c.perDraw);
        clearToBlue();
        viewScreenPixels(m_pass);
        bindWhiteTexture();

        test::AnimPatchFixture f;
        f.place({{Vec2d(1.0f, 10.0f), Vec2d(0.0f, 1.0f)},
                 {Vec2d(1.0f, 4.0f), Vec2d(0.0f, -1.0f)},
                 {Vec2d(7.0f, 10.0f), Vec2d(0.0f, 1.0f)},
                 {Vec2d(7.0f, 4.0f), Vec2d(0.0f, -1.0f)}});
        GFX_MATERIAL material;
        AnimPatch* patch = f.addPatch({0, 1, 2, 3});
        f.m_scene.m_patches.patches.clear();
        for (u32 i = 0; i < 16; ++i)
            f.m_scene.m_patches.patches.push_back(AnimPatchZTexture{patch, &material, 0.0f});
        f.m_scene.m_info.m_hSubdivision = 2;
        f.m_scene.m_info.m_vSubdivision = 2;
        f.m_scene.m_draw.computeShaderBuffer(&f.m_scene);
        ASSERT_EQ(f.m_scene.m_draw.m_batches.size(), 1u);
        ASSERT_EQ(f.m_scene.m_draw.m_batches[0].m_patchCount, 16u);
        // Patch i goes to column i % 8, row i / 8.
        f32* controls = f.m_scene.m_draw.m_batches[0].m_controls;
        for (u32 i = 0; i < 16; ++i)
            for (u32 k = 0; k < 8; ++k)
            {
                controls[i * 32 + k * 4] += 8.0f * static_cast<f32>(i % 8);
                controls[i * 32 + k * 4 + 1] += 16.0f * static_cast<f32>(i / 8);
            }
        GFXPrimitiveParam param;
        param.m_colorFactor = Color(1.0f, 0.0f, 0.0f, 1.0f);
        f.m_scene.setCommonParam(param);
        f.worldMatrix() = Matrix44::Identity();

        ZOR::Test::LogLineCapture log;
        ZOR::Test::DrawElementsRecorder recorder;
        AnimMeshScenePass pass(&f.m_scene, 0);
        pass.directDraw(m_pass, m_adapter, 0.0f, 0.0f, 0.0f);
        EXPECT_EQ(recorder.m_counts, (std::vector<u32>{c.perDraw * 2 * 2 * 6, (16 - c.perDraw) * 2 * 2 * 6}));
        EXPECT_EQ(log.errors, 0) << log.lines;
        const std::vector<u8> pixels = readBack();
        for (u32 i = 0; i < 16; ++i)
        {
            const u32 x = 8 * (i % 8);
            const u32 y = 16 * (i / 8);
            EXPECT_EQ(pixel(pixels, x + 4, y + 7), kRed) << "patch " << i;
            EXPECT_EQ(pixel(pixels, x + 4, y + 13), kBlue) << "above patch " << i;
        }
        const GFXAdapter_OpenGLES2::GLES2Program* program = m_adapter->getCurrentProgram();
        ASSERT_NE(program, nullptr);
        ASSERT_NE(program->m_program, 0u);
        u32 vectors = 0;
        for (const GLES2_Uniform_Register_Binding_Float4& binding : program->m_vertexBindings)
            vectors += binding.m_registerCount;
        EXPECT_LE(vectors, c.vectors);
    }
}

// The frame's scissor box clips the patches of the layer at the actor's
// depth, as a box placed by the scene's matrix or as a fraction of the
// viewport; a layer in front is not clipped; the scissor is lifted after the
// draw. The square covers (4, 4)-(28, 28) of the 64 x 32 screen (pixels, y
// up), the scene is moved 32 to the right for the second layer.
TEST_F(AnimPatchDrawTest, TheScissorBoxClipsTheLayerAtTheActor)
{
    test::AnimPatchFixture f;
    GFX_MATERIAL material;
    batchTwoLayerSquares(f, material, 4.0f, 28.0f, 0.0f);
    if (HasFatalFailure())
        return;
    GFXPrimitiveParam param;
    param.m_colorFactor = Color(1.0f, 0.0f, 0.0f, 1.0f);

    struct Point
    {
        u32 x, y;
    };
    struct Case
    {
        const char* what;
        u32 pass;
        bool inScreenRatio;
        AABB box;
        f32 offsetX;
        std::vector<Point> red;
        std::vector<Point> blue;
    };
    const Case cases[] = {
        // Model box (0, 0)-(16, 12): the square's lower left part.
        {"model box",
         0,
         false,
         AABB(Vec2d(0.0f, 0.0f), Vec2d(16.0f, 12.0f)),
         0.0f,
         {{8, 8}, {14, 10}},
         {{20, 8}, {8, 20}, {20, 20}}},
        // The same box placed by the matrix 32 units to the right.
        {"model box moved",
         0,
         false,
         AABB(Vec2d(0.0f, 0.0f), Vec2d(16.0f, 12.0f)),
         32.0f,
         {{40, 8}},
         {{52, 8}, {40, 20}}},
        // A quarter of the width and the top half of the viewport (y down):
        // pixels x 0-16, y 16-32 (y up).
        {"viewport fraction",
         0,
         true,
         AABB(Vec2d(0.0f, 0.0f), Vec2d(0.25f, 0.5f)),
         0.0f,
         {{8, 24}},
         {{8, 8}, {20, 24}}},
        // Reaching past the viewport: clamped, the square's right part.
        {"box past the viewport",
         0,
         false,
         AABB(Vec2d(20.0f, -50.0f), Vec2d(500.0f, 50.0f)),
         0.0f,
         {{24, 8}},
         {{12, 8}}},
        // The layer in front of the actor is never clipped.
        {"layer in front", 1, false, AABB(Vec2d(0.0f, 0.0f), Vec2d(16.0f, 12.0f)), 0.0f, {{8, 8}, {20, 20}}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        clearToBlue();
        viewScreenPixels(m_pass);
        m_adapter->setupViewport(0, 0, 64, 32);
        bindWhiteTexture();
        f.worldMatrix() = Matrix44::Identity();
        f.worldMatrix().setRow(3, c.offsetX, 0.0f, 0.0f, 1.0f);
        f.m_scene.m_info.m_scissor = c.box;
        f.m_scene.m_info.m_scissorInScreenRatio = c.inScreenRatio;
        AnimMeshScenePass pass(&f.m_scene, c.pass);
        pass.directDraw(m_pass, m_adapter, 0.0f, 0.0f, 0.0f);
        // Drawn again without a box: nothing clips any more.
        f.m_scene.m_info.m_scissor = AABB(Vec2d(1.0f, 1.0f), Vec2d(-1.0f, -1.0f));
        param.m_colorFactor = Color(0.0f, 1.0f, 0.0f, 1.0f);
        f.m_scene.setCommonParam(param);
        f.worldMatrix().setRow(3, c.offsetX, -22.0f, 0.0f, 1.0f);
        pass.directDraw(m_pass, m_adapter, 0.0f, 0.0f, 0.0f);
        param.m_colorFactor = Color(1.0f, 0.0f, 0.0f, 1.0f);
        f.m_scene.setCommonParam(param);

        const std::vector<u8> pixels = readBack();
        for (const Point& p : c.red)
            EXPECT_EQ(pixel(pixels, p.x, p.y), kRed) << "at " << p.x << ", " << p.y;
        for (const Point& p : c.blue)
            EXPECT_EQ(pixel(pixels, p.x, p.y), kBlue) << "at " << p.x << ", " << p.y;
        // The second draw, 22 lower: its top rows (y 0-6) show whatever the
        // box was, here outside it.
        const u32 x = static_cast<u32>(c.offsetX) + 26;
        EXPECT_EQ(pixel(pixels, x, 3), kGreen) << "the scissor stayed on";
    }
}

// A scene with a render target is drawn into it before the views: both of
// its layers, on the target's own rectangle (pixels, y up), over a target
// cleared to black; the screen is left alone and the adapter's pass comes
// back. The target is 32 x 16, the layers' squares cover (4, 4)-(12, 12)
// and (20, 4)-(28, 12).
TEST_F(AnimPatchDrawTest, PrerenderingDrawsTheSceneIntoItsRenderTarget)
{
    test::AnimPatchFixture f;
    GFX_MATERIAL material;
    batchTwoLayerSquares(f, material, 4.0f, 12.0f, 16.0f);
    if (HasFatalFailure())
        return;

    // Without a target nothing happens.
    m_adapter->setCurrentPass(GFX_ZLIST_PASS_3D);
    f.m_scene.prerendering(m_adapter, 0.0f, 0);
    EXPECT_EQ(pixel(readBack(), 8, 8), kBlue);

    RenderTargetInfo info;
    info.m_width = 32;
    info.m_height = 16;
    RenderTarget* target = m_adapter->createRenderTarget(info);
    ASSERT_NE(target, nullptr);
    f.m_scene.m_renderTarget = new RenderInTexture(target);
    ASSERT_NE(f.m_scene.m_renderTarget, nullptr);
    f.m_scene.prerendering(m_adapter, 0.0f, 0);
    EXPECT_EQ(m_adapter->getCurrentPass(), GFX_ZLIST_PASS_3D);
    EXPECT_FALSE(f.m_scene.m_draw.m_renderToTexture);

    RenderContext context(target);
    m_adapter->setRenderContext(context);
    std::vector<u8> picture(32 * 16 * 4);
    glReadPixels(0, 0, 32, 16, GL_RGBA, GL_UNSIGNED_BYTE, picture.data());
    // Red, green and blue only: the patch draws write no alpha.
    const struct
    {
        u32 x, y;
        u32 rgb;
    } probes[] = {
        {8, 8, ZOR::Test::kRedRgb}, {24, 8, ZOR::Test::kRedRgb}, {2, 8, 0u}, {16, 8, 0u}, {8, 14, 0u}, {30, 2, 0u},
    };
    for (const auto& p : probes)
        EXPECT_EQ(ZOR::Test::pixelAt(picture, 32, p.x, p.y) & 0xFFFFFF00u, p.rgb) << "at " << p.x << ", " << p.y;
    m_adapter->setRenderBuffers(nullptr, nullptr);
    EXPECT_EQ(pixel(readBack(), 8, 8), kBlue) << "drawn on the screen";

    f.m_scene.clearRenderTarget();
    EXPECT_EQ(f.m_scene.m_renderTarget, nullptr);
    GFXAdapter_OpenGLES2::FlushAllPendingCreateUnlock();
}
} // namespace
} // namespace ZOR
