// Screen transitions run by the adapter's manager over frames, with the
// system adapter's clock set by the test: the frame after start() copies the
// old picture without drawing, the following frames draw the copy with the
// curve's factor of the time elapsed, and the first frame past the duration
// draws nothing.

#include "GLAdapterFixture.h"
#include "PixelColours.h"

#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/display/GFXAdapter_screenTransitionManager.h"

#include <cstdio>
#include <string>
#include <vector>

namespace ZOR
{
namespace
{
using Manager = GFXAdapter_screenTransitionManager;

using Test::kScreenHeight;
using Test::kScreenWidth;
constexpr u32 AllBuffers = GFXAdapter::GFX_CLEAR_COLOR | GFXAdapter::GFX_CLEAR_ZBUFFER | GFXAdapter::GFX_CLEAR_STENCIL;

// The process clock in milliseconds, set by the test.
i64 s_clockMs = 0;
i64 readTestClock(void*)
{
    return s_clockMs;
}

// A system adapter whose time is the process clock (as the platform's is).
class ClockSystem : public SystemAdapter
{
public:
    f64 getTime() override { return readClockSeconds(); }
    String8 userName() const override { return String8("test"); }
    String8 dateTime() const override { return String8("now"); }
};

struct RGB
{
    f32 r, g, b;
};

class ScreenTransitionTest : public Test::GLAdapterTest
{
protected:
    void SetUp() override
    {
        GLAdapterTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        if (m_adapter->getColorBuffer(0).m_glName == 0)
            m_adapter->createRenderBuffers();
        ASSERT_NE(m_adapter->getColorBuffer(0).m_glName, 0u);
        SystemAdapter::setPerformanceClock(&readTestClock, 1000, nullptr);
        m_system = new ClockSystem();
    }
    void TearDown() override
    {
        delete m_system;
        SystemAdapter::setPerformanceClock(nullptr, 0, nullptr);
        GLAdapterTest::TearDown();
    }

    // One frame at 'seconds': the frame start advances the manager, the
    // scene (render buffer 0) and the screen show 'scene', then the 2D step
    // renders the transition. Answers the screen's centre pixel.
    u32 frame(f64 seconds, const RGB& scene)
    {
        s_clockMs = static_cast<i64>(seconds * 1000.0 + 0.5);
        Manager& manager = m_adapter->getScreenTransitionManager();
        manager.update();
        GFXAdapter_OpenGLES2::TextureBuffer* buffer = m_adapter->getRenderBuffer(0);
        m_adapter->setRenderBuffers(buffer, nullptr);
        m_adapter->setupViewport(0, 0, i32(buffer->m_width), i32(buffer->m_height));
        m_adapter->clear(AllBuffers, scene.r, scene.g, scene.b, 1.0f);
        m_adapter->setRenderBuffers(nullptr, nullptr);
        m_adapter->setupViewport(0, 0, i32(kScreenWidth), i32(kScreenHeight));
        m_adapter->clear(AllBuffers, scene.r, scene.g, scene.b, 1.0f);
        manager.render();
        return ZOR::Test::pixelAt(readBack(), kScreenWidth, 20, 10);
    }

    static void expectRGBNear(u32 pixel, u32 r, u32 g, u32 b)
    {
        char text[16];
        std::snprintf(text, sizeof text, "%08X", pixel);
        EXPECT_NEAR(double(pixel >> 24), double(r), 2.0) << text;
        EXPECT_NEAR(double((pixel >> 16) & 0xFF), double(g), 2.0) << text;
        EXPECT_NEAR(double((pixel >> 8) & 0xFF), double(b), 2.0) << text;
    }

    ClockSystem* m_system = nullptr;
};

TEST_F(ScreenTransitionTest, FramesFollowTheCurveUntilTheDurationEnds)
{
    const RGB red{1.0f, 0.0f, 0.0f};
    const RGB green{0.0f, 1.0f, 0.0f};
    struct Expected
    {
        u32 r, g, b;
    };
    struct Case
    {
        Manager::Curve curve;
        // The screen 0.5 s and 1.5 s into a 2 s transition from a red
        // picture through black to a green one: the red copy darkened up
        // to half way, then a fading black veil over the green scene.
        Expected at05, at15;
    };
    const Case cases[] = {
        {Manager::Curve_Linear, {128, 0, 0}, {64, 191, 64}},       // t 0.25, 0.75
        {Manager::Curve_FourthRoot, {62, 167, 62}, {30, 250, 30}}, // t 0.707, 0.931
        {Manager::Curve_FourthPower, {253, 0, 0}, {94, 0, 0}},     // t 0.0039, 0.316
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.curve);
        Manager& manager = m_adapter->getScreenTransitionManager();
        // The old picture; the transition is armed before its 2D step.
        frame(9.0, red);
        manager.start(2.0f, Color(0.0f, 0.0f, 0.0f, 1.0f), c.curve);
        EXPECT_EQ(manager.getState(), u32(Manager::State_Requested));
        EXPECT_FALSE(manager.isDisplaying());
        // That frame copies the picture and draws nothing over it.
        s_clockMs = 10000;
        manager.render();
        expectRGBNear(ZOR::Test::pixelAt(readBack(), kScreenWidth, 20, 10), 255, 0, 0);
        EXPECT_TRUE(manager.isDisplaying());

        expectRGBNear(frame(10.5, green), c.at05.r, c.at05.g, c.at05.b);
        EXPECT_FLOAT_EQ(manager.getElapsed(), 0.5f);
        expectRGBNear(frame(11.5, green), c.at15.r, c.at15.g, c.at15.b);
        // At the duration itself it still draws (the factor's end, 1): the
        // new scene unveiled.
        expectRGBNear(frame(12.0, green), 0, 255, 0);
        EXPECT_TRUE(manager.isDisplaying());
        // Past it the transition ends in the frame start: nothing is drawn.
        expectRGBNear(frame(12.1, green), 0, 255, 0);
        EXPECT_EQ(manager.getState(), u32(Manager::State_Idle));
        EXPECT_FALSE(manager.isDisplaying());
    }
}

TEST_F(ScreenTransitionTest, ZeroDurationCopiesAndEndsWithoutDrawing)
{
    Manager& manager = m_adapter->getScreenTransitionManager();
    const RGB blue{0.0f, 0.0f, 1.0f};
    frame(1.0, {1.0f, 0.0f, 0.0f});
    manager.start(0.0f, Color(1.0f, 1.0f, 1.0f, 1.0f), Manager::Curve_Linear);
    manager.render();
    EXPECT_TRUE(manager.isDisplaying());
    expectRGBNear(frame(1.0 + 1.0 / 30.0, blue), 0, 0, 255);
    EXPECT_EQ(manager.getState(), u32(Manager::State_Idle));
}
// The platform's clock counts seconds since 1970: the start time keeps the
// clock's precision, so the time elapsed does not depend on where the start
// falls (a single float spaces those times 128 s apart).
TEST_F(ScreenTransitionTest, ElapsedTimeIsExactWithAnEpochClock)
{
    Manager& manager = m_adapter->getScreenTransitionManager();
    const f64 starts[] = {1798675200.3, 1798675264.1, 10.25};
    for (const f64 start : starts)
    {
        SCOPED_TRACE(start);
        manager.start(1.0f, Color(0.0f, 0.0f, 0.0f, 1.0f), Manager::Curve_Linear);
        s_clockMs = static_cast<i64>(start * 1000.0 + 0.5);
        manager.render();
        s_clockMs = static_cast<i64>((start + 0.5) * 1000.0 + 0.5);
        manager.update();
        EXPECT_NEAR(manager.getElapsed(), 0.5f, 1e-4f);
        EXPECT_NEAR(Manager::computeFactor(manager.getElapsed(), 1.0f, Manager::Curve_Linear), 0.5f, 1e-4f);
        EXPECT_TRUE(manager.isDisplaying());
        s_clockMs = static_cast<i64>((start + 1.1) * 1000.0 + 0.5);
        manager.update();
        EXPECT_EQ(manager.getState(), u32(Manager::State_Idle));
    }
}
} // namespace
} // namespace ZOR
