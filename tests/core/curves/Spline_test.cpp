#include "core/archive/ArchiveMemory.h"
#include "core/math/Spline.h"
#include "core/serializer/CSerializerObjectBinary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

using namespace ZOR;

namespace
{
Spline::SplinePoint point(f32 x, f32 y, f32 time, u32 interpolation = Spline::interp_linear)
{
    return Spline::SplinePoint(Vec3d(x, y, 0.0f), time, interpolation);
}

Spline splineOf(std::initializer_list<Spline::SplinePoint> points)
{
    Spline spline;
    for (const Spline::SplinePoint& p : points)
        spline.AddSplinePoint(p, true);
    return spline;
}

std::vector<f32> timesOf(const Spline& spline)
{
    std::vector<f32> times;
    for (u32 i = 0; i < spline.GetNumPoints(); ++i)
        times.push_back(spline.GetPointAt(i).m_time);
    return times;
}

// y at x of a planar cubic Bezier, solved in doubles to full precision.
double referenceBezierY(const Vec2d& p0, const Vec2d& p1, const Vec2d& p2, const Vec2d& p3, double x)
{
    auto at = [&](double t, bool wantY)
    {
        const double s = 1.0 - t;
        const double a = wantY ? p0.y : p0.x, b = wantY ? p1.y : p1.x, c = wantY ? p2.y : p2.x, d = wantY ? p3.y : p3.x;
        return a * s * s * s + 3 * b * s * s * t + 3 * c * s * t * t + d * t * t * t;
    };
    double low = 0.0, high = 1.0;
    for (int i = 0; i < 80; ++i)
    {
        const double mid = 0.5 * (low + high);
        (at(mid, false) < x ? low : high) = mid;
    }
    return at(0.5 * (low + high), true);
}
} // namespace

TEST(Spline, EvaluationByInterpolation)
{
    struct Case
    {
        const char* what;
        Spline spline;
        f32 time;
        Vec3d expected;
        bool inside;
    };
    const Case cases[] = {
        {"one point, any later time", splineOf({point(4, 5, 2)}), 9.0f, Vec3d(4, 5, 0), true},
        {"one point, earlier time", splineOf({point(4, 5, 2)}), 0.0f, Vec3d(4, 5, 0), false},
        {"linear blend", splineOf({point(0, 0, 0), point(10, -4, 2)}), 0.5f, Vec3d(2.5f, -1, 0), true},
        {"linear exactly at the second point", splineOf({point(0, 0, 0), point(10, -4, 2)}), 2.0f, Vec3d(10, -4, 0),
         true},
        {"before the first point", splineOf({point(1, 1, 1), point(2, 2, 2)}), 0.0f, Vec3d(1, 1, 0), false},
        {"past the last point", splineOf({point(1, 1, 1), point(2, 2, 2)}), 7.0f, Vec3d(2, 2, 0), true},
        // 0.5 (-0.125 p0 + 1.125 p1 + 1.125 p2 - 0.125 p3) on y = 0, 1, 1, 0.
        {"Catmull-Rom inner span",
         splineOf({point(0, 0, 0, 1), point(1, 1, 1, 1), point(2, 1, 2, 1), point(3, 0, 3, 1)}), 1.5f,
         Vec3d(1.5f, 1.125f, 0), true},
        // The missing neighbour before point 0 is point 0 itself.
        {"Catmull-Rom first span clamps",
         splineOf({point(0, 0, 0, 1), point(1, 1, 1, 1), point(2, 1, 2, 1), point(3, 0, 3, 1)}), 0.5f,
         Vec3d(0.4375f, 0.5f, 0), true},
        {"step holds the first value", splineOf({point(1, 2, 0, 3), point(5, 6, 1)}), 0.99f, Vec3d(1, 2, 0), true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Vec3d result(99, 99, 99);
        EXPECT_EQ(c.spline.GetInterpolatedAtTime(c.time, result), c.inside);
        EXPECT_TRUE(result.isEqual(c.expected, 1e-5f)) << result.x << " " << result.y << " " << result.z;
    }
}

TEST(Spline, CubicBezierUsesTheHandlesAsOffsets)
{
    Spline::SplinePoint a = point(0, 0, 0, Spline::interp_bezier_standard);
    a.m_tangentOut = Vec3d(1, 0, 0);
    Spline::SplinePoint b = point(3, 0, 4);
    b.m_tangentIn = Vec3d(0, 3, 0);
    Spline spline = splineOf({a, b});
    // Control points (0,0), (1,0), (3,-3), (3,0) at parameter 0.5.
    Vec3d result;
    EXPECT_TRUE(spline.GetInterpolatedAtTime(2.0f, result));
    EXPECT_TRUE(result.isEqual(Vec3d(1.875f, -1.125f, 0.0f), 1e-5f));
}

TEST(Spline, BezierInTimeSolvesEachAxisForTheTime)
{
    Spline::SplinePoint a = point(0, 10, 1, Spline::interp_bezier);
    a.m_timeTangentOut = Vec3d(0.5f, 0.25f, 1.0f);
    a.m_tangentOut = Vec3d(0.0f, 2.0f, 0.0f);
    Spline::SplinePoint b = point(1, -2, 3);
    b.m_timeTangentIn = Vec3d(0.5f, 1.5f, 1.0f);
    b.m_tangentIn = Vec3d(0.0f, -1.0f, 0.0f);
    Spline spline = splineOf({a, b});
    for (f32 time : {1.0f, 1.3f, 2.0f, 2.7f})
    {
        SCOPED_TRACE(time);
        Vec3d result;
        EXPECT_TRUE(spline.GetInterpolatedAtTime(time, result));
        const double x = referenceBezierY(Vec2d(1, 0), Vec2d(1.5f, 0), Vec2d(2.5f, 1), Vec2d(3, 1), time);
        const double y = referenceBezierY(Vec2d(1, 10), Vec2d(1.25f, 12), Vec2d(1.5f, -1), Vec2d(3, -2), time);
        EXPECT_NEAR(result.x, x, 0.005);
        EXPECT_NEAR(result.y, y, 0.05);
    }
    EXPECT_NEAR(getBezierY(Vec2d(0, 0), Vec2d(0.5f, 0), Vec2d(0.5f, 1), Vec2d(1, 1), 0.5f), 0.5f, 1e-6f);
}

TEST(Spline, UnknownInterpolationAndEmptySpline)
{
    Spline spline = splineOf({point(0, 0, 0, 5), point(1, 1, 1)});
    Vec3d result(7, 8, 9);
    EXPECT_TRUE(spline.GetInterpolatedAtTime(0.5f, result));
    EXPECT_EQ(result, Vec3d(7, 8, 9));

    Spline empty;
    EXPECT_FALSE(empty.GetInterpolatedAtTime(1.0f, result));
    EXPECT_EQ(result, Vec3d(0, 0, 0));
    f32 x = 5.0f;
    Vec2d xy(5, 5);
    EXPECT_FALSE(empty.GetInterpolatedAtTimeX(1.0f, x));
    EXPECT_FALSE(empty.GetInterpolatedAtTimeXY(1.0f, xy));
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(xy, Vec2d(0, 0));
}

TEST(Spline, LoopModes)
{
    struct Case
    {
        u32 mode;
        f32 period;
        f32 time;
        f32 expected;
    };
    // x equals the time between 0 and 10.
    const Case cases[] = {
        {Spline::loop_wrap, 10, 13, 3},
        {Spline::loop_pingpong, 10, 13, 7},
        {Spline::loop_pingpong, 10, 23, 3},
        {Spline::loop_none, 10, 13, 10},
        {7, 10, 13, 10},
        {Spline::loop_wrap, 0, 13, 10},
        {Spline::loop_wrap, 10, 7, 7},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " period " << c.period << " time " << c.time);
        Spline spline = splineOf({point(0, 0, 0), point(10, 0, 10)});
        spline.setLoop(c.mode, c.period);
        f32 x = -1.0f;
        spline.GetInterpolatedAtTimeX(c.time, x);
        EXPECT_NEAR(x, c.expected, 1e-4f);
    }
}

TEST(Spline, PointsAtTime)
{
    Spline spline = splineOf({point(0, 0, 1), point(0, 0, 2), point(0, 0, 3)});
    struct Case
    {
        f32 time;
        i32 before, after;
    };
    const Case cases[] = {{0.5f, 0, -1}, {1.0f, 0, 1}, {1.5f, 0, 1}, {2.0f, 1, 2}, {2.999999f, 2, 2}, {9.0f, 2, 2}};
    for (const Case& c : cases)
    {
        i32 before = 99, after = 99;
        spline.getPointsAtTime(c.time, before, after);
        EXPECT_EQ(before, c.before) << c.time;
        EXPECT_EQ(after, c.after) << c.time;
    }
    Spline empty;
    i32 before = 99, after = 99;
    empty.getPointsAtTime(1.0f, before, after);
    EXPECT_EQ(before, 0);
    EXPECT_EQ(after, -1);
}

TEST(Spline, EditingTime)
{
    Spline spline = splineOf({point(0, 0, 1), point(0, 0, 2), point(0, 0, 3), point(0, 0, 4.99f), point(0, 0, 6)});
    spline.removeTimeAtPos(2, 3);
    EXPECT_EQ(timesOf(spline), (std::vector<f32>{1, 3}));

    spline.insertTimeAtPos(3, 2);
    EXPECT_EQ(timesOf(spline), (std::vector<f32>{1, 5}));
    spline.insertTimeAtPos(0.5f, 1);
    EXPECT_EQ(timesOf(spline), (std::vector<f32>{2, 6}));
}

TEST(Spline, ExtractSplinePoint)
{
    Spline spline = splineOf({point(0, 0, 1), point(0, 0, 2), point(0, 0, 3), point(0, 0, 4)});
    EXPECT_FALSE(spline.ExtractSplinePoint(2, 2, 0));
    EXPECT_FALSE(spline.ExtractSplinePoint(3, 1, 0));
    EXPECT_FALSE(spline.ExtractSplinePoint(1, 5, 0));
    EXPECT_EQ(spline.GetNumPoints(), 4u);
    EXPECT_TRUE(spline.ExtractSplinePoint(1, 3, -2));
    EXPECT_EQ(timesOf(spline), (std::vector<f32>{0, 1}));
    EXPECT_EQ(spline.GetPointAt(0).m_id, 1u);
}

TEST(Spline, NumberingAndCopies)
{
    Spline spline;
    Spline::SplinePoint p = point(0, 0, 0);
    spline.AddSplinePoint(p, true);
    spline.AddSplinePoint(p, true);
    EXPECT_EQ(spline.GetPointAt(1).m_id, 1u);
    EXPECT_EQ(spline.m_nextId, 2u);
    EXPECT_FLOAT_EQ(spline.m_timeStep, 0.5f);

    p.m_id = 7;
    spline.AddSplinePoint(p, false);
    EXPECT_EQ(spline.m_nextId, 8u);
    EXPECT_EQ(spline.GetPointAt(2).m_id, 7u);
    p.m_id = 3;
    spline.AddSplinePoint(p, false);
    EXPECT_EQ(spline.m_nextId, 8u);
    EXPECT_FLOAT_EQ(spline.m_timeStep, 0.25f);

    spline.setLoop(Spline::loop_pingpong, 4);
    const Spline copy(spline);
    EXPECT_EQ(copy.m_nextId, 0u);
    EXPECT_EQ(copy.GetNumPoints(), 4u);
    EXPECT_EQ(copy.GetPointAt(2).m_id, 7u);
    EXPECT_FLOAT_EQ(copy.m_timeStep, 0.25f);
    EXPECT_EQ(copy.m_loopMode, static_cast<u32>(Spline::loop_pingpong));
    EXPECT_FLOAT_EQ(copy.m_loopPeriod, 4.0f);

    EXPECT_EQ(Spline::s_emptySplinePoint.m_id, 0xFFFFFFFFu);
    EXPECT_EQ(Spline::s_emptySplinePoint.m_timeTangentIn, Vec3d(1, 1, 1));
    EXPECT_EQ(Spline::s_emptySplinePoint.m_timeTangentOut, Vec3d(1, 1, 1));
}

TEST(Spline, Split)
{
    const Spline source = splineOf({point(1, 0, 1), point(2, 0, 2), point(3, 0, 3)});
    struct Case
    {
        f32 time;
        std::vector<f32> first, second;
    };
    const Case cases[] = {
        {2.0f, {1, 2}, {0, 1}},
        {1.5f, {1}, {0.5f, 1.5f}},
        {5.0f, {1, 2, 3}, {0}},
        {0.0f, {}, {1, 2, 3}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.time);
        Spline first(source);
        Spline second(source);
        EXPECT_TRUE(Spline::split(c.time, &first, &second));
        EXPECT_EQ(timesOf(first), c.first);
        EXPECT_EQ(timesOf(second), c.second);
    }
    Spline first(source);
    Spline second(source);
    Spline::split(5.0f, &first, &second);
    EXPECT_EQ(second.GetPointAt(0).m_point, Vec3d(3, 0, 0));

    Spline empty;
    EXPECT_FALSE(Spline::split(1.0f, &empty, &second));
    EXPECT_FALSE(Spline::split(1.0f, &first, nullptr));
    EXPECT_FALSE(Spline::split(1.0f, nullptr, &second));
}

namespace
{
void putU32(std::vector<u8>& bytes, u32 v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<u8>(v >> shift));
}
void putF32(std::vector<u8>& bytes, f32 f)
{
    u32 v;
    std::memcpy(&v, &f, 4);
    putU32(bytes, v);
}
void putPoint(std::vector<u8>& bytes, const f32 (&floats)[16], u32 interpolation)
{
    for (f32 f : floats)
        putF32(bytes, f);
    putU32(bytes, interpolation);
}
} // namespace

// The stream written by hand: version, point count, per point position,
// time, the four handles and the interpolation; then loop mode and period.
TEST(Spline, BinaryFormAndRenumberingOnLoad)
{
    std::vector<u8> expected;
    putU32(expected, 1);
    putU32(expected, 2);
    putPoint(expected, {1, 2, 3, 0.5f, 4, 5, 6, 1, 1, 1, 7, 8, 9, 2, 2, 2}, 2);
    putPoint(expected, {-1, -2, -3, 1.5f, 0, 0, 0, 1, 1, 1, 0, 0, 0, 1, 1, 1}, 4);
    putU32(expected, 2);
    putF32(expected, 6.5f);

    Spline spline;
    Spline::SplinePoint a(Vec3d(1, 2, 3), 0.5f, Spline::interp_bezier);
    a.m_tangentIn = Vec3d(4, 5, 6);
    a.m_tangentOut = Vec3d(7, 8, 9);
    a.m_timeTangentOut = Vec3d(2, 2, 2);
    spline.AddSplinePoint(a, true);
    spline.AddSplinePoint(Spline::SplinePoint(Vec3d(-1, -2, -3), 1.5f, Spline::interp_bezier_standard), true);
    spline.setLoop(Spline::loop_pingpong, 6.5f);

    ArchiveMemory out;
    {
        CSerializerObjectBinary writer(&out, false);
        spline.Serialize(&writer, ESerialize_Data_Save);
        EXPECT_FALSE(writer.hasFailed());
    }
    ASSERT_EQ(std::vector<u8>(out.getData(), out.getData() + out.getLength()), expected);

    Spline loaded;
    loaded.m_nextId = 5;
    ArchiveMemory in(expected.data(), static_cast<i32>(expected.size()));
    CSerializerObjectBinary reader(&in, false);
    loaded.Serialize(&reader, ESerialize_Data_Load);
    ASSERT_FALSE(reader.hasFailed());
    ASSERT_EQ(loaded.GetNumPoints(), 2u);
    EXPECT_EQ(loaded.GetPointAt(0).m_tangentOut, Vec3d(7, 8, 9));
    EXPECT_EQ(loaded.GetPointAt(0).m_timeTangentOut, Vec3d(2, 2, 2));
    EXPECT_EQ(loaded.GetPointAt(1).m_interpolation, static_cast<u32>(Spline::interp_bezier_standard));
    EXPECT_EQ(loaded.GetPointAt(0).m_id, 5u);
    EXPECT_EQ(loaded.GetPointAt(1).m_id, 6u);
    EXPECT_EQ(loaded.m_nextId, 7u);
    EXPECT_EQ(loaded.m_loopMode, static_cast<u32>(Spline::loop_pingpong));
    EXPECT_FLOAT_EQ(loaded.m_loopPeriod, 6.5f);
}

TEST(Spline, TruncatedStreamFailsTheRead)
{
    std::vector<u8> bytes;
    putU32(bytes, 1);
    putU32(bytes, 1000); // far more points than the bytes hold
    putF32(bytes, 1.0f);
    Spline loaded;
    ArchiveMemory in(bytes.data(), static_cast<i32>(bytes.size()));
    CSerializerObjectBinary reader(&in, false);
    loaded.Serialize(&reader, ESerialize_Data_Load);
    EXPECT_TRUE(reader.hasFailed());
    EXPECT_EQ(loaded.GetNumPoints(), 0u);
}
