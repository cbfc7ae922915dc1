#include "PrimitiveTestAdapter.h"

#include "core/memory/Memory.h"
#include "engine/display/AsyncScreenshot.h"
#include "engine/display/View.h"
#include "engine/singleton/Singletons.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace ZOR;

namespace
{
void expectColor(const Color& got, const Color& want, const std::string& what)
{
    EXPECT_NEAR(got.m_r, want.m_r, 1e-5f) << what;
    EXPECT_NEAR(got.m_g, want.m_g, 1e-5f) << what;
    EXPECT_NEAR(got.m_b, want.m_b, 1e-5f) << what;
    EXPECT_NEAR(got.m_a, want.m_a, 1e-5f) << what;
}

class AdapterHelpersTest : public ::testing::Test
{
protected:
    PrimitiveTestAdapter m_adapter;

    void TearDown() override { View::deleteAll(); }

    RenderPassContext pass(GFX_ZLIST_PASS_TYPE type)
    {
        RenderPassContext ctx;
        ctx.m_pass = type;
        return ctx;
    }
};
} // namespace

TEST_F(AdapterHelpersTest, PrimitiveColourBlendsWithTheOverride)
{
    struct Case
    {
        const char* name;
        bool follow;
        f32 weight;
        GFX_ZLIST_PASS_TYPE currentPass;
        Color expected;
    } cases[] = {
        {"half weight", true, 0.5f, GFX_ZLIST_PASS_REGULAR, Color(0.5f, 0, 0.5f, 0.8f)},
        {"0.99 replaces", true, 0.99f, GFX_ZLIST_PASS_REGULAR, Color(1, 0, 0, 0.8f)},
        {"0.98 replaces", true, 0.98f, GFX_ZLIST_PASS_REGULAR, Color(1, 0, 0, 0.8f)},
        {"0.01 keeps", true, 0.01f, GFX_ZLIST_PASS_REGULAR, Color(0, 0, 1, 0.8f)},
        {"0.02 keeps", true, 0.02f, GFX_ZLIST_PASS_REGULAR, Color(0, 0, 1, 0.8f)},
        {"no weight", true, 0.0f, GFX_ZLIST_PASS_REGULAR, Color(0, 0, 1, 0.8f)},
        {"not following", false, 0.5f, GFX_ZLIST_PASS_REGULAR, Color(0, 0, 1, 0.8f)},
        {"mask pass is black", true, 0.5f, GFX_ZLIST_PASS_MASK, Color(0, 0, 0, 0.8f)},
    };
    for (const Case& c : cases)
    {
        m_adapter.clearLog();
        m_adapter.setOverrides(Color(1, 0, 0, c.weight), Color(0, 0, 0, 0), 0.0f, 0.0f);
        m_adapter.setCurrentPass(c.currentPass);
        GFXPrimitiveParam param;
        param.m_colorFactor = Color(0, 0, 1, 0.8f);
        param.m_useGlobalOverrides = c.follow;
        m_adapter.setGFXPrimitiveParameters(&param, pass(GFX_ZLIST_PASS_REGULAR));
        ASSERT_EQ(m_adapter.m_globalColors.size(), 1u) << c.name;
        expectColor(m_adapter.m_globalColors[0], c.expected, c.name);
        EXPECT_EQ(m_adapter.getCurrentPrimitiveParam(), &param) << c.name;
    }
}

TEST_F(AdapterHelpersTest, PrimitiveFogBlendsWithTheOverride)
{
    struct Case
    {
        const char* name;
        GFX_ZLIST_PASS_TYPE pass;
        bool follow;
        bool staticFog;
        Color expectedFog;
        std::string expectedStatic;
    } cases[] = {
        {"blended, amount added", GFX_ZLIST_PASS_REGULAR, true, false, Color(0.5f, 0.6f, 0.5f, 0.5f), "staticFog 0"},
        {"not following", GFX_ZLIST_PASS_3D, false, false, Color(0, 0.2f, 0, 0.3f), "staticFog 0"},
        {"own static fog", GFX_ZLIST_PASS_REGULAR, true, true, Color(0.5f, 0.6f, 0.5f, 0.5f), "staticFog 1"},
        {"depth pre-pass ignores overrides", GFX_ZLIST_PASS_ZPREPASS, true, false, Color(0, 0.2f, 0, 0.3f),
         "staticFog 1"},
        {"2D pass ignores overrides", GFX_ZLIST_PASS_2D, true, false, Color(0, 0.2f, 0, 0.3f), "staticFog 1"},
    };
    for (const Case& c : cases)
    {
        m_adapter.clearLog();
        m_adapter.setCurrentPass(GFX_ZLIST_PASS_REGULAR);
        m_adapter.setOverrides(Color(0, 0, 0, 0), Color(1, 1, 1, 0.5f), 0.2f, 0.0f);
        GFXPrimitiveParam param;
        param.m_colorFog = Color(0, 0.2f, 0, 0.3f);
        param.m_useGlobalOverrides = c.follow;
        param.m_useStaticFog = c.staticFog;
        param.m_fogVolume = AABB(Vec2d(1, 2), Vec2d(3, 4));
        m_adapter.setGFXPrimitiveParameters(&param, pass(c.pass));
        ASSERT_EQ(m_adapter.m_fogColors.size(), 1u) << c.name;
        expectColor(m_adapter.m_fogColors[0], c.expectedFog, c.name);
        EXPECT_EQ(m_adapter.m_calls.back(), c.expectedStatic) << c.name;
        EXPECT_EQ(m_adapter.isUseStaticFog(), c.expectedStatic == "staticFog 1") << c.name;
    }
    // Without static fog the fog manager is asked about the fog volume: a
    // box touching only its maximum corner is found.
    FogManager& fog = m_adapter.getFogManager();
    fog.addFogBox(FogParam(AABB(Vec2d(3, 4), Vec2d(5, 6)), Vec2d(0, 0), 0.0f, Color(), 1.0f, Color(), false, 0.0f));
    GFXPrimitiveParam param;
    param.m_fogVolume = AABB(Vec2d(1, 2), Vec2d(3, 4));
    m_adapter.setGFXPrimitiveParameters(&param, pass(GFX_ZLIST_PASS_REGULAR));
    EXPECT_EQ(fog.getVisibleBoxCount(), 1u);
}

TEST_F(AdapterHelpersTest, FrontLightBrightnessAddsTheOverrideWhenFollowed)
{
    m_adapter.setOverrides(Color(), Color(), 0.0f, 0.25f);
    EXPECT_FLOAT_EQ(m_adapter.getFrontLightBrightness(), 0.25f); // the default parameters before any primitive
    GFXPrimitiveParam param;
    param.m_frontLightBrightness = 0.5f;
    m_adapter.setGFXPrimitiveParameters(&param, pass(GFX_ZLIST_PASS_REGULAR));
    EXPECT_FLOAT_EQ(m_adapter.getFrontLightBrightness(), 0.75f);
    param.m_useGlobalOverrides = false;
    EXPECT_FLOAT_EQ(m_adapter.getFrontLightBrightness(), 0.5f);
}

// Distance fades: linear from start to end (type 0), exponential (1, 2) or
// fixed (3). A zero-length fade gives the limits of the linear factor on each
// side of its start (the exponential types then see exp(0)); 0 / 0 never
// gives a NaN.
TEST_F(AdapterHelpersTest, MaterialDistanceFade)
{
    const f32 e1 = std::exp(-1.0f);
    const f32 inf = std::numeric_limits<f32>::infinity();
    struct Case
    {
        const char* name;
        i32 type;
        f32 start, end, value, distance;
        f32 factor;
        f32 alphaScale; // what the global alpha is multiplied by
    } cases[] = {
        {"linear middle", 0, 10, 20, 0, 15, 0.5f, 0.5f},
        {"linear beyond the end is limited", 0, 10, 20, 0, 25, 1.5f, 1.0f},
        {"linear before the start goes negative", 0, 10, 20, 0, 5, -0.5f, -0.5f},
        {"zero length, at the start", 0, 10, 10, 0, 10, 1.0f, 1.0f},
        {"zero length, beyond", 0, 10, 10, 0, 30, 1.0f, 1.0f},
        {"zero length, before", 0, 10, 10, 0, 9.5f, 0.0f, 0.0f},
        {"exponential", 1, 10, 20, 0.5f, 15, e1, e1},
        {"squared exponential", 2, 10, 20, 0.5f, 15, e1, e1},
        {"exponential at the start", 1, 10, 20, 0.5f, 10, 0.0f, 0.0f},
        {"squared exponential at the start", 2, 10, 20, 0.5f, 10, 0.0f, 0.0f},
        {"exponential, zero length before", 1, 10, 10, 0.5f, 5, 1.0f, 1.0f},
        {"exponential, zero length beyond", 2, 10, 10, 2.0f, 50, 1.0f, 1.0f},
        {"exponential of a negative value at the start", 1, 10, 20, -0.5f, 10, inf, 1.0f},
        {"squared exponential of a negative value at the start", 2, 10, 20, -0.5f, 10, 0.0f, 0.0f},
        {"fixed", 3, 10, 10, 0.7f, 0, 0.7f, 0.7f},
    };
    for (const Case& c : cases)
    {
        const f32 factor = GFXAdapter::computeAlphaFadeFactor(c.type, c.start, c.end, c.value, c.distance);
        EXPECT_FALSE(std::isnan(factor)) << c.name;
        if (std::isinf(c.factor))
            EXPECT_EQ(factor, c.factor) << c.name;
        else
            EXPECT_NEAR(factor, c.factor, 1e-5f) << c.name;

        GFX_MATERIAL material;
        material.getMatParams().m_ints[0] = c.type;
        material.getMatParams().m_floats[0] = c.start;
        material.getMatParams().m_floats[1] = c.end;
        material.getMatParams().m_floats[2] = c.value;
        m_adapter.setGlobalColor(Color(0.2f, 0.4f, 0.6f, 0.8f));
        m_adapter.setAbsDepthDelta(c.distance);
        m_adapter.prepareGfxMatAlphaFade(material);
        expectColor(m_adapter.getCurrentGlobalColor(), Color(0.2f, 0.4f, 0.6f, 0.8f * c.alphaScale), c.name);
    }
}

TEST(ExtrudeTriangle, MovesTheVerticesOutward)
{
    VertexPCT t[3];
    t[0].m_pos = Vec3d(0, 0, -1);
    t[1].m_pos = Vec3d(10, 0, -1);
    t[2].m_pos = Vec3d(0, 10, -1);
    for (VertexPCT& v : t)
    {
        v.m_color = ColorInteger(0x11223344u);
        v.m_uv = Vec2d(0.5f, 0.25f);
    }
    extrudeTriangle(t, 1.0f);
    const Vec3d expected[3] = {Vec3d(-1, -1, -1), Vec3d(11, -1, -1), Vec3d(-1, 11, -1)};
    for (u32 i = 0; i < 3; ++i)
    {
        EXPECT_NEAR(t[i].m_pos.x, expected[i].x, 1e-4f) << i;
        EXPECT_NEAR(t[i].m_pos.y, expected[i].y, 1e-4f) << i;
        EXPECT_FLOAT_EQ(t[i].m_pos.z, -1.0f) << i;
        EXPECT_EQ(t[i].m_color, ColorInteger(0x11223344u)) << i;
        EXPECT_EQ(t[i].m_uv, Vec2d(0.5f, 0.25f)) << i;
    }

    // Edge directions within 0.5 of an axis snap to it before the corner
    // moves: A = (0, 0), B = (10, 1), C = (0, 10) give u' = (-1, 0),
    // w' = (0, -1), e = (10, -9) / |(10, -9)|, so A moves by (-1, -1), B by
    // e / |w'.e| = (10 / 9, -1) and C by -e / |u'.e| = (-1, 0.9).
    VertexPCT slanted[3];
    slanted[0].m_pos = Vec3d(0, 0, -1);
    slanted[1].m_pos = Vec3d(10, 1, -1);
    slanted[2].m_pos = Vec3d(0, 10, -1);
    extrudeTriangle(slanted, 1.0f);
    const Vec3d moved[3] = {Vec3d(-1, -1, -1), Vec3d(10 + 10.0f / 9.0f, 0, -1), Vec3d(-1, 10.9f, -1)};
    for (u32 i = 0; i < 3; ++i)
    {
        EXPECT_NEAR(slanted[i].m_pos.x, moved[i].x, 1e-4f) << i;
        EXPECT_NEAR(slanted[i].m_pos.y, moved[i].y, 1e-4f) << i;
    }

    // A triangle collapsed to a point stays finite.
    VertexPCT point[3];
    for (VertexPCT& v : point)
        v.m_pos = Vec3d(5, 5, 0);
    extrudeTriangle(point, 1.0f);
    for (const VertexPCT& v : point)
    {
        EXPECT_TRUE(std::isfinite(v.m_pos.x));
        EXPECT_TRUE(std::isfinite(v.m_pos.y));
    }
}

// A rotated sub-view: its area is drawn with the clear colour, its corners
// are blocked in the depth buffer unless its top edge is axis-aligned; the
// sub-view is current in pass 2 afterwards and the adapter's state is back.
TEST_F(AdapterHelpersTest, RotatedSubViewIsColouredAndItsCornersBlocked)
{
    m_adapter.setResolution(1024, 768, false);
    m_adapter.setClearColor(Color(0.25f, 0.5f, 0.75f, 1.0f));
    View* parent = View::createView("main", View::MASK_MAIN, true, 0, nullptr);
    parent->createCamera();
    parent->setViewportDefinition(0, 0, 1, 1, 0, 1);
    View* sub = View::createView("sub", 3, false, 1, "main");
    sub->createCamera();

    struct Case
    {
        f32 rotation;
        bool blocked;
    } cases[] = {{30.0f, true}, {90.0f, false}, {0.0f, false}};
    for (const Case& c : cases)
    {
        sub->setRotation(c.rotation);
        sub->setViewportDefinition(0.25f, 0.25f, 0.75f, 0.75f, 0, 1);
        const f32 screenH = sub->getScreenHeight();
        m_adapter.clearLog();
        m_adapter.m_useDepthInjection = true;

        m_adapter.clearViewportColor(*parent, *sub);
        ASSERT_EQ(m_adapter.m_drawnVertices.size(), 1u) << c.rotation;
        const std::vector<VertexPCT>& quad = m_adapter.m_drawnVertices[0];
        ASSERT_EQ(quad.size(), 6u);
        const u32 corners[6] = {0, 1, 2, 0, 2, 3};
        for (u32 i = 0; i < 6; ++i)
        {
            EXPECT_FLOAT_EQ(quad[i].m_pos.x, sub->getCorner(corners[i]).x) << c.rotation << " vertex " << i;
            EXPECT_FLOAT_EQ(quad[i].m_pos.y, screenH - sub->getCorner(corners[i]).y) << c.rotation << " " << i;
            EXPECT_FLOAT_EQ(quad[i].m_pos.z, -1.0f);
            EXPECT_EQ(quad[i].m_color, ColorInteger(0xFFFFFFFFu));
        }
        expectColor(m_adapter.m_drawGlobalColors[0], Color(0.25f, 0.5f, 0.75f, 1.0f), "sub-view clear colour");
        ASSERT_EQ(m_adapter.m_states.size(), 1u);
        const DrawCallStateCache& clearState = m_adapter.m_states[0];
        EXPECT_EQ(clearState.m_colorWriteMask & 0xF, 7);
        EXPECT_FALSE(clearState.m_depthTestEnable);
        EXPECT_FALSE(clearState.m_depthWriteEnable);
        EXPECT_EQ(clearState.m_depthFunc, GFX_CMP_ALWAYS);
        EXPECT_EQ(clearState.m_setGroups, 0x19u);
        EXPECT_EQ(m_adapter.m_calls.front(), "init2D");
        EXPECT_EQ(m_adapter.m_calls.back(), "end2D");

        m_adapter.clearLog();
        // Whatever colour the last primitive left.
        m_adapter.setGlobalColor(Color(0.0f, 1.0f, 0.0f, 0.5f));
        m_adapter.renderViewportMask(*parent, *sub);
        if (c.blocked)
        {
            ASSERT_EQ(m_adapter.m_drawnVertices.size(), 1u);
            EXPECT_EQ(m_adapter.m_drawnVertices[0].size(), 12u);
            ASSERT_EQ(m_adapter.m_states.size(), 1u);
            const DrawCallStateCache& maskState = m_adapter.m_states[0];
            EXPECT_EQ(maskState.m_colorWriteMask & 0xF, 0);
            EXPECT_TRUE(maskState.m_depthTestEnable);
            EXPECT_TRUE(maskState.m_depthWriteEnable);
            EXPECT_EQ(maskState.m_depthFunc, GFX_CMP_ALWAYS);
            for (const VertexPCT& v : m_adapter.m_drawnVertices[0])
                EXPECT_FLOAT_EQ(v.m_pos.z, -1.0f);
            // The constant is the clear colour, opaque, for this draw too.
            expectColor(m_adapter.m_drawGlobalColors[0], Color(0.25f, 0.5f, 0.75f, 1.0f), "corner draw colour");
        }
        else
        {
            EXPECT_TRUE(m_adapter.m_drawnVertices.empty()) << c.rotation;
        }
        EXPECT_EQ(View::m_currentView, sub);
        EXPECT_EQ(m_adapter.getCurrentPass(), GFX_ZLIST_PASS_REGULAR);
        EXPECT_EQ(m_adapter.getCamera(), sub->getCamera());
        EXPECT_EQ(m_adapter.getScreenWidth(), 1024u);
        EXPECT_EQ(m_adapter.getScreenHeight(), 768u);
        EXPECT_TRUE(m_adapter.m_useDepthInjection);
    }
}

// Request, capture at the chosen point, the data two frames later, owned by
// the receiver; a second request waits until the data has been fetched.
TEST_F(AdapterHelpersTest, AsynchronousScreenshotStates)
{
    Singletons::get().m_frameNumber = 100;
    View* view = View::createView("main", View::MASK_MAIN, true, 0, nullptr);
    view->createCamera();
    view->setZListViewID(m_adapter.getZlistManager().getUnusedZListView());

    GFXAdapter::AsyncScreenshotConfig config;
    config.m_width = 4;
    config.m_height = 2;
    config.m_capturePoint = GFXAdapter::AsyncScreenshot_After2D;
    EXPECT_TRUE(m_adapter.requestAsyncScreenshot(config));
    EXPECT_FALSE(m_adapter.requestAsyncScreenshot(config));
    EXPECT_TRUE(m_adapter.isAsyncScreenshotDue(GFXAdapter::AsyncScreenshot_After2D));
    EXPECT_FALSE(m_adapter.isAsyncScreenshotDue(GFXAdapter::AsyncScreenshot_Before2D));

    GFX_AsyncScreenShotResultData out;
    EXPECT_FALSE(m_adapter.askAsyncScreenshotData(out));

    m_adapter.clearLog();
    m_adapter.renderAsyncScreenshot(*view);
    EXPECT_EQ(m_adapter.m_calls, (std::vector<std::string>{"init2D", "copyToScreenshot 4x2", "target 10",
                                                           "state 4294967295 force", "end2D", "target 2"}));
    EXPECT_EQ(m_adapter.getAsyncScreenshotFrame(), 100u);
    EXPECT_FALSE(m_adapter.isAsyncScreenshotDue(GFXAdapter::AsyncScreenshot_After2D));

    const struct
    {
        u32 frame;
        bool available;
    } frames[] = {{100, false}, {101, false}, {102, true}, {103, true}};
    for (const auto& f : frames)
    {
        Singletons::get().m_frameNumber = f.frame;
        EXPECT_EQ(m_adapter.isAsyncScreenshotDataAvailable(), f.available) << f.frame;
    }
    EXPECT_FALSE(m_adapter.requestAsyncScreenshot(config));

    m_adapter.clearLog();
    ASSERT_TRUE(m_adapter.askAsyncScreenshotData(out));
    EXPECT_EQ(m_adapter.m_calls, (std::vector<std::string>{"readScreenshot", "releaseScreenshot"}));
    EXPECT_EQ(out.m_width, 4u);
    EXPECT_EQ(out.m_height, 2u);
    EXPECT_EQ(out.m_size, 32u);
    ASSERT_NE(out.m_pixels, nullptr);
    EXPECT_EQ(out.m_pixels[7], 0xA0B0C0D7u);
    Memory::free(out.m_pixels);

    EXPECT_FALSE(m_adapter.isAsyncScreenshotDataAvailable());
    EXPECT_TRUE(m_adapter.requestAsyncScreenshot(config));
    Singletons::get().m_frameNumber = 0;
}
