// Off-screen buffers, the frame-buffer cache, pass targets, engine render
// targets and the screenshot capture of the GL adapter, read back from GL.

#include "GLAdapterFixture.h"
#include "GLCallCounter.h"

#include "engine/display/RenderTarget.h"

#include <GLES2/gl2ext.h>

#include <vector>

namespace ZOR
{
namespace
{
using Adapter = GFXAdapter_OpenGLES2;

class RenderTargetsTest : public ZOR::Test::GLAdapterTest
{
protected:
    void SetUp() override
    {
        ZOR::Test::GLAdapterTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_EQ(m_adapter->getScreenWidth(), 64u);
        ASSERT_EQ(m_adapter->getScreenHeight(), 32u);
        if (m_adapter->getColorBuffer(0).m_glName == 0)
            m_adapter->createRenderBuffers();
        ASSERT_NE(m_adapter->getColorBuffer(0).m_glName, 0u);
    }

    // The frame buffer bound now, read back (RGBA8, bottom row first).
    static std::vector<u8> readBound(u32 width, u32 height)
    {
        std::vector<u8> pixels(size_t(width) * height * 4, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, GLsizei(width), GLsizei(height), GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    // The exact size of the bound colour attachment: inside it a cleared
    // colour, the column and row just past it untouched by glReadPixels.
    static void expectBoundSize(u32 width, u32 height)
    {
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        const u32 w = width + 1;
        const u32 h = height + 1;
        std::vector<u8> pixels(size_t(w) * h * 4, 0xAB);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, GLsizei(w), GLsizei(h), GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        EXPECT_EQ(ZOR::Test::pixelAt(pixels, w, width - 1, height - 1), 0xFF00FFFFu);
        EXPECT_EQ(ZOR::Test::pixelAt(pixels, w, width, 0), 0xABABABABu) << "wider than " << width;
        EXPECT_EQ(ZOR::Test::pixelAt(pixels, w, 0, height), 0xABABABABu) << "taller than " << height;
    }

    static GLint attachment(GLenum point)
    {
        GLint type = GL_NONE;
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, point, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
        if (type == GL_NONE)
            return 0;
        GLint name = 0;
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, point, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &name);
        return name;
    }

    static GLint integer(GLenum what)
    {
        GLint value = -1;
        glGetIntegerv(what, &value);
        return value;
    }
};

TEST_F(RenderTargetsTest, ColourSlotsHaveTheirSizesAndMakeCompleteRGBA8FrameBuffers)
{
    struct Case
    {
        u32 slot;
        u32 width;
        u32 height;
    };
    // Screen 64 x 32: the scene, the post-effect buffers and the scene copy.
    const Case cases[] = {{0, 64, 32}, {1, 64, 32}, {2, 32, 16}, {3, 32, 16}, {4, 32, 16}, {12, 64, 32}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.slot);
        Adapter::TextureBuffer* buffer = m_adapter->getRenderBuffer(c.slot);
        ASSERT_NE(buffer, nullptr);
        ASSERT_NE(buffer->m_glName, 0u);
        EXPECT_EQ(buffer->m_platformTexture.m_glName, buffer->m_glName);
        EXPECT_EQ(buffer->m_width, c.width);
        EXPECT_EQ(buffer->m_height, c.height);
        m_adapter->setRenderBuffers(buffer, nullptr);
        EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
        EXPECT_EQ(attachment(GL_COLOR_ATTACHMENT0), GLint(buffer->m_glName));
        EXPECT_EQ(integer(GL_RED_BITS), 8);
        EXPECT_EQ(integer(GL_GREEN_BITS), 8);
        EXPECT_EQ(integer(GL_BLUE_BITS), 8);
        EXPECT_EQ(integer(GL_ALPHA_BITS), 8);
        EXPECT_EQ(m_adapter->getCurrentTargetWidth(), c.width);
        EXPECT_EQ(m_adapter->getCurrentTargetHeight(), c.height);
        expectBoundSize(c.width, c.height);
    }
    // The light and fluid buffers are switched off on this platform.
    for (u32 slot : {5u, 6u, 7u, 8u, 9u, 10u, 11u})
        EXPECT_EQ(m_adapter->getColorBuffer(slot).m_glName, 0u) << slot;
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(RenderTargetsTest, LightAndFluidSwitchesAddTheirBuffers)
{
    m_adapter->setLightingBuffers(true);
    m_adapter->m_useFluidBuffers = true;
    m_adapter->createRenderBuffers();
    struct Case
    {
        u32 slot;
        u32 width;
        u32 height;
    };
    // Light buffers at a quarter; fluid buffers at W / 2 + 15 and W / 8 + 15
    // (likewise for H) rounded down to multiples of 16.
    for (const Case& c : {Case{5, 16, 8}, Case{6, 16, 8}, Case{10, 32, 16}, Case{11, 16, 16}})
    {
        SCOPED_TRACE(c.slot);
        const Adapter::TextureBuffer& buffer = m_adapter->getColorBuffer(c.slot);
        EXPECT_NE(buffer.m_glName, 0u);
        EXPECT_EQ(buffer.m_width, c.width);
        EXPECT_EQ(buffer.m_height, c.height);
    }
    m_adapter->releaseRenderBuffers();
    for (u32 slot = 0; slot < Adapter::RenderBufferCount; ++slot)
        EXPECT_EQ(m_adapter->getColorBuffer(slot).m_glName, 0u) << slot;
    m_adapter->setLightingBuffers(false);
    m_adapter->m_useFluidBuffers = false;
}

TEST_F(RenderTargetsTest, DepthBuffersAreDepth24Stencil8AtFullAndHalfSize)
{
    struct Case
    {
        u32 index;
        GLint width;
        GLint height;
    };
    for (const Case& c : {Case{0, 64, 32}, Case{1, 32, 16}})
    {
        SCOPED_TRACE(c.index);
        const Adapter::DepthBuffer& depth = m_adapter->getDepthBuffer(c.index);
        ASSERT_NE(depth.m_glName, 0u);
        glBindRenderbuffer(GL_RENDERBUFFER, depth.m_glName);
        GLint value = 0;
        glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &value);
        EXPECT_EQ(value, c.width);
        glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_HEIGHT, &value);
        EXPECT_EQ(value, c.height);
        glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_INTERNAL_FORMAT, &value);
        EXPECT_EQ(value, GLint(GL_DEPTH24_STENCIL8_OES));
    }
}

TEST_F(RenderTargetsTest, EachPassBindsItsTargetWithDepthOnlyWhereTheSizesMatch)
{
    struct Case
    {
        GFX_ZLIST_PASS_TYPE pass;
        u32 slot;
        // -1: no depth attached, else the depth buffer's index.
        i32 depth;
    };
    const Case cases[] = {
        {GFX_ZLIST_PASS_REGULAR, 0, 0},
        {GFX_ZLIST_PASS_2D, 0, 0},
        {GFX_ZLIST_PASS_ZPREPASS, 0, 0},
        // Slot 4 is half size: depth buffer 0 does not fit it, depth buffer 1 does.
        {GFX_ZLIST_PASS_REFRACTION, 4, -1},
        {GFX_ZLIST_PASS_REFLECTION_PREPASS, 4, 1},
        {GFX_ZLIST_PASS_REFLECTION, 4, 1},
        {GFX_ZLIST_PASS_FLUID, 11, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pass);
        m_adapter->setRenderTargetForPass(c.pass, false);
        EXPECT_EQ(m_adapter->getCurrentPass(), c.pass);
        EXPECT_EQ(m_adapter->getCurrentColorBuffer(), &m_adapter->getColorBuffer(c.slot));
        EXPECT_EQ(attachment(GL_COLOR_ATTACHMENT0), GLint(m_adapter->getColorBuffer(c.slot).m_glName));
        const GLint depth = c.depth < 0 ? 0 : GLint(m_adapter->getDepthBuffer(u32(c.depth)).m_glName);
        EXPECT_EQ(attachment(GL_DEPTH_ATTACHMENT), depth);
        EXPECT_EQ(attachment(GL_STENCIL_ATTACHMENT), depth);
        if (c.slot != 11)
        {
            EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
        }
        if (depth != 0)
        {
            EXPECT_EQ(integer(GL_DEPTH_BITS), 24);
            EXPECT_EQ(integer(GL_STENCIL_BITS), 8);
        }
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(RenderTargetsTest, LightPassesChooseTheirSlotBySelector)
{
    struct Case
    {
        u32 selector;
        u32 front;
        u32 back;
    };
    for (const Case& c : {Case{0, 5, 6}, Case{1, 7, 8}, Case{2, 9, 9}, Case{5, 9, 9}})
    {
        SCOPED_TRACE(c.selector);
        m_adapter->setLightBufferSelectors(c.selector, c.selector);
        m_adapter->setRenderTargetForPass(GFX_ZLIST_PASS_FRONT_LIGHT, false);
        EXPECT_EQ(m_adapter->getCurrentColorBuffer(), &m_adapter->getColorBuffer(c.front));
        EXPECT_EQ(m_adapter->getCurrentDepthBuffer(), nullptr);
        m_adapter->setRenderTargetForPass(GFX_ZLIST_PASS_BACK_LIGHT, false);
        EXPECT_EQ(m_adapter->getCurrentColorBuffer(), &m_adapter->getColorBuffer(c.back));
    }
    EXPECT_EQ(m_adapter->getFrontLightBuffer(LIGHT_BFR_FULL), &m_adapter->getColorBuffer(5));
    EXPECT_EQ(m_adapter->getFrontLightBuffer(LIGHT_BFR_QRT), &m_adapter->getColorBuffer(7));
    EXPECT_EQ(m_adapter->getBackLightBuffer(LIGHT_BFR_FULL), &m_adapter->getColorBuffer(6));
    EXPECT_EQ(m_adapter->getBackLightBuffer(LIGHT_BFR_QRT), &m_adapter->getColorBuffer(8));
}

TEST_F(RenderTargetsTest, PassTargetsRestoreTheRegularViewportInGLsFlippedY)
{
    m_adapter->setRenderTargetForPass(GFX_ZLIST_PASS_REGULAR, false);
    m_adapter->setupViewport(8, 4, 40, 20); // rows 4 to 24 from the top of 32
    m_adapter->setRenderTargetForPass(GFX_ZLIST_PASS_REFRACTION, false);
    m_adapter->setRenderTargetForPass(GFX_ZLIST_PASS_REGULAR, false);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 8);
    EXPECT_EQ(viewport[1], 32 - 24);
    EXPECT_EQ(viewport[2], 40);
    EXPECT_EQ(viewport[3], 20);

    // In a screenshot mode the Regular pass takes the whole screen.
    m_adapter->setScreenshotMode("ScreenshotNormal");
    m_adapter->setRenderTargetForPass(GFX_ZLIST_PASS_REGULAR, false);
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 0);
    EXPECT_EQ(viewport[1], 0);
    EXPECT_EQ(viewport[2], 64);
    EXPECT_EQ(viewport[3], 32);
    m_adapter->setScreenshotMode(nullptr);
}

TEST_F(RenderTargetsTest, FrameBuffersAreCachedPerColourAndDepthPairAndCheckedOnce)
{
    m_adapter->clearFrameBufferHashTable();
    Adapter::TextureBuffer* scene = m_adapter->getRenderBuffer(0);
    Adapter::DepthBuffer* depth = &m_adapter->getDepthBuffer(0);
    ZOR::Test::GLCallCounter calls;
    m_adapter->setRenderBuffers(scene, depth);
    m_adapter->setRenderBuffers(scene, nullptr);
    EXPECT_EQ(m_adapter->getFrameBufferCount(), 2u);
    EXPECT_EQ(calls.count(GLFunctionIndex::glGenFramebuffers), 2u);
    EXPECT_EQ(calls.count(GLFunctionIndex::glCheckFramebufferStatus), 2u);

    calls.reset();
    m_adapter->setRenderBuffers(scene, depth);
    m_adapter->setRenderBuffers(scene, nullptr);
    EXPECT_EQ(m_adapter->getFrameBufferCount(), 2u);
    EXPECT_EQ(calls.count(GLFunctionIndex::glGenFramebuffers), 0u);
    EXPECT_EQ(calls.count(GLFunctionIndex::glCheckFramebufferStatus), 0u);
    EXPECT_EQ(calls.count(GLFunctionIndex::glBindFramebuffer), 2u);

    // Rebuilt buffers empty the cache: slot 0 gets a new frame buffer.
    m_adapter->releaseRenderBuffers();
    EXPECT_EQ(m_adapter->getFrameBufferCount(), 0u);
    EXPECT_EQ(m_adapter->getColorBuffer(0).m_glName, 0u);
    EXPECT_EQ(m_adapter->getColorBuffer(12).m_glName, 0u);
    EXPECT_EQ(m_adapter->getDepthBuffer(1).m_glName, 0u);
    m_adapter->createRenderBuffers();
    calls.reset();
    m_adapter->updateRenderBuffers();
    EXPECT_EQ(calls.count(GLFunctionIndex::glGenFramebuffers), 1u);
    EXPECT_EQ(m_adapter->getFrameBufferCount(), 1u);
}

TEST_F(RenderTargetsTest, ClearsLandInTheBoundTargetOnly)
{
    struct Case
    {
        u32 slot;
        Color colour;
        u32 expected;
    };
    const Case cases[] = {
        {0, Color(1.0f, 0.0f, 0.0f, 1.0f), 0xFF0000FFu},
        {2, Color(0.0f, 1.0f, 0.0f, 1.0f), 0x00FF00FFu},
        {12, Color(0.0f, 0.0f, 1.0f, 0.0f), 0x0000FF00u},
    };
    const u32 flags = GFXAdapter::GFX_CLEAR_COLOR | GFXAdapter::GFX_CLEAR_ZBUFFER | GFXAdapter::GFX_CLEAR_STENCIL;
    m_adapter->setRenderBuffers(nullptr, nullptr);
    m_adapter->clear(flags, 1.0f, 1.0f, 1.0f, 1.0f);
    for (const Case& c : cases)
    {
        m_adapter->setRenderBuffers(m_adapter->getRenderBuffer(c.slot), &m_adapter->getDepthBuffer(0));
        m_adapter->setupViewport(0, 0, 64, 32);
        m_adapter->clear(flags, c.colour.m_r, c.colour.m_g, c.colour.m_b, c.colour.m_a);
    }
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.slot);
        Adapter::TextureBuffer* buffer = m_adapter->getRenderBuffer(c.slot);
        m_adapter->setRenderBuffers(buffer, nullptr);
        const std::vector<u8> pixels = readBound(buffer->m_width, buffer->m_height);
        EXPECT_EQ(ZOR::Test::pixelAt(pixels, buffer->m_width, 0, 0), c.expected);
        EXPECT_EQ(ZOR::Test::pixelAt(pixels, buffer->m_width, buffer->m_width - 1, buffer->m_height - 1), c.expected);
    }
    // The screen kept its own clear.
    m_adapter->setRenderBuffers(nullptr, nullptr);
    EXPECT_EQ(m_adapter->getCurrentColorBuffer(), nullptr);
    EXPECT_EQ(integer(GL_FRAMEBUFFER_BINDING), gDefaultFrameBuffer);
    EXPECT_EQ(ZOR::Test::pixelAt(readBack(), m_width, 5, 5), 0xFFFFFFFFu);
}

TEST_F(RenderTargetsTest, EngineRenderTargetsOwnATextureAndBindAsRenderContexts)
{
    RenderTargetInfo info;
    info.m_width = 16;
    info.m_height = 8;
    RenderTarget* target = m_adapter->createRenderTarget(info);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->getWidth(), 16u);
    EXPECT_EQ(target->getHeight(), 8u);
    auto* platform = dynamic_cast<Adapter::RenderTarget_GLES2*>(target->getPlatformTexture());
    ASSERT_NE(platform, nullptr);
    const GLuint name = platform->m_glName;
    ASSERT_NE(name, 0u);
    EXPECT_EQ(platform->m_width, 16u);
    EXPECT_EQ(platform->m_height, 8u);

    RenderContext context(target);
    m_adapter->setRenderContext(context);
    EXPECT_EQ(attachment(GL_COLOR_ATTACHMENT0), GLint(name));
    EXPECT_EQ(attachment(GL_DEPTH_ATTACHMENT), 0);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 16);
    EXPECT_EQ(viewport[3], 8);
    m_adapter->clear(GFXAdapter::GFX_CLEAR_COLOR, 0.0f, 1.0f, 1.0f, 1.0f);
    expectBoundSize(16, 8);

    // The target's frame buffer goes with it: a later target that gets the
    // same GL name must not find the old frame buffer.
    m_adapter->setRenderBuffers(nullptr, nullptr);
    const u32 cached = m_adapter->getFrameBufferCount();
    delete target;
    // The GL side goes at the next frame start.
    Adapter::FlushAllPendingCreateUnlock();
    EXPECT_EQ(m_adapter->getFrameBufferCount(), cached - 1);
    RenderTarget* second = m_adapter->createRenderTarget(info);
    ASSERT_NE(second, nullptr);
    const GLuint secondName = static_cast<Adapter::PlatformTexture*>(second->getPlatformTexture())->m_glName;
    RenderContext secondContext(second);
    m_adapter->setRenderContext(secondContext);
    EXPECT_EQ(attachment(GL_COLOR_ATTACHMENT0), GLint(secondName));
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
    m_adapter->setRenderBuffers(nullptr, nullptr);
    delete second;
}

// Records the size of every read of pixels and forwards it.
struct ReadPixelsSpy
{
    static inline void (*s_forward)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*) = nullptr;
    static inline std::vector<std::pair<GLsizei, GLsizei>> s_reads;
    static void read(GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type, void* out)
    {
        s_reads.emplace_back(w, h);
        s_forward(x, y, w, h, format, type, out);
    }
};

class ScreenshotTest : public RenderTargetsTest
{
protected:
    void SetUp() override
    {
        RenderTargetsTest::SetUp();
        ReadPixelsSpy::s_reads.clear();
        ReadPixelsSpy::s_forward = gGL.glReadPixels;
        gGL.glReadPixels = &ReadPixelsSpy::read;
    }
    void TearDown() override
    {
        if (ReadPixelsSpy::s_forward != nullptr)
            gGL.glReadPixels = ReadPixelsSpy::s_forward;
        ReadPixelsSpy::s_forward = nullptr;
        RenderTargetsTest::TearDown();
    }

    // The screenshot texture read back through a frame buffer (256 x 256,
    // texture row 0 first).
    std::vector<u8> readScreenshotTexture()
    {
        Texture* texture = m_adapter->getScreenShotTexture();
        auto* platform = texture ? static_cast<Adapter::PlatformTexture*>(texture->getPlatformTexture()) : nullptr;
        if (platform == nullptr || platform->m_glName == 0)
        {
            ADD_FAILURE() << "no screenshot texture";
            return {};
        }
        GLuint frameBuffer = 0;
        glGenFramebuffers(1, &frameBuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, platform->m_glName, 0);
        std::vector<u8> pixels = readBound(256, 256);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &frameBuffer);
        return pixels;
    }
};

TEST_F(ScreenshotTest, CaptureAt800x600IsFlippedBoxedAndRestoresTheScreen)
{
    m_adapter->setScreenshotMode("ScreenshotNormal");
    m_adapter->startScreenshotMode();
    EXPECT_TRUE(m_adapter->isScreenshotCapturing());
    EXPECT_FALSE(m_adapter->isScreenShotTextureAvailable());
    EXPECT_EQ(m_adapter->getScreenWidth(), 800u);
    EXPECT_EQ(m_adapter->getScreenHeight(), 600u);
    EXPECT_EQ(m_adapter->getColorBuffer(0).m_width, 800u);
    EXPECT_EQ(m_adapter->getColorBuffer(0).m_height, 600u);
    EXPECT_EQ(m_adapter->getCurrentColorBuffer(), m_adapter->getRenderBuffer(0));

    // Top half of the picture red, bottom half blue (GL rows go upwards).
    const u32 flags = GFXAdapter::GFX_CLEAR_COLOR;
    m_adapter->setupViewport(0, 0, 800, 300);
    m_adapter->clear(flags, 1.0f, 0.0f, 0.0f, 1.0f);
    m_adapter->setupViewport(0, 300, 800, 300);
    m_adapter->clear(flags, 0.0f, 0.0f, 1.0f, 1.0f);
    m_adapter->setupViewport(0, 0, 800, 600);

    m_adapter->endScreenshotMode();
    EXPECT_FALSE(m_adapter->isScreenshotCapturing());
    ASSERT_EQ(ReadPixelsSpy::s_reads.size(), 1u);
    EXPECT_EQ(ReadPixelsSpy::s_reads[0], std::make_pair(GLsizei(800), GLsizei(600)));
    EXPECT_TRUE(m_adapter->isScreenShotTextureAvailable());
    EXPECT_TRUE(m_adapter->isScreenShotTextureValid());
    EXPECT_EQ(m_adapter->getScreenWidth(), 64u);
    EXPECT_EQ(m_adapter->getScreenHeight(), 32u);
    EXPECT_EQ(m_adapter->getColorBuffer(0).m_width, 64u);
    EXPECT_EQ(m_adapter->getColorBuffer(0).m_height, 32u);

    gGL.glReadPixels = ReadPixelsSpy::s_forward;
    const std::vector<u8> pixels = readScreenshotTexture();
    ASSERT_FALSE(pixels.empty());
    EXPECT_EQ(ZOR::Test::pixelAt(pixels, 256, 0, 0), 0xFF0000FFu);     // picture top
    EXPECT_EQ(ZOR::Test::pixelAt(pixels, 256, 255, 255), 0x0000FFFFu); // picture bottom
}

TEST_F(ScreenshotTest, TheReadNeverExceedsTheCaptureSize)
{
    m_adapter->setScreenshotMode("ScreenshotUHD");
    m_adapter->startScreenshotMode();
    // Something grows the screen while the capture runs.
    m_adapter->setResolution(1024, 768, false);
    m_adapter->endScreenshotMode();
    ASSERT_EQ(ReadPixelsSpy::s_reads.size(), 1u);
    EXPECT_LE(ReadPixelsSpy::s_reads[0].first, GLsizei(Adapter::ScreenshotCaptureWidth));
    EXPECT_LE(ReadPixelsSpy::s_reads[0].second, GLsizei(Adapter::ScreenshotCaptureHeight));
    EXPECT_EQ(m_adapter->getScreenWidth(), 64u);
}

TEST_F(ScreenshotTest, OtherModesOnlyRestoreTheResolution)
{
    for (const char* mode : {static_cast<const char*>(nullptr), "ScreenshotOther"})
    {
        m_adapter->setScreenshotMode(mode);
        m_adapter->startScreenshotMode();
        m_adapter->endScreenshotMode();
        EXPECT_TRUE(ReadPixelsSpy::s_reads.empty());
        EXPECT_FALSE(m_adapter->isScreenShotTextureAvailable());
        EXPECT_EQ(m_adapter->getScreenShotTexture(), nullptr);
        EXPECT_EQ(m_adapter->getScreenWidth(), 64u);
        EXPECT_EQ(m_adapter->getColorBuffer(0).m_width, 64u);
    }
}

TEST(ScreenshotBoxFilter, OutputPixelsAverageTheirSourceBoxes)
{
    const u32 width = 800;
    const u32 height = 600;
    std::vector<u8> capture(size_t(width) * height * 4);
    for (u32 y = 0; y < height; ++y)
    {
        for (u32 x = 0; x < width; ++x)
        {
            u8* p = &capture[(size_t(y) * width + x) * 4];
            p[0] = u8(x * 7 + y);
            p[1] = u8(y * 3);
            p[2] = u8(x + y * 5);
            p[3] = 0;
        }
    }
    const auto average = [&](u32 channel, u32 x0, u32 x1, u32 y0, u32 y1)
    {
        u32 sum = 0;
        for (u32 y = y0; y <= y1; ++y)
            for (u32 x = x0; x <= x1; ++x)
                sum += capture[(size_t(y) * width + x) * 4 + channel];
        return sum / ((x1 - x0 + 1) * (y1 - y0 + 1));
    };
    std::vector<u8> out(256 * 1024, 0);
    Adapter::boxFilterScreenshot(capture.data(), width, height, out.data(), 1024);

    struct Case
    {
        u32 column;
        u32 row;
        u32 x0, x1, y0, y1;
    };
    // Pixel (0, 0): source rows 0-1, columns 0-2; row 255: rows 597-598;
    // column 255: columns 796-798 (the last row and column never count).
    const Case cases[] = {{0, 0, 0, 2, 0, 1}, {255, 255, 796, 798, 597, 598}, {0, 255, 0, 2, 597, 598}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.column * 1000 + c.row);
        const u8* pixel = &out[size_t(c.row) * 1024 + c.column * 4];
        EXPECT_EQ(pixel[0], average(2, c.x0, c.x1, c.y0, c.y1)); // blue
        EXPECT_EQ(pixel[1], average(1, c.x0, c.x1, c.y0, c.y1)); // green
        EXPECT_EQ(pixel[2], average(0, c.x0, c.x1, c.y0, c.y1)); // red
        EXPECT_EQ(pixel[3], 255);
    }
}

// The scene copy and the screen transitions drawn from it.
class SceneCopyTest : public RenderTargetsTest
{
protected:
    static constexpr u32 AllBuffers =
        GFXAdapter::GFX_CLEAR_COLOR | GFXAdapter::GFX_CLEAR_ZBUFFER | GFXAdapter::GFX_CLEAR_STENCIL;

    void clearSlot(u32 slot, f32 r, f32 g, f32 b, f32 a)
    {
        Adapter::TextureBuffer* buffer = m_adapter->getRenderBuffer(slot);
        m_adapter->setRenderBuffers(buffer, nullptr);
        m_adapter->setupViewport(0, 0, i32(buffer->m_width), i32(buffer->m_height));
        m_adapter->clear(AllBuffers, r, g, b, a);
    }

    // Draws a transition over a black screen and reads the screen back.
    std::vector<u8> drawTransition(u32 type, f32 t, const Color& colour)
    {
        clearSlot(Adapter::SceneCopySlot, 0.8f, 0.4f, 0.2f, 1.0f);
        m_adapter->setRenderBuffers(nullptr, nullptr);
        m_adapter->setupViewport(0, 0, 64, 32);
        m_adapter->clear(AllBuffers, 0.0f, 0.0f, 0.0f, 1.0f);
        m_adapter->getScreenTransitionManager().start(1.0f, colour);
        m_adapter->setScreenTransitionType(type);
        m_adapter->drawScreenTransition(t);
        return readBack();
    }

    static void expectRGBNear(u32 pixel, u32 r, u32 g, u32 b)
    {
        EXPECT_NEAR(double(pixel >> 24), double(r), 1.0) << std::hex << pixel;
        EXPECT_NEAR(double((pixel >> 16) & 0xFF), double(g), 1.0) << std::hex << pixel;
        EXPECT_NEAR(double((pixel >> 8) & 0xFF), double(b), 1.0) << std::hex << pixel;
    }
};

TEST_F(SceneCopyTest, CopySceneCopiesSlotZeroIntoSlot12AndMakesItOpaque)
{
    clearSlot(0, 0.8f, 0.4f, 0.2f, 0.5f);
    m_adapter->copyScene();
    Adapter::TextureBuffer* copy = m_adapter->getRenderBuffer(Adapter::SceneCopySlot);
    m_adapter->setRenderBuffers(copy, nullptr);
    const std::vector<u8> pixels = readBound(copy->m_width, copy->m_height);
    EXPECT_EQ(ZOR::Test::pixelAt(pixels, copy->m_width, 0, 0), 0xCC6633FFu);
    EXPECT_EQ(ZOR::Test::pixelAt(pixels, copy->m_width, 40, 20), 0xCC6633FFu);
    EXPECT_EQ(ZOR::Test::pixelAt(pixels, copy->m_width, 63, 31), 0xCC6633FFu);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(SceneCopyTest, HorizontalSlidesAndShrinkMoveTheCopy)
{
    struct Probe
    {
        u32 x;
        u32 y;
        u32 r, g, b;
    };
    struct Case
    {
        u32 type;
        f32 t;
        Probe probes[2];
    };
    const Case cases[] = {
        // Slide right by half the width: the left half stays black.
        {1, 0.5f, {{8, 16, 0, 0, 0}, {48, 16, 204, 102, 51}}},
        {2, 0.5f, {{8, 16, 204, 102, 51}, {48, 16, 0, 0, 0}}},
        // Shrunk to the central half, half transparent over black.
        {7, 0.5f, {{32, 16, 102, 51, 26}, {4, 4, 0, 0, 0}}},
        // Grown, half transparent.
        {8, 0.5f, {{2, 2, 102, 51, 26}, {32, 16, 102, 51, 26}}},
        // Types 5 and 6 draw nothing.
        {5, 0.5f, {{8, 16, 0, 0, 0}, {48, 16, 0, 0, 0}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        const std::vector<u8> pixels = drawTransition(c.type, c.t, Color(0.0f, 0.0f, 0.0f, 1.0f));
        for (const Probe& p : c.probes)
            expectRGBNear(ZOR::Test::pixelAt(pixels, m_width, p.x, p.y), p.r, p.g, p.b);
    }
}

TEST_F(SceneCopyTest, VerticalSlidesCoverOppositeHalves)
{
    const std::vector<u8> up = drawTransition(3, 0.5f, Color(0.0f, 0.0f, 0.0f, 1.0f));
    const std::vector<u8> down = drawTransition(4, 0.5f, Color(0.0f, 0.0f, 0.0f, 1.0f));
    const u32 copy = 0xCC6633FFu;
    const u32 black = 0x000000FFu;
    const u32 upLow = ZOR::Test::pixelAt(up, m_width, 32, 4);
    const u32 upHigh = ZOR::Test::pixelAt(up, m_width, 32, 28);
    EXPECT_TRUE((upLow == copy && upHigh == black) || (upLow == black && upHigh == copy))
        << std::hex << upLow << " " << upHigh;
    EXPECT_EQ(ZOR::Test::pixelAt(down, m_width, 32, 4), upHigh);
    EXPECT_EQ(ZOR::Test::pixelAt(down, m_width, 32, 28), upLow);
}

TEST_F(SceneCopyTest, ThroughAColourTintsTheCopyThenVeilsTheScreen)
{
    // t = 0.25: u = 0.5, the copy tinted halfway to black.
    expectRGBNear(ZOR::Test::pixelAt(drawTransition(0, 0.25f, Color(0.0f, 0.0f, 0.0f, 1.0f)), m_width, 20, 10), 102, 51,
                  26);
    // t = 0.75: s = 0.5, a veil of (0.5, 0.5, 0.5) at alpha 0.5 over black.
    expectRGBNear(ZOR::Test::pixelAt(drawTransition(0, 0.75f, Color(0.0f, 0.0f, 0.0f, 1.0f)), m_width, 20, 10), 64, 64,
                  64);
    // t = 0.75 with a red colour: the veil is (1, 0.5, 0.5) at alpha 0.5.
    expectRGBNear(ZOR::Test::pixelAt(drawTransition(0, 0.75f, Color(1.0f, 0.0f, 0.0f, 1.0f)), m_width, 20, 10), 128, 64,
                  64);
}
} // namespace
} // namespace ZOR

namespace ZOR
{
namespace
{
// Before init (no GL context) the target operations make no GL call.
TEST(RenderTargetsWithoutDevice, MakeNoGLCall)
{
    String8::createThreadsData();
    {
        Adapter adapter;
        ZOR::Test::GLCallCounter calls(false);
        adapter.setRenderTargetForPass(GFX_ZLIST_PASS_REFLECTION, false);
        EXPECT_EQ(adapter.getCurrentPass(), GFX_ZLIST_PASS_REFLECTION);
        adapter.copyScene();
        adapter.drawScreenTransition(0.5f);
        RenderTargetInfo info;
        info.m_width = 4;
        info.m_height = 4;
        RenderTarget* target = adapter.createRenderTarget(info);
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(target->getPlatformTexture(), nullptr);
        RenderContext context(target);
        adapter.setRenderContext(context);
        adapter.setScreenshotMode("ScreenshotNormal");
        adapter.startScreenshotMode();
        adapter.endScreenshotMode();
        EXPECT_FALSE(adapter.isScreenShotTextureAvailable());
        EXPECT_EQ(calls.total(), 0u);
        delete target;
    }
    String8::deleteThreadsData();
}
} // namespace
} // namespace ZOR
