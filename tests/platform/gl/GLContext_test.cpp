#include "GLTestFixture.h"
#include "LogLineCapture.h"
#include "PngTestReader.h"
#include "TempFilePath.h"

#include "core/log/Log.h"
#include "platform/egl/GLContext.h"
#include "platform/egl/OffscreenFrameBuffer.h"
#include "platform/image/PngWriter.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

using namespace ZOR;
using ZOR::Test::GLTest;
using ZOR::Test::LogLineCapture;
using ZOR::Test::pixelAt;
using ZOR::Test::tempPath;

namespace
{
u32 rgba(u8 r, u8 g, u8 b, u8 a)
{
    return (u32(r) << 24) | (u32(g) << 16) | (u32(b) << 8) | a;
}

void clearTo(u8 r, u8 g, u8 b, u8 a)
{
    glClearColor(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}
} // namespace

TEST(GLSetupRule, SkipsOnlyWithoutDisplayOutsideCI)
{
    using ZOR::Test::GLSetupVerdict;
    using F = GLContext::Failure;
    struct Case
    {
        F failure;
        const char* ci;
        GLSetupVerdict verdict;
    };
    const Case cases[] = {
        {F::None, nullptr, GLSetupVerdict::Run},       {F::None, "true", GLSetupVerdict::Run},
        {F::NoDisplay, nullptr, GLSetupVerdict::Skip}, {F::NoDisplay, "true", GLSetupVerdict::Fail},
        {F::NoDisplay, "", GLSetupVerdict::Fail},      {F::NoConfig, nullptr, GLSetupVerdict::Fail},
        {F::NoContext, nullptr, GLSetupVerdict::Fail}, {F::NoMakeCurrent, nullptr, GLSetupVerdict::Fail},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZOR::Test::glSetupVerdict(c.failure, c.ci), c.verdict)
            << "failure " << int(c.failure) << ", CI " << (c.ci ? c.ci : "(unset)");
}

// An extension counts only as a whole word of the list: a longer name that
// starts or ends with it does not.
TEST(GLContextExtensions, NamesOnlyWholeWords)
{
    struct Case
    {
        const char* list;
        const char* extension;
        bool named;
    };
    const Case cases[] = {
        {"EGL_KHR_a EGL_KHR_b", "EGL_KHR_b", true},
        {"EGL_KHR_a EGL_KHR_b", "EGL_KHR_a", true},
        {"EGL_KHR_ab EGL_KHR_b", "EGL_KHR_a", false},
        {"XEGL_KHR_a", "EGL_KHR_a", false},
        {"EGL_KHR_ab EGL_KHR_a", "EGL_KHR_a", true},
        {"", "EGL_KHR_a", false},
        {nullptr, "EGL_KHR_a", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GLContext::namesExtension(c.list, c.extension), c.named)
            << (c.list ? c.list : "(null)") << " / " << c.extension;
}

TEST(GLContextNoDisplay, FailsCleanlyAndNamesTheError)
{
    // A process whose EGL loader finds no vendor library has no display at
    // all: create() must return false with a log line, never crash.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("__EGL_VENDOR_LIBRARY_FILENAMES", "/nonexistent/zor_no_vendor.json", 1);
            LogLineCapture log;
            GLContext context;
            const bool created = context.create();
            const bool reported =
                log.lines.find("EGL") != std::string::npos && log.lines.find("EGL_") != std::string::npos;
            context.destroy();
            std::fprintf(stderr, "created=%d failure=%d reported=%d\n", int(created), int(context.failure()),
                         int(reported));
            std::exit(!created && context.failure() == GLContext::Failure::NoDisplay && reported ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "created=0 failure=1 reported=1");
}

using GLContextTest = GLTest;

TEST_F(GLContextTest, ReportsOpenGLES20)
{
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(std::string(version).rfind("OpenGL ES 2.0", 0), 0u) << "GL_VERSION is \"" << version << "\"";
    const char* override = std::getenv("MESA_GLES_VERSION_OVERRIDE");
    ASSERT_NE(override, nullptr);
}

TEST_F(GLContextTest, FrameBufferHasDepthAndStencil)
{
    GLint depthBits = 0;
    GLint stencilBits = 0;
    GLint redBits = 0;
    GLint alphaBits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
    glGetIntegerv(GL_RED_BITS, &redBits);
    glGetIntegerv(GL_ALPHA_BITS, &alphaBits);
    EXPECT_GE(depthBits, 16);
    EXPECT_EQ(stencilBits, 8);
    EXPECT_TRUE(m_frameBuffer.hasStencil());
    EXPECT_EQ(redBits, 8);
    EXPECT_EQ(alphaBits, 8);
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
}

TEST_F(GLContextTest, ClearFillsEveryPixel)
{
    const u8 colours[][4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 128}, {12, 34, 56, 0}};
    for (const auto& c : colours)
    {
        clearTo(c[0], c[1], c[2], c[3]);
        const std::vector<u8> pixels = readBack();
        const u32 expected = rgba(c[0], c[1], c[2], c[3]);
        u32 wrong = 0;
        for (u32 y = 0; y < m_height; ++y)
            for (u32 x = 0; x < m_width; ++x)
                wrong += pixelAt(pixels, m_width, x, y) != expected;
        EXPECT_EQ(wrong, 0u) << "colour " << std::hex << expected;
    }
}

TEST_F(GLContextTest, ScissoredClearLandsWhereGLPutsIt)
{
    // GL's origin is the bottom-left corner: the rectangle sits in the lower
    // left part of the buffer, and read-back rows start at the bottom.
    const u32 rx = 3, ry = 2, rw = 10, rh = 5;
    clearTo(0, 0, 255, 255);
    glEnable(GL_SCISSOR_TEST);
    glScissor(rx, ry, rw, rh);
    clearTo(255, 255, 0, 255);
    glDisable(GL_SCISSOR_TEST);

    const std::vector<u8> pixels = readBack();
    u32 wrong = 0;
    for (u32 y = 0; y < m_height; ++y)
        for (u32 x = 0; x < m_width; ++x)
        {
            const bool inside = x >= rx && x < rx + rw && y >= ry && y < ry + rh;
            wrong += pixelAt(pixels, m_width, x, y) != (inside ? rgba(255, 255, 0, 255) : rgba(0, 0, 255, 255));
        }
    EXPECT_EQ(wrong, 0u);
    EXPECT_EQ(pixelAt(pixels, m_width, rx, ry), rgba(255, 255, 0, 255));
    EXPECT_EQ(pixelAt(pixels, m_width, rx, m_height - 1 - ry), rgba(0, 0, 255, 255));
}

TEST_F(GLContextTest, PngOfReadBackIsTopDownRGB)
{
    const u32 rx = 5, ry = 1, rw = 7, rh = 4;
    clearTo(10, 20, 30, 40);
    glEnable(GL_SCISSOR_TEST);
    glScissor(rx, ry, rw, rh);
    clearTo(200, 100, 50, 77);
    glDisable(GL_SCISSOR_TEST);
    const std::vector<u8> pixels = readBack();

    const std::string path = tempPath("readback.png");
    ASSERT_TRUE(PngWriter::writeRGB(path.c_str(), pixels.data(), m_width, m_height));
    const ZOR::Test::PngFile png = ZOR::Test::readPngFile(path.c_str());
    std::remove(path.c_str());
    ASSERT_TRUE(png.ok);
    EXPECT_EQ(png.width, m_width);
    EXPECT_EQ(png.height, m_height);
    EXPECT_EQ(png.bitDepth, 8);
    EXPECT_EQ(png.colourType, 2); // RGB, no alpha channel

    u32 wrong = 0;
    for (u32 row = 0; row < m_height; ++row)
        for (u32 x = 0; x < m_width; ++x)
        {
            // Row 0 of the file is the top of the image: GL row height - 1.
            const u32 glY = m_height - 1 - row;
            const bool inside = x >= rx && x < rx + rw && glY >= ry && glY < ry + rh;
            const u8* p = png.rgb.data() + (u64(row) * m_width + x) * 3;
            const u8 expected[3] = {u8(inside ? 200 : 10), u8(inside ? 100 : 20), u8(inside ? 50 : 30)};
            wrong += p[0] != expected[0] || p[1] != expected[1] || p[2] != expected[2];
        }
    EXPECT_EQ(wrong, 0u);
}

TEST_F(GLContextTest, ResizeKeepsReadBackInStep)
{
    ASSERT_TRUE(m_frameBuffer.resize(17, 9));
    EXPECT_EQ(m_frameBuffer.width(), 17u);
    EXPECT_EQ(m_frameBuffer.height(), 9u);
    EXPECT_EQ(m_frameBuffer.pixelBytes(), 17u * 9u * 4u);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 17);
    EXPECT_EQ(viewport[3], 9);

    clearTo(1, 2, 3, 4);
    std::vector<u8> pixels(m_frameBuffer.pixelBytes() + 4, 0xEE);
    ASSERT_TRUE(m_frameBuffer.readPixels(pixels.data(), pixels.size()));
    EXPECT_EQ(pixelAt(pixels, 17, 16, 8), rgba(1, 2, 3, 4));
    // Nothing is written past the image.
    for (u64 i = m_frameBuffer.pixelBytes(); i < pixels.size(); ++i)
        EXPECT_EQ(pixels[i], 0xEE);
}

TEST_F(GLContextTest, BadRequestsFailWithALogLine)
{
    LogLineCapture log;
    // A buffer one byte short is refused, not overrun.
    std::vector<u8> shortBuffer(m_frameBuffer.pixelBytes() - 1);
    EXPECT_FALSE(m_frameBuffer.readPixels(shortBuffer.data(), shortBuffer.size()));
    EXPECT_FALSE(m_frameBuffer.readPixels(nullptr, 1u << 20));

    OffscreenFrameBuffer other;
    EXPECT_FALSE(other.create(0, 16));
    EXPECT_FALSE(other.create(16, 0));
    EXPECT_FALSE(other.create(1u << 30, 16));
    EXPECT_FALSE(other.isCreated());
    EXPECT_FALSE(other.readPixels(shortBuffer.data(), shortBuffer.size()));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    // A failed resize leaves no half-made frame buffer behind.
    EXPECT_FALSE(m_frameBuffer.resize(0, 0));
    EXPECT_FALSE(m_frameBuffer.isCreated());
    EXPECT_NE(log.lines.find("read-back"), std::string::npos);
    EXPECT_NE(log.lines.find("exceeds the driver limit"), std::string::npos);
}

TEST(GLContextLifetime, CreatesAgainAfterTeardown)
{
    for (int round = 0; round < 2; ++round)
    {
        GLContext context;
        if (!context.create())
        {
            if (ZOR::Test::glSetupVerdict(context.failure(), std::getenv("CI")) == ZOR::Test::GLSetupVerdict::Skip)
                GTEST_SKIP() << "no EGL display on this machine";
            FAIL() << "context creation failed in round " << round;
        }
        EXPECT_TRUE(context.isCreated());
        EXPECT_TRUE(context.makeCurrent());
        OffscreenFrameBuffer frameBuffer;
        ASSERT_TRUE(frameBuffer.create(8, 8));
        clearTo(9, 8, 7, 6);
        std::vector<u8> pixels(frameBuffer.pixelBytes());
        ASSERT_TRUE(frameBuffer.readPixels(pixels.data(), pixels.size()));
        EXPECT_EQ(pixelAt(pixels, 8, 7, 7), rgba(9, 8, 7, 6));
        frameBuffer.destroy();
        context.destroy();
        context.destroy();
        EXPECT_FALSE(context.isCreated());
    }
}
