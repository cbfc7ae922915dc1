// The frame: fixed logic step, pause, single step, time scale and speed
// factor, the metronome, the frame held by the system adapter, and the
// thread check with and without a thread manager.

#include "FrameworkTestSupport.h"

#include "core/thread/ThreadManager.h"
#include "engine/sound/MetronomeManager.h"
#include "gameplay/CheatManager.h"
#include "gameplay/Managers/GameManager.h"

#include <cstring>

namespace ZOR::Test
{
namespace
{
u32 floatBits(f32 value)
{
    u32 bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

class CountingThreadManager : public ThreadManager
{
public:
    void dumpThreadsActivity() override {}
    void unregisterThread(Thread*) override {}
    Thread* createThread(Thread::ThreadFunction, void*, const ThreadSettings&) override { return nullptr; }
    void CheckActiveThreads() override { ++m_checks; }
    u32 m_checks = 0;
};

class FrameLoopTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetRegistryValues();
        m_clock.install();
        Singletons& registry = *Singletons::m_this;
        registry.m_systemAdapter = &m_system;
        registry.m_cheatManager = &m_cheats;
        registry.m_metronomeManager = &m_metronomes;
        GameManager::s_instance = &m_game;
        registry.setAppLoopFPS(30.0f);
        m_metronomes.start(MetronomeType_Default);
        m_framework.timingPreUpdate();
    }

    void TearDown() override
    {
        Singletons& registry = *Singletons::m_this;
        registry.m_systemAdapter = nullptr;
        registry.m_cheatManager = nullptr;
        registry.m_metronomeManager = nullptr;
        registry.m_threadManager = nullptr;
        VirtualClock::uninstall();
        resetRegistryValues();
        String8::deleteThreadsData();
    }

    bool frame()
    {
        m_clock.now += VirtualClock::Frequency / 30;
        return m_framework.updateOnce();
    }

    f32 metronomeTime() const { return m_metronomes.getMetronome(MetronomeType_Default).m_totalTime; }

    VirtualClock m_clock;
    RecordingSystemAdapter m_system;
    CheatManager m_cheats;
    MetronomeManager m_metronomes;
    GameManager m_game;
    TestFramework m_framework;
};

TEST_F(FrameLoopTest, LogicAdvancesByTheFixedStep)
{
    Singletons& registry = *Singletons::m_this;
    // Whatever the measured period, the logic step is 1/30 s.
    registry.setUseFixDt(false);
    EXPECT_FALSE(frame());
    EXPECT_EQ(floatBits(registry.m_logicDT), 0x3D088889u);
    EXPECT_EQ(registry.m_totalLogicTime, 1.0f / 30.0f);
    EXPECT_EQ(m_game.getLastUpdateDt(), 1.0f / 30.0f);
    EXPECT_EQ(m_game.getUpdateCount(), 1u);
    EXPECT_EQ(metronomeTime(), 1.0f / 30.0f);
    EXPECT_EQ(registry.m_frameNumber, 1u);
    EXPECT_EQ(registry.m_secondFrameCounter, 1);
    EXPECT_EQ(m_system.m_presents, 1u);

    frame();
    EXPECT_EQ(registry.m_totalLogicTime, 1.0f / 30.0f + 1.0f / 30.0f);
    EXPECT_EQ(registry.m_frameNumber, 2u);
}

TEST_F(FrameLoopTest, SecondFrameCounterStaysAtMinusOne)
{
    Singletons::m_this->m_secondFrameCounter = -1;
    frame();
    EXPECT_EQ(Singletons::m_this->m_secondFrameCounter, -1);
    EXPECT_EQ(Singletons::m_this->m_frameNumber, 1u);
}

TEST_F(FrameLoopTest, StepIsScaledByTimeScaleAndSpeedFactor)
{
    struct Case
    {
        f32 timeScale;
        f32 speedFactor;
        f32 expected;
    };
    const Case cases[] = {
        {2.0f, 0.5f, 1.0f / 30.0f},
        {1.0f, 0.5f, (1.0f / 30.0f) * 0.5f},
        {0.25f, 1.0f, (1.0f / 30.0f) * 0.25f},
        {0.0f, 1.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        m_cheats.setTimeScale(c.timeScale);
        m_game.setSpeedFactor(c.speedFactor);
        frame();
        EXPECT_EQ(m_game.getLastUpdateDt(), c.expected) << c.timeScale << " x " << c.speedFactor;
        // The logic step itself is never scaled.
        EXPECT_EQ(floatBits(Singletons::m_this->m_logicDT), 0x3D088889u);
    }
}

TEST_F(FrameLoopTest, PauseGivesAZeroStepWhileLogicTimeAdvances)
{
    m_cheats.setPause(true);
    frame();
    EXPECT_EQ(m_game.getLastUpdateDt(), 0.0f);
    EXPECT_EQ(m_game.getUpdateCount(), 1u);
    EXPECT_EQ(Singletons::m_this->m_totalLogicTime, 1.0f / 30.0f);
    EXPECT_EQ(floatBits(Singletons::m_this->m_logicDT), 0x3D088889u);
    // The metronome does not move while paused.
    EXPECT_EQ(metronomeTime(), 0.0f);
}

TEST_F(FrameLoopTest, SingleStepRunsOneFullStepWhilePaused)
{
    m_cheats.setPause(true);
    m_cheats.setSingleStep(true);
    m_metronomes.pause(MetronomeType_Default);
    frame();
    EXPECT_EQ(m_game.getLastUpdateDt(), 1.0f / 30.0f);
    // The paused metronome advanced one logic step and is paused again.
    EXPECT_EQ(metronomeTime(), 1.0f / 30.0f);
    EXPECT_TRUE(m_metronomes.isPaused(MetronomeType_Default));
    EXPECT_FALSE(m_cheats.isSingleStep());

    // The next frame is paused again.
    frame();
    EXPECT_EQ(m_game.getLastUpdateDt(), 0.0f);
    EXPECT_EQ(metronomeTime(), 1.0f / 30.0f);
}

TEST_F(FrameLoopTest, SingleStepWithoutPauseAdvancesARunningMetronomeOnce)
{
    m_cheats.setSingleStep(true);
    frame();
    EXPECT_EQ(metronomeTime(), 1.0f / 30.0f);
    EXPECT_FALSE(m_metronomes.isPaused(MetronomeType_Default));
    EXPECT_FALSE(m_cheats.isSingleStep());
}

TEST_F(FrameLoopTest, HeldFrameRunsNoGameUpdate)
{
    m_system.m_allowed = false;
    EXPECT_FALSE(frame());
    EXPECT_EQ(m_game.getUpdateCount(), 0u);
    EXPECT_EQ(Singletons::m_this->m_frameNumber, 0u);
    EXPECT_EQ(Singletons::m_this->m_totalLogicTime, 0.0f);
    EXPECT_EQ(m_system.m_presents, 0u);
    // The system adapter still polls, and timing still runs.
    ASSERT_FALSE(m_system.m_calls.empty());
    EXPECT_EQ(m_system.m_calls.front(), "system.update");
    EXPECT_EQ(m_framework.getSampleCount(), 1);
}

TEST_F(FrameLoopTest, SkipDisplayFlagSkipsDisplayAndPresentOnce)
{
    m_system.setSkipDisplay(true);
    frame();
    EXPECT_EQ(m_system.m_presents, 0u);
    EXPECT_FALSE(m_system.getSkipDisplay());
    frame();
    EXPECT_EQ(m_system.m_presents, 1u);
}

TEST_F(FrameLoopTest, ExitRequestIsReturned)
{
    m_system.requestExit();
    EXPECT_TRUE(frame());
}

TEST_F(FrameLoopTest, ThreadCheckNeedsAThreadManager)
{
    // No thread manager in the registry: the frame runs without the check.
    ASSERT_EQ(Singletons::m_this->m_threadManager, nullptr);
    EXPECT_FALSE(frame());

    CountingThreadManager threads;
    Singletons::m_this->m_threadManager = &threads;
    frame();
    frame();
    EXPECT_EQ(threads.m_checks, 2u);
}

TEST(BootProcess, RunsStepsZeroToFourThenStops)
{
    for (u32 step = 0; step < 5; ++step)
        EXPECT_TRUE(ApplicationFramework::ToMapBootProcess(step)) << step;
    EXPECT_FALSE(ApplicationFramework::ToMapBootProcess(5));
    EXPECT_FALSE(ApplicationFramework::ToMapBootProcess(6));
}
} // namespace
} // namespace ZOR::Test
