// The adapter's light manager (the per-material lighting constant from the
// ambient colour, the lighting factor and the front-light brightness; the
// colour resets of the frame brackets; the clear-colour render parameter
// writing its colours), the mask-resolve primitive that draws nothing, and
// the screen-transition state machine with its clock and curves.

#include "adapters/GFXAdapter_Recording/GFXAdapter_Recording.h"
#include "core/string/String8.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/display/GFXAdapter_screenTransitionManager.h"
#include "engine/display/GFXPrimitiveParam.h"
#include "engine/display/GFX_LightManager.h"
#include "engine/display/Primitives/MaskResolvePrimitive.h"
#include "engine/display/RenderParam.h"
#include "engine/display/RenderPass.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace ZOR
{
namespace
{
// Keeps every pixel-shader constant upload and every transition call whole.
class LightingAdapter : public GFXAdapter_Recording
{
public:
    struct Upload
    {
        u32 firstRegister;
        u32 registerCount;
        std::vector<f32> values;
    };

    void setPixelShaderConstantF(u32 firstRegister, const f32* values, u32 registerCount) override
    {
        GFXAdapter_Recording::setPixelShaderConstantF(firstRegister, values, registerCount);
        m_uploads.push_back({firstRegister, registerCount, std::vector<f32>(values, values + registerCount * 4)});
    }
    void copyScene() override
    {
        GFXAdapter_Recording::copyScene();
        ++m_copies;
    }
    void drawScreenTransition(f32 t) override
    {
        GFXAdapter_Recording::drawScreenTransition(t);
        m_factors.push_back(t);
    }

    std::vector<Upload> m_uploads;
    u32 m_copies = 0;
    std::vector<f32> m_factors;
};

class ClockSystemAdapter : public SystemAdapter
{
public:
    String8 userName() const override { return String8(); }
    String8 dateTime() const override { return String8(); }
    f64 getTime() override { return m_now; }
    f64 m_now = 0.0;
};

class LightingTest : public ::testing::Test
{
protected:
    LightingTest() { String8::createThreadsData(); }
    ~LightingTest() override
    {
        delete m_adapter;
        String8::deleteThreadsData();
    }

    GFX_LightManager& lights() { return *m_adapter->getLightManager(); }

    LightingAdapter* m_adapter = new LightingAdapter();
};
} // namespace

TEST_F(LightingTest, MaterialLightingConstantFromAmbientFactorAndFrontLight)
{
    ASSERT_NE(m_adapter->getLightManager(), nullptr);
    struct Case
    {
        f32 ownBrightness;
        f32 brightnessAdded; // by the lighting render parameter
        bool followsOverrides;
        f32 lightingFactor;
        Color ambient;
        std::array<f32, 4> expected;
    };
    const Color grey(0.5f, 0.5f, 0.5f, 1.0f);
    const Case cases[] = {
        {0.0f, 0.0f, true, 1.0f, grey, {1.0f, 1.0f, 1.0f, 1.0f}},
        {0.0f, 0.0f, true, 0.5f, grey, {0.5f, 0.5f, 0.5f, 1.0f}},
        {0.2f, 0.0f, true, 1.0f, grey, {1.2f, 1.2f, 1.2f, 1.0f}},
        {0.2f, 0.3f, true, 1.0f, grey, {1.5f, 1.5f, 1.5f, 1.0f}},
        {0.2f, 0.3f, false, 1.0f, grey, {1.2f, 1.2f, 1.2f, 1.0f}},
        {0.0f, 0.0f, true, 0.0f, grey, {0.0f, 0.0f, 0.0f, 1.0f}},
        {0.1f, 0.0f, true, 1.0f, Color(0.25f, 0.0f, 1.0f, 0.5f), {0.6f, 0.1f, 2.1f, 0.5f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "brightness " << c.ownBrightness << " added " << c.brightnessAdded
                                        << " follows " << c.followsOverrides << " factor " << c.lightingFactor);
        GFXPrimitiveParam param;
        param.m_frontLightBrightness = c.ownBrightness;
        param.m_lightingFactor = c.lightingFactor;
        param.m_useGlobalOverrides = c.followsOverrides;
        GFXAdapter::GlobalOverrides overrides;
        overrides.m_frontLightAdded = c.brightnessAdded;
        m_adapter->setGlobalOverrides(overrides);
        m_adapter->setGFXPrimitiveParameters(&param, RenderPassContext());
        lights().setAmbientColor(c.ambient);
        m_adapter->m_uploads.clear();

        lights().setMaterialLighting(nullptr);

        ASSERT_EQ(m_adapter->m_uploads.size(), 1u);
        const LightingAdapter::Upload& upload = m_adapter->m_uploads[0];
        EXPECT_EQ(upload.firstRegister, 100u);
        ASSERT_EQ(upload.registerCount, 3u);
        for (u32 i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(upload.values[i], c.expected[i]) << "component " << i;
        for (u32 i = 4; i < 12; ++i)
            EXPECT_EQ(upload.values[i], 0.0f) << "value " << i;
    }
}

TEST_F(LightingTest, ClearColorParameterWritesTheLightColoursUntilTheNextReset)
{
    const Color ambient(0.1f, 0.2f, 0.3f, 1.0f);
    const Color second(0.4f, 0.5f, 0.6f, 1.0f);
    SubRenderParam_ClearColor clear;
    clear.m_ambientColor = ambient;
    clear.m_secondLightColor = second;
    clear.apply();
    EXPECT_EQ(lights().getAmbientColor(), ambient);
    EXPECT_EQ(lights().getSecondLightColor(), second);
    EXPECT_EQ(m_adapter->getLightAmbientColor(), ambient);

    // The view brackets leave the colours alone; the frame start resets them.
    lights().beginViewDisplay();
    lights().endDisplay3D();
    EXPECT_EQ(lights().getAmbientColor(), ambient);
    lights().beginDisplay(1.0f / 60.0f);
    EXPECT_EQ(lights().getAmbientColor(), Color(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(lights().getSecondLightColor(), Color(0.0f, 0.0f, 0.0f, 1.0f));
}

TEST_F(LightingTest, WithoutADefaultShaderGroupNoDefineIsSwitchedOff)
{
    const GFX_LightManager_Base base(m_adapter);
    EXPECT_EQ(base.getDisabledDefines(), 0u);
    EXPECT_EQ(lights().getDisabledDefines(), 0u);
}

TEST_F(LightingTest, MaskResolvePrimitiveDrawsNothing)
{
    MaskResolvePrimitive primitive;
    EXPECT_EQ(primitive.getType(), GFXPrimitive::Type_MaskResolve);
    m_adapter->clearRecords();
    primitive.directDraw(RenderPassContext(), m_adapter, 0.0f, 1.0f, 0.0f);
    primitive.directDraw(RenderPassContext(), nullptr, 0.0f, 1.0f, 0.0f);
    EXPECT_EQ(m_adapter->getRecordCount(), 0u) << m_adapter->dump().cStr();
}

class ScreenTransitionRecordingTest : public LightingTest
{
protected:
    ClockSystemAdapter m_system;
    GFXAdapter_screenTransitionManager m_transition{m_adapter};
};

TEST_F(ScreenTransitionRecordingTest, CurvesShapeTheFactorHalfwayThrough)
{
    const struct
    {
        GFXAdapter_screenTransitionManager::Curve curve;
        f32 factor;
    } cases[] = {
        {GFXAdapter_screenTransitionManager::Curve_Linear, 0.5f},
        {GFXAdapter_screenTransitionManager::Curve_FourthRoot, std::pow(0.5f, 0.25f)},
        {GFXAdapter_screenTransitionManager::Curve_FourthPower, 0.0625f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.curve);
        m_adapter->m_factors.clear();
        m_system.m_now = 100.0;
        m_transition.start(2.0f, Color(0.0f, 0.0f, 0.0f, 1.0f), c.curve);
        m_transition.render(); // copies and starts the clock
        m_system.m_now = 101.0;
        m_transition.update();
        m_transition.render();
        ASSERT_EQ(m_adapter->m_factors.size(), 1u);
        EXPECT_FLOAT_EQ(m_adapter->m_factors[0], c.factor);
        m_system.m_now = 103.0;
        m_transition.update();
        EXPECT_EQ(m_transition.getState(), GFXAdapter_screenTransitionManager::State_Idle);
    }
}

TEST_F(ScreenTransitionRecordingTest, LifeCycleFromRequestToIdle)
{
    // Nothing happens before a transition is armed.
    m_transition.update();
    m_transition.render();
    EXPECT_EQ(m_adapter->m_copies, 0u);
    EXPECT_TRUE(m_adapter->m_factors.empty());
    EXPECT_EQ(m_transition.getState(), GFXAdapter_screenTransitionManager::State_None);

    m_system.m_now = 10.0;
    m_transition.start(1.0f);
    EXPECT_FALSE(m_transition.isDisplaying()) << "requested, not yet copied";
    m_transition.update();
    EXPECT_EQ(m_transition.getState(), GFXAdapter_screenTransitionManager::State_Requested);

    m_transition.render();
    EXPECT_EQ(m_adapter->m_copies, 1u);
    EXPECT_TRUE(m_adapter->m_factors.empty()) << "the copying frame draws nothing";
    EXPECT_TRUE(m_transition.isDisplaying());

    m_system.m_now = 10.25;
    m_transition.update();
    m_transition.render();
    m_system.m_now = 11.0; // exactly the duration: still displaying
    m_transition.update();
    m_transition.render();
    EXPECT_TRUE(m_transition.isDisplaying());
    ASSERT_EQ(m_adapter->m_factors.size(), 2u);
    EXPECT_FLOAT_EQ(m_adapter->m_factors[0], 0.25f);
    EXPECT_FLOAT_EQ(m_adapter->m_factors[1], 1.0f);

    m_system.m_now = 11.5;
    m_transition.update();
    EXPECT_FALSE(m_transition.isDisplaying());
    EXPECT_EQ(m_transition.getState(), GFXAdapter_screenTransitionManager::State_Idle);
    m_transition.render();
    EXPECT_EQ(m_adapter->m_factors.size(), 2u) << "the ending frame draws nothing";
    EXPECT_EQ(m_adapter->m_copies, 1u);
}

TEST_F(ScreenTransitionRecordingTest, ZeroDurationCopiesAndEndsWithoutDrawing)
{
    m_system.m_now = 5.0;
    m_transition.start(0.0f);
    m_transition.render();
    m_system.m_now = 5.0 + 1.0 / 60.0;
    m_transition.update();
    m_transition.render();
    EXPECT_EQ(m_adapter->m_copies, 1u);
    EXPECT_TRUE(m_adapter->m_factors.empty());
    EXPECT_EQ(m_transition.getState(), GFXAdapter_screenTransitionManager::State_Idle);
}

TEST(ScreenTransitionFactor, LimitsToZeroAndOneBeforeTheCurve)
{
    const struct
    {
        f32 elapsed, duration;
        u32 curve;
        f32 factor;
    } cases[] = {
        {-1.0f, 2.0f, 0, 0.0f}, {3.0f, 2.0f, 0, 1.0f}, {3.0f, 2.0f, 1, 1.0f},
        {0.0f, 0.0f, 0, 0.0f},  {1.0f, 0.0f, 2, 1.0f}, {1.0f, 2.0f, 7, 0.5f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(GFXAdapter_screenTransitionManager::computeFactor(c.elapsed, c.duration, c.curve), c.factor)
            << c.elapsed << " / " << c.duration << " curve " << c.curve;
}
} // namespace ZOR
