#pragma once

#include "core/container/vector.h"
#include "core/types.h"

#include <type_traits>

// Generic cubic Bezier chain over a point type (Vec3d, or f32 for scalar
// curves that map one length onto another): edges of four control points,
// each sampled once into a table of running distances so that a position
// given as a distance along the curve can be turned into an edge and a
// parameter without solving anything at run time.
//
// For a point type the distance between two samples is the chord's length;
// for f32 it is the signed change of the value (so a scalar edge's length is
// p3 - p0, negative where the value falls).
//
// Lookups of increasing distances keep one edge cursor and one sample cursor
// across calls (both start at 0); each lookup resumes where the previous one
// stopped and the cursors only move forward. A smaller or unrelated distance
// starts again from 0, 0.

namespace ZOR
{
template <typename T>
class BezierEdge4
{
public:
    T m_p0{};
    T m_p1{};
    T m_p2{};
    T m_p3{};
    f32 m_startDist = 0.0f;
    u32 m_sampleCount = 0;
    // 1 / sampleCount: the step in t between two samples.
    f32 m_step = 0.0f;
    f32 m_length = 0.0f;
    // Entry i: distance from the curve's start to the point at t = (i + 1) step.
    vector<f32> m_distances;

    // The distance between two consecutive samples.
    static f32 sampleDistance(const T& from, const T& to)
    {
        if constexpr (std::is_arithmetic_v<T>)
            return static_cast<f32>(to - from);
        else
            return (to - from).norm();
    }

    // The point of the edge at parameter t.
    T getPos(f32 t) const
    {
        const f32 s = 1.0f - t;
        return m_p0 * (s * s * s) + m_p1 * (3.0f * s * s * t) + m_p2 * (3.0f * s * t * t) + m_p3 * (t * t * t);
    }

    // The derivative of the edge at parameter t.
    T getTangent(f32 t) const
    {
        const f32 s = 1.0f - t;
        return (m_p0 * (-s * s) + m_p1 * (s * (1.0f - 3.0f * t)) + m_p2 * (t * (2.0f - 3.0f * t)) + m_p3 * (t * t)) *
               3.0f;
    }

    f32 getEndDistance() const { return m_startDist + m_length; }

    // Records the sampling, then walks the edge in sampleCount straight steps
    // accumulating their lengths; t advances by repeated addition of the step.
    void sample(f32 startDistance, u32 sampleCount, f32 step)
    {
        m_startDist = startDistance;
        m_sampleCount = sampleCount;
        m_step = step;
        if (!m_distances.resize(sampleCount))
            m_sampleCount = m_distances.size();
        f32 sum = 0.0f;
        T previous = m_p0;
        f32 t = step;
        for (u32 i = 0; i < m_sampleCount; ++i)
        {
            const T current = getPos(t);
            sum += sampleDistance(previous, current);
            m_distances[i] = startDistance + sum;
            previous = current;
            t += step;
        }
        m_length = sum;
    }

    // The parameter at a distance along the curve on this edge: the sample
    // cursor moves forward to the first sample ending at or after the
    // distance and `fraction` receives the position inside that sample (t is
    // interpolated linearly there; before the edge's start it extrapolates
    // below 0). Past the last sample: cursor on the last sample, fraction 1,
    // t 1 (an edge without samples has no sample to stop in). A sample of
    // zero length gives fraction 0.
    f32 getTAtDistance(f32 distance, u32& sampleIndex, f32& fraction) const
    {
        const u32 count = m_sampleCount < m_distances.size() ? m_sampleCount : m_distances.size();
        for (u32 i = sampleIndex; i < count; ++i)
        {
            if (distance <= m_distances[i])
            {
                const f32 before = i == 0 ? m_startDist : m_distances[i - 1];
                const f32 span = m_distances[i] - before;
                fraction = span != 0.0f ? (distance - before) / span : 0.0f;
                return m_step * (fraction + static_cast<f32>(i));
            }
            sampleIndex = i + 1;
        }
        sampleIndex = count - 1;
        fraction = 1.0f;
        return 1.0f;
    }

    // The distance from the curve's start of the point at t, interpolated in
    // the table. t is clamped to [0, 1] first: outside it the sample index
    // would fall before or past the table.
    f32 getDistanceAtT(f32 t) const
    {
        const u32 count = m_sampleCount < m_distances.size() ? m_sampleCount : m_distances.size();
        if (!(t > 0.0f))
            t = 0.0f;
        if (t >= 1.0f || count == 0)
            return t >= 1.0f ? m_startDist + m_length : m_startDist;
        const f32 x = static_cast<f32>(count) * t;
        const u32 i = static_cast<u32>(x);
        if (i >= count)
            return m_startDist + m_length;
        const f32 f = x - static_cast<f32>(i);
        const f32 before = i == 0 ? m_startDist : m_distances[i - 1];
        return before + f * (m_distances[i] - before);
    }
};

template <typename T>
class BezierCurve4
{
public:
    using Edge = BezierEdge4<T>;

    vector<Edge> m_edges;
    f32 m_totalLength = 0.0f;

    // Samples every edge in order, each starting where the previous ended.
    void buildEdges(u32 sampleCount)
    {
        m_totalLength = 0.0f;
        const f32 step = sampleCount ? 1.0f / static_cast<f32>(sampleCount) : 0.0f;
        for (u32 i = 0; i < m_edges.size(); ++i)
        {
            m_edges[i].sample(m_totalLength, sampleCount, step);
            m_totalLength += m_edges[i].m_length;
        }
    }

    // Moves the cursor pair forward to the edge that holds the distance (a
    // distance equal to an edge's end belongs to that edge); past the end:
    // the last edge and its last sample. False, cursors untouched, on a curve
    // without edges.
    bool getEdgeIndexAtDistance(u32& edgeIndex, u32& sampleIndex, f32 distance) const
    {
        const u32 count = m_edges.size();
        if (count == 0)
            return false;
        while (edgeIndex < count)
        {
            if (distance <= m_edges[edgeIndex].getEndDistance())
                return true;
            sampleIndex = 0;
            ++edgeIndex;
        }
        edgeIndex = count - 1;
        sampleIndex = m_edges[edgeIndex].m_sampleCount - 1;
        return true;
    }

    // Both lookups from the given cursors: the edge and its parameter at a
    // distance. False on a curve without edges.
    bool getEdgeAndTAtDistance(u32& edgeIndex, u32& sampleIndex, f32 distance, f32& t) const
    {
        if (!getEdgeIndexAtDistance(edgeIndex, sampleIndex, distance))
            return false;
        f32 fraction = 0.0f;
        t = m_edges[edgeIndex].getTAtDistance(distance, sampleIndex, fraction);
        return true;
    }

    u32 getNumEdges() const { return m_edges.size(); }
    const Edge& getEdgeAt(u32 i) const { return m_edges[i]; }
    f32 getTotalLength() const { return m_totalLength; }
};
} // namespace ZOR
