#pragma once

#include "core/container/vector.h"
#include "core/types.h"

// Generic cubic Bezier chain: edges of four control points, each sampled into
// a table of running distances so that a position can be found by length.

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
    f32 m_step = 0.0f;
    f32 m_length = 0.0f;
    // Entry k - 1: distance from the curve's start to the point at t = k step.
    vector<f32> m_distances;

    // The point of the edge at parameter t in [0, 1].
    T getPos(f32 t) const
    {
        const f32 s = 1.0f - t;
        return m_p0 * (s * s * s) + m_p1 * (3.0f * s * s * t) + m_p2 * (3.0f * s * t * t) + m_p3 * (t * t * t);
    }

    // Records the sampling, then walks the edge in sampleCount straight steps
    // accumulating their lengths.
    void sample(f32 startDistance, u32 sampleCount, f32 step)
    {
        m_startDist = startDistance;
        m_sampleCount = sampleCount;
        m_step = step;
        if (!m_distances.resize(sampleCount))
            m_sampleCount = m_distances.size();
        f32 length = 0.0f;
        T previous = m_p0;
        for (u32 k = 1; k <= m_sampleCount; ++k)
        {
            const T current = getPos(static_cast<f32>(k) * step);
            length += (current - previous).norm();
            m_distances[k - 1] = startDistance + length;
            previous = current;
        }
        m_length = length;
    }

    // The edge parameter at a distance along the curve, from the sampled
    // table: the cursor is the sample to search from and moves forward to the
    // sample that ends at or after the distance; t is 1 past the edge's end.
    void getTAtDistance(f32 distance, u32& cursor, f32& t) const
    {
        const u32 count = m_sampleCount < m_distances.size() ? m_sampleCount : m_distances.size();
        while (cursor < count && m_distances[cursor] < distance)
            ++cursor;
        if (cursor >= count)
        {
            t = 1.0f;
            return;
        }
        const f32 previous = cursor > 0 ? m_distances[cursor - 1] : m_startDist;
        const f32 span = m_distances[cursor] - previous;
        f32 fraction = span > 0.0f ? (distance - previous) / span : 0.0f;
        fraction = fraction < 0.0f ? 0.0f : (fraction > 1.0f ? 1.0f : fraction);
        t = m_step * (static_cast<f32>(cursor) + fraction);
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

    u32 getNumEdges() const { return m_edges.size(); }
    const Edge& getEdgeAt(u32 i) const { return m_edges[i]; }
    f32 getTotalLength() const { return m_totalLength; }
};
} // namespace ZOR
