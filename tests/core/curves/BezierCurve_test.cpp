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

TEST(BezierEdge4, TAtDistanceInterpolatesInsideTheSampleAndMovesTheCursorForward)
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
        f32 fraction;
        u32 cursor;
    };
    // Each from a fresh cursor. Before the edge: the first sample,
    // extrapolated; a distance equal to a sample's end is in that sample;
    // past the end: t 1, fraction 1, cursor on the last sample.
    const Case cases[] = {{9.25f, -0.25f, -1.0f, 0},
                          {10.0f, 0.0f, 0.0f, 0},
                          {10.375f, 0.125f, 0.5f, 0},
                          {10.75f, 0.25f, 1.0f, 0},
                          {11.0f, 1.0f / 3.0f, 1.0f / 3.0f, 1},
                          {13.0f, 1.0f, 1.0f, 3},
                          {13.5f, 1.0f, 1.0f, 3}};
    for (const Case& c : cases)
    {
        u32 cursor = 0;
        f32 fraction = -5.0f;
        const f32 t = edge.getTAtDistance(c.distance, cursor, fraction);
        EXPECT_NEAR(t, c.t, 1e-5f) << c.distance;
        EXPECT_NEAR(fraction, c.fraction, 1e-5f) << c.distance;
        EXPECT_EQ(cursor, c.cursor) << c.distance;
    }

    // The cursor only moves forward: a shorter distance asked after a longer
    // one is read (extrapolated) from the sample the cursor stands on.
    u32 cursor = 0;
    f32 fraction = 0.0f;
    edge.getTAtDistance(12.0f, cursor, fraction);
    EXPECT_EQ(cursor, 2u);
    const f32 t = edge.getTAtDistance(11.0f, cursor, fraction);
    EXPECT_EQ(cursor, 2u);
    EXPECT_LT(fraction, 0.0f);
    EXPECT_NEAR(t, 0.25f * (2.0f + fraction), 1e-5f);

    // An edge without samples has none to stop in: past the last sample,
    // with the cursor on sample count - 1, never reading a table.
    BezierEdge4<Vec3d> empty;
    cursor = 7;
    EXPECT_EQ(empty.getTAtDistance(0.0f, cursor, fraction), 1.0f);
    EXPECT_EQ(cursor, 0xFFFFFFFFu);
    EXPECT_EQ(fraction, 1.0f);
}

TEST(BezierEdge4, ZeroLengthSamplesAndDistanceAtT)
{
    // All control points equal: every sample has zero length; the fraction
    // is 0, not a division by zero.
    BezierEdge4<Vec3d> point;
    point.m_p0 = point.m_p1 = point.m_p2 = point.m_p3 = Vec3d(0, 0, 0);
    point.sample(5.0f, 10, 0.1f);
    EXPECT_EQ(point.m_length, 0.0f);
    u32 cursor = 0;
    f32 fraction = -1.0f;
    const f32 t = point.getTAtDistance(5.0f, cursor, fraction);
    EXPECT_EQ(fraction, 0.0f);
    EXPECT_EQ(t, 0.0f);

    // A bent edge with 10 samples: 0.25 lies halfway between entries 1 and 2;
    // 1 answers start + length exactly; t outside [0, 1] is clamped.
    BezierEdge4<Vec3d> edge;
    edge.m_p0 = Vec3d(0, 0, 0);
    edge.m_p1 = Vec3d(1, 2, 0);
    edge.m_p2 = Vec3d(3, 2, 0);
    edge.m_p3 = Vec3d(4, 0, 0);
    edge.sample(1.0f, 10, 0.1f);
    EXPECT_NEAR(edge.getDistanceAtT(0.25f), 0.5f * (edge.m_distances[1] + edge.m_distances[2]), 1e-5f);
    EXPECT_EQ(edge.getDistanceAtT(1.0f), edge.m_startDist + edge.m_length);
    EXPECT_NEAR(edge.getDistanceAtT(0.05f), 1.0f + 0.5f * (edge.m_distances[0] - 1.0f), 1e-5f);
    EXPECT_EQ(edge.getDistanceAtT(0.0f), 1.0f);
    EXPECT_EQ(edge.getDistanceAtT(-3.0f), 1.0f);
    EXPECT_EQ(edge.getDistanceAtT(7.0f), edge.m_startDist + edge.m_length);

    // The parameter advances by repeated addition of the step: the last
    // sample is taken where the summed steps end, not at t = 1 exactly.
    BezierEdge4<f32> line;
    line.m_p0 = 0.0f;
    line.m_p1 = 1.0f;
    line.m_p2 = 2.0f;
    line.m_p3 = 3.0f;
    line.sample(0.0f, 10, 0.1f);
    f32 summed = 0.0f;
    for (u32 i = 0; i < 10; ++i)
        summed += 0.1f;
    EXPECT_EQ(line.m_distances[9], line.getPos(summed));
}

TEST(BezierEdge4, ScalarEdgesMeasureSignedChanges)
{
    struct Case
    {
        f32 from;
        f32 to;
        f32 length;
    };
    const Case cases[] = {{2.0f, 5.0f, 3.0f}, {5.0f, 2.0f, -3.0f}};
    for (const Case& c : cases)
    {
        BezierEdge4<f32> edge;
        edge.m_p0 = c.from;
        edge.m_p1 = c.from + (c.to - c.from) / 3.0f;
        edge.m_p2 = c.from + 2.0f * (c.to - c.from) / 3.0f;
        edge.m_p3 = c.to;
        edge.sample(1.0f, 6, 1.0f / 6.0f);
        EXPECT_NEAR(edge.m_length, c.length, 1e-5f) << c.from;
        EXPECT_NEAR(edge.m_distances[5], 1.0f + c.length, 1e-5f) << c.from;
        for (u32 i = 1; i < 6; ++i)
            EXPECT_EQ(edge.m_distances[i] > edge.m_distances[i - 1], c.length > 0.0f) << c.from << " " << i;
    }

    // A rising scalar curve maps one unit onto another: the lookup inverts it.
    BezierCurve4<f32> curve;
    ASSERT_TRUE(curve.m_edges.resize(2));
    curve.m_edges[0].m_p0 = 0.0f;
    curve.m_edges[0].m_p1 = 1.0f;
    curve.m_edges[0].m_p2 = 2.0f;
    curve.m_edges[0].m_p3 = 3.0f;
    curve.m_edges[1].m_p0 = 3.0f;
    curve.m_edges[1].m_p1 = 3.5f;
    curve.m_edges[1].m_p2 = 4.5f;
    curve.m_edges[1].m_p3 = 5.0f;
    curve.buildEdges(8);
    EXPECT_NEAR(curve.getTotalLength(), 5.0f, 1e-5f);
    EXPECT_NEAR(curve.getEdgeAt(1).m_startDist, 3.0f, 1e-5f);
    u32 edgeIndex = 0;
    u32 sampleIndex = 0;
    f32 t = -1.0f;
    ASSERT_TRUE(curve.getEdgeAndTAtDistance(edgeIndex, sampleIndex, 1.5f, t));
    EXPECT_EQ(edgeIndex, 0u);
    EXPECT_NEAR(t, 0.5f, 1e-5f);
}

TEST(BezierCurve4, EdgeLookupsResumeFromTheCursors)
{
    // Three straight edges of lengths 2, 1 and 3 along x, 4 samples each.
    BezierCurve4<Vec3d> curve;
    ASSERT_TRUE(curve.m_edges.resize(3));
    const f32 ends[] = {0.0f, 2.0f, 3.0f, 6.0f};
    for (u32 i = 0; i < 3; ++i)
    {
        BezierEdge4<Vec3d>& e = curve.m_edges[i];
        const f32 a = ends[i];
        const f32 d = ends[i + 1] - ends[i];
        e.m_p0 = Vec3d(a, 0, 0);
        e.m_p1 = Vec3d(a + d / 3.0f, 0, 0);
        e.m_p2 = Vec3d(a + 2.0f * d / 3.0f, 0, 0);
        e.m_p3 = Vec3d(a + d, 0, 0);
    }
    curve.buildEdges(4);
    ASSERT_NEAR(curve.getTotalLength(), 6.0f, 1e-5f);

    struct Case
    {
        f32 distance;
        u32 edge;
        f32 t;
        u32 sample;
    };
    // Walked in order with one pair of cursors: an edge's end belongs to that
    // edge (t 1), the cursors never go back, and past the end the last edge
    // and its last sample stay.
    const Case walk[] = {{0.4f, 0, 0.2f, 0}, {2.0f, 0, 1.0f, 3},        {2.2f, 1, 0.2f, 0},
                         {3.0f, 1, 1.0f, 3}, {4.4f, 2, 1.4f / 3.0f, 1}, {9.0f, 2, 1.0f, 3}};
    u32 edgeIndex = 0;
    u32 sampleIndex = 0;
    for (const Case& c : walk)
    {
        // The edge ends as measured (2 and 3 up to rounding).
        const f32 d = c.t == 1.0f && c.distance < 6.0f ? curve.getEdgeAt(c.edge).getEndDistance() : c.distance;
        const u32 previousEdge = edgeIndex;
        ASSERT_TRUE(curve.getEdgeIndexAtDistance(edgeIndex, sampleIndex, d));
        f32 fraction = 0.0f;
        const f32 t = curve.getEdgeAt(edgeIndex).getTAtDistance(d, sampleIndex, fraction);
        EXPECT_GE(edgeIndex, previousEdge);
        EXPECT_EQ(edgeIndex, c.edge) << c.distance;
        EXPECT_NEAR(t, c.t, 1e-5f) << c.distance;
        EXPECT_EQ(sampleIndex, c.sample) << c.distance;
        EXPECT_NEAR(curve.getEdgeAt(edgeIndex).getPos(t).x, c.distance < 6.0f ? c.distance : 6.0f, 1e-4f);
    }

    // A curve without edges is never looked up: the cursors stay.
    BezierCurve4<Vec3d> empty;
    edgeIndex = 5;
    sampleIndex = 6;
    f32 t = -1.0f;
    EXPECT_FALSE(empty.getEdgeIndexAtDistance(edgeIndex, sampleIndex, 1.0f));
    EXPECT_FALSE(empty.getEdgeAndTAtDistance(edgeIndex, sampleIndex, 1.0f, t));
    EXPECT_EQ(edgeIndex, 5u);
    EXPECT_EQ(sampleIndex, 6u);
    EXPECT_EQ(t, -1.0f);
}
