// Trajectory segment geometry (jump arcs, rounded corners, facing arcs) and
// the step of a follower along one segment.

#include "gameplay/Components/Trajectory/TrajectorySegment.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ZOR;

namespace
{
void expectNear(const Vec3d& actual, const Vec3d& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TrajectorySegmentPoints line(u32 type, const Vec3d& start, const Vec3d& end)
{
    TrajectorySegmentPoints points;
    points.m_type = type;
    points.m_start = start;
    points.m_end = end;
    return points;
}

TEST(TrajectorySegment, JumpArcsRaiseTheirControlPoints)
{
    struct Case
    {
        u32 type;
        Vec3d p1;
        Vec3d p2;
    };
    const Case cases[] = {
        {TrajectoryType::Jump, Vec3d(5.f, 5.f, 0.f), Vec3d(8.f, 5.f, 0.f)},
        {TrajectoryType::FlatJump, Vec3d(5.f, 5.f, 0.f), Vec3d(6.f, 0.f, 0.f)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        TrajectorySegment segment;
        TrajectorySegmentPoints points = line(c.type, Vec3d::Zero(), Vec3d(10.f, 0.f, 0.f));
        points.m_startCurved = points.m_endCurved = true; // never for arcs
        points.m_hasPrevious = true;
        points.m_startRadius = 3.f;
        segment.build(points);
        expectNear(segment.m_p1, c.p1);
        expectNear(segment.m_p2, c.p2);
        EXPECT_FALSE(segment.m_startCurved);
        EXPECT_FLOAT_EQ(segment.getTotalLength(), 10.f);
        expectNear(segment.getPosAt(0.f), Vec3d::Zero());
        expectNear(segment.getPosAt(10.f), Vec3d(10.f, 0.f, 0.f));
        expectNear(segment.getDirAt(5.f), Vec3d(1.f, 0.f, 0.f));
    }
}

TEST(TrajectorySegment, CornersAreRoundedByTheNodeRadius)
{
    TrajectorySegmentPoints points = line(TrajectoryType::Walk, Vec3d::Zero(), Vec3d(0.f, 10.f, 0.f));
    points.m_hasPrevious = true;
    points.m_previous = Vec3d(-10.f, 0.f, 0.f);
    points.m_startRadius = 2.f;

    TrajectorySegment sharp;
    sharp.build(points);
    EXPECT_FLOAT_EQ(sharp.getTotalLength(), 10.f);
    expectNear(sharp.getPosAt(0.f), Vec3d::Zero());

    points.m_startCurved = true;
    TrajectorySegment rounded;
    rounded.build(points);
    // Second half of the corner (-2,0) (0,0) (0,2).
    expectNear(rounded.m_startCurve.m_p0, Vec3d(-0.5f, 0.5f, 0.f));
    expectNear(rounded.m_startCurve.m_p2, Vec3d(0.f, 2.f, 0.f));
    EXPECT_FLOAT_EQ(rounded.m_straightLength, 8.f);
    EXPECT_GT(rounded.m_startLength, 1.5f);
    EXPECT_LT(rounded.m_startLength, 2.f);
    expectNear(rounded.getPosAt(0.f), Vec3d(-0.5f, 0.5f, 0.f));
    expectNear(rounded.getPosAt(rounded.m_startLength + 4.f), Vec3d(0.f, 6.f, 0.f));
    expectNear(rounded.getPosAt(rounded.getTotalLength()), Vec3d(0.f, 10.f, 0.f));
}

TEST(TrajectorySegment, FacingArcTurnsFromTheWayIn)
{
    // No previous node: the arc starts from the angle of (1, 0) plus pi.
    TrajectorySegment segment;
    segment.build(line(TrajectoryType::FacingArc, Vec3d::Zero(), Vec3d(0.f, 4.f, 0.f)));
    expectNear(segment.getDirAt(0.f), Vec3d(-1.f, 0.f, 0.f));
    const f32 halfway = 3.1415927f + 0.5f * (3.1415927f / 2.f - 3.1415927f);
    expectNear(segment.getDirAt(2.f), Vec3d(std::cos(halfway), std::sin(halfway), 0.f));
}

TEST(TrajectorySegment, MoveStepsAlongAndPassesTheEnd)
{
    struct Case
    {
        const char* name;
        TrajectorySegmentPoints points;
        f32 distance;
        bool clampToEnd;
        bool passed;
        f32 ratio;
    };
    const Vec3d e(10.f, 0.f, 0.f);
    const Case cases[] = {
        {"inside", line(TrajectoryType::Walk, Vec3d::Zero(), e), 2.5f, false, false, 0.25f},
        {"overshoot dropped", line(TrajectoryType::Walk, Vec3d::Zero(), e), 25.f, false, true, 1.f},
        {"clamped to the end", line(TrajectoryType::Walk, Vec3d::Zero(), e), 25.f, true, false, 1.f},
        {"teleport", line(TrajectoryType::Teleport, Vec3d::Zero(), e), 0.f, false, true, 1.f},
        {"zero length", line(TrajectoryType::Walk, e, e), 0.f, false, true, 1.f},
        {"zero-length arc", line(TrajectoryType::FacingArc, e, e), 0.f, false, true, 1.f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TrajectorySegment segment;
        segment.build(c.points);
        TrajectoryProgress progress;
        progress.m_distance = c.distance;
        Vec3d pos;
        Vec3d dir;
        bool flip = false;
        EXPECT_EQ(moveOnSegment(segment, progress, c.clampToEnd, false, pos, dir, flip), c.passed);
        EXPECT_FLOAT_EQ(progress.m_ratio, c.ratio);
        if (c.passed)
            EXPECT_FLOAT_EQ(progress.m_distance, 0.f);
        else
            expectNear(pos, Vec3d(10.f * c.ratio, 0.f, 0.f));
    }
}

TEST(TrajectorySegment, FlipTogglesOnceAtHalfWayAndFacingReverses)
{
    TrajectorySegment segment;
    segment.build(line(TrajectoryType::ReversedFacingArc, Vec3d::Zero(), Vec3d(10.f, 0.f, 0.f)));
    TrajectoryProgress progress;
    Vec3d pos;
    Vec3d dir;
    bool flip = false;
    int toggles = 0;
    for (f32 d = 1.f; d <= 9.f; d += 1.f)
    {
        const bool before = flip;
        progress.m_distance = d;
        moveOnSegment(segment, progress, false, true, pos, dir, flip);
        toggles += before != flip ? 1 : 0;
    }
    EXPECT_EQ(toggles, 1);
    EXPECT_TRUE(progress.m_reverseFacing);
    // Arriving along +x, reversed: the direction points back.
    progress.m_distance = 10.f;
    moveOnSegment(segment, progress, false, false, pos, dir, flip);
    expectNear(dir, Vec3d(-1.f, 0.f, 0.f));
}
} // namespace
