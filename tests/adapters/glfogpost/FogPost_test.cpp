// Post effects and fog boxes on the GL adapter, judged by the pixels drawn:
// post-process records queued in a view are merged by their fades and the
// merged weights decide the frame; a fog box tints what is drawn inside it by
// the near or far colour at the primitive's depth, across its margins.

#include "GLAdapterFixture.h"
#include "PixelColours.h"

#include "core/object/ObjectRef.h"
#include "engine/display/AFXPostProcess.h"
#include "engine/display/Camera.h"
#include "engine/display/DrawCallContext.h"
#include "engine/display/FogManager.h"
#include "engine/display/GFXPrimitiveParam.h"
#include "engine/display/GFX_ZlistManager.h"
#include "engine/display/RenderPass.h"
#include "engine/display/View.h"

#include <cmath>
#include <functional>
#include <vector>

namespace ZOR
{
namespace
{
using Test::kScreenHeight;
using Test::kScreenWidth;

using Test::rgbNear;

// ---- Post-process records merged by a view --------------------------------

class PostProcessFrameTest : public Test::GLCameraViewTest
{
protected:
    // One frame of the view over a flat clear colour (200, 100, 50) with the
    // records queued in its post-effect list; the screen read back.
    std::vector<u8> drawFrame(std::vector<AFXPostProcess*> records)
    {
        m_adapter->beginDisplay(1.0f / 30.0f);
        m_adapter->setClearColor(Color(200.0f / 255.0f, 100.0f / 255.0f, 50.0f / 255.0f, 1.0f));
        for (AFXPostProcess* record : records)
            m_adapter->getZlistManager().AddPrimitiveInZList<GFX_ZLIST_AFTERFX>(*m_view, record, 0.0f, m_owner);
        return drawViewAndReadBack(*m_view);
    }

    ObjectRef m_owner;
};

AFXPostProcess negative(f32 fade)
{
    AFXPostProcess p;
    AFX_NegatifParam n;
    n.m_use = true;
    p.setNegatifParam(n);
    p.setFadeFactor(fade);
    return p;
}

AFXPostProcess saturation(f32 value, f32 fade)
{
    AFXPostProcess p;
    AFX_ColorSettingParam c;
    c.m_use = true;
    c.m_saturation = value;
    p.setColorSettingParam(c);
    p.setFadeFactor(fade);
    return p;
}

TEST_F(PostProcessFrameTest, RecordsMergedByFadeDecideTheFrame)
{
    // Scene (200, 100, 50): its negative is (55, 155, 205) and its grey
    // 0.299·200 + 0.587·100 + 0.114·50 = 124.2.
    struct Case
    {
        const char* name;
        std::function<std::vector<AFXPostProcess>()> records;
        u32 r, g, b;
    };
    const Case cases[] = {
        {"no record", [] { return std::vector<AFXPostProcess>{}; }, 200, 100, 50},
        // Copied with its fade as weight: half the negative.
        {"one negative at fade 0.5", [] { return std::vector<AFXPostProcess>{negative(0.5f)}; }, 128, 128, 128},
        // Weights 0.5 then (0.5 + 1)/2 = 0.75: three quarters of the negative.
        {"negatives at fades 0.5 and 1",
         [] {
             return std::vector<AFXPostProcess>{negative(0.5f), negative(1.0f)};
         },
         91, 141, 166},
        // Saturation (1·0 + 1·1)/2 = 0.5 at weight 1: halfway to grey.
        {"saturations 0 and 1 at equal fades",
         [] {
             return std::vector<AFXPostProcess>{saturation(0.0f, 1.0f), saturation(1.0f, 1.0f)};
         },
         162, 112, 87},
        // A record whose fade is 0 takes no part: the other one alone.
        {"a faded-out record is left out",
         [] {
             return std::vector<AFXPostProcess>{negative(0.0f), negative(0.5f)};
         },
         128, 128, 128},
        // Nothing merged in: the merged record is inactive, nothing drawn.
        {"only faded-out records",
         [] {
             return std::vector<AFXPostProcess>{negative(0.0f), negative(-1.0f)};
         },
         200, 100, 50},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<AFXPostProcess> records = c.records();
        std::vector<AFXPostProcess*> queued;
        for (AFXPostProcess& record : records)
            queued.push_back(&record);
        const std::vector<u8> pixels = drawFrame(queued);
        ASSERT_EQ(pixels.size(), size_t(kScreenWidth) * kScreenHeight * 4);
        for (u32 y : {1u, kScreenHeight / 2, kScreenHeight - 2})
            for (u32 x : {1u, kScreenWidth / 2, kScreenWidth - 2})
                EXPECT_TRUE(rgbNear(ZOR::Test::pixelAt(pixels, kScreenWidth, x, y), c.r, c.g, c.b, 2)) << x << "," << y;
    }
}

// ---- Fog boxes -------------------------------------------------------------

const Color FogRed(1.0f, 0.0f, 0.0f, 1.0f);
const Color FogGreen(0.0f, 1.0f, 0.0f, 1.0f);

class FogBoxDrawTest : public Test::GLAdapterTest
{
protected:
    void SetUp() override
    {
        GLAdapterTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_pass.m_viewport[0] = f32(kScreenWidth);
        m_pass.m_viewport[1] = f32(kScreenHeight);
        m_adapter->setCurrentPass(GFX_ZLIST_PASS_REGULAR);
        m_adapter->setDefaultGFXPrimitiveParam();
        // Fog boxes apply to primitives without static fog.
        m_adapter->setUseStaticfog(false);
        m_adapter->getFogManager().startFrame();
        clear();
    }

    void clear()
    {
        m_adapter->clear(GFXAdapter::GFX_CLEAR_COLOR | GFXAdapter::GFX_CLEAR_ZBUFFER, 0.0f, 0.0f, 0.0f, 1.0f);
        // Screen pixels as world coordinates, y up, camera at z 0.
        m_adapter->setOrthoView(0.0f, f32(kScreenWidth), 0.0f, f32(kScreenHeight));
    }

    // A white quad over the whole screen at depth 0, drawn as an object at
    // the given depths after the fog boxes touching it were found.
    void drawWhiteQuad(f32 objectDepth, f32 fogDepth, f32 x0 = 0.0f, f32 x1 = f32(kScreenWidth))
    {
        FogManager& fog = m_adapter->getFogManager();
        fog.computeBVVisibility(AABB(Vec2d(x0, 0.0f), Vec2d(x1, f32(kScreenHeight))));
        m_adapter->setDrawDepths(objectDepth, -fogDepth, fogDepth);
        DrawCallContext dc(&m_primitive);
        m_adapter->drawScreenQuadC(dc, x0, 0.0f, x1 - x0, f32(kScreenHeight), 0.0f, 0xFFFFFFFFu, 0.0f, true);
    }

    RenderPassContext m_pass;
    GFXPrimitiveParam m_param;
    PrimitiveContext m_primitive{&m_pass, &m_param};
};

TEST_F(FogBoxDrawTest, ABoxTintsWhatIsInsideItByTheColourAtTheObjectsDepth)
{
    // Box over the left half, no margins; near colour red at depth 0, far
    // colour green at depth 10.
    struct Case
    {
        const char* name;
        f32 nearDepth, farDepth, nearAlpha, farAlpha;
        f32 fogDepth;
        u32 r, g, b;
    };
    const Case cases[] = {
        {"at the near depth", 0.0f, 10.0f, 1.0f, 1.0f, 0.0f, 255, 0, 0},
        {"beyond the far depth", 0.0f, 10.0f, 1.0f, 1.0f, 25.0f, 0, 255, 0},
        {"halfway", 0.0f, 10.0f, 1.0f, 1.0f, 5.0f, 128, 128, 0},
        // The near alpha applies at the quad's own depth (0): half the tint.
        {"half-transparent fog", 0.0f, 10.0f, 0.5f, 1.0f, 0.0f, 255, 128, 128},
        // Equal depths: the near colour and alpha at every depth.
        {"equal near and far depths", 5.0f, 5.0f, 1.0f, 0.0f, 40.0f, 255, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        clear();
        FogManager& fog = m_adapter->getFogManager();
        fog.startFrame();
        fog.addFogBox(FogParam(AABB(Vec2d(0.0f, -100.0f), Vec2d(32.0f, 100.0f)), Vec2d(0.0f, 0.0f), c.nearDepth,
                               Color(FogRed.m_r, FogRed.m_g, FogRed.m_b, c.nearAlpha), c.farDepth,
                               Color(FogGreen.m_r, FogGreen.m_g, FogGreen.m_b, c.farAlpha), false, 0.0f));
        drawWhiteQuad(0.0f, c.fogDepth);
        const std::vector<u8> pixels = readBack();
        for (u32 y : {1u, kScreenHeight / 2, kScreenHeight - 2})
        {
            for (u32 x : {1u, 16u, 30u})
                EXPECT_TRUE(rgbNear(ZOR::Test::pixelAt(pixels, kScreenWidth, x, y), c.r, c.g, c.b, 2)) << x << "," << y;
            for (u32 x : {34u, 48u, kScreenWidth - 2})
                EXPECT_TRUE(rgbNear(ZOR::Test::pixelAt(pixels, kScreenWidth, x, y), 255, 255, 255, 0)) << x << "," << y;
        }
    }
}

TEST_F(FogBoxDrawTest, TheTintFadesAcrossTheMarginAndStopsAtTheBox)
{
    // Box x 0..32 with a margin of 16 along x: the tint is full at x 16 and
    // falls linearly to 0 at both edges; no margin along y.
    FogManager& fog = m_adapter->getFogManager();
    fog.addFogBox(FogParam(AABB(Vec2d(0.0f, -100.0f), Vec2d(32.0f, 100.0f)), Vec2d(16.0f, 0.0f), 0.0f, FogRed, 10.0f,
                           FogGreen, false, 0.0f));
    drawWhiteQuad(0.0f, 0.0f);
    const std::vector<u8> pixels = readBack();
    // Pixel centres x + 0.5: cover 1 - |x + 0.5 - 16| / 16.
    for (u32 x : {4u, 8u, 15u, 20u, 28u})
    {
        const f32 cover = 1.0f - std::abs(f32(x) + 0.5f - 16.0f) / 16.0f;
        const u32 rest = static_cast<u32>(255.0f * (1.0f - cover) + 0.5f);
        EXPECT_TRUE(rgbNear(ZOR::Test::pixelAt(pixels, kScreenWidth, x, kScreenHeight / 2), 255, rest, rest, 3)) << x;
    }
    EXPECT_TRUE(rgbNear(ZOR::Test::pixelAt(pixels, kScreenWidth, 40, kScreenHeight / 2), 255, 255, 255, 0));
}

TEST_F(FogBoxDrawTest, NoTintWithoutATouchingBoxOrWhenTheDepthLimitSkipsIt)
{
    FogManager& fog = m_adapter->getFogManager();
    // A fogged draw first, of a box centred on the pixel centre (8.5, 16.5):
    // had its vertex registers stayed for the next draw, that pixel would
    // take the next draw's (empty) fog colour.
    fog.addFogBox(FogParam(AABB(Vec2d(0.5f, 0.5f), Vec2d(16.5f, 32.5f)), Vec2d(0.0f, 0.0f), 0.0f, FogRed, 10.0f,
                           FogGreen, false, 0.0f));
    drawWhiteQuad(0.0f, 0.0f, 0.0f, 16.0f);
    EXPECT_TRUE(rgbNear(ZOR::Test::pixelAt(readBack(), kScreenWidth, 8, 16), 255, 0, 0, 2)) << "fogged";

    // The box list emptied: the same quad again is drawn as it is.
    fog.startFrame();
    drawWhiteQuad(0.0f, 0.0f, 0.0f, 16.0f);
    EXPECT_TRUE(rgbNear(ZOR::Test::pixelAt(readBack(), kScreenWidth, 8, 16), 255, 255, 255, 0))
        << "after the fogged draw";
    drawWhiteQuad(0.0f, 0.0f, 16.0f, 32.0f);

    // A box that ignores objects closer than 8: an object at depth 5 is not
    // tinted, one at depth 9 is.
    FogParam limited(AABB(Vec2d(0.0f, -100.0f), Vec2d(64.0f, 100.0f)), Vec2d(0.0f, 0.0f), 0.0f, FogRed, 10.0f, FogGreen,
                     true, -8.0f);
    fog.addFogBox(limited);
    drawWhiteQuad(5.0f, 0.0f, 32.0f, 48.0f);
    drawWhiteQuad(9.0f, 0.0f, 48.0f, 64.0f);

    const std::vector<u8> pixels = readBack();
    EXPECT_TRUE(rgbNear(ZOR::Test::pixelAt(pixels, kScreenWidth, 24, kScreenHeight / 2), 255, 255, 255, 0)) << "no box";
    EXPECT_TRUE(rgbNear(ZOR::Test::pixelAt(pixels, kScreenWidth, 40, kScreenHeight / 2), 255, 255, 255, 0))
        << "closer than the limit";
    EXPECT_TRUE(rgbNear(ZOR::Test::pixelAt(pixels, kScreenWidth, 56, kScreenHeight / 2), 255, 0, 0, 2))
        << "beyond the limit";
}
} // namespace
} // namespace ZOR
