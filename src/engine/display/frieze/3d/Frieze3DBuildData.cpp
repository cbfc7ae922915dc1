#include "engine/display/frieze/3d/Frieze3DBuildData.h"

#include <algorithm>
#include <cmath>

#include "core/log/Log.h"
#include "core/math/DataBounds.h"
#include "core/math/Geometry2d.h"
#include "engine/physics/PolyLine.h"

namespace ZOR
{
namespace
{
constexpr f32 SmallLength = 0.00001f;

// The unit vector of v, zero when v is 0.00001 long or less.
Vec2d unitOrZero(const Vec2d& v)
{
    const f32 length = v.norm();
    return length > SmallLength ? v / length : Vec2d::Zero();
}

f32 clampRoot(f32 value, f32 low, f32 high)
{
    if (std::isnan(value))
        return low;
    return std::min(std::max(value, low), high);
}
} // namespace

void getQuadraticZeros(f32 a, f32 b, f32 c, f32 low, f32 high, f32& first, f32& second)
{
    if (a == 0.0f)
    {
        // A derivative of degree one (a curve of degree two on this axis):
        // its single zero, or none when it is constant. The general formula
        // would divide by a = 0 and give no zero at all, and the bounds
        // would then miss the curve's turn on this axis.
        if (b == 0.0f)
        {
            first = low;
            second = high;
            return;
        }
        first = second = clampRoot(-c / b, low, high);
        return;
    }
    const f32 d = b * b - 4.0f * a * c;
    if (d > 0.0f)
    {
        const f32 root = std::sqrt(d);
        first = (-b - root) / (2.0f * a);
        second = (root - b) / (2.0f * a);
    }
    else if (d == 0.0f)
        first = second = -b / (2.0f * a);
    else
    {
        first = low;
        second = high;
    }
    first = clampRoot(first, low, high);
    second = clampRoot(second, low, high);
}

// ---------------------------------------------------------------- curve

Vec2d BezierCurveFrieze3D::getPointAtT(f32 t) const
{
    const f32 u = 1.0f - t;
    return m_p0 * (u * u * u) + m_p1 * (3.0f * u * u * t) + m_p2 * (3.0f * u * t * t) + m_p3 * (t * t * t);
}

Vec2d BezierCurveFrieze3D::getTangentAtT(f32 t) const
{
    const f32 u = 1.0f - t;
    const Vec2d derivative = m_p0 * (-3.0f * u * u) + m_p1 * (3.0f * u * u - 6.0f * u * t) +
                             m_p2 * (6.0f * u * t - 3.0f * t * t) + m_p3 * (3.0f * t * t);
    return unitOrZero(derivative);
}

void BezierCurveFrieze3D::computeCurveLength()
{
    Vec2d previous = m_p0;
    f32 sum = 0.0f;
    for (u32 i = 0; i < LengthSteps; ++i)
    {
        const Vec2d point = getPointAtT(f32(i + 1) / f32(LengthSteps));
        sum += (point - previous).norm();
        m_lengthTable[i] = sum;
        previous = point;
    }
    m_length = sum;
}

f32 BezierCurveFrieze3D::getTforDist(f32 distance) const
{
    if (distance >= m_length)
        return 1.0f;
    if (distance <= 0.0f)
        return 0.0f;
    for (u32 i = 0; i < LengthSteps; ++i)
    {
        if (m_lengthTable[i] < distance)
            continue;
        const f32 before = i == 0 ? 0.0f : m_lengthTable[i - 1];
        return (f32(i) + (distance - before) / (m_lengthTable[i] - before)) / f32(LengthSteps);
    }
    return 1.0f;
}

AABB BezierCurveFrieze3D::getBoundingBox(f32 t0, f32 t1) const
{
    AABB box(getPointAtT(t0));
    box.grow(getPointAtT(t1));
    // Where the derivative of a coordinate vanishes the curve turns back on
    // that axis.
    const Vec2d a = (m_p3 - m_p2 * 3.0f + m_p1 * 3.0f - m_p0) * 3.0f;
    const Vec2d b = (m_p0 - m_p1 * 2.0f + m_p2) * 6.0f;
    const Vec2d c = (m_p1 - m_p0) * 3.0f;
    f32 roots[4];
    getQuadraticZeros(a.x, b.x, c.x, t0, t1, roots[0], roots[1]);
    getQuadraticZeros(a.y, b.y, c.y, t0, t1, roots[2], roots[3]);
    for (u32 i = 0; i < 2; ++i)
    {
        const f32 x = getPointAtT(roots[i]).x;
        const f32 y = getPointAtT(roots[2 + i]).y;
        box.grow(Vec2d(x, box.m_min.y));
        box.grow(Vec2d(box.m_min.x, y));
    }
    return box;
}

// ---------------------------------------------------------------- build data

void Frieze3DBuildData::reset()
{
    m_totalLength = 0.0f;
    m_isLooping = false;
    m_curves.clear();
}

void Frieze3DBuildData::generateBezier(const PolyPointList& points)
{
    reset();
    m_isLooping = points.isLooping();
    const u32 minimum = m_isLooping ? 4u : 2u;
    if (points.getPosCount() < minimum)
        return;

    struct CurvePoint
    {
        Vec2d pos;
        Vec2d tangent;
        Vec2d direction;
        f32 distance = 0.0f;
        f32 scale = 1.0f;
    };
    vector<CurvePoint, MemoryId::mId_Frieze> list;
    for (u32 i = 0; i < points.getPosCount(); ++i)
    {
        const PolyLineEdge& point = points.m_points[i];
        if (list.size() != 0 && list.back().pos == point.m_pos)
            continue;
        CurvePoint p;
        p.pos = point.m_pos;
        p.scale = point.m_scale;
        list.push_back(p);
    }
    const u32 count = list.size();
    if (count < minimum)
        return;

    for (u32 k = 0; k + 1 < count; ++k)
    {
        const Vec2d toNext = list[k + 1].pos - list[k].pos;
        list[k].distance = toNext.norm();
        list[k].direction = unitOrZero(toNext);
        list[k].tangent = k == 0 ? list[k].direction : unitOrZero(list[k - 1].direction + list[k].direction);
    }
    CurvePoint& first = list[0];
    CurvePoint& last = list[count - 1];
    if (m_isLooping)
    {
        first.tangent = unitOrZero(first.tangent + list[count - 2].direction);
        last.tangent = first.tangent;
        last.scale = first.scale;
    }
    else
        last.tangent = list[count - 2].direction;

    for (u32 i = 0; i + 1 < count; ++i)
    {
        const CurvePoint& a = list[i];
        const CurvePoint& b = list[i + 1];
        BezierCurveFrieze3D curve;
        curve.m_p0 = a.pos;
        curve.m_p3 = b.pos;
        curve.m_p1 = a.pos + a.tangent * (a.distance * a.scale * HandleRatio);
        curve.m_p2 = b.pos - b.tangent * (a.distance * b.scale * HandleRatio);
        curve.computeCurveLength();
        m_totalLength += curve.m_length;
        m_curves.push_back(curve);
    }
}

void Frieze3DBuildData::generateCollision(PolyPointList& out, bool reverse) const
{
    const u32 curveCount = m_curves.size();
    if (curveCount == 0)
        return;
    vector<Vec2d, MemoryId::mId_Frieze> samples;
    bool capped = false;
    const auto sampleCount = [&capped](const BezierCurveFrieze3D& curve)
    {
        const f32 wanted = curve.m_length * CollisionSamplesPerUnit;
        if (wanted > f32(MaxCollisionSamples))
        {
            capped = true;
            return MaxCollisionSamples;
        }
        return std::max(1u, Math::checkedFloatToInt<u32>(wanted));
    };
    if (!reverse)
    {
        for (u32 c = 0; c < curveCount; ++c)
        {
            const u32 n = sampleCount(m_curves[c]);
            for (u32 k = 0; k < n; ++k)
                samples.push_back(m_curves[c].getPointAtT(f32(k) / f32(n)));
        }
        samples.push_back(m_curves[curveCount - 1].m_p3);
    }
    else
    {
        samples.push_back(m_curves[curveCount - 1].m_p3);
        for (u32 c = curveCount; c-- > 0;)
        {
            const u32 n = sampleCount(m_curves[c]);
            for (u32 k = n; k-- > 0;)
                samples.push_back(m_curves[c].getPointAtT(f32(k) / f32(n)));
        }
    }

    if (capped)
        ZOR_LOG_WARNING("3D frieze: a curve longer than %u samples; its collision is sampled more coarsely",
                        MaxCollisionSamples);
    out.m_points.clear();
    out.forceLoop(false);
    const u32 count = samples.size();
    out.addPoint(samples[0]);
    u32 kept = 0;
    u32 end = kept + 2;
    while (end < count)
    {
        bool found = false;
        for (u32 j = end - 1; j > kept; --j)
        {
            if (PointDistToSegment(samples[j], samples[kept], samples[end]) >= CollisionTolerance)
            {
                out.addPoint(samples[j]);
                kept = j;
                end = j + 2;
                found = true;
                break;
            }
        }
        if (found)
            continue;
        if (end - kept <= MaxCollisionSamples)
        {
            ++end;
            continue;
        }
        // Every sample between kept and end - 1 lies within the tolerance of
        // the segment joining them (the previous step found none outside).
        kept = end - 1;
        out.addPoint(samples[kept]);
        end = kept + 2;
    }
    if (count > 1)
        out.addPoint(samples[count - 1]);
    out.executeRecomputeData();
}
} // namespace ZOR
