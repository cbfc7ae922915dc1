// Fog boxes reaching the default shader's registers, and the camera's near
// fade on the global colour.

#include "MaterialFixture.h"

#include "engine/display/Camera.h"
#include "engine/display/DrawCallContext.h"
#include "engine/display/FogManager.h"
#include "engine/display/GFXMaterial.h"
#include "engine/display/GFXPrimitiveParam.h"
#include "engine/display/ShaderIds.h"
#include "engine/display/View.h"
#include "engine/display/material/GFXMaterialShader_Template.h"

namespace ZOR
{
namespace
{
class FogAndFadeTest : public Test::MaterialTest
{
protected:
    void SetUp() override
    {
        ZOR::Test::MaterialTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_adapter->setVertexFormat(7);
    }
};

TEST_F(FogAndFadeTest, TouchingFogBoxesFillTheFogRegistersOfTheDraw)
{
    const u64 fogBox1 = pctDefine(RenderPCT_FOGBOX1);
    const u64 fogBox2 = pctDefine(RenderPCT_FOGBOX2);
    ASSERT_NE(fogBox1, ~0ull) << "the default group lacks FOGBOX1";
    ASSERT_NE(fogBox2, ~0ull) << "the default group lacks FOGBOX2";

    FogManager& fog = m_adapter->getFogManager();
    fog.startFrame();
    const Color nearColor(1.0f, 0.0f, 0.0f, 0.5f);
    const Color farColor(0.0f, 0.0f, 1.0f, 1.0f);
    fog.addFogBox(
        FogParam(AABB(Vec2d(0, 0), Vec2d(10, 4)), Vec2d(1, 0.5f), 10.0f, nearColor, 30.0f, farColor, false, 0.0f));
    fog.addFogBox(
        FogParam(AABB(Vec2d(-2, -2), Vec2d(6, 6)), Vec2d(0, 0), 0.0f, nearColor, 10.0f, farColor, false, 0.0f));
    ASSERT_TRUE(fog.computeBVVisibility(AABB(Vec2d(1, 1), Vec2d(2, 2))));
    m_adapter->setDrawDepths(-5.0f, -20.0f, 20.0f);

    struct Case
    {
        const char* name;
        GFX_ZLIST_PASS_TYPE pass;
        bool staticFog;
        bool expectBoxes;
    };
    const Case cases[] = {
        {"regular pass", GFX_ZLIST_PASS_REGULAR, false, true},
        {"front light pass", GFX_ZLIST_PASS_FRONT_LIGHT, false, false},
        {"static fog", GFX_ZLIST_PASS_REGULAR, true, false},
    };
    for (const Case& c : cases)
    {
        // Mark the fog registers so that an untouched one shows.
        const f32 marker[4] = {-7.0f, -7.0f, -7.0f, -7.0f};
        for (u32 r = 8; r < 12; ++r)
            m_adapter->setPixelShaderConstantF(r, marker, 1);
        m_adapter->setCurrentPass(c.pass);
        m_adapter->setUseStaticfog(c.staticFog);
        m_template.m_frontLight = true;
        m_adapter->resetShaderSelection();
        DrawCallContext dc(&m_primitive);
        ASSERT_TRUE(m_adapter->setGfxMaterial(dc, m_material)) << c.name;
        ASSERT_TRUE(m_adapter->beginDrawCall(dc)) << c.name;
        const u64 vsDefines = m_adapter->getVertexShaderDefines();
        EXPECT_EQ((vsDefines & fogBox1) != 0, c.expectBoxes) << c.name;
        EXPECT_EQ((vsDefines & fogBox2) != 0, c.expectBoxes) << c.name;
        // The masked-out fog defines still find a packed variant.
        EXPECT_NE(m_adapter->getCurrentVertexShader(), nullptr) << c.name;
        EXPECT_NE(m_adapter->getCurrentPixelShader(), nullptr) << c.name;
        if (c.expectBoxes)
        {
            // First box: centre (5, 2); no view, so camera z 0; far depth
            // 30, 1/20; alphas 0.5 and 1. Fog colour at depth 20: halfway.
            const f32 v15[4] = {5.0f, 2.0f, 0.0f, 0.0f};
            const f32 v16[4] = {0.0f, 30.0f, 0.05f, 1.0f};
            const f32 v17[4] = {0.5f, 1.0f, 1.0f, 1.0f};
            const f32 p8[4] = {1.0f, 2.0f, 4.0f, 1.5f};
            const f32 p9[4] = {0.5f, 0.0f, 0.5f, 0.75f};
            for (u32 i = 0; i < 4; ++i)
            {
                EXPECT_FLOAT_EQ(m_adapter->getVertexRegister(15)[i], v15[i]) << c.name << " " << i;
                EXPECT_FLOAT_EQ(m_adapter->getVertexRegister(16)[i], v16[i]) << c.name << " " << i;
                EXPECT_FLOAT_EQ(m_adapter->getVertexRegister(17)[i], v17[i]) << c.name << " " << i;
                EXPECT_FLOAT_EQ(m_adapter->getPixelRegister(8)[i], p8[i]) << c.name << " " << i;
                EXPECT_FLOAT_EQ(m_adapter->getPixelRegister(9)[i], p9[i]) << c.name << " " << i;
            }
            // Second box: centre (2, 2), far colour beyond its far depth 10.
            EXPECT_FLOAT_EQ(m_adapter->getVertexRegister(18)[0], 2.0f) << c.name;
            EXPECT_FLOAT_EQ(m_adapter->getVertexRegister(19)[1], 10.0f) << c.name;
            EXPECT_FLOAT_EQ(m_adapter->getPixelRegister(11)[2], 1.0f) << c.name;
            EXPECT_FLOAT_EQ(m_adapter->getPixelRegister(11)[3], 1.0f) << c.name;
        }
        else
        {
            // The block is written whole: fog registers are zero.
            EXPECT_FLOAT_EQ(m_adapter->getPixelRegister(8)[0], 0.0f) << c.name;
            EXPECT_FLOAT_EQ(m_adapter->getPixelRegister(11)[3], 0.0f) << c.name;
        }
        m_adapter->endDrawCall(dc);
    }
}

TEST_F(FogAndFadeTest, NearFadeScalesTheGlobalAlphaInTheDepthPasses)
{
    View* view = View::createView("main", View::MASK_MAIN, true, 0, nullptr);
    ASSERT_NE(view, nullptr);
    view->createCamera();
    Camera* camera = view->getCamera();
    View::m_currentView = view;
    EXPECT_FLOAT_EQ(camera->getNearFade(), 0.0f);
    EXPECT_FLOAT_EQ(camera->getNearFadeScale(), 0.0f);
    camera->setNear(1.0f);

    struct Case
    {
        const char* name;
        f32 fade;
        GFX_ZLIST_PASS_TYPE pass;
        f32 absDepth;
        f32 expectedAlpha;
    };
    const Case cases[] = {
        {"no fade on a new camera", 0.0f, GFX_ZLIST_PASS_REGULAR, 6.0f, 0.8f},
        {"halfway into the fade", 10.0f, GFX_ZLIST_PASS_REGULAR, 6.0f, 0.4f},
        {"3D pass", 10.0f, GFX_ZLIST_PASS_3D, 6.0f, 0.4f},
        {"depth pre-pass", 10.0f, GFX_ZLIST_PASS_ZPREPASS, 3.5f, 0.2f},
        {"before the near plane", 10.0f, GFX_ZLIST_PASS_REGULAR, 0.5f, 0.0f},
        {"past the fade", 10.0f, GFX_ZLIST_PASS_REGULAR, 40.0f, 0.8f},
        {"2D pass is never faded", 10.0f, GFX_ZLIST_PASS_2D, 6.0f, 0.8f},
    };
    for (const Case& c : cases)
    {
        camera->setNearFade(c.fade);
        m_adapter->setCurrentPass(c.pass);
        m_adapter->setDrawDepths(0.0f, -c.absDepth, c.absDepth);
        m_adapter->setGlobalColor(Color(0.1f, 0.2f, 0.3f, 0.8f));
        const f32* reg = m_adapter->getVertexRegister(12);
        EXPECT_FLOAT_EQ(reg[0], 0.1f) << c.name;
        EXPECT_NEAR(reg[3], c.expectedAlpha, 1e-6f) << c.name;
        // The base keeps the colour as given, so a caller that scales and
        // sets it again fades it only once.
        EXPECT_FLOAT_EQ(m_adapter->getCurrentGlobalColor().m_a, 0.8f) << c.name;
    }

    // A fully faded alpha-blended draw is declined like any invisible one.
    camera->setNearFade(10.0f);
    m_adapter->setCurrentPass(GFX_ZLIST_PASS_REGULAR);
    m_adapter->setDrawDepths(0.0f, -0.5f, 0.5f);
    m_adapter->setGlobalColor(Color(1.0f, 1.0f, 1.0f, 1.0f));
    m_adapter->resetShaderSelection();
    m_material.setBlendMode(GFX_BLEND_ALPHA);
    DrawCallContext dc(&m_primitive);
    ASSERT_TRUE(m_adapter->setGfxMaterial(dc, m_material));
    EXPECT_FALSE(m_adapter->beginDrawCall(dc));
}
} // namespace
} // namespace ZOR
