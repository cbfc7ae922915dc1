#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/display/frieze/FriseBuilder.h"

// The edge list: one edge per segment of the point list, then one walk that
// computes every corner and removes, snaps or collapses edges until the band
// has no fold, then the compaction.

namespace ZOR
{
namespace
{
void startEdgeAt(edgeFrieze& edge, const FriseBuildPoint& point, u32 index, f32 height)
{
    edge = edgeFrieze();
    edge.m_pos = point.m_pos;
    edge.m_holeMode = point.m_holeMode;
    edge.m_flags = point.m_switchTexture ? edgeFrieze::FlagSwitchTexture : u8(0);
    edge.m_scaleCur = point.m_scale;
    edge.m_scaleInit = point.m_scale;
    edge.m_heightStart = point.m_scale * height;
    edge.m_idPoint = index;
}

void snapInPlace(edgeFrieze& edge)
{
    edge.setSnap(true);
    edge.m_norm = 0.0f;
    edge.m_stopCoeff = edge.m_startCoeff;
}
} // namespace

void FriseBuilder::copyEdgeFromPolyline(std::vector<edgeFrieze>& edges)
{
    edges.clear();
    const std::vector<FriseBuildPoint>& points = m_shape.m_points;
    const u32 count = u32(points.size());
    if (count <= 1)
    {
        m_rd.m_edgeCount = 0;
        m_rd.m_edgeCountMax = 0;
        return;
    }
    edges.reserve(count * 3);
    edgeFrieze edge;
    startEdgeAt(edge, points[0], 0, m_rd.m_height);
    for (u32 i = 1; i < count; ++i)
    {
        const Vec2d sight = points[i].m_pos - edge.m_pos;
        if (sight.norm() > 1e-5f)
        {
            updateEdgeFriezeVector(edge, sight);
            edge.m_heightStop = points[i].m_scale * m_rd.m_height;
            edges.push_back(edge);
            startEdgeAt(edge, points[i], i, m_rd.m_height);
        }
    }
    if (edges.empty())
    {
        // Every point at one place: a short horizontal edge centred on it,
        // keeping the hole and switch marks of the first point.
        const FriseBuildPoint& last = points[count - 1];
        edgeFrieze single;
        startEdgeAt(single, last, count - 1, m_rd.m_height);
        single.m_holeMode = points[0].m_holeMode;
        single.m_flags = points[0].m_switchTexture ? edgeFrieze::FlagSwitchTexture : u8(0);
        single.m_pos = last.m_pos + Vec2d(-0.01f, 0.0f);
        updateEdgeFriezeVector(single, Vec2d(0.02f, 0.0f));
        single.m_heightStop = last.m_scale * m_rd.m_height;
        edges.push_back(single);
    }
    m_rd.m_edgeCount = u32(edges.size());
    m_rd.m_edgeCountMax = 3 * m_rd.m_edgeCount;
}

bool FriseBuilder::updateEdgeFriezeVector(edgeFrieze& edge, const Vec2d& sight)
{
    edge.m_sight = sight;
    const f32 length = sight.norm();
    if (length <= 1e-5f)
    {
        edge.m_direction = Vec2d(0.0f, 0.0f);
        edge.m_normal = Vec2d(0.0f, 0.0f);
        return false;
    }
    edge.m_direction = sight / length;
    edge.m_normal = edge.m_direction.getPerpendicular();
    return true;
}

void FriseBuilder::updateEdgeFriezePosition(edgeFrieze& edge, const Vec2d& newPos)
{
    const Vec2d end = edge.m_pos + edge.m_sight;
    edge.m_pos = newPos;
    updateEdgeFriezeVector(edge, end - newPos);
}

void FriseBuilder::buildEdgePoints(edgeFrieze& edge) const
{
    const f32 v = m_settings.m_visualOffset;
    edge.m_points[0] = edge.m_pos - edge.m_normal * (edge.m_heightStart * v);
    edge.m_points[1] = edge.m_points[0] + edge.m_normal * edge.m_heightStart;
    edge.m_points[2] = edge.m_pos + edge.m_sight - edge.m_normal * (edge.m_heightStop * v);
    edge.m_points[3] = edge.m_points[2] + edge.m_normal * edge.m_heightStop;
}

void FriseBuilder::setNormEdge(edgeFrieze& edge)
{
    edge.m_norm = std::max(0.0f, edge.m_sight.norm() * (edge.m_stopCoeff - edge.m_startCoeff));
}

f32 FriseBuilder::getEdgeNormMin() const
{
    return m_rd.m_width * m_rd.m_edgeLengthFactor * m_settings.m_edgeNormMinRatio;
}

f32 FriseBuilder::getEdgeRunNormMin() const
{
    return m_rd.m_width * m_rd.m_edgeLengthFactor * m_settings.m_edgeRunNormMinRatio;
}

f32 FriseBuilder::getNormMinToSnap(const std::vector<edgeFrieze>& edges, u32 index, u32 idPrev, f32 normMin,
                                   f32 runNormMin) const
{
    const f32 base = isEdgeRun(edges, index, idPrev) ? runNormMin : normMin;
    return base * (edges[index].m_scaleCur + edges[idPrev].m_scaleCur) * 0.5f;
}

bool FriseBuilder::isEdgeRun(const std::vector<edgeFrieze>& edges, u32 index, u32 idPrev) const
{
    switch (m_settings.m_buildMethod)
    {
    case 0:
    case 3:
    case 5:
    case 11:
    {
        // Whether edge idPrev makes a run by itself, asked of its method
        // with the kept edge before it.
        const i32 before = getIdLastLastEdgeBuild(edges, idPrev);
        if (before < 0)
            return false;
        if (m_settings.m_buildMethod == 0)
            return isEdgeRun_InRoundness(edges, index, idPrev, u32(before));
        if (m_settings.m_buildMethod == 5)
            return isEdgeRun_InPipe(edges, index, idPrev, u32(before));
        return isEdgeRun_InArchi(edges, index, idPrev, u32(before));
    }
    case 2:
    case 6:
    case 13:
        return getCountBuildEgdes(edges) == 1;
    default:
        // The zone-based methods answer through their own tests; the generic
        // method never treats an edge as a run of its own.
        return false;
    }
}

u32 FriseBuilder::getCountBuildEgdes(const std::vector<edgeFrieze>& edges) const
{
    u32 count = 0;
    for (u32 i = 0; i < m_rd.m_edgeCount && i < edges.size(); ++i)
        count += edges[i].m_build != 0 ? 1u : 0u;
    return count;
}

u32 FriseBuilder::getCountSnapEgdes(const std::vector<edgeFrieze>& edges) const
{
    u32 count = 0;
    for (u32 i = 0; i < m_rd.m_edgeCount && i < edges.size(); ++i)
        count += (edges[i].m_build != 0 && edges[i].isSnap()) ? 1u : 0u;
    return count;
}

bool FriseBuilder::findNextBuildEdge(const std::vector<edgeFrieze>& edges, u32& index) const
{
    while (index < m_rd.m_edgeCount && edges[index].m_build == 0)
        ++index;
    return index < m_rd.m_edgeCount;
}

Vec2d FriseBuilder::getPosStartOnNormalEdge(const edgeFrieze& edge, f32 t)
{
    return edge.m_points[0] + (edge.m_points[1] - edge.m_points[0]) * t;
}

Vec2d FriseBuilder::getPosStopOnNormalEdge(const edgeFrieze& edge, f32 t)
{
    return edge.m_points[2] + (edge.m_points[3] - edge.m_points[2]) * t;
}

Vec2d FriseBuilder::getPosOnCornerEdge(const edgeFrieze& edge, f32 t)
{
    return edge.m_interDown + (edge.m_interUp - edge.m_interDown) * t;
}

bool FriseBuilder::isEdgeWithHoleVisual(const edgeFrieze& edge) const
{
    return (edge.m_holeMode & 2u) != 0 && m_rd.hasFlag(RecomputeData::FlagVisualHoles);
}

bool FriseBuilder::buildEdgeListInSkew(std::vector<edgeFrieze>& edges)
{
    if (m_settings.m_skewAngle == FLT_MAX)
        return false;
    const Vec2d skew(std::cos(m_settings.m_skewAngle), std::sin(m_settings.m_skewAngle));
    for (u32 i = 0; i < m_rd.m_edgeCount; ++i)
    {
        edgeFrieze& edge = edges[i];
        edge.m_normal = skew;
        edge.m_cornerNormal = skew;
        edge.m_norm = edge.m_sight.norm();
        buildEdgePoints(edge);
        edge.m_interDown = edge.m_points[0];
        edge.m_interUp = edge.m_points[1];
    }
    return true;
}

void FriseBuilder::skipEdgeFrieze(std::vector<edgeFrieze>& edges, u32 index, u32 idPrev, u32 idPrevPrev)
{
    edgeFrieze& removed = edges[index];
    removed.m_build = 0;
    edgeFrieze& prev = edges[idPrev];
    prev.setSnap(false);
    prev.m_scaleCur = prev.m_scaleInit;
    prev.m_heightStop = removed.m_heightStop;
    prev.m_startCoeff = 0.0f;
    prev.m_stopCoeff = 1.0f;
    if (idPrevPrev != idPrev && edges[idPrevPrev].isSnap())
    {
        edgeFrieze& prevPrev = edges[idPrevPrev];
        prevPrev.setSnap(false);
        prev.m_pos = prevPrev.m_pos + prevPrev.m_sight;
    }
    updateEdgeFriezeVector(prev, removed.m_pos + removed.m_sight - prev.m_pos);
}

bool FriseBuilder::insertNewEdge(std::vector<edgeFrieze>& edges, u32 index, u32 idPrev)
{
    if (edges[index].m_cornerAngle == 0.0f)
        return false;
    if (isEdgeWithHoleVisual(edges[index]) || isEdgeWithHoleVisual(edges[idPrev]))
        return false;
    if (m_rd.m_edgeCount >= m_rd.m_edgeCountMax)
        return false;
    // Only the arch and pipe methods insert edges at corners.
    switch (m_settings.m_buildMethod)
    {
    case 3:
    case 11:
        return insertNewEdge_InArchi(edges, index, idPrev);
    case 5:
        return insertNewEdge_InPipe(edges, index, idPrev);
    default:
        return false;
    }
}

void FriseBuilder::buildEdgeList(std::vector<edgeFrieze>& edges, bool removeSmallLastEdge)
{
    m_walkVisits = 0;
    m_walkBudget = 0;
    if (m_rd.m_edgeCount == 0 || edges.empty())
        return;
    if (buildEdgeListInSkew(edges))
        return;

    const f32 normMin = getEdgeNormMin();
    const f32 runNormMin = getEdgeRunNormMin();
    const bool loop = m_shape.m_loop;

    if (m_rd.m_edgeCount == 1)
    {
        edgeFrieze& edge = edges[0];
        buildEdgePoints(edge);
        edge.m_norm = edge.m_sight.norm();
        if (edge.m_norm <= (isEdgeRun(edges, 0, 0) ? runNormMin : normMin))
        {
            edge.setSnap(true);
            edge.m_norm = 0.0f;
            edge.m_startCoeff = 0.0f;
            edge.m_stopCoeff = 0.0f;
            edge.m_points[2] = edge.m_points[0];
            edge.m_points[3] = edge.m_points[1];
        }
        edge.m_interDown = edge.m_points[0];
        edge.m_interUp = edge.m_points[1];
        edge.m_cornerNormal = edge.m_normal;
        edge.m_cornerAngle = 0.0f;
        if (!loop)
            buildOpenEnds(edges, removeSmallLastEdge, normMin, runNormMin);
        finalizeEdgeFriezeList(edges);
        return;
    }

    const f32 cornerLimit = m_settings.m_cornerSnapRatio * m_rd.m_height;
    std::vector<u32> prevOf(std::max<u32>(m_rd.m_edgeCountMax, m_rd.m_edgeCount), 0u);
    const u64 count = m_rd.m_edgeCount;
    m_walkBudget = std::max<u64>(100u, count * count);
    u64 budget = m_walkBudget;
    bool insertAtClose = true;
    u32 i = 1;
    u32 p = 0;
    f32 dot = 0.0f;

    auto stepBack = [&]()
    {
        i = p == 0 ? 1u : p;
        p = prevOf[i];
    };

    for (;;)
    {
        // The walk over the edges after the first.
        while (i < m_rd.m_edgeCount && budget > 0)
        {
            --budget;
            ++m_walkVisits;
            if (edges[i].m_build == 0)
            {
                ++i;
                continue;
            }
            if (!buildEdgeCorner(edges[i], edges[p], cornerLimit, dot))
            {
                skipEdgeFrieze(edges, i, p, prevOf[p]);
                stepBack();
                continue;
            }
            if (insertNewEdge(edges, i, p))
            {
                stepBack();
                continue;
            }
            if (skipWrongEdge(edges[i], edges[p], dot))
            {
                skipEdgeFrieze(edges, i, p, prevOf[p]);
                stepBack();
                continue;
            }
            setNormEdge(edges[p]);
            if (!(loop && p == 0))
            {
                const f32 t = getNormMinToSnap(edges, i, p, normMin, runNormMin);
                if (skipSmallEdge(edges, edges[p], edges[i], t, i32(p) - 1) || edges[p].isSnap())
                {
                    if (edges[i].m_cornerAngle == 0.0f)
                    {
                        skipEdgeFrieze(edges, i, p, prevOf[p]);
                        stepBack();
                        continue;
                    }
                    if (setScaleAverage(edges[i], edges[p]))
                    {
                        edges[p].setSnap(true);
                        stepBack();
                        continue;
                    }
                    snapEdge(edges, p, i);
                }
            }
            prevOf[i] = p;
            p = i;
            ++i;
        }

        // The closing corner of a looping frieze, between the last kept edge
        // and edge 0.
        if (!loop || getCountBuildEgdes(edges) < 2)
            break;
        bool resume = false;
        bool finalCorner = false; // go to the last closing step
        bool removeLast = false;
        if (budget == 0)
        {
            m_rd.m_edgeCount = 0;
            finalCorner = true;
        }
        else if (!buildEdgeCorner(edges[0], edges[p], cornerLimit, dot))
        {
            removeLast = true;
        }
        else if (insertAtClose && insertNewEdge(edges, 0, p))
        {
            insertAtClose = false;
            i = p;
            p = prevOf[i];
            resume = true;
        }
        else if (skipWrongEdge(edges[0], edges[p], dot))
        {
            removeLast = true;
        }
        else
        {
            setNormEdge(edges[p]);
            const f32 t = getNormMinToSnap(edges, 0, p, normMin, runNormMin);
            if (!(skipSmallEdge(edges, edges[p], edges[0], t, i32(p) - 1) || edges[p].isSnap()))
                finalCorner = true;
            else if (edges[0].m_cornerAngle != 0.0f)
            {
                if (isScaleEqual(edges[0], edges[p]))
                {
                    snapInPlace(edges[p]);
                    finalCorner = true;
                }
                else
                {
                    edges[p].m_scaleCur = edges[0].m_scaleCur;
                    edges[p].setSnap(true);
                    i = p;
                    p = prevOf[i];
                    resume = true;
                }
            }
            else
                removeLast = true;
        }

        if (removeLast)
        {
            const u32 q = prevOf[p];
            if (q == 0)
            {
                m_rd.m_edgeCount = 0;
                break;
            }
            skipEdgeFrieze(edges, p, q, prevOf[q]);
            i = q;
            p = prevOf[q];
            resume = true;
        }
        if (resume)
            continue;

        if (finalCorner)
        {
            edgeFrieze& first = edges[0];
            setNormEdge(first);
            if (!isEdgeWithHoleVisual(edges[p]) && m_rd.m_edgeCount >= 2)
            {
                u32 next = 1;
                const bool found = findNextBuildEdge(edges, next);
                const f32 minLength = isEdgeRun(edges, 0, p) ? runNormMin : normMin;
                if (getCountSnapEgdes(edges) + 1 >= getCountBuildEgdes(edges) ||
                    (found && skipSmallEdge(edges, first, edges[next], minLength, i32(p) - 1)))
                    snapInPlace(first);
            }
        }
        break;
    }

    if (!loop)
        buildOpenEnds(edges, removeSmallLastEdge, normMin, runNormMin);
    finalizeEdgeFriezeList(edges);
}

void FriseBuilder::buildOpenEnds(std::vector<edgeFrieze>& edges, bool removeSmallLastEdge, f32 normMin, f32 runNormMin)
{
    if (m_rd.m_edgeCount == 0)
        return;
    u32 first = 0;
    if (!findNextBuildEdge(edges, first))
        return;
    u32 last = first;
    for (u32 k = first; k < m_rd.m_edgeCount; ++k)
        if (edges[k].m_build != 0)
            last = k;
    edgeFrieze& f = edges[first];
    f.m_cornerNormal = f.m_normal;
    f.m_interDown = f.m_points[0];
    f.m_interUp = f.m_points[1];
    f.m_cornerAngle = 0.0f;
    edgeFrieze& l = edges[last];
    if (last == first)
    {
        buildEdgePoints(l);
        l.m_interDown = l.m_points[0];
        l.m_interUp = l.m_points[1];
    }
    setNormEdge(l);
    if (removeSmallLastEdge && l.m_norm <= (isEdgeRun(edges, 0, 0) ? runNormMin : normMin))
    {
        if (l.m_cornerAngle == 0.0f)
            l.m_build = 0;
        else
            snapInPlace(l);
    }
}

void FriseBuilder::finalizeEdgeFriezeList(std::vector<edgeFrieze>& edges)
{
    u32 kept = 0;
    for (u32 i = 0; i < m_rd.m_edgeCount && i < edges.size(); ++i)
    {
        edgeFrieze edge = edges[i];
        if (edge.m_build == 0)
            continue;
        const Vec2d p0 = edge.m_points[0];
        const Vec2d p1 = edge.m_points[1];
        const Vec2d p2 = edge.m_points[2];
        const Vec2d p3 = edge.m_points[3];
        edge.m_points[2] = p0 + (p2 - p0) * edge.m_stopCoeff;
        edge.m_points[3] = p1 + (p3 - p1) * edge.m_stopCoeff;
        edge.m_points[0] = p0 + (p2 - p0) * edge.m_startCoeff;
        edge.m_points[1] = p1 + (p3 - p1) * edge.m_startCoeff;
        edges[kept++] = edge;
    }
    edges.resize(kept);
    m_rd.m_edgeCount = kept;
    if (m_shape.m_loop && kept < 2)
        snapAllEdge(edges);
    else
        snapEdgeListPointsWithInter(edges);
}
} // namespace ZOR
