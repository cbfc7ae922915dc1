// Frame timing: the 64-sample ring of frame periods, its clamping, the
// deadline resynchronisation and the periodic rebuild of the running sum.
// The system adapter's performance counter is a virtual clock advanced by
// the test, so every value is exact.

#include "FrameworkTestSupport.h"

#include <cstring>
#include <limits>

namespace ZOR::Test
{
namespace
{
class FrameTimingTest : public ::testing::Test
{
protected:
    static constexpr i64 Period = VirtualClock::Frequency / 30; // 30 Hz loop

    void SetUp() override
    {
        resetRegistryValues();
        m_clock.install();
        Singletons::m_this->setAppLoopFPS(30.0f);
        m_framework.timingPreUpdate();
    }

    void TearDown() override
    {
        VirtualClock::uninstall();
        resetRegistryValues();
        String8::deleteThreadsData();
    }

    // One frame, `ticks` after the previous one.
    void frame(i64 ticks)
    {
        m_clock.now += ticks;
        m_framework.timingUpdateOnceInternal();
    }

    VirtualClock m_clock;
    TestFramework m_framework;
};

TEST_F(FrameTimingTest, StartSetsPeriodThresholdAndCounters)
{
    EXPECT_EQ(m_framework.getCounterFrequency(), VirtualClock::Frequency);
    EXPECT_EQ(m_framework.getStartCounter(), m_clock.now);
    EXPECT_EQ(Singletons::m_this->m_startCounter, m_clock.now);
    EXPECT_EQ(m_framework.getLastCounter(), m_clock.now);
    EXPECT_EQ(m_framework.getFramePeriod(), Period);
    EXPECT_EQ(m_framework.getResyncThreshold(), 2 * Period);
    EXPECT_EQ(m_framework.getRecomputeCountdown(), 600);
    EXPECT_EQ(m_framework.getSampleCount(), 0);

    // No average yet: the published period is the loop period.
    frame(Period);
    EXPECT_EQ(m_framework.getAverageFramePeriod(), 0.0f);
    EXPECT_EQ(Singletons::m_this->m_referenceFrameTime, 1.0f / 30.0f);
}

TEST_F(FrameTimingTest, LongGapsCountAsOnePeriod)
{
    struct Case
    {
        i64 gap;
        i64 expectedSample;
    };
    const Case cases[] = {
        {Period, Period >> 6},           {3 * Period, (3 * Period) >> 6}, // counts fully
        {4 * Period, (4 * Period) >> 6},                                  // the limit itself still counts
        {4 * Period + 1, Period >> 6},                                    // above 4 periods: one period
        {10 * Period, Period >> 6},                                       // a long stall
    };
    i32 slot = 0;
    for (const Case& c : cases)
    {
        frame(c.gap);
        EXPECT_EQ(m_framework.samples[slot], c.expectedSample) << "gap " << c.gap;
        ++slot;
    }
    EXPECT_EQ(m_framework.getSampleCount(), slot);
}

TEST_F(FrameTimingTest, AverageStartsWhenTheRingIsFull)
{
    for (int i = 0; i < 64; ++i)
        frame(Period);
    EXPECT_EQ(m_framework.getSampleCount(), 64);
    EXPECT_EQ(m_framework.getAverageFramePeriod(), 0.0f);
    EXPECT_EQ(Singletons::m_this->m_referenceFrameTime, 1.0f / 30.0f);

    // The 65th frame replaces slot 0 and publishes the average.
    frame(2 * Period);
    const i64 expectedSum = 63 * (Period >> 6) + ((2 * Period) >> 6);
    EXPECT_EQ(m_framework.getSampleSum(), expectedSum);
    EXPECT_EQ(m_framework.getSampleIndex(), 1);
    const f32 expected = static_cast<f32>(static_cast<f64>(expectedSum) / VirtualClock::Frequency);
    EXPECT_EQ(m_framework.getAverageFramePeriod(), expected);
    EXPECT_EQ(Singletons::m_this->m_referenceFrameTime, expected);

    // The write index wraps after slot 63; slot 0 still holds the long frame
    // until the next frame replaces it.
    for (int i = 0; i < 63; ++i)
        frame(Period);
    EXPECT_EQ(m_framework.getSampleIndex(), 0);
    EXPECT_EQ(m_framework.getSampleSum(), expectedSum);
    frame(Period);
    EXPECT_EQ(m_framework.getSampleIndex(), 1);
    EXPECT_EQ(m_framework.getSampleSum(), 64 * (Period >> 6));
}

TEST_F(FrameTimingTest, RunningSumIsRebuiltEvery600Frames)
{
    for (int i = 0; i < 599; ++i)
        frame(Period);
    EXPECT_EQ(m_framework.getRecomputeCountdown(), 1);
    // A drifted running sum...
    m_framework.sampleSum += 12345;
    frame(Period);
    // ...is rebuilt from the ring on the 600th frame.
    EXPECT_EQ(m_framework.getSampleSum(), 64 * (Period >> 6));
    EXPECT_EQ(m_framework.getRecomputeCountdown(), 600);
}

TEST_F(FrameTimingTest, DeadlineResynchronisesAfterAStall)
{
    const i64 start = m_clock.now;
    frame(Period);
    EXPECT_EQ(m_framework.getNextFrameDeadline(), start + Period);
    // Behind the deadline by less than two periods: the schedule is kept.
    frame(Period + Period / 2);
    EXPECT_EQ(m_framework.getNextFrameDeadline(), start + 2 * Period);
    // Two periods or more behind: the schedule restarts from now.
    frame(3 * Period);
    EXPECT_EQ(m_framework.getNextFrameDeadline(), m_clock.now + Period);
    EXPECT_EQ(m_framework.getCurrentCounter(), m_clock.now);
}

TEST(FrameTimingLoopRate, RatesWithoutAnIntegerPartGiveZeroPeriod)
{
    VirtualClock clock;
    clock.install();
    resetRegistryValues();
    // Integer part 0, negative, not a number, beyond 32 bits (from "fps").
    const f32 rates[] = {0.5f, -30.0f, std::numeric_limits<f32>::quiet_NaN(), 1e20f};
    for (f32 rate : rates)
    {
        SCOPED_TRACE(rate);
        Singletons::m_this->m_appLoopFPS = rate;
        TestFramework framework;
        framework.timingPreUpdate();
        EXPECT_EQ(framework.getFramePeriod(), 0);
        clock.now += 1000;
        framework.timingUpdateOnceInternal();
        // Every gap exceeds 4 x 0: the sample is the period, 0.
        EXPECT_EQ(framework.samples[0], 0);
    }
    Singletons::m_this->m_appLoopFPS = 59.9f; // integer part 59
    {
        TestFramework framework;
        framework.timingPreUpdate();
        EXPECT_EQ(framework.getFramePeriod(), VirtualClock::Frequency / 59);
    }
    VirtualClock::uninstall();
    resetRegistryValues();
    String8::deleteThreadsData();
}
} // namespace
} // namespace ZOR::Test
