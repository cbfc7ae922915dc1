#include <algorithm>
#include <cmath>

#include "core/math/Geometry2d.h"
#include "core/math/MathTools.h"
#include "engine/display/frieze/FriseBuilder.h"

// Corners between consecutive edges (where the two borders meet), the tests
// that remove a folded or a too short edge, snapping, and the final joining
// of border points at the corners.

namespace ZOR
{
namespace
{
bool isUnit(const Vec2d& v)
{
    return std::fabs(v.sqrnorm() - 1.0f) <= 1e-5f;
}

// arccos of the dot product of two unit vectors, clamped.
f32 shortestAngle(const Vec2d& a, const Vec2d& b)
{
    const f32 d = a.dot(b);
    if (d > 1.0f)
        return 0.0f;
    if (d < -1.0f)
        return MTH_PI;
    return std::acos(d);
}

void translateEdge(edgeFrieze& edge, const Vec2d& delta)
{
    edge.m_pos += delta;
    edge.m_interUp += delta;
    edge.m_interDown += delta;
    for (Vec2d& point : edge.m_points)
        point += delta;
}

// The border sides of the band: the lower border runs through points 0 and
// 2 of an edge, the upper one through points 1 and 3.
enum BorderSide : u32
{
    LowerSide = 0,
    UpperSide = 1,
};

Vec2d& innerCorner(edgeFrieze& edge, BorderSide side)
{
    return side == LowerSide ? edge.m_interDown : edge.m_interUp;
}

// The inner border of a corner meets at the edge's corner point: the edge
// starts there and the previous edge stops there.
void joinInnerBorder(edgeFrieze& edge, edgeFrieze& prev, BorderSide side)
{
    edge.m_points[side] = innerCorner(edge, side);
    prev.m_points[2 + side] = innerCorner(edge, side);
}

// The same after a snapped previous edge turning the same way: both corners
// share one inner point, the previous one's unless the edge before it also
// turns that way, in which case they meet half-way.
void joinSnappedCorner(edgeFrieze& edge, edgeFrieze& prev, edgeFrieze* prevPrev, bool allSnapped, BorderSide side)
{
    const bool prevPrevTurnsAlike =
        prevPrev != nullptr && prevPrev->isSnap() && !allSnapped &&
        (side == LowerSide ? prevPrev->m_cornerAngle >= 0.0f : prevPrev->m_cornerAngle <= 0.0f);
    if (prevPrev == nullptr || prevPrevTurnsAlike)
        innerCorner(edge, side) = innerCorner(prev, side);
    else
    {
        const Vec2d middle = (innerCorner(edge, side) + innerCorner(prev, side)) * 0.5f;
        const Vec2d delta = middle - innerCorner(prev, side);
        innerCorner(prev, side) = middle;
        innerCorner(edge, side) = middle;
        prev.m_points[2 + side] = middle;
        prev.m_points[3 - side] += delta;
        prevPrev->m_points[2 + side] = middle;
        if (prevPrev->isSnap())
            prevPrev->m_points[side] = middle;
    }
    joinInnerBorder(edge, prev, side);
}
} // namespace

bool FriseBuilder::buildEdgeCorner(edgeFrieze& edge, edgeFrieze& prev, f32 cornerLimit, f32& dot)
{
    if (!isUnit(edge.m_direction) || !isUnit(prev.m_direction))
        return false;
    const f32 h = edge.m_scaleCur * m_rd.m_height;
    edge.m_heightStart = h;
    prev.m_heightStop = h;
    buildEdgePoints(edge);
    buildEdgePoints(prev);

    dot = prev.m_direction.dot(edge.m_direction);
    if (dot + 1e-5f >= 1.0f)
    {
        dot = 1.0f;
        edge.m_interDown = edge.m_points[0];
        edge.m_interUp = edge.m_points[1];
        edge.m_cornerAngle = 0.0f;
        edge.m_cornerNormal = edge.m_normal;
        return true;
    }
    const f32 reach = edge.m_scaleCur * cornerLimit;
    const f32 visualOffset = m_settings.m_visualOffset;
    if (dot - 1e-5f <= -1.0f)
    {
        dot = -1.0f;
        if (visualOffset == 1.0f)
        {
            edge.m_interUp = edge.m_pos;
            edge.m_interDown = edge.m_pos + prev.m_direction * reach;
            edge.m_cornerNormal = -prev.m_direction;
            edge.m_cornerAngle = -MTH_PI;
            return true;
        }
        if (visualOffset == 0.0f)
        {
            edge.m_interDown = edge.m_pos;
            edge.m_interUp = edge.m_pos + prev.m_direction * reach;
            edge.m_cornerNormal = prev.m_direction;
            edge.m_cornerAngle = MTH_PI;
            return true;
        }
        return false;
    }

    Vec2d cornerNormal = (edge.m_normal + prev.m_normal) * 0.5f;
    const f32 length = cornerNormal.norm();
    cornerNormal = length <= 1e-5f ? Vec2d(0.0f, 0.0f) : cornerNormal / length;
    edge.m_cornerNormal = cornerNormal;
    f32 a = shortestAngle(edge.m_normal, prev.m_normal);
    if (edge.m_sight.dot(cornerNormal) < 0.0f)
        a = -a;
    edge.m_cornerAngle = -a;

    if (visualOffset == 1.0f && a > 0.0f)
    {
        if (!setIntersectionDown(prev, edge))
            return false;
        edge.m_interUp = edge.m_pos;
    }
    else if (visualOffset == 0.0f && a < 0.0f)
    {
        edge.m_interDown = edge.m_pos;
        if (!setIntersectionUp(prev, edge))
            return false;
    }
    else if (!setIntersectionDown(prev, edge) || !setIntersectionUp(prev, edge))
        return false;

    if ((edge.m_interUp - edge.m_interDown).norm() > reach)
    {
        if (edge.m_cornerAngle >= 0.0f)
            edge.m_interUp = edge.m_interDown + cornerNormal * reach;
        else
            edge.m_interDown = edge.m_interUp - cornerNormal * reach;
    }
    return true;
}

bool FriseBuilder::setIntersectionDown(const edgeFrieze& prev, edgeFrieze& edge) const
{
    const Vec2d lineEnd = edge.m_pos + edge.m_cornerNormal;
    Vec2d a;
    Vec2d b;
    if (!intersectionLineLine(edge.m_pos, lineEnd, prev.m_points[0], prev.m_points[2], a) ||
        !intersectionLineLine(edge.m_pos, lineEnd, edge.m_points[0], edge.m_points[2], b))
        return false;
    if (edge.m_cornerAngle > 0.0f &&
        ((a - edge.m_pos).dot(edge.m_sight) < -1e-5f || (b - edge.m_pos).dot(edge.m_sight) < -1e-5f))
        return false;
    edge.m_interDown = (a + b) * 0.5f;
    return true;
}

bool FriseBuilder::setIntersectionUp(const edgeFrieze& prev, edgeFrieze& edge) const
{
    const Vec2d lineEnd = edge.m_pos + edge.m_cornerNormal;
    Vec2d a;
    Vec2d b;
    if (!intersectionLineLine(edge.m_pos, lineEnd, prev.m_points[1], prev.m_points[3], a) ||
        !intersectionLineLine(edge.m_pos, lineEnd, edge.m_points[1], edge.m_points[3], b))
        return false;
    if (edge.m_cornerAngle < 0.0f &&
        ((a - edge.m_pos).dot(edge.m_sight) < -1e-5f || (b - edge.m_pos).dot(edge.m_sight) < -1e-5f))
        return false;
    edge.m_interUp = (a + b) * 0.5f;
    return true;
}

bool FriseBuilder::skipWrongEdge(edgeFrieze& edge, edgeFrieze& prev, f32 dot) const
{
    if (dot == 1.0f || dot == -1.0f)
    {
        prev.m_stopCoeff = 1.0f;
        edge.m_startCoeff = 0.0f;
        return false;
    }
    const Vec2d inner = edge.m_cornerAngle >= 0.0f ? edge.m_interDown : edge.m_interUp;
    f32 t = 0.0f;
    if (!intersectionLineLineCoeff(prev.m_pos, edge.m_pos, inner, inner + prev.m_normal, t))
        return true;
    prev.m_stopCoeff = t;
    if (t < -0.001f || t > 1.001f || t < prev.m_startCoeff - m_rd.m_wrongEdgeTolerance)
        return true;
    f32 u = 0.0f;
    if (!intersectionLineLineCoeff(edge.m_pos, edge.m_pos + edge.m_sight, inner, inner + edge.m_normal, u))
        return true;
    if (u > 1.001f || u < -0.001f)
        return true;
    edge.m_startCoeff = u;
    prev.m_stopCoeff = std::max(prev.m_stopCoeff, prev.m_startCoeff);
    return false;
}

bool FriseBuilder::skipSmallEdge(const std::vector<edgeFrieze>& edges, const edgeFrieze& prev, const edgeFrieze& edge,
                                 f32 minLength, i32 idBefore) const
{
    if (isEdgeWithHoleVisual(prev) || isEdgeWithHoleVisual(edge))
        return false;
    if (idBefore >= 0 && u32(idBefore) < m_rd.m_edgeCount && u32(idBefore) < edges.size() &&
        isEdgeWithHoleVisual(edges[u32(idBefore)]))
        return false;
    return prev.m_norm <= minLength;
}

bool FriseBuilder::setScaleAverage(edgeFrieze& edge, edgeFrieze& prev)
{
    if (std::fabs(edge.m_scaleCur - prev.m_scaleCur) <= 1e-5f)
        return false;
    const f32 average = (edge.m_scaleCur + prev.m_scaleCur) * 0.5f;
    edge.m_scaleCur = average;
    prev.m_scaleCur = average;
    return true;
}

bool FriseBuilder::isScaleEqual(const edgeFrieze& edge, const edgeFrieze& prev)
{
    return std::fabs(edge.m_scaleCur - prev.m_scaleCur) <= 1e-5f;
}

void FriseBuilder::snapEdge(std::vector<edgeFrieze>& edges, u32 idSnap, u32 idNext)
{
    edgeFrieze& snapped = edges[idSnap];
    const f32 length = snapped.m_norm;
    snapped.setSnap(true);
    snapped.m_norm = 0.0f;
    snapped.m_stopCoeff = snapped.m_startCoeff;
    if (length < 0.01f)
        return;
    u32 after = idNext + 1;
    const bool found = findNextBuildEdge(edges, after);
    if (!found && m_shape.m_loop)
        return;
    edgeFrieze& next = edges[idNext];
    translateEdge(next, snapped.m_direction * -length);
    if (found)
        updateEdgeFriezePosition(edges[after], next.m_pos + next.m_sight);
}

void FriseBuilder::snapEdgeListPointsWithInter(std::vector<edgeFrieze>& edges)
{
    const u32 n = m_rd.m_edgeCount;
    if (n < 2)
        return;
    const bool allSnapped = getCountSnapEgdes(edges) == n;
    edgeFrieze& last = edges[n - 1];
    if (!m_shape.m_loop)
    {
        edgeFrieze* prevPrev = nullptr;
        for (u32 i = 1; i < n; ++i)
        {
            snapEdgesPointsWithInter(edges[i], edges[i - 1], prevPrev, false);
            prevPrev = &edges[i - 1];
        }
        if (!allSnapped && last.isSnap())
        {
            last.m_points[2] = last.m_points[0];
            last.m_points[3] = last.m_points[1];
        }
        return;
    }

    edgeFrieze* prevPrev = n >= 3 ? &edges[n - 2] : nullptr;
    for (u32 i = 0; i < n; ++i)
    {
        edgeFrieze& prev = edges[(i + n - 1) % n];
        snapEdgesPointsWithInter(edges[i], prev, prevPrev, allSnapped);
        prevPrev = &prev;
    }
    if (allSnapped)
    {
        const BorderSide side = last.m_cornerAngle > 0.0f ? LowerSide : UpperSide;
        const Vec2d corner = innerCorner(last, side);
        for (u32 i = 0; i < n; ++i)
        {
            edgeFrieze& edge = edges[i];
            innerCorner(edge, side) = edge.m_points[side] = edge.m_points[2 + side] = corner;
        }
    }
    else if (n >= 4 && last.isSnap())
    {
        last.m_points[2] = last.m_points[0];
        last.m_points[3] = last.m_points[1];
        edgeFrieze& first = edges[0];
        const BorderSide side = first.m_cornerAngle > 0.0f ? LowerSide : UpperSide;
        innerCorner(first, side) = first.m_points[side] = last.m_points[side];
        if (first.isSnap())
            first.m_points[2 + side] = last.m_points[side];
    }
}

void FriseBuilder::snapEdgesPointsWithInter(edgeFrieze& edge, edgeFrieze& prev, edgeFrieze* prevPrev, bool allSnapped)
{
    if (prev.isSnap())
    {
        prev.m_points[2] = prev.m_points[0];
        prev.m_points[3] = prev.m_points[1];
    }
    if (edge.m_cornerAngle == MTH_PI || edge.m_cornerAngle == -MTH_PI)
        return;
    const bool edgePositive = edge.m_cornerAngle >= 0.0f;
    if (prev.isSnap() && (prev.m_cornerAngle >= 0.0f) == edgePositive)
        joinSnappedCorner(edge, prev, prevPrev, allSnapped, edgePositive ? LowerSide : UpperSide);
    else
        joinInnerBorder(edge, prev, edge.m_cornerAngle > 0.0f ? LowerSide : UpperSide);
    if (prev.isSnap())
    {
        prev.m_points[0] = prev.m_points[2];
        prev.m_points[1] = prev.m_points[3];
    }
    updateEdgeHeight(edge, prev);
}

void FriseBuilder::updateEdgeHeight(edgeFrieze& edge, edgeFrieze& prev)
{
    const f32 b = (edge.m_points[1] - edge.m_points[0]).sqrnorm();
    const f32 q = (prev.m_points[3] - prev.m_points[2]).sqrnorm();
    if (b < q - 0.01f || b > q + 0.01f || edge.isSnap())
    {
        prev.m_heightStop = std::sqrt(q);
        edge.m_heightStart = std::sqrt(b);
        if (edge.m_heightStart == prev.m_heightStop)
            edge.m_heightStart -= 1e-5f;
    }
}

void FriseBuilder::snapAllEdge(std::vector<edgeFrieze>& edges)
{
    m_rd.m_edgeCount = 4;
    edges.clear();
    const std::vector<FriseBuildPoint>& points = m_shape.m_points;
    const u32 used = points.size() > 1 ? u32(points.size()) - 1 : u32(points.size());
    Vec2d centre(0.0f, 0.0f);
    for (u32 k = 0; k < used; ++k)
        centre += points[k].m_pos;
    if (used > 0)
        centre = centre / f32(used);
    Vec2d up(0.0f, 1.0f);
    if (points.size() > 1)
    {
        const Vec2d d = points[1].m_pos - points[0].m_pos;
        const f32 length = d.norm();
        if (length > 1e-5f)
            up = (d / length).getPerpendicular();
    }
    const Vec2d first = points.empty() ? centre : points[0].m_pos;
    const f32 s = up.dot(first - centre);
    const bool inward = s < -0.001f;
    const f32 startAngle = inward ? -MTH_PI * 0.25f : MTH_PI * 0.25f;
    const f32 step = inward ? -MTH_PI * 0.5f : MTH_PI * 0.5f;
    const f32 height = m_rd.m_height;
    const f32 reach = height * m_settings.m_cornerSnapRatio;
    for (u32 k = 0; k < 4; ++k)
    {
        edgeFrieze edge;
        edge.m_pos = centre;
        edge.setSnap(true);
        edge.m_norm = 0.0f;
        edge.m_startCoeff = 0.0f;
        edge.m_stopCoeff = 0.0f;
        edge.m_heightStart = height;
        edge.m_heightStop = height;
        edge.m_cornerAngle = step;
        edge.m_normal = up.Rotate(-f32(k) * step);
        edge.m_cornerNormal = up.Rotate(startAngle - f32(k) * step);
        if (inward)
        {
            edge.m_sight = Vec2d(-edge.m_normal.y, edge.m_normal.x);
            edge.m_interUp = centre;
            edge.m_interDown = centre + edge.m_cornerNormal * reach;
            edge.m_points[0] = edge.m_points[2] = centre + edge.m_normal * height;
            edge.m_points[1] = edge.m_points[3] = centre;
        }
        else
        {
            edge.m_sight = Vec2d(edge.m_normal.y, -edge.m_normal.x);
            edge.m_interUp = centre + edge.m_cornerNormal * reach;
            edge.m_interDown = centre;
            edge.m_points[0] = edge.m_points[2] = centre;
            edge.m_points[1] = edge.m_points[3] = centre + edge.m_normal * height;
        }
        edge.m_direction = edge.m_sight.normalized();
        edges.push_back(edge);
    }
}
} // namespace ZOR
