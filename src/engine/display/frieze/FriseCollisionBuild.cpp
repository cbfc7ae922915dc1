#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/display/frieze/FriseBuilder.h"

// Collision building: collisionable edges grouped into collision runs (split
// at collision holes, optionally doubled for the other side), each traced at
// its offset across the band into a point list with game-material ranges,
// then cleaned.

namespace ZOR
{
namespace
{
bool isCapSet(const Vec2d& cap)
{
    return cap.x != FLT_MAX;
}

// Edges of run that come after the last collision hole, or -1 without hole.
i32 lastCollisionHole(const std::vector<edgeFrieze>& edges, const edgeRun& run, u32 edgeCount)
{
    for (u32 k = run.m_edgeCount; k-- > 0;)
        if ((edges[(run.m_idEdgeStart + k) % edgeCount].m_holeMode & 1u) != 0)
            return i32(k);
    return -1;
}
} // namespace

bool FriseBuilder::isEdgeRunCollisionable(const edgeRun& run, const edgeFrieze& firstEdge) const
{
    if (run.m_idTex < 0 || u32(run.m_idTex) >= m_settings.m_textures.size())
        return m_settings.m_collisionBuild;
    const FriseBuildTexture& texture = m_settings.m_textures[u32(run.m_idTex)];
    if (m_settings.m_buildMethod != 4 && m_settings.m_buildMethod != 7)
        return texture.m_collisionBuild;
    return texture.m_collisionBuild && isEdgeWithHoleVisual(firstEdge);
}

f32 FriseBuilder::getCollisionOffSet(const edgeRun& run, const collisionRun& colRun) const
{
    f32 offset = m_settings.m_collisionOffset;
    if (run.m_idTex >= 0 && u32(run.m_idTex) < m_settings.m_textures.size())
        offset = m_settings.m_textures[u32(run.m_idTex)].m_collisionOffset;
    offset = std::clamp(offset, 0.0f, 1.0f);
    return colRun.m_side == 0 ? offset : 1.0f - offset;
}

StringID FriseBuilder::getCollisionGameMaterial(i32 idTex) const
{
    if (idTex >= 0 && u32(idTex) < m_settings.m_textures.size() &&
        m_settings.m_textures[u32(idTex)].m_gameMaterial.isValid())
        return m_settings.m_textures[u32(idTex)].m_gameMaterial;
    return m_settings.m_gameMaterial;
}

bool FriseBuilder::buildCollisionRunList(std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs,
                                         std::vector<collisionRun>& collisionRuns)
{
    collisionRuns.clear();
    const u32 n = u32(runs.size());
    const u32 edgeCount = m_rd.m_edgeCount;
    if (n == 0 || edgeCount == 0 || !m_settings.m_collisionBuild)
    {
        m_collision.clear();
        return false;
    }
    const bool loop = m_shape.m_loop;
    auto collisionable = [&](u32 r)
    { return isEdgeRunCollisionable(runs[r], edges[runs[r].m_idEdgeStart % edgeCount]); };

    u32 startRun = 0;
    u32 startOffset = 0;
    if (loop && collisionable(0))
    {
        const i32 hole = lastCollisionHole(edges, runs[0], edgeCount);
        if (hole >= 0)
        {
            if (u32(hole) + 1 == runs[0].m_edgeCount)
                startRun = 1 % n;
            else
                startOffset = u32(hole) + 1;
        }
        else
        {
            startRun = 1 % n;
            for (u32 r = n - 1; r >= 1; --r)
            {
                if (!collisionable(r))
                {
                    startRun = (r + 1) % n;
                    break;
                }
                const i32 runHole = lastCollisionHole(edges, runs[r], edgeCount);
                if (runHole >= 0)
                {
                    if (u32(runHole) + 1 == runs[r].m_edgeCount)
                        startRun = (r + 1) % n;
                    else
                    {
                        startRun = r;
                        startOffset = u32(runHole) + 1;
                    }
                    break;
                }
            }
        }
    }

    bool open = false;
    collisionRun current;
    u32 lastRun = 0;
    auto close = [&](u32 stopOffset)
    {
        if (!open)
            return;
        current.m_stopEdgeOffset = stopOffset;
        current.m_collisionListIndex = u32(collisionRuns.size());
        collisionRuns.push_back(current);
        open = false;
    };
    auto walkEdges = [&](u32 r, u32 from, u32 to)
    {
        const edgeRun& run = runs[r];
        for (u32 e = from; e < to; ++e)
        {
            const u32 idEdge = (run.m_idEdgeStart + e) % edgeCount;
            if (isEdgeWithHoleCollision(edges[idEdge]))
            {
                close(e == 0 ? 0u : run.m_edgeCount - e);
                continue;
            }
            if (!open)
            {
                current = collisionRun();
                current.m_idEdgeRunStart = r;
                current.m_idEdgeStart = idEdge;
                current.m_startEdgeOffset = e;
                current.m_edgeCount = 1;
                current.m_edgeRunCount = 1;
                open = true;
            }
            else
            {
                ++current.m_edgeCount;
                if (lastRun != r)
                    ++current.m_edgeRunCount;
            }
            lastRun = r;
        }
    };
    for (u32 k = 0; k < n; ++k)
    {
        const u32 r = (startRun + k) % n;
        if (!collisionable(r))
        {
            close(0);
            continue;
        }
        walkEdges(r, k == 0 ? startOffset : 0u, runs[r].m_edgeCount);
    }
    if (startOffset != 0 && collisionable(startRun))
        walkEdges(startRun, 0, startOffset);
    close(0);

    for (collisionRun& run : collisionRuns)
    {
        if (run.m_startEdgeOffset == 0 && (loop || run.m_idEdgeRunStart != 0))
            run.m_offsetStart = getCollisionOffSet(runs[(run.m_idEdgeRunStart + n - 1) % n], run);
        const u32 lastRunIndex = (run.m_idEdgeRunStart + run.m_edgeRunCount - 1) % n;
        if (run.m_stopEdgeOffset == 0 && (loop || lastRunIndex != n - 1))
            run.m_offsetStop = getCollisionOffSet(runs[(lastRunIndex + 1) % n], run);
    }

    if (collisionRuns.empty())
    {
        m_collision.clear();
        return false;
    }
    u32 listCount = u32(collisionRuns.size());
    if (m_settings.m_collisionDouble != 0)
        listCount = buildCollisionRunListDouble(collisionRuns);
    m_collision.assign(listCount, FriseCollisionPointList());
    verifyCollision(runs, collisionRuns);
    return true;
}

u32 FriseBuilder::buildCollisionRunListDouble(std::vector<collisionRun>& collisionRuns) const
{
    const u32 n = u32(collisionRuns.size());
    auto otherSide = [](collisionRun copy, u32 side, u32 listIndex)
    {
        copy.m_side = side;
        copy.m_collisionListIndex = listIndex;
        if (copy.m_offsetStart != -1.0f)
            copy.m_offsetStart = 1.0f - copy.m_offsetStart;
        if (copy.m_offsetStop != -1.0f)
            copy.m_offsetStop = 1.0f - copy.m_offsetStop;
        return copy;
    };
    if (m_shape.m_loop && n == 1 && collisionRuns[0].m_edgeCount == m_rd.m_edgeCount)
    {
        collisionRuns.push_back(otherSide(collisionRuns[0], 2, 1));
        return 2;
    }
    if (m_settings.m_collisionDouble == 1)
    {
        for (u32 i = 0; i < n; ++i)
            collisionRuns.push_back(otherSide(collisionRuns[i], 1, n + i));
        return 2 * n;
    }
    for (u32 i = 0; i < n; ++i)
        collisionRuns.push_back(otherSide(collisionRuns[i], 2, collisionRuns[i].m_collisionListIndex));
    return n;
}

void FriseBuilder::verifyCollision(std::vector<edgeRun>& runs, std::vector<collisionRun>& collisionRuns) const
{
    const u32 n = m_rd.m_edgeCount;
    if (!m_shape.m_loop || runs.size() > 1 || runs.empty() || n == 0)
        return;
    for (const collisionRun& wrapping : collisionRuns)
    {
        if (i64(n) - i64(wrapping.m_startEdgeOffset) >= i64(wrapping.m_stopEdgeOffset))
            continue;
        const u32 a = wrapping.m_startEdgeOffset;
        for (collisionRun& run : collisionRuns)
        {
            run.m_startEdgeOffset = (run.m_startEdgeOffset + n - a) % n;
            run.m_stopEdgeOffset = (run.m_stopEdgeOffset + a) % n;
        }
        runs[0].m_idEdgeStart = (runs[0].m_idEdgeStart + a) % n;
        return;
    }
}

void FriseBuilder::buildCollision_CornerSquare_StartEdgeRun(std::vector<Vec2d>& out,
                                                            const std::vector<edgeFrieze>& edges, u32 idEdge,
                                                            f32 offset, const collisionRun& colRun) const
{
    const u32 n = m_rd.m_edgeCount;
    const edgeFrieze& edge = edges[idEdge];
    if ((idEdge != 0 || m_shape.m_loop) && isEdgeWithHoleCollision(edges[getIdEdgeLast(idEdge)]))
    {
        buildOutline_PosStartOnEdgeWithHole(out, edge, offset, true);
        return;
    }
    (void)n;
    if (edge.m_cornerAngle != 0.0f)
    {
        out.push_back(getPosOnCornerEdge(edge, offset));
        out.push_back(getPosStartOnNormalEdge(edge, offset));
        return;
    }
    const f32 h = edge.m_heightStart;
    for (const Vec2d& cap : {m_settings.m_collisionCapA, m_settings.m_collisionCapB})
    {
        if (!isCapSet(cap))
            continue;
        const f32 across = colRun.m_side == 0 ? cap.y : 1.0f - cap.y;
        out.push_back(edge.m_points[0] + (edge.m_direction * -cap.x + edge.m_normal * across) * h);
    }
    out.push_back(getPosStartOnNormalEdge(edge, offset));
}

void FriseBuilder::buildCollision_CornerSquare_StopEdgeRun(std::vector<Vec2d>& out,
                                                           const std::vector<edgeFrieze>& edges, u32 idEdge, f32 offset,
                                                           const collisionRun& colRun) const
{
    const u32 n = m_rd.m_edgeCount;
    const edgeFrieze& edge = edges[idEdge];
    if (!m_shape.m_loop && idEdge == n - 1)
    {
        out.push_back(getPosStopOnNormalEdge(edge, offset));
        const f32 h = edge.m_heightStop;
        for (const Vec2d& cap : {m_settings.m_collisionCapB, m_settings.m_collisionCapA})
        {
            if (!isCapSet(cap))
                continue;
            const f32 across = colRun.m_side == 0 ? cap.y : 1.0f - cap.y;
            out.push_back(edge.m_points[2] + (edge.m_direction * cap.x + edge.m_normal * across) * h);
        }
        return;
    }
    const edgeFrieze& next = edges[getIdEdgeNext(idEdge)];
    if (isEdgeWithHoleCollision(next))
        buildOutline_PosStopOnEdgeWithHole(out, edge, offset, next.m_idPoint, true);
    else if (next.m_cornerAngle == 0.0f)
        out.push_back(getPosStartOnNormalEdge(next, offset));
    else
    {
        out.push_back(getPosStopOnNormalEdge(edge, offset));
        out.push_back(getPosOnCornerEdge(next, offset));
    }
}

void FriseBuilder::buildCollision_EdgeRunList(std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs,
                                              std::vector<collisionRun>& collisionRuns)
{
    const u32 n = m_rd.m_edgeCount;
    const u32 runCount = u32(runs.size());
    if (n == 0 || runCount == 0)
        return;
    std::vector<Vec2d> outline;
    outline.reserve(3 * n + 3);
    std::vector<CollisionByGameMat> ranges;
    for (const collisionRun& colRun : collisionRuns)
    {
        const edgeRun& firstRun = runs[colRun.m_idEdgeRunStart % runCount];
        const f32 e = getCollisionOffSet(firstRun, colRun);
        ranges.clear();
        CollisionByGameMat range;
        range.m_idPointStart = 0;
        range.m_gameMaterial = getCollisionGameMaterial(firstRun.m_idTex);

        const u32 firstEdge = (firstRun.m_idEdgeStart + colRun.m_startEdgeOffset) % n;
        if (colRun.m_offsetStart == -1.0f || colRun.m_offsetStart == e)
            buildCollision_CornerSquare_StartEdgeRun(outline, edges, firstEdge, e, colRun);
        else
            buildOutline_CornerSquareBlending_startEdgeRun(outline, edges, firstEdge, e, colRun.m_offsetStart);

        f32 lastOffset = e;
        const edgeRun* prevRun = nullptr;
        for (u32 j = 0; j < colRun.m_edgeRunCount; ++j)
        {
            const edgeRun& run = runs[(colRun.m_idEdgeRunStart + j) % runCount];
            const f32 f = getCollisionOffSet(run, colRun);
            if (j > 0)
            {
                const size_t before = outline.size();
                buildOutline_StartEdgeRunCornerSquare(outline, edges, prevRun, run, f, lastOffset, true);
                openCollisionRangeAtJoint(ranges, range, run, before, outline.size());
            }
            buildCollision_OutlineEdgeRun(outline, edges, run, colRun, j, f);
            lastOffset = f;
            prevRun = &run;
        }

        const edgeRun& lastRun = runs[(colRun.m_idEdgeRunStart + colRun.m_edgeRunCount - 1) % runCount];
        const u32 lastEdge = (lastRun.m_idEdgeStart + lastRun.m_edgeCount + n - 1 - colRun.m_stopEdgeOffset) % n;
        if (colRun.m_offsetStop == -1.0f || colRun.m_offsetStop == lastOffset)
            buildCollision_CornerSquare_StopEdgeRun(outline, edges, lastEdge, lastOffset, colRun);
        else
            buildOutline_CornerSquareBlending_stopEdgeRun(outline, edges, lastEdge, lastOffset, colRun.m_offsetStop);
        range.m_idPointStop = i32(outline.size());
        ranges.push_back(range);
        addPointsCollision(outline, ranges, colRun);
        outline.clear();
    }
}

bool FriseBuilder::isParallelEdges(const Vec2d& a, const Vec2d& b, const Vec2d& c, f32 tolerance)
{
    const Vec2d d = a - c;
    const f32 length = d.norm();
    const Vec2d normal = length <= 1e-5f ? Vec2d(0.0f, 0.0f) : (d / length).getPerpendicular();
    return std::fabs(normal.dot(b - c)) <= tolerance;
}

void FriseBuilder::addPointsCollision(const std::vector<Vec2d>& outline, const std::vector<CollisionByGameMat>& ranges,
                                      const collisionRun& colRun)
{
    if (outline.size() < 2 || colRun.m_collisionListIndex >= m_collision.size())
        return;
    FriseCollisionPointList& list = m_collision[colRun.m_collisionListIndex];
    std::vector<FriseCollisionPoint>& points = list.m_points;
    Vec2d last(FLT_MAX, FLT_MAX);
    Vec2d beforeLast(-FLT_MAX, -FLT_MAX);
    if (!points.empty())
        last = points.back().m_pos;
    if (points.size() >= 2)
        beforeLast = points[points.size() - 2].m_pos;
    const f32 tolerance = std::max(0.01f, m_settings.m_collisionParallelTolerance);

    auto setExtremityMaterial = [&](bool atStart)
    {
        if (colRun.m_side != 2 || points.empty())
            return;
        const StringID id = atStart ? m_settings.m_gameMaterialExtremityStart : m_settings.m_gameMaterialExtremityStop;
        if (id.isValid())
            points.back().m_gameMaterial = id;
    };
    // The point by value: the closing point is the list's own first one, which
    // a push_back that grows the list would free under a reference.
    auto addPoint = [&](Vec2d p, const StringID& material)
    {
        if ((p - last).sqrnorm() < 0.010000001f)
            return;
        if (points.size() >= 2 && isParallelEdges(p, last, beforeLast, tolerance))
        {
            points.back().m_pos = p;
            points.back().m_gameMaterial = material;
            last = p;
            return;
        }
        FriseCollisionPoint point;
        point.m_pos = p;
        if (material.isValid())
            point.m_gameMaterial = material;
        points.push_back(point);
        beforeLast = last;
        last = p;
    };

    setExtremityMaterial(false);
    const bool forwards = (colRun.m_side == 0) == !m_settings.m_collisionReverse;
    StringID lastMaterial;
    const i32 size = i32(outline.size());
    for (size_t r = 0; r < ranges.size(); ++r)
    {
        const CollisionByGameMat& range = ranges[forwards ? r : ranges.size() - 1 - r];
        const i32 from = std::clamp(range.m_idPointStart, 0, size);
        const i32 to = std::clamp(range.m_idPointStop, from, size);
        lastMaterial = range.m_gameMaterial;
        for (i32 k = 0; k < to - from; ++k)
            addPoint(outline[size_t(forwards ? from + k : to - 1 - k)], range.m_gameMaterial);
    }
    if (colRun.m_side == 2 && !points.empty())
    {
        setExtremityMaterial(true);
        addPoint(points.front().m_pos, lastMaterial);
    }
}

void FriseBuilder::finalizeCollisionList()
{
    cleanCollisionLists(m_collision);
}

void FriseBuilder::cleanCollisionLists(std::vector<FriseCollisionPointList>& lists)
{
    std::vector<FriseCollisionPointList> kept;
    for (FriseCollisionPointList& list : lists)
    {
        std::vector<FriseCollisionPoint>& points = list.m_points;
        if (points.size() < 2)
            continue;
        size_t i = 0;
        while (points.size() > 2 && i + 2 < points.size())
        {
            const Vec2d a = points[i].m_pos;
            const Vec2d b = points[i + 1].m_pos;
            const Vec2d c = points[i + 2].m_pos;
            if (std::fabs((b - a).cross(c - a)) < 1e-4f && (b - a).dot(c - b) >= 0.0f)
            {
                points.erase(points.begin() + i + 1);
                i = i > 0 ? i - 1 : 0;
            }
            else
                ++i;
        }
        const Vec2d first = points.front().m_pos;
        const Vec2d last = points.back().m_pos;
        if (std::fabs(first.x - last.x) <= 0.1f && std::fabs(first.y - last.y) <= 0.1f)
        {
            if (points.size() == 2)
                continue;
            list.m_loop = true;
        }
        kept.push_back(std::move(list));
    }
    lists = std::move(kept);
}

void FriseBuilder::openCollisionRangeAtJoint(std::vector<CollisionByGameMat>& ranges, CollisionByGameMat& range,
                                             const edgeRun& run, size_t jointStart, size_t outlineSize) const
{
    const StringID material = getCollisionGameMaterial(run.m_idTex);
    if (!material.isValid())
        return;
    const size_t added = outlineSize - jointStart;
    const i32 at = added < 2 ? i32(jointStart) : i32(outlineSize) - 2;
    range.m_idPointStop = at;
    ranges.push_back(range);
    range.m_idPointStart = at;
    range.m_gameMaterial = material;
}

void FriseBuilder::buildCollision_OutlineEdgeRun(std::vector<Vec2d>& outline, const std::vector<edgeFrieze>& edges,
                                                 const edgeRun& run, const collisionRun& colRun, u32 j,
                                                 f32 offset) const
{
    const u32 skipStart = j == 0 ? colRun.m_startEdgeOffset : 0u;
    const u32 skipStop = j + 1 == colRun.m_edgeRunCount ? colRun.m_stopEdgeOffset : 0u;
    if (m_settings.m_isSmoothCollision)
        buildOutline_EdgeRunWithCornerRounder(outline, edges, run, offset, m_settings.m_smoothCollision, skipStart,
                                              skipStop, true);
    else
        buildOutline_EdgeRunWithCornerSquare(outline, edges, run, offset, skipStart, skipStop, true);
}
} // namespace ZOR
