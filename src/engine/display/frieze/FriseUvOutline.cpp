#include <algorithm>
#include <cmath>

#include "core/math/MathTools.h"
#include "engine/display/frieze/FriseBuilder.h"

// How far the texture advances along edges and around corners, and the
// outline of the band at a height fraction (0 lower border, 1 upper border)
// that collision and filling are traced from.

namespace ZOR
{
namespace
{
f32 cornerChord(f32 angle, f32 radius)
{
    return 2.0f * radius * std::sin(angle * 0.5f);
}

Vec2d unitOrZero(const Vec2d& v)
{
    const f32 length = v.norm();
    return length < 0.00001f ? Vec2d(0.0f, 0.0f) : v / length;
}

// Calls visit(edge, previous edge) for the edges of the run past its first
// one, less the given counts skipped at each end; nothing without edges.
template <typename Visit>
void forEachInnerRunEdge(const std::vector<edgeFrieze>& edges, const edgeRun& run, u32 edgeCount, u32 skipStart,
                         u32 skipStop, Visit&& visit)
{
    if (edgeCount == 0)
        return;
    for (u32 i = skipStart + 1; i + skipStop < run.m_edgeCount; ++i)
        visit(edges[(run.m_idEdgeStart + i) % edgeCount], edges[(run.m_idEdgeStart + i - 1) % edgeCount]);
}
} // namespace

u32 FriseBuilder::getCornerStepNb(f32 angle, f32 factor, f32 scale)
{
    const f32 steps = std::floor(angle * factor * scale + 0.5f);
    // Written so that a NaN gives one step.
    if (!(steps >= 1.0f))
        return 1u;
    return steps < f32(MaxCornerSteps) ? u32(steps) : MaxCornerSteps;
}

void FriseBuilder::setEdgeNormUv(edgeFrieze& edge, const edgeFrieze* prev, const edgeFrieze* next) const
{
    const f32 heights = edge.m_heightStart + edge.m_heightStop;
    if (heights < 0.00001f)
    {
        edge.m_normUv = 0.0f;
        return;
    }
    const std::vector<FriseBuildPoint>& points = m_shape.m_points;
    const bool prevHole = prev != nullptr && isEdgeWithHoleVisual(*prev);
    const bool nextHole = next != nullptr && isEdgeWithHoleVisual(*next);
    f32 length = edge.m_norm;
    if (prevHole && nextHole && edge.m_idPoint + 1 < points.size())
        length = (points[edge.m_idPoint + 1].m_pos - points[edge.m_idPoint].m_pos).norm();
    else if (prevHole && !nextHole && edge.m_idPoint < points.size())
        length = edge.m_norm + (edge.m_pos + edge.m_sight * edge.m_startCoeff - points[edge.m_idPoint].m_pos).norm();
    else if (nextHole && !prevHole && next->m_idPoint < points.size())
        length = edge.m_norm + (edge.m_pos + edge.m_sight * edge.m_stopCoeff - points[next->m_idPoint].m_pos).norm();
    const f32 k = 0.5f / m_rd.m_height;
    edge.m_normUv = length / (heights * k);
}

f32 FriseBuilder::getUvCornerBy2(const edgeRun& run, const edgeFrieze& edge, const edgeFrieze& prev) const
{
    const f32 c = run.m_coeffUv;
    const f32 angle = std::fabs(edge.m_cornerAngle);
    if (m_settings.m_isSmoothVisual)
    {
        const u32 n = getCornerStepNb(angle, m_settings.m_smoothVisual, edge.m_scaleCur);
        const f32 step = angle / f32(n);
        f32 h = c * cornerChord(step, edge.m_heightStart) * f32(n) * 0.5f;
        if (prev.m_heightStop != edge.m_heightStart)
            h = (h + c * cornerChord(step, prev.m_heightStop) * f32(n) * 0.5f) * 0.5f;
        return h;
    }
    const bool heightsDiffer = prev.m_heightStop != edge.m_heightStart;
    if (edge.m_cornerAngle > 0.0f)
    {
        f32 h = c * (edge.m_points[1] - edge.m_interUp).norm();
        if (heightsDiffer)
            h = (h + c * (prev.m_points[3] - edge.m_interUp).norm()) * 0.5f;
        return h;
    }
    f32 h = c * (edge.m_points[0] - edge.m_interDown).norm();
    if (heightsDiffer)
        h = (h + c * (prev.m_points[2] - edge.m_interDown).norm()) * 0.5f;
    return h;
}

void FriseBuilder::setEdgeRunNormUv(std::vector<edgeFrieze>& edges, const edgeRun& run) const
{
    const u32 n = m_rd.m_edgeCount;
    if (run.m_edgeCount == 0 || n == 0)
        return;
    const bool loop = m_shape.m_loop;
    const u32 start = run.m_idEdgeStart % n;
    {
        edgeFrieze& first = edges[start];
        const edgeFrieze* prev = (start != 0 || loop) ? &edges[getIdEdgeLast(start)] : nullptr;
        const edgeFrieze* next = (start != n - 1 || loop) ? &edges[getIdEdgeNext(start)] : nullptr;
        setEdgeNormUv(first, prev, next);
    }
    f32 pending = 0.0f;
    f32 lastSign = 0.0f;
    for (u32 i = 1; i < run.m_edgeCount; ++i)
    {
        const u32 idCur = (start + i) % n;
        edgeFrieze& cur = edges[idCur];
        edgeFrieze& before = edges[(start + i - 1) % n];
        const edgeFrieze* next = (idCur != n - 1 || loop) ? &edges[getIdEdgeNext(idCur)] : nullptr;
        setEdgeNormUv(cur, &before, next);
        const f32 h = getUvCornerBy2(run, cur, before);
        const f32 sign = cur.m_cornerAngle >= 0.0f ? 1.0f : -1.0f;
        if (before.isSnap())
            pending = h + (i == 1 ? pending + h : pending);
        else
        {
            if (cur.isSnap() && i == run.m_edgeCount - 1)
                before.m_normUv += h;
            before.m_normUv += sign == lastSign ? pending + h : std::max(pending, h);
            pending = h;
        }
        lastSign = sign;
    }
    edgeFrieze& last = edges[(start + run.m_edgeCount - 1) % n];
    if (!last.isSnap())
        last.m_normUv += pending;
}

void FriseBuilder::setEdgeRunCoeffUv(std::vector<edgeFrieze>& edges, edgeRun& run) const
{
    setEdgeRunNormUv(edges, run);
    const f32 ratio = m_rd.m_edgeLengthFactor;
    f32 sum = 0.0f;
    const u32 n = m_rd.m_edgeCount;
    for (u32 i = 0; i < run.m_edgeCount && n > 0; ++i)
        sum += edges[(run.m_idEdgeStart + i) % n].m_normUv;
    if (ratio == 0.0f || run.m_edgeCount == 0 || sum == 0.0f)
    {
        run.m_coeffUv = 0.0f;
        return;
    }
    const f32 g = sum / m_rd.m_width;
    const f32 whole = std::floor(g);
    const f32 m = whole + ratio * std::floor((g - whole) / ratio + 0.5f);
    run.m_coeffUv = std::max(ratio, m) / (g * m_rd.m_width);
}

void FriseBuilder::setEdgeRunListNormUv(std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs) const
{
    for (edgeRun& run : runs)
    {
        if (run.m_idTex < 0)
            continue;
        setEdgeRunNormUv(edges, run);
        run.m_coeffUv = m_rd.m_edgeLengthFactor / m_rd.m_width;
    }
}

void FriseBuilder::buildOutline_CornerSquare(std::vector<Vec2d>& out, const edgeFrieze& edge, const edgeFrieze& prev,
                                             f32 ratio)
{
    out.push_back(getPosStopOnNormalEdge(prev, ratio));
    out.push_back(getPosOnCornerEdge(edge, ratio));
    out.push_back(getPosStartOnNormalEdge(edge, ratio));
}

void FriseBuilder::buildOutline_EdgeRunWithCornerSquare(std::vector<Vec2d>& out, const std::vector<edgeFrieze>& edges,
                                                        const edgeRun& run, f32 ratio, u32 skipStart, u32 skipStop,
                                                        bool collision) const
{
    forEachInnerRunEdge(edges, run, m_rd.m_edgeCount, skipStart, skipStop,
                        [&](const edgeFrieze& edge, const edgeFrieze& prev)
                        {
                            if (buildOutlineFromHole(out, edge, prev, ratio, ratio, collision))
                                return;
                            if (edge.m_cornerAngle != 0.0f)
                                buildOutline_CornerSquare(out, edge, prev, ratio);
                            else
                                out.push_back(getPosStartOnNormalEdge(edge, ratio));
                        });
}

void FriseBuilder::buildOutline_EdgeRunWithCornerRounder(std::vector<Vec2d>& out, const std::vector<edgeFrieze>& edges,
                                                         const edgeRun& run, f32 ratio, f32 smoothness, u32 skipStart,
                                                         u32 skipStop, bool collision) const
{
    forEachInnerRunEdge(edges, run, m_rd.m_edgeCount, skipStart, skipStop,
                        [&](const edgeFrieze& edge, const edgeFrieze& prev)
                        {
                            if (buildOutlineFromHole(out, edge, prev, ratio, ratio, collision))
                                return;
                            if (edge.m_cornerAngle != 0.0f)
                                buildOutline_CornerRounder(out, edge, prev, ratio, smoothness);
                            else
                                out.push_back(getPosStartOnNormalEdge(edge, ratio));
                        });
}

void FriseBuilder::buildOutline_CornerRounder(std::vector<Vec2d>& out, const edgeFrieze& edge, const edgeFrieze& prev,
                                              f32 ratio, f32 smoothness) const
{
    if (prev.m_heightStop != edge.m_heightStart)
    {
        buildOutline_CornerRounderBlending(out, prev, edge, ratio, ratio, smoothness);
        return;
    }
    // An arc about the inner corner point from the previous edge's end.
    const bool positive = edge.m_cornerAngle > 0.0f;
    const Vec2d centre = positive ? edge.m_interDown : edge.m_interUp;
    const u32 steps =
        getCornerStepNb(std::fabs(edge.m_cornerAngle), (positive ? ratio : 1.0f - ratio) * smoothness, edge.m_scaleCur);
    const f32 turn = -edge.m_cornerAngle / f32(steps);
    Vec2d point = getPosStopOnNormalEdge(prev, ratio);
    out.push_back(point);
    for (u32 k = 0; k < steps; ++k)
    {
        point = centre + (point - centre).Rotate(turn);
        out.push_back(point);
    }
}

void FriseBuilder::buildOutline_CornerRounderBlending(std::vector<Vec2d>& out, const edgeFrieze& prev,
                                                      const edgeFrieze& edge, f32 ratioA, f32 ratioB, f32 smoothness,
                                                      i32 half, const Vec2d* point) const
{
    // A cubic curve from the previous edge's end to this edge's start, its
    // control points at the given point or pulled along the outer border.
    const Vec2d p0 = getPosStopOnNormalEdge(prev, ratioA);
    const Vec2d p3 = getPosStartOnNormalEdge(edge, ratioB);
    const bool negative = edge.m_cornerAngle < 0.0f;
    const f32 middleRatio = (ratioA + ratioB) * 0.5f;
    const f32 scale = std::max(edge.m_scaleCur, std::fabs(edge.m_heightStart - prev.m_heightStop) * m_rd.m_heightInv);
    u32 steps = std::max(getCornerStepNb(std::fabs(edge.m_cornerAngle),
                                         (negative ? 1.0f - middleRatio : middleRatio) * smoothness, scale),
                         2u);
    // A half curve, or one through a given point, ends on its middle.
    if (half != 0 || point != nullptr)
        steps += steps & 1u;
    Vec2d a = p0;
    Vec2d b = p3;
    if (point != nullptr)
    {
        a = *point;
        b = *point;
    }
    else
        buildOutline_initPosCornerRounderBlending(prev, edge, a, b, negative ? 1.0f - ratioB : ratioB,
                                                  negative ? 1.0f - ratioA : ratioA);
    const u32 first = half > 0 ? steps / 2 : 0;
    const u32 last = half < 0 ? steps / 2 : steps;
    for (u32 j = first; j <= last; ++j)
    {
        const f32 t = f32(j) / f32(steps);
        const f32 u = 1.0f - t;
        out.push_back(p0 * (u * u * u) + a * (3.0f * u * u * t) + b * (3.0f * u * t * t) + p3 * (t * t * t));
    }
}

void FriseBuilder::buildOutline_StartEdgeRunCornerRounder(std::vector<Vec2d>& out, const std::vector<edgeFrieze>& edges,
                                                          const edgeRun* prevRun, const edgeRun& run, f32 ratioA,
                                                          f32 ratioB, f32 smoothness, bool collision) const
{
    const u32 n = m_rd.m_edgeCount;
    if (prevRun == nullptr || n == 0 || prevRun->m_edgeCount == 0)
        return;
    const edgeFrieze& last = edges[(prevRun->m_idEdgeStart + prevRun->m_edgeCount - 1) % n];
    const edgeFrieze& first = edges[run.m_idEdgeStart % n];
    // ratioA is the previous run's offset, ratioB this run's.
    if (buildOutlineFromHole(out, first, last, ratioA, ratioB, collision))
        return;
    if (ratioA != ratioB)
        buildOutline_CornerRounderBlending(out, last, first, ratioA, ratioB, smoothness);
    else
        buildOutline_CornerRounder(out, first, last, ratioB, smoothness);
}

void FriseBuilder::buildOutline_initPosCornerRounderBlending(const edgeFrieze& prev, const edgeFrieze& edge, Vec2d& a,
                                                             Vec2d& b, f32 ratioA, f32 ratioB) const
{
    const f32 k = std::fabs(edge.m_cornerAngle) * 0.31830987f;
    const bool positive = edge.m_cornerAngle > 0.0f;
    const Vec2d prevDir = prev.isSnap() ? prev.m_direction
                                        : unitOrZero(positive ? prev.m_points[3] - prev.m_points[1]
                                                              : prev.m_points[2] - prev.m_points[0]);
    const Vec2d edgeDir = edge.isSnap() ? -edge.m_direction
                                        : unitOrZero(positive ? edge.m_points[1] - edge.m_points[3]
                                                              : edge.m_points[0] - edge.m_points[2]);
    a += prevDir * (k * edge.m_heightStart * ratioA);
    b += edgeDir * (k * prev.m_heightStop * ratioB);
}

void FriseBuilder::setPos_CornerSquareBlending(Vec2d& p0, Vec2d& p3, Vec2d& middle, const edgeFrieze& edge,
                                               const edgeFrieze& prev, f32 ratioA, f32 ratioB) const
{
    p0 = getPosStopOnNormalEdge(prev, ratioB);
    p3 = getPosStartOnNormalEdge(edge, ratioA);
    Vec2d a = p0;
    Vec2d b = p3;
    const bool negative = edge.m_cornerAngle < 0.0f;
    buildOutline_initPosCornerRounderBlending(prev, edge, a, b, negative ? 1.0f - ratioA : ratioA,
                                              negative ? 1.0f - ratioB : ratioB);
    middle = (p0 + p3 + (a + b) * 3.0f) * 0.125f;
}

void FriseBuilder::buildOutline_CornerSquareBlending(std::vector<Vec2d>& out, const edgeFrieze& edge,
                                                     const edgeFrieze& prev, f32 ratioA, f32 ratioB) const
{
    Vec2d p0;
    Vec2d p3;
    Vec2d middle;
    setPos_CornerSquareBlending(p0, p3, middle, edge, prev, ratioA, ratioB);
    out.push_back(p0);
    out.push_back(middle);
    out.push_back(p3);
}

void FriseBuilder::buildOutline_CornerSquareBlending_startEdgeRun(std::vector<Vec2d>& out,
                                                                  const std::vector<edgeFrieze>& edges, u32 idEdge,
                                                                  f32 ratioA, f32 ratioB) const
{
    Vec2d p0;
    Vec2d p3;
    Vec2d middle;
    setPos_CornerSquareBlending(p0, p3, middle, edges[idEdge], edges[getIdEdgeLast(idEdge)], ratioA, ratioB);
    out.push_back(middle);
    out.push_back(p3);
}

void FriseBuilder::buildOutline_CornerSquareBlending_stopEdgeRun(std::vector<Vec2d>& out,
                                                                 const std::vector<edgeFrieze>& edges, u32 idEdge,
                                                                 f32 ratioA, f32 ratioB) const
{
    Vec2d p0;
    Vec2d p3;
    Vec2d middle;
    setPos_CornerSquareBlending(p0, p3, middle, edges[getIdEdgeNext(idEdge)], edges[idEdge], ratioB, ratioA);
    out.push_back(p0);
    out.push_back(middle);
}

void FriseBuilder::buildOutline_StartEdgeRunCornerSquare(std::vector<Vec2d>& out, const std::vector<edgeFrieze>& edges,
                                                         const edgeRun* prevRun, const edgeRun& run, f32 ratioA,
                                                         f32 ratioB, bool collision) const
{
    const u32 n = m_rd.m_edgeCount;
    if (prevRun == nullptr || n == 0 || prevRun->m_edgeCount == 0)
        return;
    const edgeFrieze& last = edges[(prevRun->m_idEdgeStart + prevRun->m_edgeCount - 1) % n];
    const edgeFrieze& first = edges[run.m_idEdgeStart % n];
    if (buildOutlineFromHole(out, first, last, ratioB, ratioA, collision))
        return;
    if (ratioA != ratioB)
        buildOutline_CornerSquareBlending(out, first, last, ratioA, ratioB);
    else
        buildOutline_CornerSquare(out, first, last, ratioA);
}

bool FriseBuilder::buildOutlineFromHole(std::vector<Vec2d>& out, const edgeFrieze& edge, const edgeFrieze& prev,
                                        f32 ratioA, f32 ratioB, bool collision) const
{
    const bool edgeHole = collision ? isEdgeWithHoleCollision(edge) : isEdgeWithHoleVisual(edge);
    const bool prevHole = collision ? isEdgeWithHoleCollision(prev) : isEdgeWithHoleVisual(prev);
    if (edgeHole && prevHole)
    {
        if (edge.m_idPoint < m_shape.m_points.size())
            out.push_back(m_shape.m_points[edge.m_idPoint].m_pos);
        return true;
    }
    if (edgeHole)
    {
        buildOutline_PosStopOnEdgeWithHole(out, prev, ratioA, edge.m_idPoint, collision);
        return true;
    }
    if (prevHole)
    {
        buildOutline_PosStartOnEdgeWithHole(out, edge, ratioB, collision);
        return true;
    }
    return false;
}

namespace
{
// The unit direction from point index to the next point (zero at the end).
Vec2d pointDirection(const std::vector<FriseBuildPoint>& points, u32 index)
{
    if (index + 1 >= points.size())
        return Vec2d(0.0f, 0.0f);
    return unitOrZero(points[index + 1].m_pos - points[index].m_pos);
}
} // namespace

void FriseBuilder::buildOutline_PosStartOnEdgeWithHole(std::vector<Vec2d>& out, const edgeFrieze& edge, f32 ratio,
                                                       bool collision) const
{
    const std::vector<FriseBuildPoint>& points = m_shape.m_points;
    if (edge.m_idPoint >= points.size())
        return;
    const FriseBuildPoint& point = points[edge.m_idPoint];
    const f32 h = point.m_scale * m_rd.m_height;
    const Vec2d normal = pointDirection(points, edge.m_idPoint).getPerpendicular();
    const Vec2d down = point.m_pos - normal * (m_settings.m_visualOffset * h);
    if (!collision)
        out.push_back(down);
    out.push_back(down + normal * (ratio * h));
}

void FriseBuilder::buildOutline_PosStopOnEdgeWithHole(std::vector<Vec2d>& out, const edgeFrieze& edge, f32 ratio,
                                                      u32 holePoint, bool collision) const
{
    const std::vector<FriseBuildPoint>& points = m_shape.m_points;
    if (holePoint >= points.size())
        return;
    const FriseBuildPoint& point = points[holePoint];
    const f32 h = point.m_scale * m_rd.m_height;
    const Vec2d normal = pointDirection(points, edge.m_idPoint).getPerpendicular();
    const Vec2d down = point.m_pos - normal * (m_settings.m_visualOffset * h);
    out.push_back(down + normal * (ratio * h));
    if (!collision)
        out.push_back(down);
}
} // namespace ZOR

namespace ZOR
{
void FriseBuilder::setPosStartOnEdgeWithHoleVisual(const edgeFrieze& edge, Vec2d& down, Vec2d& up) const
{
    const std::vector<FriseBuildPoint>& points = m_shape.m_points;
    if (edge.m_idPoint >= points.size())
        return;
    const FriseBuildPoint& point = points[edge.m_idPoint];
    const Vec2d d = pointDirection(points, edge.m_idPoint);
    const Vec2d normal = d.getPerpendicular();
    const f32 h = point.m_scale * m_rd.m_height;
    down = point.m_pos - normal * (m_settings.m_visualOffset * h) - d * 0.001f;
    up = down + normal * h;
}

void FriseBuilder::setPosStopOnEdgeWithHoleVisual(const edgeFrieze& edge, Vec2d& down, Vec2d& up, u32 idPointEnd) const
{
    const std::vector<FriseBuildPoint>& points = m_shape.m_points;
    if (idPointEnd >= points.size() || edge.m_idPoint >= points.size())
        return;
    const FriseBuildPoint& point = points[idPointEnd];
    const Vec2d d = pointDirection(points, edge.m_idPoint);
    const Vec2d normal = d.getPerpendicular();
    const f32 h = point.m_scale * m_rd.m_height;
    down = point.m_pos - normal * (m_settings.m_visualOffset * h) + d * 0.001f;
    up = down + normal * h;
}
} // namespace ZOR
