// The OpenGL ES 2 adapter's render-state cache on a real GL context: every
// setter's result is read back from GL, and the GL calls are counted through
// the adapter's function table, so a repeated state is seen to cost nothing.

#include "GLCallCounter.h"
#include "GLTestFixture.h"

#include "adapters/GFXAdapter_OpenGLES2/GFXAdapter_OpenGLES2.h"
#include "engine/display/RenderPass.h"
#include "engine/display/View.h"

#include <functional>
#include <string>
#include <vector>

namespace ZOR
{
namespace
{
constexpr u32 kWidth = 64;
constexpr u32 kHeight = 32;

using Test::GLCallCounter;
using Fn = GLFunctionIndex;

GLint glInt(GLenum name)
{
    GLint value = -1;
    glGetIntegerv(name, &value);
    return value;
}

bool glOn(GLenum capability)
{
    return glIsEnabled(capability) == GL_TRUE;
}

std::vector<GLint> glInts(GLenum name, u32 count)
{
    std::vector<GLint> values(count, -1);
    glGetIntegerv(name, values.data());
    return values;
}

std::vector<bool> colourWriteMask()
{
    GLboolean mask[4] = {GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE};
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    return {mask[0] == GL_TRUE, mask[1] == GL_TRUE, mask[2] == GL_TRUE, mask[3] == GL_TRUE};
}

GFX_RECT rect(i32 left, i32 top, i32 right, i32 bottom)
{
    GFX_RECT r;
    r.left = left;
    r.top = top;
    r.right = right;
    r.bottom = bottom;
    return r;
}

class GLStateTest : public Test::GLTest
{
protected:
    GLStateTest() : GLTest(kWidth, kHeight) {}

    void SetUp() override
    {
        GLTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        gDefaultFrameBuffer = static_cast<i32>(m_frameBuffer.handle());
        ASSERT_TRUE(m_adapter.init());
        ASSERT_EQ(m_adapter.getScreenWidth(), kWidth);
        ASSERT_EQ(m_adapter.getScreenHeight(), kHeight);
    }

    void TearDown() override
    {
        View::deleteAll();
        gDefaultFrameBuffer = 0;
        GLTest::TearDown();
    }

    GFXAdapter_OpenGLES2 m_adapter;
};

// After init GL holds the default draw-call state, sent at start-up.
TEST_F(GLStateTest, InitSendsTheDefaultState)
{
    EXPECT_TRUE(glOn(GL_BLEND));
    EXPECT_EQ(glInt(GL_BLEND_SRC_RGB), GL_SRC_ALPHA);
    EXPECT_EQ(glInt(GL_BLEND_DST_RGB), GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_TRUE(glOn(GL_DEPTH_TEST));
    EXPECT_EQ(glInt(GL_DEPTH_FUNC), GL_LEQUAL);
    EXPECT_EQ(glInt(GL_DEPTH_WRITEMASK), GL_FALSE);
    EXPECT_FALSE(glOn(GL_STENCIL_TEST));
    EXPECT_FALSE(glOn(GL_CULL_FACE));
    EXPECT_EQ(glInt(GL_FRONT_FACE), GL_CW);
    EXPECT_EQ(colourWriteMask(), (std::vector<bool>{true, true, true, false}));
    EXPECT_FLOAT_EQ(m_adapter.getAlphaTestThreshold(), 0.0f);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// Each mode's factors and equation as GL reports them; 0 and modes above 22
// blend as one, zero, add.
TEST_F(GLStateTest, EveryBlendModeReachesGL)
{
    struct Row
    {
        u32 mode;
        GLint src, dst, equation;
    };
    const Row rows[] = {
        {0, GL_ONE, GL_ZERO, GL_FUNC_ADD},
        {1, GL_ONE, GL_ZERO, GL_FUNC_ADD},
        {2, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_FUNC_ADD},
        {3, GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_FUNC_ADD},
        {4, GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA, GL_FUNC_ADD},
        {5, GL_DST_ALPHA, GL_ONE, GL_FUNC_ADD},
        {6, GL_ONE, GL_ONE, GL_FUNC_ADD},
        {7, GL_SRC_ALPHA, GL_ONE, GL_FUNC_ADD},
        {8, GL_ZERO, GL_ONE_MINUS_SRC_COLOR, GL_FUNC_SUBTRACT},
        {9, GL_ZERO, GL_ONE_MINUS_SRC_COLOR, GL_FUNC_ADD},
        {10, GL_ZERO, GL_SRC_COLOR, GL_FUNC_ADD},
        {11, GL_ONE, GL_ZERO, GL_FUNC_ADD},
        {12, GL_ZERO, GL_ONE_MINUS_SRC_ALPHA, GL_FUNC_ADD},
        {13, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA, GL_FUNC_ADD},
        {14, GL_ONE, GL_SRC_ALPHA, GL_FUNC_ADD},
        {15, GL_ONE_MINUS_DST_ALPHA, GL_DST_ALPHA, GL_FUNC_ADD},
        {16, GL_ONE_MINUS_DST_ALPHA, GL_ZERO, GL_FUNC_ADD},
        {17, GL_DST_COLOR, GL_SRC_COLOR, GL_FUNC_ADD},
        {18, GL_DST_ALPHA, GL_ZERO, GL_FUNC_ADD},
        {19, GL_ONE_MINUS_DST_ALPHA, GL_ZERO, GL_FUNC_ADD},
        {20, GL_ONE, GL_ZERO, GL_FUNC_ADD},
        {21, GL_ONE, GL_ONE_MINUS_SRC_COLOR, GL_FUNC_ADD},
        {22, GL_ONE, GL_ONE_MINUS_SRC_COLOR, GL_FUNC_ADD},
        {23, GL_ONE, GL_ZERO, GL_FUNC_ADD},
        {0x80000000u, GL_ONE, GL_ZERO, GL_FUNC_ADD},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.mode);
        // Start from a different state so every row is really sent.
        m_adapter.setAlphaBlend(GFX_BLENDMODE(6), GFX_ALPHAMASK_ADDALPHA);
        m_adapter.setAlphaBlend(GFX_BLENDMODE(row.mode), GFX_ALPHAMASK_NONE);
        EXPECT_TRUE(glOn(GL_BLEND));
        // Without separate alpha the alpha factors follow the colour ones.
        EXPECT_EQ(glInt(GL_BLEND_SRC_RGB), row.src);
        EXPECT_EQ(glInt(GL_BLEND_SRC_ALPHA), row.src);
        EXPECT_EQ(glInt(GL_BLEND_DST_RGB), row.dst);
        EXPECT_EQ(glInt(GL_BLEND_DST_ALPHA), row.dst);
        EXPECT_EQ(glInt(GL_BLEND_EQUATION_RGB), row.equation);
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(GLStateTest, AlphaMasksBlendAlphaSeparately)
{
    struct Row
    {
        u32 mask;
        GLint srcAlpha, dstAlpha;
        Fn call;
    };
    const Row rows[] = {
        {1, GL_ONE, GL_ONE, Fn::glBlendFuncSeparate},
        {2, GL_ZERO, GL_ONE_MINUS_SRC_ALPHA, Fn::glBlendFuncSeparate},
        {0, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, Fn::glBlendFunc},
        {7, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, Fn::glBlendFunc},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.mask);
        m_adapter.setAlphaBlend(GFX_BLENDMODE(6), GFX_ALPHAMASK_NONE);
        GLCallCounter counter;
        m_adapter.setAlphaBlend(GFX_BLEND_ALPHA, GFX_ALPHAMASK(row.mask));
        EXPECT_EQ(counter.count(row.call), 1u);
        EXPECT_EQ(glInt(GL_BLEND_SRC_RGB), GL_SRC_ALPHA);
        EXPECT_EQ(glInt(GL_BLEND_DST_RGB), GL_ONE_MINUS_SRC_ALPHA);
        EXPECT_EQ(glInt(GL_BLEND_SRC_ALPHA), row.srcAlpha);
        EXPECT_EQ(glInt(GL_BLEND_DST_ALPHA), row.dstAlpha);
        EXPECT_EQ(glInt(GL_BLEND_EQUATION_ALPHA), GL_FUNC_ADD);
    }
}

// Asking for the state GL already has costs no GL call, for every setter.
TEST_F(GLStateTest, ARepeatedStateCostsNoGLCall)
{
    GFX_RECT small = rect(4, 2, 24, 12);
    DrawCallStateCache drawState;
    drawState.m_blendMode = GFX_BLENDMODE(7);
    drawState.m_cullMode = GFX_CULL_BACK;
    drawState.m_stencilEnable = true;
    struct Row
    {
        const char* name;
        std::function<void()> set;
    };
    const Row rows[] = {
        {"setAlphaBlend", [&] { m_adapter.setAlphaBlend(GFX_BLENDMODE(8), GFX_ALPHAMASK_SUBALPHA); }},
        {"colorMask", [&] { m_adapter.colorMask(0x9); }},
        {"depthTest", [&] { m_adapter.depthTest(0); }},
        {"depthMask", [&] { m_adapter.depthMask(1); }},
        {"depthFunc", [&] { m_adapter.depthFunc(GL_GREATER); }},
        {"depthSet", [&] { m_adapter.depthSet(1, 1, GL_LESS, 0.5f, 0.5f); }},
        {"depthStencil",
         [&]
         {
             m_adapter.depthStencil(true, GFX_CMP_EQUAL, GFX_STENCIL_INCR, GFX_STENCIL_ZERO, GFX_STENCIL_INVERT, 3,
                                    0xF0, 0x0F);
         }},
        {"setCullMode", [&] { m_adapter.setCullMode(GFX_CULL_FRONT); }},
        {"setupViewport", [&] { m_adapter.setupViewport(&small); }},
        {"setScissorRect(null)", [&] { m_adapter.setScissorRect(nullptr); }},
        {"GL_activeTexture", [&] { m_adapter.GL_activeTexture(5); }},
        {"SetDrawCallState", [&] { m_adapter.SetDrawCallState(drawState, DrawCallStateCache::Group_All, false); }},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        GLCallCounter counter;
        row.set();
        EXPECT_GT(counter.total(), 0u) << "the first request must reach GL";
        counter.reset();
        row.set();
        EXPECT_EQ(counter.total(), 0u);
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// The sent copies of a fresh cache start where no request can be, so the
// first request of each family reaches GL even when it holds zeros.
TEST_F(GLStateTest, AFreshCacheSendsItsFirstRequest)
{
    RenderStates states;
    BlendControl zeros;
    GLCallCounter counter;
    states.SetBlendControl(zeros, false);
    EXPECT_EQ(counter.count(Fn::glBlendFunc), 1u);
    DepthStencilControl depth;
    depth.m_depthFunc = 0;
    states.SetDepthStencilControl(depth, false);
    EXPECT_EQ(counter.count(Fn::glDepthFunc), 1u);
    // Forced, an equal state is sent again.
    counter.reset();
    states.SetBlendControl(zeros, true);
    EXPECT_EQ(counter.count(Fn::glBlendFunc), 1u);
}

// A changed blend request sends the whole control, even the parts that
// match what was sent before: GL may have been changed behind the cache.
TEST_F(GLStateTest, AChangedBlendSendsTheWholeControl)
{
    m_adapter.setAlphaBlend(GFX_BLENDMODE(2), GFX_ALPHAMASK(0));
    // Mode 3 keeps the add equation and changes only the source factor.
    GLCallCounter counter;
    m_adapter.setAlphaBlend(GFX_BLENDMODE(3), GFX_ALPHAMASK(0));
    EXPECT_EQ(counter.count(Fn::glEnable), 1u);
    EXPECT_EQ(counter.count(Fn::glBlendEquation), 1u);
    EXPECT_EQ(counter.count(Fn::glBlendFunc), 1u);
    EXPECT_EQ(counter.count(Fn::glBlendFuncSeparate), 0u);
    // Only the alpha mask changes: blending, equation and all four factors.
    counter.reset();
    m_adapter.setAlphaBlend(GFX_BLENDMODE(3), GFX_ALPHAMASK(1));
    EXPECT_EQ(counter.count(Fn::glEnable), 1u);
    EXPECT_EQ(counter.count(Fn::glBlendEquation), 1u);
    EXPECT_EQ(counter.count(Fn::glBlendFuncSeparate), 1u);
    EXPECT_TRUE(glOn(GL_BLEND));
    EXPECT_EQ(glInt(GL_BLEND_SRC_RGB), GL_ONE);
    EXPECT_EQ(glInt(GL_BLEND_DST_ALPHA), GL_ONE);
}

TEST_F(GLStateTest, StencilOperationsAndComparisonsMapToGL)
{
    struct Row
    {
        u32 op;
        GLint gl;
    };
    const Row operations[] = {{0, GL_KEEP},      {1, GL_KEEP}, {2, GL_ZERO},    {3, GL_REPLACE},
                              {4, GL_INCR},      {5, GL_DECR}, {6, GL_INVERT},  {7, GL_INCR_WRAP},
                              {8, GL_DECR_WRAP}, {9, GL_KEEP}, {0x203, GL_KEEP}};
    for (const Row& row : operations)
    {
        SCOPED_TRACE(row.op);
        // Pass, depth-fail and fail each get the operation on their own.
        m_adapter.depthStencil(true, GFX_CMP_LESS, GFX_STENCILFUNC(row.op), GFX_STENCIL_KEEP, GFX_STENCIL_KEEP, 1, 2,
                               3);
        EXPECT_EQ(glInt(GL_STENCIL_PASS_DEPTH_PASS), row.gl);
        EXPECT_EQ(glInt(GL_STENCIL_PASS_DEPTH_FAIL), GL_KEEP);
        EXPECT_EQ(glInt(GL_STENCIL_FAIL), GL_KEEP);
        m_adapter.depthStencil(true, GFX_CMP_LESS, GFX_STENCIL_KEEP, GFX_STENCILFUNC(row.op), GFX_STENCIL_KEEP, 1, 2,
                               3);
        EXPECT_EQ(glInt(GL_STENCIL_PASS_DEPTH_FAIL), row.gl);
        m_adapter.depthStencil(true, GFX_CMP_LESS, GFX_STENCIL_KEEP, GFX_STENCIL_KEEP, GFX_STENCILFUNC(row.op), 1, 2,
                               3);
        EXPECT_EQ(glInt(GL_STENCIL_FAIL), row.gl);
    }

    const Row comparisons[] = {{0x200, GL_NEVER},  {0x203, GL_LEQUAL},  {0x206, GL_GEQUAL},
                               {0x207, GL_ALWAYS}, {0x1234, GL_ALWAYS}, {0, GL_ALWAYS}};
    for (const Row& row : comparisons)
    {
        SCOPED_TRACE(row.op);
        m_adapter.depthStencil(true, GFX_CMPFUNC(row.op), GFX_STENCIL_KEEP, GFX_STENCIL_KEEP, GFX_STENCIL_KEEP, 7, 0x3C,
                               0xA5);
        EXPECT_EQ(m_adapter.getRequestedDepthStencil().m_stencilFunc, u32(row.gl));
        EXPECT_TRUE(glOn(GL_STENCIL_TEST));
        EXPECT_EQ(glInt(GL_STENCIL_FUNC), row.gl);
        EXPECT_EQ(glInt(GL_STENCIL_REF), 7);
        EXPECT_EQ(glInt(GL_STENCIL_VALUE_MASK), 0x3C);
        EXPECT_EQ(glInt(GL_STENCIL_WRITEMASK), 0xA5);
    }

    // Off sends only the disable: the stencil function stays as it was.
    GLCallCounter counter;
    m_adapter.depthStencil(false, GFX_CMP_NEVER, GFX_STENCIL_KEEP, GFX_STENCIL_KEEP, GFX_STENCIL_KEEP, 0, 0, 0);
    EXPECT_FALSE(glOn(GL_STENCIL_TEST));
    EXPECT_EQ(counter.count(Fn::glStencilFunc), 0u);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(GLStateTest, DepthSettersReachGL)
{
    m_adapter.depthSet(1, 1, GL_GREATER, 0.25f, 0.75f);
    EXPECT_TRUE(glOn(GL_DEPTH_TEST));
    EXPECT_EQ(glInt(GL_DEPTH_WRITEMASK), GL_TRUE);
    EXPECT_EQ(glInt(GL_DEPTH_FUNC), GL_GREATER);
    // Any non-zero value is true.
    m_adapter.depthTest(0);
    m_adapter.depthMask(0);
    EXPECT_FALSE(glOn(GL_DEPTH_TEST));
    EXPECT_EQ(glInt(GL_DEPTH_WRITEMASK), GL_FALSE);
    m_adapter.depthSet(7, 0x100);
    EXPECT_TRUE(glOn(GL_DEPTH_TEST));
    EXPECT_EQ(glInt(GL_DEPTH_WRITEMASK), GL_TRUE);
    m_adapter.depthFunc(GL_EQUAL);
    EXPECT_EQ(glInt(GL_DEPTH_FUNC), GL_EQUAL);
    // The floats are no depth bias here.
    GLCallCounter counter;
    m_adapter.depthBias(1.0f, 2.0f);
    m_adapter.depthSet(1, 1, 3.0f, 4.0f);
    EXPECT_EQ(counter.total(), 0u);

    // The depth function goes to GL as given, whichever way it arrives: GL
    // refuses one outside 0x200..0x207 and keeps the function it had.
    m_adapter.depthFunc(0x1FF);
    EXPECT_EQ(m_adapter.getRequestedDepthStencil().m_depthFunc, 0x1FFu);
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_ENUM));
    EXPECT_EQ(glInt(GL_DEPTH_FUNC), GL_EQUAL);
    m_adapter.depthSet(1, 1, GL_LESS, 0.0f, 0.0f);
    m_adapter.depthSet(1, 1, 0x208, 0.0f, 0.0f);
    EXPECT_EQ(m_adapter.getRequestedDepthStencil().m_depthFunc, 0x208u);
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_ENUM));
    EXPECT_EQ(glInt(GL_DEPTH_FUNC), GL_LESS);
    m_adapter.depthFunc(GL_GEQUAL);
    DrawCallStateCache state;
    state.m_depthFunc = GFX_CMPFUNC(0);
    m_adapter.SetDrawCallState(state, DrawCallStateCache::Group_Depth, false);
    EXPECT_EQ(m_adapter.getRequestedDepthStencil().m_depthFunc, 0u);
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_ENUM));
    EXPECT_EQ(glInt(GL_DEPTH_FUNC), GL_GEQUAL);
}

TEST_F(GLStateTest, CullModesMapToGL)
{
    struct Row
    {
        u32 mode;
        bool culled;
        GLint face;
    };
    // Start with back-face culling so each row changes something.
    const Row rows[] = {{2, true, GL_FRONT}, {0, false, 0}, {1, true, GL_BACK}, {9, true, GL_FRONT}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.mode);
        m_adapter.setCullMode(GFX_CULLMODE(row.mode));
        EXPECT_EQ(glOn(GL_CULL_FACE), row.culled);
        if (row.culled)
        {
            EXPECT_EQ(glInt(GL_CULL_FACE_MODE), row.face);
        }
        EXPECT_EQ(glInt(GL_FRONT_FACE), GL_CW);
    }
    GLCallCounter counter;
    m_adapter.setFillMode(GFX_FILL_WIREFRAME);
    EXPECT_EQ(counter.total(), 0u);
}

TEST_F(GLStateTest, ColourMaskUsesItsFourLowBits)
{
    m_adapter.colorMask(0x5);
    EXPECT_EQ(colourWriteMask(), (std::vector<bool>{true, false, true, false}));
    GLCallCounter counter;
    m_adapter.colorMask(0xF5);
    EXPECT_EQ(counter.total(), 0u);
    m_adapter.colorMask(0xA);
    EXPECT_EQ(colourWriteMask(), (std::vector<bool>{false, true, false, true}));
    EXPECT_EQ(m_adapter.getColorMaskCache(), 0xA);
}

// The viewport rectangle is top-down; GL's origin is the target's bottom.
TEST_F(GLStateTest, ViewportFlipsYAgainstTheTargetAndScissorsWhenSmaller)
{
    GLCallCounter counter;
    GFX_RECT small = rect(4, 2, 24, 12);
    m_adapter.setupViewport(&small);
    EXPECT_EQ(glInts(GL_VIEWPORT, 4), (std::vector<GLint>{4, 20, 20, 10}));
    EXPECT_TRUE(glOn(GL_SCISSOR_TEST));
    EXPECT_EQ(glInts(GL_SCISSOR_BOX, 4), (std::vector<GLint>{4, 20, 20, 10}));
    GFX_Viewport viewport;
    m_adapter.getViewport(viewport);
    EXPECT_EQ((std::vector<i32>{viewport.m_x, viewport.m_y, viewport.m_width, viewport.m_height}),
              (std::vector<i32>{4, 2, 20, 10}));
    EXPECT_FLOAT_EQ(viewport.m_minZ, 0.0f);
    EXPECT_FLOAT_EQ(viewport.m_maxZ, 1.0f);

    // The same viewport again: one glViewport in all.
    m_adapter.setupViewport(4, 2, 20, 10);
    EXPECT_EQ(counter.count(Fn::glViewport), 1u);

    // The screen size turns the scissor test off.
    m_adapter.setupViewport(0, 0, kWidth, kHeight);
    EXPECT_EQ(glInts(GL_VIEWPORT, 4), (std::vector<GLint>{0, 0, GLint(kWidth), GLint(kHeight)}));
    EXPECT_FALSE(glOn(GL_SCISSOR_TEST));

    // A bottom at or past the target height puts GL's y at 0; the flip uses
    // the bound target's height.
    m_adapter.setupViewport(0, 30, 8, 10);
    EXPECT_EQ(glInts(GL_VIEWPORT, 4), (std::vector<GLint>{0, 0, 8, 10}));
    m_adapter.setCurrentTargetSize(16, 16);
    m_adapter.setupViewport(1, 2, 8, 4);
    EXPECT_EQ(glInts(GL_VIEWPORT, 4), (std::vector<GLint>{1, 10, 8, 4}));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    // An inverted rectangle keeps its negative size; GL refuses it and keeps
    // the viewport it had.
    GFX_RECT inverted = rect(10, 5, 4, 2);
    m_adapter.setupViewport(&inverted);
    m_adapter.getViewport(viewport);
    EXPECT_EQ((std::vector<i32>{viewport.m_x, viewport.m_y, viewport.m_width, viewport.m_height}),
              (std::vector<i32>{10, 5, -6, -3}));
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_VALUE));
    EXPECT_EQ(glInts(GL_VIEWPORT, 4), (std::vector<GLint>{1, 10, 8, 4}));
}

TEST_F(GLStateTest, RegularPassKeepsItsViewport)
{
    m_adapter.setCurrentPass(GFX_ZLIST_PASS_REGULAR);
    m_adapter.setupViewport(3, 4, 10, 12);
    m_adapter.setCurrentPass(GFX_ZLIST_PASS_2D);
    m_adapter.setupViewport(0, 0, 5, 5);
    const GFX_Viewport& regular = m_adapter.getRegularPassViewport();
    EXPECT_EQ((std::vector<i32>{regular.m_x, regular.m_y, regular.m_width, regular.m_height}),
              (std::vector<i32>{3, 4, 10, 12}));
}

// Binding a pass's target takes the viewport the Regular pass set, an empty
// one too.
TEST_F(GLStateTest, APassTargetTakesTheRegularPassViewport)
{
    m_adapter.setCurrentPass(GFX_ZLIST_PASS_REGULAR);
    for (const i32 size : {8, 0})
    {
        m_adapter.setupViewport(0, 0, size, size);
        m_adapter.setCurrentPass(GFX_ZLIST_PASS_2D);
        m_adapter.setupViewport(0, 0, 5, 5);
        m_adapter.setRenderTargetForPass(GFX_ZLIST_PASS_REGULAR, false);
        const std::vector<GLint> viewport = glInts(GL_VIEWPORT, 4);
        EXPECT_EQ((std::vector<GLint>{viewport[2], viewport[3]}), (std::vector<GLint>{size, size}));
    }
}

// The scissor rectangle flips against the screen height even when a smaller
// target is bound.
TEST_F(GLStateTest, ScissorRectFlipsAgainstTheScreen)
{
    m_adapter.setCurrentTargetSize(16, 16);
    GFX_RECT box = rect(2, 3, 12, 9);
    m_adapter.setScissorRect(&box);
    EXPECT_TRUE(glOn(GL_SCISSOR_TEST));
    EXPECT_EQ(glInts(GL_SCISSOR_BOX, 4), (std::vector<GLint>{2, GLint(kHeight) - 9, 10, 6}));
    GLCallCounter counter;
    m_adapter.setScissorRect(&box);
    EXPECT_EQ(counter.count(Fn::glEnable), 0u);
    m_adapter.setScissorRect(nullptr);
    EXPECT_FALSE(glOn(GL_SCISSOR_TEST));
}

TEST_F(GLStateTest, ClearTouchesOnlyWhatItIsAskedToAndResendsTheDepthState)
{
    m_adapter.clear(GFXAdapter::GFX_CLEAR_COLOR, 0.0f, 1.0f, 0.0f, 1.0f);
    {
        GLCallCounter counter;
        m_adapter.clear(0, 1.0f, 0.0f, 0.0f, 1.0f);
        EXPECT_EQ(counter.total(), 0u);
    }
    glClearDepthf(0.5f);
    glClearStencil(9);
    GLCallCounter counter;
    m_adapter.clear(GFXAdapter::GFX_CLEAR_ZBUFFER | GFXAdapter::GFX_CLEAR_STENCIL, 1.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_EQ(counter.count(Fn::glClearColor), 0u);
    EXPECT_EQ(counter.count(Fn::glClear), 1u);
    GLfloat depthClear = 0.0f;
    glGetFloatv(GL_DEPTH_CLEAR_VALUE, &depthClear);
    EXPECT_FLOAT_EQ(depthClear, 1.0f);
    EXPECT_EQ(glInt(GL_STENCIL_CLEAR_VALUE), 0);
    const std::vector<u8> pixels = readBack();
    EXPECT_EQ(ZOR::Test::pixelAt(pixels, kWidth, 10, 10), 0x00FF00FFu);
    // The unchanged depth state went out again after the direct calls, and
    // the depth writes the clear opened are closed again.
    EXPECT_EQ(counter.count(Fn::glDepthFunc), 1u);
    EXPECT_EQ(glInt(GL_DEPTH_WRITEMASK), GL_FALSE);
    EXPECT_EQ(colourWriteMask(), (std::vector<bool>{true, true, true, false}));
}

// A colour clear replaces alpha too: the alpha a frame left behind must not
// reach the next frame's blends that read the destination's alpha.
TEST_F(GLStateTest, ColourClearReplacesTheAlphaOfTheLastFrame)
{
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    m_adapter.clear(GFXAdapter::GFX_CLEAR_COLOR, 0.0f, 0.0f, 1.0f, 0.0f);
    EXPECT_EQ(ZOR::Test::pixelAt(readBack(), kWidth, 10, 10), 0x0000FF00u);
    EXPECT_EQ(colourWriteMask(), (std::vector<bool>{true, true, true, false}));
}

TEST_F(GLStateTest, AlphaTestThresholdFollowsTestAndReference)
{
    m_adapter.setAlphaRef(128);
    EXPECT_FLOAT_EQ(m_adapter.getAlphaTestThreshold(), 0.0f);
    m_adapter.setAlphaTest(true);
    EXPECT_FLOAT_EQ(m_adapter.getAlphaTestThreshold(), 128.0f / 255.0f);
    m_adapter.setAlphaRef(255);
    EXPECT_FLOAT_EQ(m_adapter.getAlphaTestThreshold(), 1.0f);
    m_adapter.setAlphaTest(false);
    EXPECT_FLOAT_EQ(m_adapter.getAlphaTestThreshold(), 0.0f);

    DrawCallStateCache state;
    state.m_alphaTestEnable = true;
    state.m_alphaRef = 51;
    m_adapter.SetDrawCallState(state, DrawCallStateCache::Group_AlphaTest, false);
    EXPECT_FLOAT_EQ(m_adapter.getAlphaTestThreshold(), 0.2f);
}

// Only the groups asked for are applied, unless forced; applying a state
// then puts back what the saved state needs restored.
TEST_F(GLStateTest, DrawCallStateAppliesItsGroups)
{
    DrawCallStateCache state;
    state.m_blendMode = GFX_BLENDMODE(6);
    state.m_cullMode = GFX_CULL_BACK;
    state.m_depthFunc = GFX_CMP_GREATER;
    {
        GLCallCounter counter;
        m_adapter.SetDrawCallState(state, 0, true);
        EXPECT_EQ(counter.total(), 0u);
    }
    m_adapter.SetDrawCallState(state, DrawCallStateCache::Group_Cull, false);
    EXPECT_TRUE(glOn(GL_CULL_FACE));
    EXPECT_EQ(glInt(GL_BLEND_DST_RGB), GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(glInt(GL_DEPTH_FUNC), GL_LEQUAL);
    m_adapter.SetDrawCallState(state, DrawCallStateCache::Group_Cull, true);
    EXPECT_EQ(glInt(GL_BLEND_DST_RGB), GL_ONE);
    EXPECT_EQ(glInt(GL_DEPTH_FUNC), GL_GREATER);

    DrawCallStateCache additive;
    additive.m_blendMode = GFX_BLENDMODE(6);
    additive.m_setGroups = DrawCallStateCache::Group_Blend;
    DrawCallStateCache saved;
    saved.m_blendMode = GFX_BLEND_ALPHA;
    saved.m_restoreGroups = DrawCallStateCache::Group_Blend;
    m_adapter.setAlphaBlend(GFX_BLEND_ALPHA, GFX_ALPHAMASK_NONE);
    m_adapter.restoreDrawCallState(additive, saved, false);
    EXPECT_EQ(glInt(GL_BLEND_DST_RGB), GL_ONE_MINUS_SRC_ALPHA);
    m_adapter.SetDrawCallState(additive, DrawCallStateCache::Group_Blend, false);
    EXPECT_EQ(glInt(GL_BLEND_DST_RGB), GL_ONE);
    m_adapter.restoreDrawCallState(additive, saved, false);
    EXPECT_EQ(glInt(GL_BLEND_DST_RGB), GL_ONE_MINUS_SRC_ALPHA);
    // Applied unforced, the saved state's own restore groups follow.
    m_adapter.applyDrawCallState(additive, saved, false);
    EXPECT_EQ(glInt(GL_BLEND_DST_RGB), GL_ONE_MINUS_SRC_ALPHA);
    m_adapter.applyDrawCallState(additive, saved, true);
    EXPECT_EQ(glInt(GL_BLEND_DST_RGB), GL_ONE);
}

TEST_F(GLStateTest, ActiveTextureUnitIsCached)
{
    GLCallCounter counter;
    m_adapter.GL_activeTexture(3);
    EXPECT_EQ(glInt(GL_ACTIVE_TEXTURE), GL_TEXTURE3);
    m_adapter.GL_activeTexture(3);
    m_adapter.GL_activeTexture(0);
    EXPECT_EQ(glInt(GL_ACTIVE_TEXTURE), GL_TEXTURE0);
    EXPECT_EQ(counter.count(Fn::glActiveTexture), 2u);
}

// The counter counts what the adapter sends and can swallow it: GL keeps
// its state when the calls are not forwarded.
TEST_F(GLStateTest, CounterCanSwallowCalls)
{
    {
        GLCallCounter counter(false);
        m_adapter.setCullMode(GFX_CULL_FRONT);
        EXPECT_EQ(counter.count(Fn::glCullFace), 1u);
        EXPECT_EQ(counter.count(Fn::glEnable), 1u);
    }
    EXPECT_FALSE(glOn(GL_CULL_FACE));
    EXPECT_EQ(gGL.glCullFace, &glCullFace);
}
} // namespace
} // namespace ZOR

namespace ZOR
{
namespace
{
TEST(GLExtensions, WholeWordsOnly)
{
    struct Case
    {
        const char* list;
        const char* name;
        bool found;
    };
    const Case cases[] = {
        {"GL_A GL_B GL_C", "GL_B", true},   {"GL_A GL_B GL_C", "GL_A", true},  {"GL_A GL_B GL_C", "GL_C", true},
        {"GL_A GL_BX GL_C", "GL_B", false}, {"GL_XGL_B GL_C", "GL_B", false},  {"GL_BX GL_B", "GL_B", true},
        {"GL_A GL_B", "", false},           {"GL_A GL_B", "GL_A GL_B", false}, {"", "GL_A", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(extensionListHasWord(c.list, c.name), c.found) << '"' << c.list << "\" / \"" << c.name << '"';
    EXPECT_FALSE(extensionListHasWord(nullptr, "GL_A"));
}
} // namespace
} // namespace ZOR
