#pragma once

// A small engine for the framework's tests: a recording system adapter,
// graphics adapter and game interface placed in the manager registry, a
// virtual performance clock, and the framework classes with their protected
// state reachable.

#include "appFramework/iOS/ApplicationFramework_iOS.h"
#include "core/string/String8.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/GameInterface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ZOR::Test
{
// The clock the system adapter reads: ticks advanced by the test.
struct VirtualClock
{
    static constexpr i64 Frequency = 6000000; // ticks per second (divisible by 30 and 60)
    i64 now = 1000000;

    static i64 read(void* user) { return static_cast<VirtualClock*>(user)->now; }
    void install() { SystemAdapter::setPerformanceClock(&VirtualClock::read, Frequency, this); }
    static void uninstall() { SystemAdapter::setPerformanceClock(nullptr, 0, nullptr); }
};

class RecordingSystemAdapter : public SystemAdapter
{
public:
    String8 userName() const override { return String8("test user"); }
    String8 dateTime() const override { return String8("01-01_00-00"); }
    bool gameUpdateAllowed() override { return m_allowed; }
    void update(bool) override { m_calls.push_back("system.update"); }
    void present() override
    {
        ++m_presents;
        m_calls.push_back("system.present");
    }
    void setSize(int w, int h) override { m_calls.push_back("setSize " + std::to_string(w) + "x" + std::to_string(h)); }
    bool openGraphics(int, int, int, int, int, bool, bool, const String8&, bool, const String8&, bool) override
    {
        return true;
    }

    bool m_allowed = true;
    u32 m_presents = 0;
    std::vector<std::string> m_calls;
};

class RecordingGFXAdapter : public GFXAdapter
{
public:
    bool init() override { return true; }
    const char* getRenderName() override { return "TestRender"; }
    void setVertexShaderConstantF(ZOR::u32, const ZOR::f32*, ZOR::u32) override {}
    void setPixelShaderConstantF(ZOR::u32, const ZOR::f32*, ZOR::u32) override {}
    void drawViewFrame(ZOR::View&) override {}
    void beginDisplay(f32) override { m_calls.push_back("beginDisplay"); }
    void endDisplay() override { m_calls.push_back("endDisplay"); }
    void beginViewDisplay() override { m_calls.push_back("beginViewDisplay"); }
    void endViewDisplay() override { m_calls.push_back("endViewDisplay"); }
    // The steps of drawing a view are the base adapter's own; each is seen
    // through a call only it makes: the 3D pass's target (drawPrimitives),
    // the post effects' shader share (drawAfterFX) and the 2D bracket
    // (draw2DPrimitives).
    void setRenderTargetForPass(GFX_ZLIST_PASS_TYPE pass, bool) override
    {
        if (pass == GFX_ZLIST_PASS_3D)
            onDrawPrimitives();
    }
    void setShaderRepartition(f32 ratio) override
    {
        if (ratio == 95.0f)
            onDrawAfterFX();
    }
    void beginGPUEvent(const char*, GPU_MARKER marker) override
    {
        if (marker == GPU_MARKER_2DPrimitives)
            onDraw2DPrimitives();
    }
    virtual void onDrawPrimitives() { m_calls.push_back("drawPrimitives"); }
    virtual void onDrawAfterFX() { m_calls.push_back("drawAfterFX"); }
    virtual void onDraw2DPrimitives() { m_calls.push_back("draw2DPrimitives"); }
    void cleanBufferEndOfFrame() override { m_calls.push_back("cleanBufferEndOfFrame"); }

    std::vector<std::string> m_calls;
};

class RecordingGameInterface : public GameInterface
{
public:
    void onDeviceIsPortrait() override { ++m_portrait; }
    void onDeviceIsLandscape() override { ++m_landscape; }
    u32 m_portrait = 0;
    u32 m_landscape = 0;
};

// The framework with its timing state readable.
class TestFramework : public ApplicationFramework_iOS
{
public:
    using ApplicationFramework::averageFramePeriod;
    using ApplicationFramework::fastExitMode;
    using ApplicationFramework::framePeriod;
    using ApplicationFramework::nextFrameDeadline;
    using ApplicationFramework::port;
    using ApplicationFramework::recomputeCountdown;
    using ApplicationFramework::resyncThreshold;
    using ApplicationFramework::sampleCount;
    using ApplicationFramework::sampleIndex;
    using ApplicationFramework::samples;
    using ApplicationFramework::sampleSum;
};

// Clears every registry slot the fixtures fill, so the next test starts from
// the program-start registry.
inline void resetRegistryValues()
{
    Singletons& registry = *Singletons::m_this;
    registry.m_totalLogicTime = 0.0f;
    registry.m_appLoopFPS = 60.0f;
    registry.m_logicFPS = 60.0f;
    registry.m_appLoopDT = 1.0f / 60.0f;
    registry.m_logicDT = 1.0f / 60.0f;
    registry.m_fixedDT = 0.0f;
    registry.m_useFixedDT = true;
    registry.m_referenceFrameTime = 0.0f;
    registry.m_frameNumber = 0;
    registry.m_secondFrameCounter = 0;
    registry.m_startCounter = 0;
}
} // namespace ZOR::Test
