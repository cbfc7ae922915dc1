// The post-effect passes of the GL adapter: the combination rules, the
// surface copy, the ping-pong blur (targets and offsets as GL saw them at
// each draw), the merged pass's constants and blend modes, and pixels read
// back from the buffers.

#include "GLAdapterFixture.h"
#include "LogLineCapture.h"

#include "adapters/GFXAdapter_OpenGLES2/GLFunctions.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/display/AFXPostProcess.h"
#include "engine/display/RenderPass.h"

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace ZOR
{
namespace
{
using Adapter = GFXAdapter_OpenGLES2;
using TextureBuffer = GFXAdapter_OpenGLES2::TextureBuffer;

// ---- Combination rules and the blending test (no GL) ----------------------

struct EnabledSet
{
    bool tile, mirror, mosaic, negatif, eyeFish, noise, oldTV, refraction, radial;
};

EnabledSet enabledOf(const AFXPostProcess& p)
{
    return {p.m_tile.m_use,  p.m_mirror.m_use, p.m_mosaic.m_use,     p.m_negatif.m_use, p.m_eyeFish.m_use,
            p.m_noise.m_use, p.m_oldTV.m_use,  p.m_refraction.m_use, p.m_radial.m_use};
}

TEST(AfterFxCombination, TheFirstMatchingRuleSwitchesTheOthersOff)
{
    struct Case
    {
        const char* name;
        std::function<void(AFXPostProcess&)> enable;
        EnabledSet expected;
    };
    const auto all = [](AFXPostProcess& p)
    {
        p.m_tile.m_use = p.m_mirror.m_use = p.m_mosaic.m_use = p.m_negatif.m_use = p.m_eyeFish.m_use = true;
        p.m_noise.m_use = p.m_oldTV.m_use = p.m_refraction.m_use = p.m_radial.m_use = true;
    };
    const Case cases[] = {
        {"tile wins over everything", all, {true, false, false, false, false, false, false, false, false}},
        {"tile and mirror",
         [](AFXPostProcess& p) { p.m_tile.m_use = p.m_mirror.m_use = true; },
         {true, false, false, false, false, false, false, false, false}},
        {"mirror keeps only itself",
         [&](AFXPostProcess& p)
         {
             all(p);
             p.m_tile.m_use = false;
         },
         {false, true, false, false, false, false, false, false, false}},
        {"mosaic and negative",
         [](AFXPostProcess& p) { p.m_mosaic.m_use = p.m_negatif.m_use = true; },
         {false, false, true, false, false, false, false, false, false}},
        {"negative drops fish-eye, noise, old TV",
         [](AFXPostProcess& p) { p.m_negatif.m_use = p.m_eyeFish.m_use = p.m_noise.m_use = p.m_oldTV.m_use = true; },
         {false, false, false, true, false, false, false, false, false}},
        {"fish-eye and noise both stay",
         [](AFXPostProcess& p) { p.m_eyeFish.m_use = p.m_noise.m_use = p.m_oldTV.m_use = p.m_radial.m_use = true; },
         {false, false, false, false, true, true, false, false, false}},
        {"old TV drops refraction and radial",
         [](AFXPostProcess& p) { p.m_oldTV.m_use = p.m_refraction.m_use = p.m_radial.m_use = true; },
         {false, false, false, false, false, false, true, false, false}},
        {"radial and refraction",
         [](AFXPostProcess& p) { p.m_radial.m_use = p.m_refraction.m_use = true; },
         {false, false, false, false, false, false, false, false, true}},
        {"refraction alone stays",
         [](AFXPostProcess& p) { p.m_refraction.m_use = true; },
         {false, false, false, false, false, false, false, true, false}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        AFXPostProcess p;
        p.m_blur.m_use = p.m_glow.m_use = p.m_colorSetting.m_use = p.m_kalei.m_use = true;
        c.enable(p);
        Adapter::AFXPostProcessProcessAllowCombinatory(p);
        const EnabledSet got = enabledOf(p);
        EXPECT_EQ(got.tile, c.expected.tile);
        EXPECT_EQ(got.mirror, c.expected.mirror);
        EXPECT_EQ(got.mosaic, c.expected.mosaic);
        EXPECT_EQ(got.negatif, c.expected.negatif);
        EXPECT_EQ(got.eyeFish, c.expected.eyeFish);
        EXPECT_EQ(got.noise, c.expected.noise);
        EXPECT_EQ(got.oldTV, c.expected.oldTV);
        EXPECT_EQ(got.refraction, c.expected.refraction);
        EXPECT_EQ(got.radial, c.expected.radial);
        // Blur, glow, colour setting and kaleidoscope are never switched off.
        EXPECT_TRUE(p.m_blur.m_use && p.m_glow.m_use && p.m_colorSetting.m_use && p.m_kalei.m_use);
    }
}

TEST(AfterFxCombination, ASwitchedOffEffectGetsANewRecordsValues)
{
    AFXPostProcess p;
    p.m_tile.m_use = true;
    p.m_mirror.m_use = true;
    p.m_mirror.m_weight = 0.7f;
    p.m_mirror.m_axisX = 0.3f;
    p.m_mirror.m_axisY = -0.4f;
    Texture* fakeTexture = reinterpret_cast<Texture*>(&p);
    p.m_oldTV.m_use = true;
    p.m_oldTV.m_period = 5.0f;
    p.m_oldTV.m_texture = fakeTexture;
    Adapter::AFXPostProcessProcessAllowCombinatory(p);
    EXPECT_FALSE(p.m_mirror.m_use);
    EXPECT_EQ(p.m_mirror.m_weight, 0.0f);
    EXPECT_EQ(p.m_mirror.m_axisX, 0.0f);
    EXPECT_EQ(p.m_mirror.m_axisY, 0.0f);
    EXPECT_EQ(p.m_oldTV.m_period, 2.0f);
    EXPECT_EQ(p.m_oldTV.m_texture, nullptr);
}

TEST(AfterFxCombination, BlendingValueMeansAPartialFadeOfTheListedEffects)
{
    struct Case
    {
        const char* name;
        std::function<void(AFXPostProcess&)> set;
        bool expected;
    };
    const Case cases[] = {
        {"colour setting at 0.5",
         [](AFXPostProcess& p) {
             p.m_colorSetting = {true, 0.5f};
         },
         true},
        {"colour setting at 1",
         [](AFXPostProcess& p) {
             p.m_colorSetting = {true, 1.0f};
         },
         false},
        {"colour setting at 0",
         [](AFXPostProcess& p) {
             p.m_colorSetting = {true, 0.0f};
         },
         false},
        {"blur at 0.25",
         [](AFXPostProcess& p) {
             p.m_blur = {true, 0.25f};
         },
         true},
        {"radial at 0.9",
         [](AFXPostProcess& p) {
             p.m_radial = {true, 0.9f};
         },
         true},
        {"noise off at 0.5",
         [](AFXPostProcess& p) {
             p.m_noise = {false, 0.5f};
         },
         false},
        {"tile at 0.5 is not listed",
         [](AFXPostProcess& p) {
             p.m_tile = {true, 0.5f};
         },
         false},
        {"mirror at 0.5 is not listed",
         [](AFXPostProcess& p) {
             p.m_mirror = {true, 0.5f};
         },
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        AFXPostProcess p;
        c.set(p);
        EXPECT_EQ(Adapter::isBlendingValue(p), c.expected);
    }
}

// ---- GL passes -------------------------------------------------------------

// What GL was drawing with at each draw call of the adapter.
struct DrawRecord
{
    GLuint colourTexture = 0;
    GLint viewport[4] = {};
    bool blend = false;
    GLint blendSrc = 0;
    GLint blendDst = 0;
    f32 blurOffset[4] = {};
    f32 pixel[Adapter::AfterFxRegisterCount][4] = {};
};

struct DrawRecorder
{
    static DrawRecorder*& active()
    {
        static DrawRecorder* current = nullptr;
        return current;
    }

    explicit DrawRecorder(Adapter* adapter) : m_adapter(adapter), m_previous(gGL)
    {
        active() = this;
        gGL.glDrawArrays = &drawArrays;
        gGL.glDrawElements = &drawElements;
    }
    ~DrawRecorder()
    {
        gGL = m_previous;
        active() = nullptr;
    }

    void record()
    {
        DrawRecord r;
        GLint name = 0;
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                                              GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &name);
        r.colourTexture = static_cast<GLuint>(name);
        glGetIntegerv(GL_VIEWPORT, r.viewport);
        r.blend = glIsEnabled(GL_BLEND) == GL_TRUE;
        glGetIntegerv(GL_BLEND_SRC_RGB, &r.blendSrc);
        glGetIntegerv(GL_BLEND_DST_RGB, &r.blendDst);
        for (u32 i = 0; i < 4; ++i)
            r.blurOffset[i] = m_adapter->getVertexRegister(Adapter::BlurOffsetRegister)[i];
        for (u32 reg = 0; reg < Adapter::AfterFxRegisterCount; ++reg)
            for (u32 i = 0; i < 4; ++i)
                r.pixel[reg][i] = m_adapter->getPixelRegister(reg)[i];
        m_draws.push_back(r);
    }

    static void GL_APIENTRY drawArrays(GLenum mode, GLint first, GLsizei count)
    {
        active()->record();
        active()->m_previous.glDrawArrays(mode, first, count);
    }
    static void GL_APIENTRY drawElements(GLenum mode, GLsizei count, GLenum type, const void* indices)
    {
        active()->record();
        active()->m_previous.glDrawElements(mode, count, type, indices);
    }

    Adapter* m_adapter;
    GLFunctions m_previous;
    std::vector<DrawRecord> m_draws;
};

class ClockSystemAdapter : public SystemAdapter
{
public:
    String8 userName() const override { return String8(); }
    String8 dateTime() const override { return String8(); }
    f64 getTime() override { return m_time; }
    f64 m_time = 0.0;
};

using Test::rgbNear;

class AfterFxPassTest : public ZOR::Test::GLAdapterTest
{
protected:
    void SetUp() override
    {
        ZOR::Test::GLAdapterTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        if (m_adapter->getRenderBuffer(0) == nullptr || m_adapter->getRenderBuffer(0)->m_glName == 0)
            m_adapter->createRenderBuffers();
        for (u32 slot = 0; slot < 5; ++slot)
        {
            ASSERT_NE(m_adapter->getRenderBuffer(slot), nullptr) << "slot " << slot;
            ASSERT_NE(m_adapter->getRenderBuffer(slot)->m_glName, 0u) << "slot " << slot;
        }
        m_ctx.m_pass = GFX_ZLIST_PASS_REGULAR;
        m_adapter->setCurrentPass(GFX_ZLIST_PASS_REGULAR);
    }

    void fill(TextureBuffer* buffer, u8 r, u8 g, u8 b)
    {
        m_adapter->setRenderBuffers(buffer, nullptr);
        m_adapter->setupViewport(0, 0, static_cast<i32>(buffer->m_width), static_cast<i32>(buffer->m_height));
        m_adapter->clear(GFXAdapter::GFX_CLEAR_COLOR, r / 255.0f, g / 255.0f, b / 255.0f, 1.0f);
    }

    // The buffer's pixels, bottom row first, as pixelAt reads them.
    std::vector<u8> read(TextureBuffer* buffer)
    {
        m_adapter->setRenderBuffers(buffer, nullptr);
        std::vector<u8> pixels(size_t(buffer->m_width) * buffer->m_height * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, static_cast<GLsizei>(buffer->m_width), static_cast<GLsizei>(buffer->m_height), GL_RGBA,
                     GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    u32 slotOf(GLuint texture) const
    {
        for (u32 slot = 0; slot < Adapter::RenderBufferCount; ++slot)
        {
            const TextureBuffer* buffer = m_adapter->getRenderBuffer(slot);
            if (buffer != nullptr && buffer->m_glName != 0 && buffer->m_glName == texture)
                return slot;
        }
        return 99;
    }

    static bool isCopyBlend(const DrawRecord& r) { return !r.blend || (r.blendSrc == GL_ONE && r.blendDst == GL_ZERO); }
    static bool isAlphaBlend(const DrawRecord& r)
    {
        return r.blend && r.blendSrc == GL_SRC_ALPHA && r.blendDst == GL_ONE_MINUS_SRC_ALPHA;
    }
    static bool isAddBlend(const DrawRecord& r)
    {
        return r.blend && r.blendSrc == GL_SRC_ALPHA && r.blendDst == GL_ONE;
    }

    RenderPassContext m_ctx;
};

TEST_F(AfterFxPassTest, CopySurfaceCopiesAFlatColourExactlyAndScalesIntoTheLowerLeft)
{
    TextureBuffer* source = m_adapter->getRenderBuffer(1);
    TextureBuffer* target = m_adapter->getRenderBuffer(0);
    fill(source, 10, 200, 90);
    fill(target, 0, 0, 0);
    m_adapter->CopySurface(m_ctx, target, source, GFX_BLEND_COPY, false, 1.0f);
    std::vector<u8> pixels = read(target);
    for (u32 y : {0u, 15u, 31u})
        for (u32 x : {0u, 33u, 63u})
            EXPECT_EQ(ZOR::Test::pixelAt(pixels, 64, x, y) & 0xFFFFFF00u, 0x0AC85A00u) << x << "," << y;

    // Half scale: the whole source shrinks into the lower-left quarter.
    fill(target, 0, 0, 0);
    m_adapter->CopySurface(m_ctx, target, source, GFX_BLEND_COPY, false, 0.5f);
    pixels = read(target);
    EXPECT_EQ(ZOR::Test::pixelAt(pixels, 64, 1, 1) & 0xFFFFFF00u, 0x0AC85A00u);
    EXPECT_EQ(ZOR::Test::pixelAt(pixels, 64, 30, 14) & 0xFFFFFF00u, 0x0AC85A00u);
    EXPECT_EQ(ZOR::Test::pixelAt(pixels, 64, 34, 1) & 0xFFFFFF00u, 0u);
    EXPECT_EQ(ZOR::Test::pixelAt(pixels, 64, 1, 17) & 0xFFFFFF00u, 0u);
    EXPECT_EQ(ZOR::Test::pixelAt(pixels, 64, 60, 30) & 0xFFFFFF00u, 0u);
}

TEST_F(AfterFxPassTest, CopySurfaceToTheScreenDrawsIntoTheDefaultFrameBuffer)
{
    TextureBuffer* source = m_adapter->getRenderBuffer(0);
    fill(source, 255, 128, 1);
    m_adapter->CopySurface(m_ctx, nullptr, source, GFX_BLEND_COPY, false, 1.0f);
    const std::vector<u8> pixels = readBack();
    EXPECT_EQ(ZOR::Test::pixelAt(pixels, 64, 0, 0) & 0xFFFFFF00u, 0xFF800100u);
    EXPECT_EQ(ZOR::Test::pixelAt(pixels, 64, 63, 31) & 0xFFFFFF00u, 0xFF800100u);
}

TEST_F(AfterFxPassTest, ACopyScaleThatIsNotAPositiveNumberCopiesAtFullSizeWithALogLine)
{
    TextureBuffer* source = m_adapter->getRenderBuffer(1);
    TextureBuffer* target = m_adapter->getRenderBuffer(0);
    fill(source, 60, 70, 80);
    const f32 scales[] = {std::numeric_limits<f32>::quiet_NaN(), std::numeric_limits<f32>::infinity(),
                          -std::numeric_limits<f32>::infinity(), 0.0f, -0.5f};
    for (f32 scale : scales)
    {
        SCOPED_TRACE(scale);
        fill(target, 0, 0, 0);
        ZOR::Test::LogLineCapture log;
        DrawRecorder recorder(m_adapter);
        m_adapter->CopySurface(m_ctx, target, source, GFX_BLEND_COPY, false, scale);
        ASSERT_EQ(recorder.m_draws.size(), 1u);
        EXPECT_EQ(recorder.m_draws[0].viewport[2], 64);
        EXPECT_EQ(recorder.m_draws[0].viewport[3], 32);
        EXPECT_EQ(log.errors, 1);
        const std::vector<u8> pixels = read(target);
        EXPECT_EQ(ZOR::Test::pixelAt(pixels, 64, 63, 31) & 0xFFFFFF00u, 0x3C465000u);
    }
}

// The tile effect's scale comes from data (a tile count of 1e-30 gives one
// of 1e30): a scaled size beyond the integers is held at their end, and the
// copy covers the whole target.
TEST_F(AfterFxPassTest, ACopyScaleBeyondTheIntegersCoversTheTarget)
{
    TextureBuffer* source = m_adapter->getRenderBuffer(1);
    TextureBuffer* target = m_adapter->getRenderBuffer(0);
    fill(source, 60, 70, 80);
    for (f32 scale : {1e30f, 3e9f, 2.0f})
    {
        SCOPED_TRACE(scale);
        fill(target, 0, 0, 0);
        m_adapter->CopySurface(m_ctx, target, source, GFX_BLEND_COPY, false, scale);
        const std::vector<u8> pixels = read(target);
        for (u32 y : {0u, 31u})
            for (u32 x : {0u, 63u})
                EXPECT_EQ(ZOR::Test::pixelAt(pixels, 64, x, y) & 0xFFFFFF00u, 0x3C465000u) << x << "," << y;
    }
}

TEST_F(AfterFxPassTest, BlurPassesPingPongWithShrinkingOffsets)
{
    struct Case
    {
        u32 passes;
        f32 size;
        u32 copySlot;
        std::vector<u32> targets;
        std::vector<f32> offsetsInTexels;
    };
    const Case cases[] = {
        {3, 8.0f, 3, {2, 3, 2}, {4.0f, 8.0f / 3.0f, 4.0f / 3.0f}},
        {2, 8.0f, 2, {3, 2}, {4.0f, 2.0f}},
        {10, 1.0f, 2, {3}, {0.5f}},
        {0, 8.0f, 2, {3}, {4.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.passes);
        AFXPostProcess p;
        p.setFadeFactor(1.0f);
        p.m_blur.m_use = true;
        p.m_blur.m_weight = 1.0f;
        p.m_blur.m_size = c.size;
        p.m_blur.m_quality = c.passes;
        DrawRecorder recorder(m_adapter);
        m_adapter->DrawAFXPostProcess(m_ctx, p);
        // The copy, the blur passes and the merged pass.
        ASSERT_EQ(recorder.m_draws.size(), c.targets.size() + 2);
        const DrawRecord& copy = recorder.m_draws[0];
        EXPECT_EQ(slotOf(copy.colourTexture), c.copySlot);
        EXPECT_TRUE(isCopyBlend(copy));
        const f32 texelX = 1.0f / 32.0f;
        const f32 texelY = 1.0f / 16.0f;
        for (size_t i = 0; i < c.targets.size(); ++i)
        {
            SCOPED_TRACE(i);
            const DrawRecord& pass = recorder.m_draws[1 + i];
            EXPECT_EQ(slotOf(pass.colourTexture), c.targets[i]);
            EXPECT_EQ(pass.viewport[2], 32);
            EXPECT_EQ(pass.viewport[3], 16);
            EXPECT_TRUE(isCopyBlend(pass));
            EXPECT_NEAR(pass.blurOffset[0], c.offsetsInTexels[i] * texelX, 1e-6f);
            EXPECT_NEAR(pass.blurOffset[1], c.offsetsInTexels[i] * texelY, 1e-6f);
            EXPECT_EQ(pass.blurOffset[2], pass.blurOffset[0]);
            EXPECT_EQ(pass.blurOffset[3], pass.blurOffset[1]);
        }
        // Blur alone: the merged pass blends the blur over the scene.
        const DrawRecord& merged = recorder.m_draws.back();
        EXPECT_EQ(slotOf(merged.colourTexture), 0u);
        EXPECT_TRUE(isAlphaBlend(merged));
        EXPECT_EQ(merged.viewport[2], 64);
        EXPECT_EQ(merged.pixel[0][2], 1.0f);
        EXPECT_EQ(m_adapter->getBlurResult(), nullptr);
    }
}

TEST_F(AfterFxPassTest, AnInactiveRecordDrawsNothing)
{
    AFXPostProcess p;
    p.m_blur.m_use = p.m_negatif.m_use = p.m_tile.m_use = true;
    p.m_blur.m_weight = p.m_negatif.m_weight = 1.0f;
    DrawRecorder recorder(m_adapter);
    p.setFadeFactor(0.0f);
    m_adapter->DrawAFXPostProcess(m_ctx, p);
    EXPECT_TRUE(recorder.m_draws.empty());

    // Colour setting at its defaults sets no define: only the scene copy.
    AFXPostProcess neutral;
    neutral.setFadeFactor(1.0f);
    neutral.m_colorSetting.m_use = true;
    neutral.m_colorSetting.m_weight = 1.0f;
    m_adapter->DrawAFXPostProcess(m_ctx, neutral);
    ASSERT_EQ(recorder.m_draws.size(), 1u);
    EXPECT_EQ(slotOf(recorder.m_draws[0].colourTexture), 1u);
}

TEST_F(AfterFxPassTest, MergedPassConstantsAndBlendModes)
{
    struct Case
    {
        const char* name;
        std::function<void(AFXPostProcess&)> set;
        u32 reg;
        f32 expected[4];
        bool additive;
    };
    const Case cases[] = {
        {"colour setting: multiply",
         [](AFXPostProcess& p)
         { p.m_colorSetting = {true, 1.0f, 0.25f, 0.1f, 2.0f, 0.05f, Color(0.5f, 1.0f, 0.25f, 0.8f)}; },
         3,
         {0.5f * 0.8f * 2.0f * 0.25f, 0.8f * 2.0f * 0.25f, 0.25f * 0.8f * 2.0f * 0.25f, 0.0f},
         false},
        {"colour setting: grey part",
         [](AFXPostProcess& p)
         { p.m_colorSetting = {true, 1.0f, 0.25f, 0.1f, 2.0f, 0.05f, Color(0.5f, 1.0f, 0.25f, 0.8f)}; },
         4,
         {0.5f * 0.8f * 2.0f * 0.75f, 0.8f * 2.0f * 0.75f, 0.25f * 0.8f * 2.0f * 0.75f, 0.0f},
         false},
        {"colour setting: offset",
         [](AFXPostProcess& p)
         { p.m_colorSetting = {true, 1.0f, 0.25f, 0.1f, 2.0f, 0.05f, Color(0.5f, 1.0f, 0.25f, 0.8f)}; },
         5,
         {0.5f * 0.8f * 0.2f, 0.8f * 0.2f, 0.25f * 0.8f * 0.2f, 0.0f},
         false},
        {"mosaic",
         [](AFXPostProcess& p)
         {
             p.m_mosaic.m_use = true;
             p.m_mosaic.m_weight = 0.5f;
         },
         7,
         {1.5f / 64.0f, 64.0f / 1.5f, 0.75f / 64.0f, 0.5f},
         false},
        {"mirror",
         [](AFXPostProcess& p) {
             p.m_mirror = {true, 1.0f, -0.5f, 0.25f};
         },
         9,
         {0.5f, -0.75f, 1.0f, -1.0f},
         false},
        {"fish-eye",
         [](AFXPostProcess& p) {
             p.m_eyeFish = {true, 0.5f, 3.0f, 0.75f};
         },
         8,
         {3.0f, 0.5f, 0.75f, 0.0f},
         false},
        {"tile",
         [](AFXPostProcess& p) {
             p.m_tile = {true, 0.5f, 4.0f};
         },
         6,
         {0.625f, 0.0f, 0.0f, 0.0f},
         false},
        {"negative and register 1",
         [](AFXPostProcess& p) {
             p.m_negatif = {true, 0.75f};
         },
         1,
         {0.0f, 0.75f, 0.0f, 0.0f},
         false},
        {"glow with tone values",
         [](AFXPostProcess& p)
         {
             p.m_glow.m_use = p.m_glow.m_useRange = true;
             p.m_glow.m_weight = 0.5f;
             p.m_glow.m_rangeStart = 0.2f;
             p.m_glow.m_rangeEnd = 2.0f;
         },
         2,
         {0.2f, 1.0f / 3.0f, 0.0f, 0.0f},
         true},
        {"glow at default tone values",
         [](AFXPostProcess& p)
         {
             p.m_glow.m_use = p.m_glow.m_useRange = true;
             p.m_glow.m_weight = 0.5f;
             p.m_glow.m_intensity = 3.0f;
         },
         0,
         {3.0f, 0.5f, 0.0f, 0.0f},
         true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        AFXPostProcess p;
        p.setFadeFactor(1.0f);
        c.set(p);
        DrawRecorder recorder(m_adapter);
        m_adapter->DrawAFXPostProcess(m_ctx, p);
        ASSERT_FALSE(recorder.m_draws.empty());
        const DrawRecord& merged = recorder.m_draws.back();
        for (u32 i = 0; i < 4; ++i)
            EXPECT_NEAR(merged.pixel[c.reg][i], c.expected[i], 1e-5f) << "component " << i;
        if (c.additive)
            EXPECT_TRUE(isAddBlend(merged));
        else
            EXPECT_TRUE(isCopyBlend(merged));
        // Registers not filled by the effect stay 0.
        for (u32 i = 0; i < 4; ++i)
            EXPECT_EQ(merged.pixel[12][i], 0.0f);
    }
}

TEST_F(AfterFxPassTest, EffectsOnAFlatSceneReadBack)
{
    struct Case
    {
        const char* name;
        std::function<void(AFXPostProcess&)> set;
        u32 r, g, b;
    };
    const Case cases[] = {
        {"blur of a flat colour stays flat",
         [](AFXPostProcess& p)
         {
             p.m_blur.m_use = true;
             p.m_blur.m_weight = 1.0f;
             p.m_blur.m_quality = 2;
         },
         200, 100, 50},
        {"negative",
         [](AFXPostProcess& p) {
             p.m_negatif = {true, 1.0f};
         },
         55, 155, 205},
        {"half negative",
         [](AFXPostProcess& p) {
             p.m_negatif = {true, 0.5f};
         },
         128, 128, 128},
        {"no saturation",
         [](AFXPostProcess& p)
         {
             p.m_colorSetting.m_use = true;
             p.m_colorSetting.m_weight = 1.0f;
             p.m_colorSetting.m_saturation = 0.0f;
         },
         124, 124, 124},
        {"blur then negative (slots exchanged)",
         [](AFXPostProcess& p)
         {
             p.m_blur.m_use = true;
             p.m_blur.m_weight = 1.0f;
             p.m_negatif = {true, 1.0f};
         },
         55, 155, 205},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_adapter->updateRenderBuffers();
        fill(m_adapter->getRenderBuffer(0), 200, 100, 50);
        AFXPostProcess p;
        p.setFadeFactor(1.0f);
        c.set(p);
        m_adapter->setCurrentPass(GFX_ZLIST_PASS_REGULAR);
        m_adapter->DrawAFXPostProcess(m_ctx, p);
        // Whatever slot 0 names now holds the picture.
        const std::vector<u8> pixels = read(m_adapter->getRenderBuffer(0));
        for (u32 y : {0u, 16u, 31u})
            for (u32 x : {0u, 40u, 63u})
                EXPECT_TRUE(rgbNear(ZOR::Test::pixelAt(pixels, 64, x, y), c.r, c.g, c.b, 1)) << x << "," << y;
    }
}

TEST_F(AfterFxPassTest, BlurWithASceneEffectExchangesSlotsInsteadOfCopying)
{
    TextureBuffer* scene = m_adapter->getRenderBuffer(0);
    TextureBuffer* work = m_adapter->getRenderBuffer(1);
    AFXPostProcess p;
    p.setFadeFactor(1.0f);
    p.m_blur = {true, 1.0f, 8.0f, 1};
    p.m_negatif = {true, 1.0f};
    DrawRecorder recorder(m_adapter);
    m_adapter->DrawAFXPostProcess(m_ctx, p);
    EXPECT_EQ(m_adapter->getRenderBuffer(0), work);
    EXPECT_EQ(m_adapter->getRenderBuffer(1), scene);
    for (const DrawRecord& r : recorder.m_draws)
        EXPECT_NE(r.colourTexture, scene->m_glName) << "nothing draws into the preserved scene";
    ASSERT_FALSE(recorder.m_draws.empty());
    EXPECT_EQ(recorder.m_draws.back().colourTexture, work->m_glName);

    // With a tile scale other than 1 the scene is copied, shrunk, into slot 1.
    m_adapter->updateRenderBuffers();
    AFXPostProcess tiled;
    tiled.setFadeFactor(1.0f);
    tiled.m_blur = {true, 1.0f, 8.0f, 1};
    tiled.m_tile = {true, 1.0f, 2.0f};
    recorder.m_draws.clear();
    m_adapter->DrawAFXPostProcess(m_ctx, tiled);
    EXPECT_EQ(m_adapter->getRenderBuffer(0), scene);
    ASSERT_GE(recorder.m_draws.size(), 2u);
    EXPECT_EQ(slotOf(recorder.m_draws[1].colourTexture), 1u);
    EXPECT_EQ(recorder.m_draws[1].viewport[2], 32);
    EXPECT_EQ(recorder.m_draws[1].viewport[3], 16);
}

TEST_F(AfterFxPassTest, OldTVFlashFallsOverItsPeriodAndRestarts)
{
    ClockSystemAdapter clock;
    struct Step
    {
        f64 time;
        f32 flash;
    };
    const Step steps[] = {{0.0, 1.0f}, {1.0, 0.5f}, {1.5, 0.25f}, {2.5, 1.0f}, {3.5, 0.5f}, {4.0, 0.25f}};
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.time);
        clock.m_time = s.time;
        AFXPostProcess p;
        p.setFadeFactor(1.0f);
        p.m_oldTV.m_use = true;
        p.m_oldTV.m_weight = 0.5f;
        DrawRecorder recorder(m_adapter);
        m_adapter->DrawAFXPostProcess(m_ctx, p);
        ASSERT_FALSE(recorder.m_draws.empty());
        const DrawRecord& merged = recorder.m_draws.back();
        EXPECT_NEAR(merged.pixel[10][0], 0.25f, 1e-6f);
        EXPECT_NEAR(merged.pixel[10][1], 0.25f, 1e-6f);
        EXPECT_NEAR(merged.pixel[10][2], 0.2f, 1e-6f);
        EXPECT_NEAR(merged.pixel[10][3], s.flash, 1e-6f);
        EXPECT_NEAR(merged.pixel[1][2], 0.5f, 1e-6f);
    }
}
} // namespace
} // namespace ZOR
