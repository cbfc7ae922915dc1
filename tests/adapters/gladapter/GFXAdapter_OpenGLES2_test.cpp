// The OpenGL ES 2 adapter on the headless EGL layer: it takes the screen size
// from the render buffer, clears the whole screen and each view's viewport,
// and presents (finish, count, optional PNG dump of the presented frame).

#include "GLAdapterFixture.h"
#include "GLCallCounter.h"
#include "PngTestReader.h"
#include "TempFilePath.h"

#include "adapters/GFXAdapter_OpenGLES2/GFXAdapter_OpenGLES2.h"
#include "engine/display/GFXAdapter_VertexBufferManager.h"
#include "engine/display/ShaderIds.h"
#include "engine/display/View.h"
#include "engine/display/ZOR_VertexBuffer.h"

#include <cstdio>
#include <string>

namespace ZOR
{
namespace
{
constexpr u32 kWidth = 64;
constexpr u32 kHeight = 32;

using Test::tempPath;

class GLAdapterTest : public Test::GLTest
{
protected:
    GLAdapterTest() : GLTest(kWidth, kHeight) {}

    void SetUp() override
    {
        GLTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(ZOR::Test::serveTestShaders(m_files));
        // The render buffer stands for the screen.
        gDefaultFrameBuffer = static_cast<i32>(m_frameBuffer.handle());
        ASSERT_TRUE(m_adapter.init());
    }

    void TearDown() override
    {
        View::deleteAll();
        gDefaultFrameBuffer = 0;
        GLTest::TearDown();
    }

    // The main view with a camera, over the top of the screen down to the
    // given share of its height (null when no view could be made).
    View* createMainView(f32 height)
    {
        View* view = View::createView("main", View::MASK_MAIN, true, 0, nullptr);
        if (view != nullptr)
        {
            view->createCamera();
            view->setViewportDefinition(0.0f, 0.0f, 1.0f, height, 0.0f, 1.0f);
        }
        return view;
    }

    // Starts a frame over a scene buffer cleared blue, with green as the
    // views' clear colour.
    void beginFrameOverBlue()
    {
        m_adapter.updateRenderBuffers();
        m_adapter.clear(GFXAdapter::GFX_CLEAR_COLOR, 0.0f, 0.0f, 1.0f, 1.0f);
        m_adapter.beginDisplay(1.0f / 30.0f);
        m_adapter.setClearColor(Color(0.0f, 1.0f, 0.0f, 1.0f));
    }

    InMemoryFileManager m_files;
    GFXAdapter_OpenGLES2 m_adapter;
};

TEST_F(GLAdapterTest, TakesTheScreenSizeFromTheRenderBufferAndIsTheInstance)
{
    EXPECT_EQ(GFXAdapter::getptr(), &m_adapter);
    EXPECT_EQ(m_adapter.getScreenWidth(), kWidth);
    EXPECT_EQ(m_adapter.getScreenHeight(), kHeight);
    EXPECT_TRUE(m_adapter.isResolutionChanged());
    EXPECT_STREQ(m_adapter.getRenderName(), "OpenGLES2");
}

TEST_F(GLAdapterTest, ClearsToAColourAndPresentsWithoutADump)
{
    // Frames are drawn into the scene buffer, which present copies to the screen.
    m_adapter.updateRenderBuffers();
    m_adapter.clear(GFXAdapter::GFX_CLEAR_COLOR | GFXAdapter::GFX_CLEAR_ZBUFFER, 1.0f, 0.0f, 0.0f, 1.0f);
    m_adapter.present();
    m_adapter.present();
    EXPECT_EQ(m_adapter.getPresentCount(), 2u);
    EXPECT_EQ(m_adapter.getDumpCount(), 0u);

    const std::vector<u8> pixels = readBack();
    EXPECT_EQ(ZOR::Test::pixelAt(pixels, kWidth, 0, 0), 0xFF0000FFu);
    EXPECT_EQ(ZOR::Test::pixelAt(pixels, kWidth, kWidth - 1, kHeight - 1), 0xFF0000FFu);
}

TEST_F(GLAdapterTest, TheViewClearsItsViewportOfTheSceneBufferWithTheClearColour)
{
    // The top half of the screen: GL rows count from the bottom, so the view
    // covers rows kHeight / 2 .. kHeight - 1 of the read-back.
    View* view = createMainView(0.5f);
    ASSERT_NE(view, nullptr);

    beginFrameOverBlue();
    m_adapter.beginViewportRendering(*view);
    m_adapter.endViewportRendering(*view);
    m_adapter.endDisplay();
    m_adapter.present();

    const std::vector<u8> pixels = readBack();
    // The view cleared its half of the scene buffer with the current clear
    // colour; the other half keeps the blue the frame started with.
    EXPECT_EQ(ZOR::Test::pixelAt(pixels, kWidth, 3, kHeight - 1), 0x00FF0000u);
    EXPECT_EQ(ZOR::Test::pixelAt(pixels, kWidth, kWidth - 1, kHeight / 2), 0x00FF0000u);
    EXPECT_EQ(ZOR::Test::pixelAt(pixels, kWidth, 3, kHeight / 2 - 1), 0x0000FFFFu);
    EXPECT_EQ(ZOR::Test::pixelAt(pixels, kWidth, 0, 0), 0x0000FFFFu);
    EXPECT_EQ(m_adapter.getPresentCount(), 1u);
}

TEST_F(GLAdapterTest, EveryFrameClearsOnlyTheViewsViewport)
{
    // The same half-screen view over three frames: each frame's clear stays
    // inside the view (the scissor that clips it is on again every frame,
    // even though the viewport did not change).
    View* view = createMainView(0.5f);
    ASSERT_NE(view, nullptr);
    for (u32 frame = 0; frame < 3; ++frame)
    {
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        // The whole scene buffer blue, behind the adapter's back and with
        // GL's scissor state put back as the adapter left it.
        m_adapter.updateRenderBuffers();
        const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        if (scissor)
            glEnable(GL_SCISSOR_TEST);
        m_adapter.colorMask(DrawCallStateCache::ColorWrite_RGBA);
        m_adapter.colorMask(DrawCallStateCache::ColorWrite_RGB);
        m_adapter.beginDisplay(1.0f / 30.0f);
        m_adapter.setClearColor(Color(0.0f, 1.0f, 0.0f, 1.0f));
        m_adapter.beginViewportRendering(*view);
        m_adapter.endViewportRendering(*view);
        m_adapter.endDisplay();
        m_adapter.present();
        const std::vector<u8> pixels = readBack();
        EXPECT_EQ(ZOR::Test::pixelAt(pixels, kWidth, 3, kHeight - 1) >> 8, 0x00FF00u);
        EXPECT_EQ(ZOR::Test::pixelAt(pixels, kWidth, 3, kHeight / 2 - 1) >> 8, 0x0000FFu);
        EXPECT_EQ(ZOR::Test::pixelAt(pixels, kWidth, 0, 0) >> 8, 0x0000FFu);
    }
}

TEST_F(GLAdapterTest, AViewWithoutAreaStartsItsFrameButClearsNothing)
{
    View* view = createMainView(0.0f);
    ASSERT_NE(view, nullptr);
    beginFrameOverBlue();
    {
        ZOR::Test::GLCallCounter counter;
        m_adapter.beginViewportRendering(*view);
        EXPECT_EQ(counter.count(GLFunctionIndex::glClear), 1u);
    }
    m_adapter.endViewportRendering(*view);
    m_adapter.endDisplay();
    m_adapter.present();
    // The empty viewport clips the clear away.
    const std::vector<u8> pixels = readBack();
    EXPECT_EQ(ZOR::Test::pixelAt(pixels, kWidth, 0, 0) >> 8, 0x0000FFu);
    EXPECT_EQ(ZOR::Test::pixelAt(pixels, kWidth, kWidth - 1, kHeight - 1) >> 8, 0x0000FFu);
}

TEST_F(GLAdapterTest, UserInterfaceViewsKeepTheColourBeneathAndClearDepthAndStencil)
{
    // View type 2 (a viewport user-interface view) is drawn over the views
    // before it: its frame start clears depth and stencil only. Every other
    // type clears the colour too.
    struct Case
    {
        u32 viewType;
        bool sceneEntry; // beginSceneRendering, else beginViewportRendering
        u32 expectedRGB;
    };
    const Case cases[] = {
        {0, false, 0x00FF00u},
        {2, false, 0x0000FFu},
        {0, true, 0x00FF00u},
        {2, true, 0x0000FFu},
    };
    View* view = View::createView("main", View::MASK_MAIN, true, 0, nullptr);
    ASSERT_NE(view, nullptr);
    view->createCamera();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "type " << c.viewType << (c.sceneEntry ? ", scene" : ", viewport"));
        view->setViewType(c.viewType);
        beginFrameOverBlue();
        u32 clearColourCalls = 0;
        u32 clearStencilCalls = 0;
        u32 clearDepthCalls = 0;
        {
            ZOR::Test::GLCallCounter counter;
            if (c.sceneEntry)
                m_adapter.beginSceneRendering(*view);
            else
                m_adapter.beginViewportRendering(*view);
            clearColourCalls = counter.count(GLFunctionIndex::glClearColor);
            clearStencilCalls = counter.count(GLFunctionIndex::glClearStencil);
            clearDepthCalls = counter.count(GLFunctionIndex::glClearDepthf);
        }
        EXPECT_EQ(clearColourCalls, c.viewType == 2 ? 0u : 1u);
        EXPECT_EQ(clearStencilCalls, 1u);
        EXPECT_EQ(clearDepthCalls, 1u);
        m_adapter.endDisplay();
        m_adapter.present();
        const std::vector<u8> pixels = readBack();
        EXPECT_EQ(ZOR::Test::pixelAt(pixels, kWidth, 5, 5) >> 8, c.expectedRGB);
        EXPECT_EQ(ZOR::Test::pixelAt(pixels, kWidth, kWidth - 1, kHeight - 1) >> 8, c.expectedRGB);
    }
}

TEST_F(GLAdapterTest, PresentWritesTheFrameAsPngTopRowFirst)
{
    const std::string path = tempPath("gladapter_frame.png");
    std::remove(path.c_str());
    m_adapter.setFrameDumpPath(path.c_str());

    // Bottom half red, top half blue.
    m_adapter.updateRenderBuffers();
    m_adapter.clear(GFXAdapter::GFX_CLEAR_COLOR, 0.0f, 0.0f, 1.0f, 1.0f);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, kWidth, kHeight / 2);
    m_adapter.clear(GFXAdapter::GFX_CLEAR_COLOR, 1.0f, 0.0f, 0.0f, 1.0f);
    glDisable(GL_SCISSOR_TEST);
    m_adapter.present();
    EXPECT_EQ(m_adapter.getPresentCount(), 1u);
    EXPECT_EQ(m_adapter.getDumpCount(), 1u);

    const ZOR::Test::PngFile png = ZOR::Test::readPngFile(path.c_str());
    ASSERT_TRUE(png.ok);
    EXPECT_EQ(png.width, kWidth);
    EXPECT_EQ(png.height, kHeight);
    ASSERT_EQ(png.rgb.size(), size_t(kWidth) * kHeight * 3);
    const u8* top = png.rgb.data();
    const u8* bottom = png.rgb.data() + (size_t(kHeight) - 1) * kWidth * 3;
    EXPECT_EQ((std::vector<u8>{top[0], top[1], top[2]}), (std::vector<u8>{0, 0, 255}));
    EXPECT_EQ((std::vector<u8>{bottom[0], bottom[1], bottom[2]}), (std::vector<u8>{255, 0, 0}));
    std::remove(path.c_str());
}

TEST_F(GLAdapterTest, AFailedDumpStillPresents)
{
    m_adapter.setFrameDumpPath("/nonexistent-folder/zor/frame.png");
    m_adapter.present();
    EXPECT_EQ(m_adapter.getPresentCount(), 1u);
    EXPECT_EQ(m_adapter.getDumpCount(), 0u);
}
// init creates the ring buffer and loads the six core groups (ids resolved
// by initShaderConstant); background releases them with the generic
// textures and foreground rebuilds them, each transition once. No shader
// file is needed: a group counts as loaded without its file.
TEST_F(GLAdapterTest, BackgroundAndForegroundReleaseAndRebuildOnce)
{
    struct Snapshot
    {
        ZOR_VertexBuffer* ring;
        u32 groups;
        Texture* white;
    };
    const auto snapshot = [this]
    {
        return Snapshot{m_adapter.getVertexBufferManager().getDynamicRingVB(),
                        m_adapter.getShaderManager().getGroupCount(), m_adapter.getWhiteOpaqueTexture()};
    };
    const auto expectBuilt = [this](const Snapshot& now)
    {
        ASSERT_NE(now.ring, nullptr);
        EXPECT_EQ(now.ring->m_size, GFXAdapter_OpenGLES2::DynamicRingVBSize);
        EXPECT_EQ(m_adapter.getVertexBufferManager().getDynamicRingValue(), GFXAdapter_OpenGLES2::DynamicRingVBCount);
        EXPECT_EQ(now.groups, u32(ShaderGroup_Count));
        EXPECT_NE(now.white, nullptr);
        for (u32 g = 0; g < ShaderGroup_Count; ++g)
        {
            EXPECT_EQ(m_adapter.getShaderManager().getShaderKey(CoreShaderGroups[g].m_group), g);
            EXPECT_EQ(m_adapter.getShaderIds().getGroup(static_cast<CoreShaderGroup>(g)).m_key, g);
        }
        EXPECT_TRUE(m_adapter.isInForeground());
    };

    SCOPED_TRACE("init");
    expectBuilt(snapshot());

    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        m_adapter.setBackground();
        Snapshot released = snapshot();
        EXPECT_EQ(released.ring, nullptr);
        EXPECT_EQ(released.groups, 0u);
        EXPECT_EQ(released.white, nullptr);
        EXPECT_FALSE(m_adapter.isInForeground());
        // A second background finds nothing to release.
        m_adapter.setBackground();
        EXPECT_EQ(m_adapter.getShaderManager().getGroupCount(), 0u);

        m_adapter.setForeground();
        const Snapshot rebuilt = snapshot();
        expectBuilt(rebuilt);
        // A second foreground rebuilds nothing: the same objects, six groups.
        m_adapter.setForeground();
        const Snapshot again = snapshot();
        EXPECT_EQ(again.ring, rebuilt.ring);
        EXPECT_EQ(again.white, rebuilt.white);
        EXPECT_EQ(again.groups, u32(ShaderGroup_Count));
    }
}

TEST(GLAdapterWithoutContext, InitFailsAndFramesOnlyCount)
{
    // No GL context is current in this test: the adapter refuses to start and
    // makes no GL call, while the frame's calls stay harmless.
    GFXAdapter_OpenGLES2 adapter;
    adapter.setResolution(kWidth, kHeight, false);
    EXPECT_FALSE(adapter.init());
    EXPECT_FALSE(adapter.isInitialized());
    adapter.beginDisplay(1.0f / 30.0f);
    adapter.clear(GFXAdapter::GFX_CLEAR_COLOR, 1.0f, 1.0f, 1.0f, 1.0f);
    adapter.present();
    EXPECT_EQ(adapter.getPresentCount(), 1u);
    EXPECT_EQ(adapter.getDumpCount(), 0u);
}
} // namespace
} // namespace ZOR
