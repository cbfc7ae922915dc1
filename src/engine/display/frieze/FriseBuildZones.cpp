#include <cfloat>
#include <cmath>

#include "core/math/MathTools.h"
#include "engine/display/frieze/FriseBuilder.h"

// What the zone and sector build methods share: texture look-ups by zone and
// sector, edges inserted at corners, UV starts and lengths of runs, the
// shortened open ends with their cap quads, and the collision points at a
// corner between two runs.

namespace ZOR
{
namespace
{
bool isCornerSet(const Vec2d& value)
{
    return value.x != FLT_MAX;
}
} // namespace

u32 FriseBuilder::getZoneIdByAngle(const Vec2d& direction, f32 zoneAngle)
{
    const f32 angle = f32(std::atan2(f64(direction.y), f64(direction.x)));
    const f32 a = zoneAngle;
    const struct
    {
        f32 m_min;
        f32 m_max;
        u32 m_zone;
    } table[5] = {
        {-a, a, 0}, {a - MTH_PI, -a, 1}, {a, MTH_PI - a, 2}, {MTH_PI - a, MTH_PI, 3}, {-MTH_PI, a - MTH_PI, 3}};
    for (const auto& entry : table)
        if (angle >= entry.m_min && angle <= entry.m_max)
            return entry.m_zone;
    return 0;
}

bool FriseBuilder::isTextureIndexValid(i32 index) const
{
    return index >= 0 && u32(index) < m_settings.m_textures.size();
}

i32 FriseBuilder::getTextureIndexBySector(u32 sector) const
{
    if (sector >= m_settings.m_textureIndexBySector.size())
        return -1;
    const i32 index = m_settings.m_textureIndexBySector[sector];
    return isTextureIndexValid(index) ? index : -1;
}

bool FriseBuilder::isEdgeRunWithSwitchTexture(const edgeRun& run, const std::vector<edgeFrieze>& edges) const
{
    const u32 n = m_rd.m_edgeCount;
    for (u32 i = 0; i < run.m_edgeCount && n > 0; ++i)
        if (edges[(run.m_idEdgeStart + i) % n].isSwitchTexture())
            return true;
    return false;
}

i32 FriseBuilder::getIdLastLastEdgeBuild(const std::vector<edgeFrieze>& edges, u32 index) const
{
    const u32 n = m_rd.m_edgeCount;
    const u32 steps = m_shape.m_loop ? n - 1 : index;
    u32 k = index;
    for (u32 s = 0; s < steps && n > 0; ++s)
    {
        k = k == 0 ? n - 1 : k - 1;
        if (edges[k].m_build != 0)
            return i32(k);
    }
    return -1;
}

void FriseBuilder::insertNewEdgeInEdgeList(std::vector<edgeFrieze>& edges, const edgeFrieze& newEdge, u32 position)
{
    if (position == 0)
        edges.insert(edges.begin() + m_rd.m_edgeCount, newEdge);
    else
        edges.insert(edges.begin() + position, newEdge);
    ++m_rd.m_edgeCount;
}

void FriseBuilder::setScaleNewEdge(edgeFrieze& newEdge, const edgeFrieze& before, const edgeFrieze& after)
{
    newEdge.m_scaleCur = after.m_scaleCur;
    newEdge.m_heightStart = before.m_heightStop;
    newEdge.m_heightStop = after.m_heightStart;
}

Vec2d FriseBuilder::buildCollision_getCornerExtremityWithCoord(i32 idTex, const collisionRun& colRun,
                                                               const edgeFrieze& edge, const edgeFrieze& prev, f32 a,
                                                               f32 b) const
{
    if (isTextureIndexValid(idTex))
    {
        const FriseBuildTexture& texture = m_settings.m_textures[u32(idTex)];
        const bool positive = edge.m_cornerAngle > 0.0f;
        const Vec2d& corner = positive ? texture.m_collisionCornerOut : texture.m_collisionCornerIn;
        if (isCornerSet(corner))
        {
            const bool onPrev = positive ? texture.m_collisionCornerOutFlip : texture.m_collisionCornerInFlip;
            const f32 place = colRun.m_side == 0 ? corner.y : 1.0f - corner.y;
            const Vec2d& normal = onPrev ? prev.m_normal : edge.m_normal;
            const f32 height = onPrev ? prev.m_heightStop : edge.m_heightStart;
            if (positive)
                return getPosOnCornerEdge(edge, place) + normal * (corner.x * height);
            return getPosOnCornerEdge(edge, 1.0f - place) - normal * (corner.x * height);
        }
    }
    if (a != b && b != -1.0f)
    {
        Vec2d stop;
        Vec2d start;
        Vec2d middle;
        setPos_CornerSquareBlending(stop, start, middle, edge, prev, a, b);
        return middle;
    }
    return getPosOnCornerEdge(edge, a);
}

void FriseBuilder::buildCollision_ExtremityWithCoord(std::vector<Vec2d>& out, const std::vector<edgeFrieze>& edges,
                                                     u32 idEdge, i32 idTex, const collisionRun& colRun, f32 a, f32 b,
                                                     i32 mode) const
{
    const edgeFrieze& edge = edges[idEdge];
    const edgeFrieze& prev = edges[getIdEdgeLast(idEdge)];
    const Vec2d corner = buildCollision_getCornerExtremityWithCoord(idTex, colRun, edge, prev, a, b);
    if (mode != 1)
        out.push_back(getPosStopOnNormalEdge(prev, b));
    out.push_back(corner);
    if (mode != 0)
        out.push_back(getPosStartOnNormalEdge(edge, a));
}

void FriseBuilder::buildCollision_JointInArchi(std::vector<Vec2d>& out, const std::vector<edgeFrieze>& edges,
                                               u32 idEdge, const edgeRun& run, const collisionRun& colRun, f32 a, f32 b,
                                               f32, i32 mode) const
{
    buildCollision_ExtremityWithCoord(out, edges, idEdge, run.m_idTex, colRun, a, b, mode);
}

void FriseBuilder::buildCollision_ZoneRuns(std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs,
                                           std::vector<collisionRun>& collisionRuns, CollisionJoint joint,
                                           bool holeEnds, bool materialPerRun)
{
    const u32 n = m_rd.m_edgeCount;
    const u32 runCount = u32(runs.size());
    if (n == 0 || runCount == 0)
        return;
    const bool loop = m_shape.m_loop;
    const auto hiddenBothWays = [this](const edgeFrieze& edge)
    { return isEdgeWithHoleCollision(edge) && isEdgeWithHoleVisual(edge); };
    std::vector<Vec2d> outline;
    outline.reserve(3 * n + 3);
    std::vector<CollisionByGameMat> ranges;
    f32 previous = -1.0f;
    for (const collisionRun& colRun : collisionRuns)
    {
        const edgeRun& firstRun = runs[colRun.m_idEdgeRunStart % runCount];
        const f32 e = getCollisionOffSet(firstRun, colRun);
        ranges.clear();
        CollisionByGameMat range;
        range.m_idPointStart = 0;
        range.m_gameMaterial = getCollisionGameMaterial(firstRun.m_idTex);

        const u32 firstEdge = (firstRun.m_idEdgeStart + colRun.m_startEdgeOffset) % n;
        const bool atFriezeStart = !loop && firstEdge == 0;
        if (firstRun.m_idTex == -1 || colRun.m_offsetStart == -1.0f || atFriezeStart)
            buildCollision_CornerSquare_StartEdgeRun(outline, edges, firstEdge, e, colRun);
        else if (holeEnds && hiddenBothWays(edges[getIdEdgeLast(firstEdge)]))
            buildOutline_PosStartOnEdgeWithHole(outline, edges[firstEdge], e, true);
        else
            (this->*joint)(outline, edges, firstEdge, firstRun, colRun, e, colRun.m_offsetStart, previous, 1);

        f32 lastOffset = e;
        for (u32 j = 0; j < colRun.m_edgeRunCount; ++j)
        {
            const edgeRun& run = runs[(colRun.m_idEdgeRunStart + j) % runCount];
            const f32 f = getCollisionOffSet(run, colRun);
            if (j > 0)
            {
                const size_t before = outline.size();
                (this->*joint)(outline, edges, run.m_idEdgeStart % n, run, colRun, f, lastOffset, previous, -1);
                if (materialPerRun)
                    openCollisionRangeAtJoint(ranges, range, run, before, outline.size());
            }
            buildCollision_OutlineEdgeRun(outline, edges, run, colRun, j, f);
            lastOffset = f;
        }

        const edgeRun& lastRun = runs[(colRun.m_idEdgeRunStart + colRun.m_edgeRunCount - 1) % runCount];
        const edgeRun& nextRun = runs[(colRun.m_idEdgeRunStart + colRun.m_edgeRunCount) % runCount];
        const u32 lastEdge = (lastRun.m_idEdgeStart + lastRun.m_edgeCount + n - 1 - colRun.m_stopEdgeOffset) % n;
        const u32 nextEdge = getIdEdgeNext(lastEdge);
        const bool atFriezeStop = !loop && lastEdge == n - 1;
        if (nextRun.m_idTex == -1 || colRun.m_offsetStop == -1.0f || atFriezeStop)
            buildCollision_CornerSquare_StopEdgeRun(outline, edges, lastEdge, lastOffset, colRun);
        else if (holeEnds && hiddenBothWays(edges[nextEdge]))
            buildOutline_PosStopOnEdgeWithHole(outline, edges[lastEdge], lastOffset, edges[nextEdge].m_idPoint, true);
        else
            (this->*joint)(outline, edges, nextEdge, nextRun, colRun, colRun.m_offsetStop, lastOffset, previous, 0);
        previous = lastOffset;
        range.m_idPointStop = i32(outline.size());
        ranges.push_back(range);
        addPointsCollision(outline, ranges, colRun);
        outline.clear();
    }
}

bool FriseBuilder::beginZoneRunList(std::vector<edgeRun>& runs, i32& idTexConfig) const
{
    runs.reserve(m_rd.m_edgeCount);
    idTexConfig = getFirstNoFillTextureIndex();
    if (idTexConfig != -1)
        return true;
    edgeRun run;
    run.m_edgeCount = m_rd.m_edgeCount;
    runs.push_back(run);
    return false;
}

i32 FriseBuilder::getZoneRunTexture(u32 zone, i32 idTexConfig) const
{
    const i32 index = getTextureIndexByZone(zone);
    return index != -1 ? index : idTexConfig;
}
} // namespace ZOR
