#include "gameplay/Components/Trajectory/TrajectorySegment.h"

#include "core/math/BezierCurve4.h"

#include <cmath>

namespace ZOR
{
namespace
{
constexpr f32 k_trajectorySegmentPi = 3.1415927f;
constexpr f32 k_minLength = 0.00001f;
constexpr u32 k_cornerChords = 10;

// The unit vector along v; zero for a vector too short to have a direction.
Vec3d unit(const Vec3d& v)
{
    const f32 length = v.norm();
    return length < k_minLength ? Vec3d::Zero() : v / length;
}

// atan2 of the normalized 2D part of v (of the zero vector when too short).
f32 angle2D(f32 x, f32 y)
{
    const f32 length = std::sqrt(x * x + y * y);
    if (length < k_minLength)
        return std::atan2(0.f, 0.f);
    return std::atan2(y / length, x / length);
}
} // namespace

namespace TrajectoryType
{
bool allowsCurvedEnds(u32 type)
{
    return type == Walk || type == Swim || type == Dive || type == Fly;
}

bool isCubic(u32 type)
{
    return type == Jump || type == FlatJump;
}

bool isFacingArc(u32 type)
{
    return type == FacingArc || type == ReversedFacingArc;
}
} // namespace TrajectoryType

Vec3d Bezier3::getPos(f32 t) const
{
    const f32 s = 1.f - t;
    return m_p0 * (s * s) + m_p1 * (2.f * s * t) + m_p2 * (t * t);
}

Vec3d Bezier3::getDir(f32 t) const
{
    return (m_p1 * (1.f - 2.f * t) - m_p0 * (1.f - t) + m_p2 * t) * 2.f;
}

void Bezier3::split(f32 t, Bezier3& first, Bezier3& second) const
{
    const Vec3d a = m_p0 + (m_p1 - m_p0) * t;
    const Vec3d b = m_p1 + (m_p2 - m_p1) * t;
    const Vec3d mid = a + (b - a) * t;
    first = Bezier3{m_p0, a, mid};
    second = Bezier3{mid, b, m_p2};
}

f32 Bezier3::getLength(u32 chordCount) const
{
    if (chordCount == 0)
        return 0.f;
    f32 length = 0.f;
    Vec3d previous = m_p0;
    for (u32 k = 1; k <= chordCount; ++k)
    {
        const Vec3d current = getPos(static_cast<f32>(k) / static_cast<f32>(chordCount));
        length += (current - previous).norm();
        previous = current;
    }
    return length;
}

void TrajectorySegment::build(const TrajectorySegmentPoints& points)
{
    *this = TrajectorySegment();
    m_type = points.m_type;
    m_curve = points.m_curve;
    m_start = points.m_start;
    m_end = points.m_end;
    m_chord = unit(m_end - m_start);
    const bool cubic = TrajectoryType::isCubic(m_type);
    m_startCurved = !cubic && points.m_startCurved;
    m_endCurved = !cubic && points.m_endCurved;
    m_startRadius = m_startCurved ? points.m_startRadius : 0.f;
    m_endRadius = m_endCurved ? points.m_endRadius : 0.f;

    if (cubic)
    {
        const f32 span = (m_end - m_start).norm();
        const bool raised = m_type == TrajectoryType::Jump;
        const f32 k = raised ? 0.2f : 0.4f;
        const f32 h = raised ? m_curve * span : 0.f;
        m_p0 = m_start;
        m_p1 = Vec3d(m_start.x + 0.5f * (m_end.x - m_start.x), m_start.y + m_curve * span, m_start.z);
        m_p2 = Vec3d(m_end.x - k * (m_end.x - m_start.x), m_end.y + h, m_end.z);
        m_p3 = m_end;
        m_totalLength = span;
    }
    else
    {
        // A rounded corner needs the neighbouring node to know the way in
        // (or out).
        m_startCurved = m_startCurved && points.m_hasPrevious;
        m_endCurved = m_endCurved && points.m_hasNextNext;
        Bezier3 half;
        if (m_startCurved)
        {
            const Vec3d in = unit(m_start - points.m_previous);
            const Bezier3 corner{m_start - in * m_startRadius, m_start, m_start + m_chord * m_startRadius};
            corner.split(0.5f, half, m_startCurve);
            m_startLength = m_startCurve.getLength(k_cornerChords);
        }
        if (m_endCurved)
        {
            const Vec3d out = unit(points.m_nextNext - m_end);
            const Bezier3 corner{m_end - m_chord * m_endRadius, m_end, m_end + out * m_endRadius};
            corner.split(0.5f, m_endCurve, half);
            m_endLength = m_endCurve.getLength(k_cornerChords);
        }
        const Vec3d from = m_startCurved ? m_startCurve.m_p2 : m_start;
        const Vec3d to = m_endCurved ? m_endCurve.m_p0 : m_end;
        m_straightLength = (to - from).norm();
        m_totalLength = m_startLength + m_straightLength + m_endLength;
    }

    const Vec3d inDir = points.m_hasPrevious ? m_start - points.m_previous : Vec3d::XAxis();
    m_startAngle = angle2D(inDir.x, inDir.y) + k_trajectorySegmentPi;
    m_chordAngle = angle2D(m_end.x - m_start.x, m_end.y - m_start.y);
}

Vec3d TrajectorySegment::getPosAt(f32 distance) const
{
    if (TrajectoryType::isCubic(m_type))
    {
        BezierEdge4<Vec3d> edge;
        edge.m_p0 = m_p0;
        edge.m_p1 = m_p1;
        edge.m_p2 = m_p2;
        edge.m_p3 = m_p3;
        return edge.getPos(m_totalLength > 0.f ? distance / m_totalLength : 0.f);
    }
    if (m_startCurved && distance < m_startLength)
        return m_startCurve.getPos(distance / m_startLength);
    if (m_endCurved && distance > m_totalLength - m_endLength && m_endLength > 0.f)
        return m_endCurve.getPos((distance - m_startLength - m_straightLength) / m_endLength);
    const Vec3d from = m_startCurved ? m_startCurve.m_p2 : m_start;
    const Vec3d to = m_endCurved ? m_endCurve.m_p0 : m_end;
    const f32 t = m_straightLength > 0.f ? (distance - m_startLength) / m_straightLength : 0.f;
    return from + (to - from) * t;
}

Vec3d TrajectorySegment::getDirAt(f32 distance) const
{
    switch (m_type)
    {
    case TrajectoryType::Jump:
    case TrajectoryType::FlatJump:
    case TrajectoryType::Land:
    case TrajectoryType::Fly:
        return Vec3d(m_end.x > m_start.x ? 1.f : -1.f, 0.f, 0.f);
    case TrajectoryType::FacingArc:
    case TrajectoryType::ReversedFacingArc:
    {
        const f32 ratio = m_totalLength > 0.f ? distance / m_totalLength : 0.f;
        const f32 angle = m_startAngle + ratio * (m_chordAngle - m_startAngle);
        return Vec3d(std::cos(angle), std::sin(angle), 0.f);
    }
    default:
        break;
    }
    if (m_startCurved && distance < m_startLength)
        return m_startCurve.getDir(distance / m_startLength);
    if (m_endCurved && distance > m_totalLength - m_endLength && m_endLength > 0.f)
        return m_endCurve.getDir((distance - m_startLength - m_straightLength) / m_endLength);
    return m_chord;
}

bool moveOnSegment(const TrajectorySegment& segment, TrajectoryProgress& progress, bool clampToEnd, bool linkFlip,
                   Vec3d& outPos, Vec3d& outDir, bool& flip)
{
    const f32 oldRatio = progress.m_ratio;
    bool passed = false;
    f32 distance = progress.m_distance;
    f32 ratio = progress.m_ratio;
    // A zero-length segment has no inside to stand on: passed at once.
    if (segment.m_type == TrajectoryType::Teleport || segment.getTotalLength() <= 0.f)
    {
        passed = true;
        distance = 0.f;
        ratio = 1.f;
    }
    else
    {
        if (TrajectoryType::isFacingArc(segment.m_type))
            progress.m_reverseFacing = segment.m_type == TrajectoryType::ReversedFacingArc;
        const f32 total = segment.getTotalLength();
        if (clampToEnd && distance > total)
            distance = total;
        if (distance <= total)
        {
            outPos = segment.getPosAt(distance);
            outDir = segment.getDirAt(distance);
            ratio = distance / total;
        }
        else
        {
            passed = true;
            distance = 0.f;
            ratio = 1.f;
        }
    }
    if (progress.m_reverseFacing)
        outDir = -outDir;
    if (oldRatio < 0.5f && ratio >= 0.5f && linkFlip)
        flip = !flip;
    progress.m_distance = distance;
    progress.m_ratio = ratio;
    return passed;
}
} // namespace ZOR
