#pragma once

// Shared fixture of every GL test: a headless GLES2 context with an offscreen
// frame buffer bound as the render target.
//
// Skip rule: a GL test may skip only when no EGL display can be had AND the
// environment variable CI is unset. On CI (CI set to anything) a missing
// display is a failure, as is every other context or frame buffer failure.

#include "platform/egl/GLContext.h"
#include "platform/egl/OffscreenFrameBuffer.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace ZOR::Test
{
enum class GLSetupVerdict
{
    Run,
    Skip,
    Fail,
};

// What a GL test does after GLContext::create() ended with 'failure', with
// 'ciValue' being getenv("CI") (null when unset).
inline GLSetupVerdict glSetupVerdict(GLContext::Failure failure, const char* ciValue)
{
    if (failure == GLContext::Failure::None)
        return GLSetupVerdict::Run;
    if (failure == GLContext::Failure::NoDisplay && ciValue == nullptr)
        return GLSetupVerdict::Skip;
    return GLSetupVerdict::Fail;
}

// Pixel (x, y) of an RGBA8 read-back 'width' pixels wide, y counted from the
// bottom as in GL, packed as 0xRRGGBBAA.
inline u32 pixelAt(const std::vector<u8>& pixels, u32 width, u32 x, u32 y)
{
    const u8* p = pixels.data() + (u64(y) * width + x) * 4;
    return (u32(p[0]) << 24) | (u32(p[1]) << 16) | (u32(p[2]) << 8) | u32(p[3]);
}

// Each channel of a packed 0xRRGGBBAA pixel within 'tolerance' of (r, g, b).
inline ::testing::AssertionResult rgbNear(u32 pixel, u32 r, u32 g, u32 b, u32 tolerance)
{
    const u32 got[3] = {(pixel >> 24) & 0xFFu, (pixel >> 16) & 0xFFu, (pixel >> 8) & 0xFFu};
    const u32 want[3] = {r, g, b};
    for (u32 i = 0; i < 3; ++i)
    {
        const u32 diff = got[i] > want[i] ? got[i] - want[i] : want[i] - got[i];
        if (diff > tolerance)
            return ::testing::AssertionFailure()
                   << "pixel " << got[0] << "," << got[1] << "," << got[2] << " expected " << r << "," << g << "," << b;
    }
    return ::testing::AssertionSuccess();
}

class GLTest : public ::testing::Test
{
protected:
    explicit GLTest(u32 width = 64, u32 height = 32) : m_width(width), m_height(height) {}

    void SetUp() override
    {
        if (!m_context.create())
        {
            switch (glSetupVerdict(m_context.failure(), std::getenv("CI")))
            {
            case GLSetupVerdict::Skip:
                GTEST_SKIP() << "no EGL display on this machine (CI is unset, so the GL test is skipped)";
            case GLSetupVerdict::Fail:
            case GLSetupVerdict::Run:
                FAIL() << "cannot create the headless GLES2 context (failure " << static_cast<int>(m_context.failure())
                       << "); see the log line above";
            }
        }
        ASSERT_TRUE(m_frameBuffer.create(m_width, m_height)) << "cannot create the offscreen frame buffer";
        m_frameBuffer.bind();
        ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }

    void TearDown() override
    {
        m_frameBuffer.destroy();
        m_context.destroy();
    }

    // The frame buffer read back, RGBA8, bottom row first.
    std::vector<u8> readBack()
    {
        std::vector<u8> pixels(m_frameBuffer.pixelBytes());
        EXPECT_TRUE(m_frameBuffer.readPixels(pixels.data(), pixels.size()));
        return pixels;
    }

    GLContext m_context;
    OffscreenFrameBuffer m_frameBuffer;
    u32 m_width;
    u32 m_height;
};
} // namespace ZOR::Test
