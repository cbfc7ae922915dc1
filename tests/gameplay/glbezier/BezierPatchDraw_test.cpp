// Bezier patch containers drawn through the adapters: the calls they make
// (one buffer send per 24 patches, segment counts only in the per-patch
// modes) on the recording adapter, and ribbons read back from the GL adapter,
// including per-patch segment counts outside the grid.

#include "GLAdapterFixture.h"
#include "GLDrawRecorder.h"
#include "PixelColours.h"

#include "adapters/GFXAdapter_OpenGLES2/GFXAdapter_OpenGLES2_shaders.h"
#include "adapters/GFXAdapter_OpenGLES2/GLFunctions.h"
#include "adapters/GFXAdapter_Recording/GFXAdapter_Recording.h"
#include "core/object/ObjectRef.h"
#include "engine/display/DrawCallContext.h"
#include "engine/display/GFXMaterial.h"
#include "engine/display/GFXPrimitiveParam.h"
#include "engine/display/Primitives/BezierPatch.h"
#include "engine/display/RenderPass.h"
#include "engine/display/View.h"

#include <gtest/gtest.h>

#include <vector>

namespace ZOR
{
namespace
{
// A straight patch from (x0, y) to (x3, y), `width` wide, in one colour.
BezierPatchParams straightPatch(f32 x0, f32 x3, f32 y, f32 width, const Color& color, u32 segments)
{
    BezierPatchParams p;
    for (u32 i = 0; i < 4; ++i)
    {
        p.m_points[i].m_pos = Vec2d(x0 + (x3 - x0) * f32(i) / 3.0f, y);
        p.m_points[i].m_width = width;
    }
    p.m_startColor = color;
    p.m_endColor = color;
    p.m_segmentCount = segments;
    return p;
}

// Keeps, for every buffer sent, the segment counts the container handed over.
class CountingRecorder : public GFXAdapter_Recording
{
public:
    void shaderBezierPatchSendBuffer(DrawCallContext& dc, GFXAdapter_shaderBuffer* buffer, const GFX_MATERIAL& material,
                                     u32 hDiv, u32 vDiv, bool swapUV, u32* counts) override
    {
        GFXAdapter_Recording::shaderBezierPatchSendBuffer(dc, buffer, material, hDiv, vDiv, swapUV, counts);
        std::vector<u32> sent;
        if (counts != nullptr)
            sent.assign(counts, counts + buffer->m_secondRegisterCount / 2);
        m_counts.push_back(sent);
        m_hadCounts.push_back(counts != nullptr);
    }
    std::vector<std::vector<u32>> m_counts;
    std::vector<bool> m_hadCounts;
};

TEST(BezierPatchRecording, OneSendPerBufferWithCountsOnlyPerPatch)
{
    // (division mode, patches) -> sends, per-patch counts given.
    struct Case
    {
        BezierDivMode mode;
        u32 patches;
        u32 sends;
        bool counts;
    };
    const Case cases[] = {{BezierDiv_2xPerPatch, 50, 3, true},
                          {BezierDiv_4xPerPatch, 24, 1, true},
                          {BezierDiv_2x8, 50, 3, false},
                          {BezierDiv_4x4, 25, 2, false},
                          {BezierDiv_2x8, 0, 0, false}};
    for (const Case& c : cases)
    {
        CountingRecorder adapter;
        adapter.setCurrentPass(GFX_ZLIST_PASS_REGULAR);
        GFX_MATERIAL material;
        BezierPatchContainer container;
        container.m_material = &material;
        container.m_swapUV = true;
        container.setDivMode(c.mode);
        for (u32 i = 0; i < c.patches; ++i)
            ASSERT_TRUE(container.addBezierPatchToList(straightPatch(0, 10, 0, 1, Color(1, 1, 1, 1), 100 + i)));
        RenderPassContext pass;
        container.directDraw(pass, &adapter, 0.0f, 0.0f, 0.0f);

        ASSERT_EQ(adapter.m_counts.size(), c.sends) << c.patches << " patches, mode " << u32(c.mode);
        const u32 firstSend = adapter.find(GFXAdapter_Recording::Call_ShaderBezierPatchSendBuffer);
        if (c.sends != 0)
        {
            EXPECT_LT(adapter.find(GFXAdapter_Recording::Call_SetGfxMaterial), firstSend);
        }
        for (u32 k = 0; k < c.sends; ++k)
        {
            const GFXAdapter_Recording::Record& rec = adapter.getRecord(firstSend + k);
            EXPECT_EQ(rec.m_ptr, &container.getBuffer(k));
            EXPECT_EQ(rec.m_u[0], container.getHDiv());
            EXPECT_EQ(rec.m_u[1], container.getVDiv());
            EXPECT_EQ(rec.m_u[2], 1u);
            EXPECT_EQ(adapter.m_hadCounts[k], c.counts) << "buffer " << k;
            if (!c.counts)
                continue;
            // Buffer k gets the counts of patches 24k onward.
            const u32 inBuffer = std::min(24u, c.patches - 24 * k);
            ASSERT_EQ(adapter.m_counts[k].size(), inBuffer);
            for (u32 i = 0; i < inBuffer; ++i)
                EXPECT_EQ(adapter.m_counts[k][i], 100 + 24 * k + i) << "buffer " << k << " patch " << i;
        }
    }
}

// The material's answer does not stop the draw: an adapter that does not
// bind the material is still asked to prepare and to take every buffer (what
// it then draws is its own decision).
TEST(BezierPatchRecording, AMaterialTheAdapterDoesNotBindStillSendsEveryBuffer)
{
    CountingRecorder adapter;
    adapter.setCurrentPass(GFX_ZLIST_PASS_REGULAR);
    adapter.setMaterialBinds(false);
    GFX_MATERIAL material;
    BezierPatchContainer container;
    container.m_material = &material;
    for (u32 i = 0; i < 30; ++i)
        ASSERT_TRUE(container.addBezierPatchToList(straightPatch(0, 10, 0, 1, Color(1, 1, 1, 1), 8)));
    RenderPassContext pass;
    container.directDraw(pass, &adapter, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(adapter.count(GFXAdapter_Recording::Call_SetGfxMaterial), 1u);
    EXPECT_EQ(adapter.m_counts.size(), 2u);
}

TEST(BezierPatchRecording, QueuedAtDepthPlusOffset)
{
    GFXAdapter_Recording adapter;
    View* view = View::createView("main", View::MASK_MAIN, true, 0, nullptr);
    view->setZListViewID(adapter.getZlistManager().getUnusedZListView());
    vector<View*> views;
    views.push_back(view);
    BezierPatchContainer container;
    container.m_depth = 2.0f;
    container.m_depthOffset = 0.5f;
    container.batchPrimitives(views, ObjectRef());
    const GFX_Zlist<GFXPrimitive>& list = adapter.getZlistManager().getNode(*view)->m_mainList;
    ASSERT_EQ(list.getCount(), 1u);
    EXPECT_EQ(list[0].m_element, &container);
    EXPECT_EQ(list[0].m_depth, 2.5f);
    View::deleteAll();
}

class BezierPatchDrawTest : public Test::GLAdapterTest
{
protected:
    void SetUp() override
    {
        GLAdapterTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_adapter->setCurrentPass(GFX_ZLIST_PASS_REGULAR);
        clearToBlue();
        viewScreenPixels(m_pass);
        // A flat material: white texture, the patch colours as drawn.
        m_material.getTextureSet().setTexture(TEXSET_ID_DIFFUSE, m_adapter->getWhiteOpaqueTexture());
        m_container.m_material = &m_material;
    }
    void TearDown() override
    {
        m_material.getTextureSet().clean();
        GLAdapterTest::TearDown();
    }

    u32 pixel(const std::vector<u8>& pixels, u32 x, u32 y) const
    {
        return ZOR::Test::pixelAt(pixels, ZOR::Test::kScreenWidth, x, y);
    }

    RenderPassContext m_pass;
    GFX_MATERIAL m_material;
    BezierPatchContainer m_container;
};

TEST_F(BezierPatchDrawTest, AWideStraightPatchColoursThePixelsAlongItsCurve)
{
    // From x 8 to 56 at y 16, 12 wide: rows 10..22.
    ASSERT_TRUE(m_container.addBezierPatchToList(straightPatch(8, 56, 16, 12, Color(1, 0, 0, 1), 0xFFFFFFFFu)));
    m_container.directDraw(m_pass, m_adapter, 0.0f, 0.0f, 0.0f);
    const std::vector<u8> pixels = readBack();
    for (u32 x : {10u, 20u, 32u, 44u, 54u})
    {
        EXPECT_EQ(pixel(pixels, x, 16), ZOR::Test::kRed) << x;
        EXPECT_EQ(pixel(pixels, x, 12), ZOR::Test::kRed) << x;
        EXPECT_EQ(pixel(pixels, x, 20), ZOR::Test::kRed) << x;
        EXPECT_EQ(pixel(pixels, x, 4), ZOR::Test::kBlue) << x;
        EXPECT_EQ(pixel(pixels, x, 28), ZOR::Test::kBlue) << x;
    }
    EXPECT_EQ(pixel(pixels, 4, 16), ZOR::Test::kBlue);
    EXPECT_EQ(pixel(pixels, 60, 16), ZOR::Test::kBlue);
    EXPECT_EQ(gGL.glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(BezierPatchDrawTest, PerPatchCountsOutsideTheGridAreClampedToIt)
{
    // Counts 0 and "none" (0xFFFFFFFF) draw 1 and 128 rows of the 2 x 128
    // grid: 12 and 1,536 indices, both ribbons whole, within the grid.
    m_container.setDivMode(BezierDiv_2xPerPatch);
    ASSERT_TRUE(m_container.addBezierPatchToList(straightPatch(4, 60, 8, 6, Color(1, 0, 0, 1), 0)));
    ASSERT_TRUE(m_container.addBezierPatchToList(straightPatch(4, 60, 24, 6, Color(0, 1, 0, 1), 0xFFFFFFFFu)));
    ZOR::Test::DrawElementsRecorder recorder;
    m_container.directDraw(m_pass, m_adapter, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(recorder.m_counts, std::vector<u32>({2 * 6 * 1, 2 * 6 * 128}));
    EXPECT_EQ(gGL.glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    const std::vector<u8> pixels = readBack();
    for (u32 x : {6u, 32u, 58u})
    {
        EXPECT_EQ(pixel(pixels, x, 8), ZOR::Test::kRed) << x;
        EXPECT_EQ(pixel(pixels, x, 24), ZOR::Test::kGreen) << x;
        EXPECT_EQ(pixel(pixels, x, 16), ZOR::Test::kBlue) << x;
    }
}

// At the 128 vertex uniform vectors every OpenGL ES 2.0 context offers, the
// Bezier program keeps to them (17 patches a draw) and a buffer of 24
// patches is drawn whole, in one draw per 17 patches or one per patch.
TEST_F(BezierPatchDrawTest, AFullBufferIsDrawnWholeAtTheSmallestUniformLimit)
{
    View::deleteAll();
    m_material.getTextureSet().clean();
    delete m_adapter;
    m_adapter = new GFXAdapter_OpenGLES2();
    m_adapter->setVertexUniformVectorLimit(128);
    ASSERT_TRUE(m_adapter->init());
    EXPECT_EQ(m_adapter->getBezierPatchesPerDraw(), 17u);
    m_adapter->setCurrentPass(GFX_ZLIST_PASS_REGULAR);
    m_material.getTextureSet().setTexture(TEXSET_ID_DIFFUSE, m_adapter->getWhiteOpaqueTexture());

    struct Case
    {
        BezierDivMode mode;
        size_t draws;
    };
    for (const Case& c : {Case{BezierDiv_2x8, 2}, Case{BezierDiv_2xPerPatch, 24}})
    {
        SCOPED_TRACE(c.draws);
        BezierPatchContainer container;
        container.m_material = &m_material;
        container.setDivMode(c.mode);
        // Three rows of eight short ribbons, 4 pixels long and 4 wide.
        for (u32 i = 0; i < 24; ++i)
        {
            const f32 x = 2.0f + 8.0f * static_cast<f32>(i % 8);
            const f32 y = 5.0f + 10.0f * static_cast<f32>(i / 8);
            ASSERT_TRUE(container.addBezierPatchToList(straightPatch(x, x + 4.0f, y, 4.0f, Color(1, 0, 0, 1), 8)));
        }
        clearToBlue();
        viewScreenPixels(m_pass);
        ZOR::Test::DrawElementsRecorder recorder;
        container.directDraw(m_pass, m_adapter, 0.0f, 0.0f, 0.0f);
        EXPECT_EQ(recorder.m_counts.size(), c.draws);
        EXPECT_EQ(gGL.glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        const std::vector<u8> pixels = readBack();
        for (u32 i = 0; i < 24; ++i)
        {
            const u32 x = 4 + 8 * (i % 8);
            const u32 y = 5 + 10 * (i / 8);
            EXPECT_EQ(pixel(pixels, x, y), ZOR::Test::kRed) << "patch " << i;
            EXPECT_EQ(pixel(pixels, x + 3, y), ZOR::Test::kBlue) << "after patch " << i;
        }
        const GFXAdapter_OpenGLES2::GLES2Program* program = m_adapter->getCurrentProgram();
        ASSERT_NE(program, nullptr);
        ASSERT_NE(program->m_program, 0u);
        u32 vectors = 0;
        for (const GLES2_Uniform_Register_Binding_Float4& binding : program->m_vertexBindings)
            vectors += binding.m_registerCount;
        EXPECT_LE(vectors, 128u);
    }
}

TEST_F(BezierPatchDrawTest, AMaterialOutsideThePassDrawsNothing)
{
    ASSERT_TRUE(m_container.addBezierPatchToList(straightPatch(8, 56, 16, 12, Color(1, 0, 0, 1), 0xFFFFFFFFu)));
    m_adapter->setCurrentPass(GFX_ZLIST_PASS_REFRACTION);
    ZOR::Test::DrawElementsRecorder recorder;
    m_container.directDraw(m_pass, m_adapter, 0.0f, 0.0f, 0.0f);
    EXPECT_TRUE(recorder.m_counts.empty());
    EXPECT_EQ(pixel(readBack(), 32, 16), ZOR::Test::kBlue);
}
} // namespace
} // namespace ZOR
