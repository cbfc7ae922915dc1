#include "core/math/Spline.h"

#include "core/serializer/CSerializerObject.h"

#include <cmath>

namespace ZOR
{
namespace
{
// Serializer kind bit of passes that keep point ids as they are.
constexpr u32 kKindKeepsIds = 0x04;

Vec3d cubicBezier(const Vec3d& p0, const Vec3d& p1, const Vec3d& p2, const Vec3d& p3, f32 t)
{
    const f32 s = 1.0f - t;
    return p0 * (s * s * s) + p1 * (3.0f * s * s * t) + p2 * (3.0f * s * t * t) + p3 * (t * t * t);
}

Vec2d cubicBezier(const Vec2d& p0, const Vec2d& p1, const Vec2d& p2, const Vec2d& p3, f32 t)
{
    const f32 s = 1.0f - t;
    return p0 * (s * s * s) + p1 * (3.0f * s * s * t) + p2 * (3.0f * s * t * t) + p3 * (t * t * t);
}

f32& axis(Vec3d& v, u32 k)
{
    return k == 0 ? v.x : (k == 1 ? v.y : v.z);
}

f32 axis(const Vec3d& v, u32 k)
{
    return k == 0 ? v.x : (k == 1 ? v.y : v.z);
}
} // namespace

const Spline::SplinePoint Spline::s_emptySplinePoint;

void Spline::SplinePoint::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("point", m_point);
    serializer->Serialize("time", m_time);
    serializer->Serialize("tangentIn", m_tangentIn);
    serializer->Serialize("timeTangentIn", m_timeTangentIn);
    serializer->Serialize("tangentOut", m_tangentOut);
    serializer->Serialize("timeTangentOut", m_timeTangentOut);
    serializer->SerializeEnum("interpolation", m_interpolation);
}

Spline::Spline(const Spline& other)
    : m_nextId(0), m_points(other.m_points), m_timeStep(other.m_timeStep), m_loopMode(other.m_loopMode),
      m_loopPeriod(other.m_loopPeriod)
{
}

void Spline::Serialize(CSerializerObject* serializer, u32 flags)
{
    serializeObjectSteps<Spline>(this, serializer, flags);
}

void Spline::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("Points", m_points, flags);
    // Ids are not stored: points read from data are numbered on arrival.
    if ((flags & ESerialize_Data_Load) && !(serializer->getKindFlags() & kKindKeepsIds))
    {
        const u32 count = m_points.size();
        for (u32 k = 0; k < count; ++k)
            m_points[k].m_id = m_nextId + k;
        m_nextId += count;
    }
    serializer->Serialize("loopMode", m_loopMode);
    serializer->Serialize("loopPeriod", m_loopPeriod);
}

void Spline::AddSplinePoint(const SplinePoint& point, bool renumber)
{
    if (!m_points.push_back(point))
        return;
    if (renumber)
        m_points[m_points.size() - 1].m_id = m_nextId++;
    else if (point.m_id >= m_nextId)
        m_nextId = point.m_id + 1;
    m_timeStep = 1.0f / static_cast<f32>(m_points.size());
}

bool Spline::ExtractSplinePoint(u32 from, u32 to, f32 timeOffset)
{
    if (from >= to || to > m_points.size())
        return false;
    m_points.erase(m_points.begin() + to, m_points.size() - to);
    m_points.erase(m_points.begin(), from);
    for (u32 i = 0; i < m_points.size(); ++i)
        m_points[i].m_time += timeOffset;
    return true;
}

void Spline::insertTimeAtPos(f32 position, f32 duration)
{
    for (u32 i = 0; i < m_points.size(); ++i)
    {
        if (m_points[i].m_time >= position)
            m_points[i].m_time += duration;
    }
}

void Spline::removeTimeAtPos(f32 position, f32 duration)
{
    const f32 end = position + duration;
    u32 kept = 0;
    for (u32 i = 0; i < m_points.size(); ++i)
    {
        SplinePoint& point = m_points[i];
        if (point.m_time >= position && point.m_time < end)
            continue;
        if (point.m_time >= end)
            point.m_time -= duration;
        if (kept != i)
            m_points[kept] = point;
        ++kept;
    }
    m_points.resize(kept);
}

bool Spline::split(f32 time, Spline* first, Spline* second)
{
    if (!first || !second || first->m_points.size() == 0)
        return false;
    const u32 count = first->m_points.size();
    u32 i = 0;
    while (i < count && first->m_points[i].m_time < time)
        ++i;
    if (i == count)
    {
        // Nothing after the cut: the second keeps the end point, at time 0.
        if (second->m_points.size() > 0)
        {
            const u32 last = second->m_points.size() - 1;
            second->m_points.erase(second->m_points.begin(), last);
            second->m_points[0].m_time = 0.0f;
        }
        return true;
    }
    const u32 firstKeeps = first->m_points[i].m_time == time ? i + 1 : i;
    first->m_points.resize(firstKeeps);
    const u32 from = i < second->m_points.size() ? i : second->m_points.size();
    second->m_points.erase(second->m_points.begin(), from);
    for (u32 k = 0; k < second->m_points.size(); ++k)
        second->m_points[k].m_time -= time;
    return true;
}

void Spline::getPointsAtTime(f32 time, i32& before, i32& after) const
{
    const f32 shifted = time + 0.00001f;
    const i32 count = static_cast<i32>(m_points.size());
    i32 i = 0;
    while (i < count && !(m_points[i].m_time > shifted))
        ++i;
    before = i - 1;
    after = i;
    if (before < 0)
    {
        before = 0;
        after = -1;
        return;
    }
    if (after > count - 1)
        after = count - 1;
    if (shifted < m_points[before].m_time)
        after = -1;
}

bool Spline::GetInterpolatedAtTime(f32 time, Vec3d& result) const
{
    if (m_loopPeriod > 0.0f && time > m_loopPeriod)
    {
        if (m_loopMode == loop_wrap)
        {
            time = std::fmod(time, m_loopPeriod);
        }
        else if (m_loopMode == loop_pingpong)
        {
            const f32 remainder = std::fmod(time, m_loopPeriod);
            const f32 laps = std::floor(time / m_loopPeriod);
            const bool even = std::fmod(laps, 2.0f) == 0.0f;
            time = even ? remainder : m_loopPeriod - remainder;
        }
    }

    const u32 count = m_points.size();
    if (count == 0)
    {
        result = Vec3d(0.0f, 0.0f, 0.0f);
        return false;
    }
    i32 before = 0;
    i32 after = 0;
    getPointsAtTime(time, before, after);
    if (before < 0 || after < 0)
    {
        result = m_points[before < 0 ? after : before].m_point;
        return false;
    }

    const SplinePoint& A = m_points[before];
    const SplinePoint& B = m_points[after];
    if (!(B.m_time > A.m_time))
    {
        result = B.m_point;
        return true;
    }
    const f32 elapsed = time - A.m_time;
    const f32 h = (elapsed > 0.0f ? elapsed : 0.0f) / (B.m_time - A.m_time);
    switch (A.m_interpolation)
    {
    case interp_linear:
        if (h >= 1.0f)
        {
            result = B.m_point;
            return h <= 1.00001f;
        }
        result = A.m_point + (B.m_point - A.m_point) * h;
        return true;
    case interp_spline:
    {
        const i32 last = static_cast<i32>(count) - 1;
        const i32 previous = before - 1 < 0 ? 0 : before - 1;
        const i32 following = before + 2 > last ? last : before + 2;
        result = Eq(h, m_points[previous].m_point, A.m_point, B.m_point, m_points[following].m_point);
        return true;
    }
    case interp_bezier:
        for (u32 k = 0; k < 3; ++k)
        {
            const f32 a = axis(A.m_point, k);
            const f32 b = axis(B.m_point, k);
            axis(result, k) = getBezierY(
                Vec2d(A.m_time, a), Vec2d(A.m_time + axis(A.m_timeTangentOut, k), a + axis(A.m_tangentOut, k)),
                Vec2d(B.m_time - axis(B.m_timeTangentIn, k), b - axis(B.m_tangentIn, k)), Vec2d(B.m_time, b), time);
        }
        return true;
    case interp_constant:
        result = h < 1.0f ? A.m_point : B.m_point;
        return true;
    case interp_bezier_standard:
        result = cubicBezier(A.m_point, A.m_point + A.m_tangentOut, B.m_point - B.m_tangentIn, B.m_point, h);
        return true;
    default:
        // Unknown ways of running leave the result as it was.
        return true;
    }
}

bool Spline::GetInterpolatedAtTimeX(f32 time, f32& x) const
{
    Vec3d value(0.0f, 0.0f, 0.0f);
    const bool inside = GetInterpolatedAtTime(time, value);
    x = value.x;
    return inside;
}

bool Spline::GetInterpolatedAtTimeXY(f32 time, Vec2d& xy) const
{
    Vec3d value(0.0f, 0.0f, 0.0f);
    const bool inside = GetInterpolatedAtTime(time, value);
    xy = Vec2d(value.x, value.y);
    return inside;
}

Vec3d Spline::Eq(f32 t, const Vec3d& p0, const Vec3d& p1, const Vec3d& p2, const Vec3d& p3)
{
    const f32 t2 = t * t;
    const f32 t3 = t2 * t;
    return (p0 * (-t3 + 2.0f * t2 - t) + p1 * (3.0f * t3 - 5.0f * t2 + 2.0f) + p2 * (-3.0f * t3 + 4.0f * t2 + t) +
            p3 * (t3 - t2)) *
           0.5f;
}

f32 getBezierY(const Vec2d& p0, const Vec2d& p1, const Vec2d& p2, const Vec2d& p3, f32 x)
{
    f32 low = 0.0f;
    f32 high = 1.0f;
    f32 t = 0.5f;
    for (u32 step = 0; step < 20; ++step)
    {
        t = 0.5f * (low + high);
        const f32 atT = cubicBezier(p0, p1, p2, p3, t).x;
        if (std::fabs(atT - x) < 0.001f)
            break;
        if (atT < x)
            low = t;
        else
            high = t;
    }
    return cubicBezier(p0, p1, p2, p3, t).y;
}
} // namespace ZOR
