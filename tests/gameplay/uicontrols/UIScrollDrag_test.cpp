// The scroll physics on their own: drag resistance beyond the limits, the
// settle back to a limit, momentum limited by the overscroll room, snapping
// to whole steps, the chained settle after a momentum that overshoots, and
// the scroll-to that stops exactly on its target.

#include "gameplay/Components/UI/DragScrolling.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ZOR
{
namespace
{
constexpr f32 Min = -600.0f; // 10 entries, a window of 4, a step of 100
constexpr f32 Max = 0.0f;
constexpr f32 Dt = 1.0f / 60.0f;

DragScrolling makeScrolling(f32 margin = 80.0f)
{
    DragScrolling s;
    s.m_snapDuration = 0.5f;
    s.m_overscrollMargin = margin;
    s.m_dragThreshold = 10.0f;
    s.dragReset(0.0f);
    return s;
}

// Runs frames until no transition is left; answers the frames taken.
u32 runUntilRest(DragScrolling& s, f32& pos, f32 step, u32 limit = 1000)
{
    u32 frames = 0;
    do
    {
        pos = s.dragUpdate(pos, Min, Max, step, Dt);
        ++frames;
    } while (s.m_transition != DragScrolling::Transition_None && frames < limit);
    return frames;
}
} // namespace

TEST(UIScrollDrag, DragPastTheStartIsResistedAndSettlesBackOnAWholeUnit)
{
    DragScrolling s = makeScrolling();
    EXPECT_FALSE(s.dragMove(5.0f)); // under the threshold
    EXPECT_TRUE(s.dragMove(11.0f)); // passes it: this step's delta is not applied
    EXPECT_EQ(s.m_lastDelta, 0.0f);
    EXPECT_TRUE(s.dragMove(41.0f));
    f32 pos = s.dragUpdate(0.0f, Min, Max, 0.0f, Dt);
    EXPECT_FLOAT_EQ(pos, 10.0f); // a third of the 30 moved
    EXPECT_TRUE(s.dragEnd(41.0f));
    EXPECT_GT(s.m_speed, 0.01f);

    // Released beyond the limit: the speed is dropped, no momentum.
    pos = s.dragUpdate(pos, Min, Max, 0.0f, Dt);
    EXPECT_EQ(s.m_transition, DragScrolling::Transition_None);
    EXPECT_EQ(s.m_speed, 0.0f);
    EXPECT_FLOAT_EQ(pos, 10.0f);

    // At rest beyond the limit: a settle of snapDuration seconds.
    pos = s.dragUpdate(pos, Min, Max, 0.0f, Dt);
    EXPECT_EQ(s.m_transition, DragScrolling::Transition_Settle);
    EXPECT_FLOAT_EQ(s.m_transitionDistance, -10.0f);
    EXPECT_FLOAT_EQ(s.m_transitionDuration, 0.5f);
    f32 previousStep = 1e9f;
    u32 frames = 0;
    while (s.m_transition != DragScrolling::Transition_None && frames < 100)
    {
        const f32 before = pos;
        pos = s.dragUpdate(pos, Min, Max, 0.0f, Dt);
        ++frames;
        EXPECT_LE(pos, before);
        if (s.m_transition != DragScrolling::Transition_None)
        {
            EXPECT_LE(before - pos, previousStep + 1e-4f) << "ease-out: the steps shrink";
        }
        previousStep = before - pos;
    }
    EXPECT_NEAR(frames * Dt, 0.5f, 1.5f * Dt);
    EXPECT_EQ(pos, 0.0f);
    EXPECT_TRUE(s.transitionIsJustEnd());
    pos = s.dragUpdate(pos, Min, Max, 0.0f, Dt);
    EXPECT_FALSE(s.transitionIsJustEnd());
}

TEST(UIScrollDrag, WithoutMarginADragIsNotResisted)
{
    DragScrolling s = makeScrolling(0.0f);
    s.dragMove(20.0f);
    s.dragMove(50.0f);
    EXPECT_FLOAT_EQ(s.dragUpdate(0.0f, Min, Max, 0.0f, Dt), 30.0f);
    s.dragEnd(50.0f);
    f32 pos = s.dragUpdate(30.0f, Min, Max, 0.0f, Dt); // drops the speed
    runUntilRest(s, pos, 0.0f);
    EXPECT_EQ(pos, 0.0f);
}

TEST(UIScrollDrag, MomentumIsLimitedByTheRoomBeyondTheLimit)
{
    DragScrolling s = makeScrolling();
    s.m_speed = -2000.0f;
    EXPECT_FLOAT_EQ(s.dragUpdate(-150.0f, Min, Max, 0.0f, Dt), -150.0f);
    EXPECT_EQ(s.m_transition, DragScrolling::Transition_Momentum);
    EXPECT_FLOAT_EQ(s.m_transitionDistance, -530.0f);
    EXPECT_FLOAT_EQ(s.m_transitionDuration, (2000.0f * 530.0f / 1600.0f) / 1200.0f);
    EXPECT_EQ(s.m_speed, 0.0f);

    // It ends at -680, beyond the limit; the next frame starts a chained
    // settle that eases in and out and covers the full 80 in snapDuration.
    f32 pos = -150.0f;
    runUntilRest(s, pos, 0.0f);
    EXPECT_EQ(pos, -680.0f);
    pos = s.dragUpdate(pos, Min, Max, 0.0f, Dt);
    EXPECT_EQ(s.m_transition, DragScrolling::Transition_ChainedSettle);
    EXPECT_FLOAT_EQ(s.m_progress, -1.0f);
    EXPECT_FLOAT_EQ(s.m_transitionDistance, 40.0f);
    EXPECT_FLOAT_EQ(s.m_transitionDuration, 0.25f);
    const f32 first = s.dragUpdate(pos, Min, Max, 0.0f, Dt) - pos;
    pos += first;
    u32 frames = 1 + runUntilRest(s, pos, 0.0f);
    EXPECT_EQ(pos, Min);
    EXPECT_NEAR(frames * Dt, 0.5f, 2.0f * Dt);
    EXPECT_LT(first, 80.0f / 30.0f) << "a chained settle starts slowly";
}

TEST(UIScrollDrag, NoMomentumWithoutSpeedOrAtALimit)
{
    const struct
    {
        f32 speed;
        f32 pos;
    } cases[] = {{0.01f, -300.0f}, {-0.01f, -300.0f}, {-500.0f, Min}, {500.0f, Max}, {-500.0f, -700.0f}};
    for (const auto& c : cases)
    {
        DragScrolling s = makeScrolling();
        s.m_speed = c.speed;
        s.dragUpdate(c.pos, Min, Max, 0.0f, Dt);
        EXPECT_NE(s.m_transition, DragScrolling::Transition_Momentum) << c.speed << " at " << c.pos;
    }
}

TEST(UIScrollDrag, SnappingTargetsWholeSteps)
{
    const struct
    {
        f32 speed;
        f32 pos;
        f32 target;
    } cases[] = {{-300.0f, -130.0f, -200.0f},
                 {300.0f, -130.0f, -100.0f},
                 {0.0f, -130.0f, -100.0f},
                 {0.0f, -160.0f, -200.0f},
                 {0.0f, -100.005f, -100.005f}};
    for (const auto& c : cases)
    {
        DragScrolling s = makeScrolling();
        s.m_speed = c.speed;
        f32 pos = s.dragUpdate(c.pos, Min, Max, 100.0f, Dt);
        if (s.m_transition == DragScrolling::Transition_None)
            pos = s.dragUpdate(pos, Min, Max, 100.0f, Dt);
        if (s.m_transition != DragScrolling::Transition_None)
            runUntilRest(s, pos, 100.0f);
        EXPECT_FLOAT_EQ(pos, c.target) << c.speed << " from " << c.pos;
    }
}

TEST(UIScrollDrag, ScrollToStopsExactlyOnTarget)
{
    DragScrolling s = makeScrolling();
    s.dragTo(0.0f, -300.0f);
    EXPECT_EQ(s.m_transition, DragScrolling::Transition_ScrollTo);
    EXPECT_FLOAT_EQ(s.m_transitionDistance, -300.0f);
    f32 pos = 0.0f;
    runUntilRest(s, pos, 0.0f);
    EXPECT_EQ(pos, -300.0f);

    // A drag cancels a running transition.
    s.dragTo(pos, 0.0f);
    s.dragMove(3.0f);
    EXPECT_EQ(s.m_transition, DragScrolling::Transition_None);
    EXPECT_FLOAT_EQ(s.m_progress, -1.0f);
}
} // namespace ZOR
