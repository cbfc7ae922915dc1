#include "core/archive/ArchiveMemory.h"
#include "core/math/BezierCurve.h"
#include "core/math/BezierCurve4.h"
#include "core/serializer/CSerializerObjectBinary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace ZOR;

namespace
{
BezierCurve::Point bezierPoint(const Vec3d& pos, const Vec3d& in, const Vec3d& out)
{
    BezierCurve::Point p;
    p.m_pos = pos;
    p.m_inCtrl = in;
    p.m_outCtrl = out;
    return p;
}
} // namespace

TEST(BezierCurve, EdgesJoinConsecutivePointsThroughTheirHandles)
{
    BezierCurve curve;
    curve.buildEdges(8);
    EXPECT_EQ(curve.getNumEdges(), 0u);

    curve.addPoint(bezierPoint(Vec3d(0, 0, 0), Vec3d(-1, 0, 0), Vec3d(1, 0, 0)));
    curve.buildEdges(8);
    EXPECT_EQ(curve.getNumEdges(), 0u);
    EXPECT_EQ(curve.getTotalLength(), 0.0f);

    // Handles on the line: each edge is straight, 3 then 2 units long.
    curve.addPoint(bezierPoint(Vec3d(3, 0, 0), Vec3d(2, 0, 0), Vec3d(4, 0, 0)));
    curve.addPoint(bezierPoint(Vec3d(3, 2, 0), Vec3d(3, 1, 0), Vec3d(3, 3, 0)));
    curve.buildEdges(16);
    ASSERT_EQ(curve.getNumEdges(), 2u);
    const BezierCurve::Edge& first = curve.getEdgeAt(0);
    EXPECT_EQ(first.m_p0, Vec3d(0, 0, 0));
    EXPECT_EQ(first.m_p1, Vec3d(1, 0, 0));
    EXPECT_EQ(first.m_p2, Vec3d(2, 0, 0));
    EXPECT_EQ(first.m_p3, Vec3d(3, 0, 0));
    const BezierCurve::Edge& second = curve.getEdgeAt(1);
    EXPECT_EQ(second.m_p1, Vec3d(4, 0, 0));
    EXPECT_EQ(second.m_p2, Vec3d(3, 1, 0));
    EXPECT_NEAR(first.m_length, 3.0f, 1e-5f);
    EXPECT_NEAR(second.m_startDist, first.m_length, 1e-6f);
    EXPECT_EQ(second.m_sampleCount, 16u);
    EXPECT_FLOAT_EQ(second.m_step, 1.0f / 16.0f);
    ASSERT_EQ(second.m_distances.size(), 16u);
    EXPECT_NEAR(second.m_distances[15], curve.getTotalLength(), 1e-5f);
    for (u32 k = 1; k < 16; ++k)
        EXPECT_GT(second.m_distances[k], second.m_distances[k - 1]);
    EXPECT_NEAR(curve.getTotalLength(), first.m_length + second.m_length, 1e-5f);
    // The second edge turns a corner: longer than the chord of 2.24 but
    // shorter than the control polygon of 1.41 + 1 + 1.
    EXPECT_GT(second.m_length, std::sqrt(5.0f));
    EXPECT_LT(second.m_length, std::sqrt(2.0f) + 2.0f);

    curve.clear();
    curve.buildEdges(4);
    EXPECT_EQ(curve.getNumEdges(), 0u);
    EXPECT_EQ(curve.getTotalLength(), 0.0f);
}

TEST(BezierCurve, PointsAreSerializedForDataPassesOnly)
{
    BezierCurve curve;
    curve.addPoint(bezierPoint(Vec3d(1, 2, 3), Vec3d(4, 5, 6), Vec3d(7, 8, 9)));
    curve.addPoint(bezierPoint(Vec3d(-1, 0, 0), Vec3d(0, 0, 0), Vec3d(0, 0, 1)));

    ArchiveMemory out;
    {
        CSerializerObjectBinary writer(&out, false);
        curve.Serialize(&writer, ESerialize_Data_Save);
    }
    // Version, count, two points of nine floats.
    ASSERT_EQ(out.getLength(), 4u + 4u + 2u * 36u);

    BezierCurve loaded;
    ArchiveMemory in(out.getData(), static_cast<i32>(out.getLength()));
    CSerializerObjectBinary reader(&in, false);
    loaded.Serialize(&reader, ESerialize_Data_Load);
    ASSERT_FALSE(reader.hasFailed());
    ASSERT_EQ(loaded.getNumPoints(), 2u);
    EXPECT_EQ(loaded.getPointAt(0).m_pos, Vec3d(1, 2, 3));
    EXPECT_EQ(loaded.getPointAt(0).m_inCtrl, Vec3d(4, 5, 6));
    EXPECT_EQ(loaded.getPointAt(0).m_outCtrl, Vec3d(7, 8, 9));
    EXPECT_EQ(loaded.getPointAt(1).m_outCtrl, Vec3d(0, 0, 1));

    ArchiveMemory checkpoint;
    {
        CSerializerObjectBinary writer(&checkpoint, false);
        curve.Serialize(&writer, ESerialize_Checkpoint_Save);
    }
    EXPECT_EQ(checkpoint.getLength(), 4u); // the version only
}

TEST(BezierEdge4, TAtDistanceInterpolatesTheSampledTableAndMovesTheCursorForward)
{
    // A straight edge 3 long with evenly spaced handles, starting 10 along
    // the curve, sampled in 4 steps: samples end at 10.75, 11.5, 12.25, 13.
    BezierEdge4<Vec3d> edge;
    edge.m_p0 = Vec3d(0, 0, 0);
    edge.m_p1 = Vec3d(1, 0, 0);
    edge.m_p2 = Vec3d(2, 0, 0);
    edge.m_p3 = Vec3d(3, 0, 0);
    edge.sample(10.0f, 4, 0.25f);
    ASSERT_NEAR(edge.m_length, 3.0f, 1e-5f);

    struct Case
    {
        f32 distance;
        f32 t;
        u32 cursor;
    };
    // Each from a fresh cursor: before the edge clamps to 0, within a step
    // interpolates, past the end gives 1 with the cursor after the table.
    const Case cases[] = {{9.0f, 0.0f, 0},    {10.0f, 0.0f, 0}, {10.375f, 0.125f, 0}, {11.0f, 1.0f / 3.0f, 1},
                          {12.25f, 0.75f, 2}, {13.0f, 1.0f, 3}, {13.5f, 1.0f, 4}};
    for (const Case& c : cases)
    {
        u32 cursor = 0;
        f32 t = -1.0f;
        edge.getTAtDistance(c.distance, cursor, t);
        EXPECT_NEAR(t, c.t, 1e-5f) << c.distance;
        EXPECT_EQ(cursor, c.cursor) << c.distance;
    }

    // The cursor only moves forward: a shorter distance asked after a longer
    // one is read from the sample the cursor stands on.
    u32 cursor = 0;
    f32 t = 0.0f;
    edge.getTAtDistance(12.0f, cursor, t);
    EXPECT_EQ(cursor, 2u);
    edge.getTAtDistance(11.0f, cursor, t);
    EXPECT_NEAR(t, 0.5f, 1e-5f);

    // An edge without samples answers 1.
    BezierEdge4<Vec3d> empty;
    cursor = 0;
    empty.getTAtDistance(0.0f, cursor, t);
    EXPECT_EQ(t, 1.0f);
}
