#include <cmath>

#include "engine/display/frieze/FriseBuilder.h"

// Build method 5: a pipe. Edges fall into four zones by direction; the edges
// of one zone make a run drawn with that zone's band of the texture (the
// upper half), the corners between runs get square tiles and the open ends
// cap quads (the lower half).

namespace ZOR
{
// One zone: V of the band's lower and upper border, the band's U sign, then
// the UV quads of the corner tiles (positive and other corner angle), of the
// caps drawn with the pipe texture and of those drawn with the switch
// texture.
struct FriseBuilder::UvLinear
{
    f32 m_vDown;
    f32 m_vUp;
    f32 m_uSign;
    Vec2d m_uvCornerPositive[4];
    Vec2d m_uvCornerNegative[4];
    Vec2d m_uvStartCap[4];
    Vec2d m_uvStopCap[4];
    Vec2d m_uvStartCapSwitch[4];
    Vec2d m_uvStopCapSwitch[4];
};

namespace
{
constexpr f32 Pi = 3.1415927f;
// A corner at least this sharp, or sharper than MarkedAngleLong on an edge
// long enough for a run, separates runs.
constexpr f32 MarkedAngle = 1.1780972f;
constexpr f32 MarkedAngleLong = 1.0471976f;

bool isMarkedCorner(const edgeFrieze& edge, f32 runNormMin)
{
    const f32 angle = std::fabs(edge.m_cornerAngle);
    return angle >= MarkedAngle || (angle > MarkedAngleLong && edge.m_norm >= runNormMin);
}

using Uv = FriseBuilder::UvLinear;

// clang-format off
const Uv uvPipe[4] = {
    {0.25f, 0.0f, 1.0f,
     {{0.0f, 0.75f}, {0.0f, 0.5f}, {0.25f, 0.75f}, {0.25f, 0.5f}},
     {{0.0f, 1.0f}, {0.0f, 0.75f}, {0.25f, 1.0f}, {0.25f, 0.75f}},
     {{0.5f, 0.5f}, {0.75f, 0.5f}, {0.5f, 0.75f}, {0.75f, 0.75f}},
     {{0.5f, 0.75f}, {0.75f, 0.75f}, {0.5f, 1.0f}, {0.75f, 1.0f}},
     {{0.0f, 0.0f}, {0.5f, 0.0f}, {0.0f, 0.5f}, {0.5f, 0.5f}},
     {{0.0f, 0.5f}, {0.5f, 0.5f}, {0.0f, 1.0f}, {0.5f, 1.0f}}},
    {0.5f, 0.25f, 1.0f,
     {{0.25f, 0.5f}, {0.5f, 0.5f}, {0.25f, 0.75f}, {0.5f, 0.75f}},
     {{0.0f, 0.5f}, {0.25f, 0.5f}, {0.0f, 0.75f}, {0.25f, 0.75f}},
     {{0.75f, 0.5f}, {1.0f, 0.5f}, {0.75f, 0.75f}, {1.0f, 0.75f}},
     {{0.75f, 0.75f}, {1.0f, 0.75f}, {0.75f, 1.0f}, {1.0f, 1.0f}},
     {{0.5f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.5f}, {1.0f, 0.5f}},
     {{0.5f, 0.5f}, {1.0f, 0.5f}, {0.5f, 1.0f}, {1.0f, 1.0f}}},
    {0.25f, 0.5f, -1.0f,
     {{0.25f, 1.0f}, {0.0f, 1.0f}, {0.25f, 0.75f}, {0.0f, 0.75f}},
     {{0.5f, 1.0f}, {0.25f, 1.0f}, {0.5f, 0.75f}, {0.25f, 0.75f}},
     {{1.0f, 1.0f}, {0.75f, 1.0f}, {1.0f, 0.75f}, {0.75f, 0.75f}},
     {{1.0f, 0.75f}, {0.75f, 0.75f}, {1.0f, 0.5f}, {0.75f, 0.5f}},
     {{1.0f, 1.0f}, {0.5f, 1.0f}, {1.0f, 0.5f}, {0.5f, 0.5f}},
     {{1.0f, 0.5f}, {0.5f, 0.5f}, {1.0f, 0.0f}, {0.5f, 0.0f}}},
    {0.0f, 0.25f, -1.0f,
     {{0.5f, 0.75f}, {0.5f, 1.0f}, {0.25f, 0.75f}, {0.25f, 1.0f}},
     {{0.5f, 0.5f}, {0.5f, 0.75f}, {0.25f, 0.5f}, {0.25f, 0.75f}},
     {{0.75f, 1.0f}, {0.5f, 1.0f}, {0.75f, 0.75f}, {0.5f, 0.75f}},
     {{0.75f, 0.75f}, {0.5f, 0.75f}, {0.75f, 0.5f}, {0.5f, 0.5f}},
     {{0.5f, 1.0f}, {0.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.5f}},
     {{0.5f, 0.5f}, {0.0f, 0.5f}, {0.5f, 0.0f}, {0.0f, 0.0f}}},
};
const Uv uvPipeFlipped[4] = {
    {0.25f, 0.0f, 1.0f,
     {{0.5f, 0.75f}, {0.5f, 0.5f}, {0.25f, 0.75f}, {0.25f, 0.5f}},
     {{0.5f, 1.0f}, {0.5f, 0.75f}, {0.25f, 1.0f}, {0.25f, 0.75f}},
     {{0.5f, 1.0f}, {0.75f, 1.0f}, {0.5f, 0.75f}, {0.75f, 0.75f}},
     {{0.5f, 0.75f}, {0.75f, 0.75f}, {0.5f, 0.5f}, {0.75f, 0.5f}},
     {{0.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.5f}, {0.5f, 0.5f}},
     {{0.0f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.5f, 0.0f}}},
    {0.25f, 0.5f, -1.0f,
     {{0.25f, 0.5f}, {0.0f, 0.5f}, {0.25f, 0.75f}, {0.0f, 0.75f}},
     {{0.5f, 0.5f}, {0.25f, 0.5f}, {0.5f, 0.75f}, {0.25f, 0.75f}},
     {{1.0f, 0.5f}, {0.75f, 0.5f}, {1.0f, 0.75f}, {0.75f, 0.75f}},
     {{1.0f, 0.75f}, {0.75f, 0.75f}, {1.0f, 1.0f}, {0.75f, 1.0f}},
     {{1.0f, 0.0f}, {0.5f, 0.0f}, {1.0f, 0.5f}, {0.5f, 0.5f}},
     {{1.0f, 0.5f}, {0.5f, 0.5f}, {1.0f, 1.0f}, {0.5f, 1.0f}}},
    {0.5f, 0.25f, 1.0f,
     {{0.25f, 1.0f}, {0.5f, 1.0f}, {0.25f, 0.75f}, {0.5f, 0.75f}},
     {{0.0f, 1.0f}, {0.25f, 1.0f}, {0.0f, 0.75f}, {0.25f, 0.75f}},
     {{0.75f, 1.0f}, {1.0f, 1.0f}, {0.75f, 0.75f}, {1.0f, 0.75f}},
     {{0.75f, 0.75f}, {1.0f, 0.75f}, {0.75f, 0.5f}, {1.0f, 0.5f}},
     {{0.5f, 1.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {1.0f, 0.5f}},
     {{0.5f, 0.5f}, {1.0f, 0.5f}, {0.5f, 0.0f}, {1.0f, 0.0f}}},
    {0.0f, 0.25f, -1.0f,
     {{0.0f, 0.75f}, {0.0f, 1.0f}, {0.25f, 0.75f}, {0.25f, 1.0f}},
     {{0.0f, 0.5f}, {0.0f, 0.75f}, {0.25f, 0.5f}, {0.25f, 0.75f}},
     {{0.75f, 0.5f}, {0.5f, 0.5f}, {0.75f, 0.75f}, {0.5f, 0.75f}},
     {{0.75f, 0.75f}, {0.5f, 0.75f}, {0.75f, 1.0f}, {0.5f, 1.0f}},
     {{0.5f, 0.0f}, {0.0f, 0.0f}, {0.5f, 0.5f}, {0.0f, 0.5f}},
     {{0.5f, 0.5f}, {0.0f, 0.5f}, {0.5f, 1.0f}, {0.0f, 1.0f}}},
};
// clang-format on
} // namespace

void FriseBuilder::buildFrieze_InPipe(std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs)
{
    copyEdgeFromPolyline(edges);
    m_rd.m_edgeLengthFactor = 0.25f;
    if (!m_shape.m_loop)
        subtractOffsetExtremity(edges, m_rd.m_height, m_rd.m_height);
    buildEdgeList(edges, true);
    if (m_rd.m_edgeCount == 0)
        return;
    if (!buildEdgeRunList_InPipe(edges, runs))
        return;
    setEdgeRunListCoeffUv(edges, runs);
    buildVB_InPipe_Static(edges, runs);
}

u32 FriseBuilder::getZoneId_InPipe(const Vec2d& direction) const
{
    if (m_settings.m_zoneLock < 4)
        return m_settings.m_zoneLock;
    return getZoneIdByAngle(direction, Pi * 0.25f);
}

u32 FriseBuilder::getIdStartEdge_InPipe(const std::vector<edgeFrieze>& edges, f32 runNormMin) const
{
    if (!m_shape.m_loop || m_settings.m_zoneLock == 5 || m_rd.m_edgeCount < 2)
        return 0;
    const u32 zone = getZoneId_InPipe(edges[0].m_direction);
    for (u32 i = 1; i < m_rd.m_edgeCount; ++i)
        if (isMarkedCorner(edges[i], runNormMin) && getZoneId_InPipe(edges[i].m_direction) != zone)
            return i;
    return 0;
}

bool FriseBuilder::buildEdgeRunList_InPipe(std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs)
{
    if (!beginZoneRunList(runs, m_idTexConfig_InPipe))
        return false;
    const u32 n = m_rd.m_edgeCount;
    const f32 runNormMin = getEdgeRunNormMin();
    const auto zoneOf = [&](u32 index) { return getZoneId_InPipe(edges[index % n].m_direction); };
    u32 e = getIdStartEdge_InPipe(edges, runNormMin);
    u32 zone = zoneOf(e);
    u32 counted = 0;
    while (counted < n)
    {
        edgeRun run;
        run.m_idEdgeStart = e;
        run.m_zoneId = zone;
        run.m_idTex = getZoneRunTexture(zone, m_idTexConfig_InPipe);
        run.m_edgeCount = 1;
        const u32 first = e;
        e = (e + 1) % n;
        u32 nextZone = zone;
        if (m_settings.m_zoneLock == 5)
            nextZone = edges[e].m_cornerAngle > 0.0f ? ZoneContinuityNext_Out[zone] : ZoneContinuityNext_In[zone];
        else if (isEdgeWithHoleVisual(edges[first]))
            nextZone = zoneOf(e);
        else
        {
            bool lastAddedInZone = true;
            while (counted + run.m_edgeCount < n)
            {
                const edgeFrieze& edge = edges[e];
                if (isEdgeWithHoleVisual(edge))
                    break;
                const u32 edgeZone = zoneOf(e);
                if (edgeZone == zone)
                    lastAddedInZone = true;
                else if (lastAddedInZone && !isMarkedCorner(edge, runNormMin) && counted + run.m_edgeCount < n - 1 &&
                         zoneOf(e + 1) == zone)
                    // One odd edge between two of the run's zone stays in it.
                    lastAddedInZone = false;
                else
                {
                    nextZone = edgeZone;
                    break;
                }
                ++run.m_edgeCount;
                e = (e + 1) % n;
            }
        }
        runs.push_back(run);
        counted += run.m_edgeCount;
        zone = nextZone;
    }
    return true;
}

bool FriseBuilder::isEdgeRun_InPipe(const std::vector<edgeFrieze>& edges, u32 next, u32 current, u32 previous) const
{
    if (m_settings.m_zoneLock == 5)
        return true;
    const u32 zone = getZoneId_InPipe(edges[current].m_direction);
    return zone != getZoneId_InPipe(edges[previous].m_direction) && zone != getZoneId_InPipe(edges[next].m_direction);
}

void FriseBuilder::buildVB_InPipe_Static(std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs)
{
    const i32 main = m_idTexConfig_InPipe;
    const u32 n = m_rd.m_edgeCount;
    if (!isTextureIndexValid(main) || runs.empty() || n == 0)
        return;
    const bool loop = m_shape.m_loop;
    const Uv* table = m_rd.hasFlag(RecomputeData::FlagMirrored) ? uvPipeFlipped : uvPipe;
    const i32 switchIndex = m_settings.m_switchTextureIndex;
    const bool switchUsable =
        !loop && isTextureIndexValid(switchIndex) && m_settings.m_textures[u32(switchIndex)].m_hasTexture;
    ColorInteger up;
    ColorInteger down;
    ColorInteger upEnd;
    ColorInteger downEnd;
    setVtxColorWithExtrem(m_settings.m_textures[u32(main)], up, down, upEnd, downEnd, false);
    FriseIndexList& mainList = m_mesh.m_staticIndexLists[u32(main)];

    f32 capHeight = edges[0].m_heightStart;
    bool single = false;
    if (n == 1 && edges[0].isSnap())
    {
        capHeight = (edges[0].m_heightStart + edges[0].m_heightStop) * 0.5f;
        single = true;
    }
    const auto capWithSwitch = [&](const edgeFrieze& edge, u32 endBit)
    {
        if (!switchUsable)
            return false;
        if (n == 1)
            return m_settings.m_pipeEndMode == endBit || m_settings.m_pipeEndMode == 3;
        return edge.isSwitchTexture();
    };

    u16 indexDown = 0;
    u16 indexUp = 0;
    Vec2d quad[4];
    Vec2d uvs[4];
    ColorInteger colors[4];
    f32 depths[4];
    for (const edgeRun& run : runs)
    {
        const Uv& record = table[run.m_zoneId % 4];
        const u32 start = run.m_idEdgeStart % n;
        const edgeFrieze& edge = edges[start];
        const edgeFrieze& prev = edges[getIdEdgeLast(start)];
        // Behind a hidden edge neither tile nor cap.
        const bool hidden = isEdgeWithHoleVisual(edge);
        if (!hidden && edge.m_cornerAngle != 0.0f)
        {
            if (!isEdgeWithHoleVisual(prev))
            {
                const bool positive = edge.m_cornerAngle > 0.0f;
                buildVB_Static_CornerSquareExt_InPipe(mainList, edge, prev,
                                                      positive ? record.m_uvCornerPositive : record.m_uvCornerNegative,
                                                      up, down, positive);
            }
        }
        else if (!hidden && ((start == 0 && !loop) || !isEdgeWithHoleVisual(prev)))
        {
            const bool withSwitch = capWithSwitch(edge, 1);
            setQuadPos_StartExtremity(edge, quad, capHeight, edge.m_heightStart, single, depths);
            setQuadColor_StartExtremity(colors, down, up, downEnd, upEnd);
            const Vec2d* capUv = withSwitch ? record.m_uvStartCapSwitch : record.m_uvStartCap;
            for (u32 k = 0; k < 4; ++k)
                uvs[k] = capUv[k];
            buildVB_Static_Quad(withSwitch ? m_mesh.m_staticIndexLists[u32(switchIndex)] : mainList, quad, uvs, colors,
                                true, depths);
        }
        const f32 u = getUvX_Start();
        Vec2d uvUp(u, record.m_vUp);
        Vec2d uvDown(u, record.m_vDown);
        buildVB_Static_EdgeRun(edges, run, mainList, up, down, up, record.m_uSign * m_rd.m_uvXSign, down, indexDown,
                               indexUp, uvUp, uvDown);
    }

    if (loop)
        return;
    const edgeRun& lastRun = runs.back();
    const edgeFrieze& last = edges[(lastRun.m_idEdgeStart + lastRun.m_edgeCount + n - 1) % n];
    if (isEdgeWithHoleVisual(last))
        return;
    const Uv& record = table[lastRun.m_zoneId % 4];
    const bool withSwitch = capWithSwitch(last, 2);
    setQuadPos_StopExtremity(last, quad, single ? capHeight : last.m_heightStop, last.m_heightStop, single, depths);
    setQuadColor_StopExtremity(colors, down, up, downEnd, upEnd);
    const Vec2d* capUv = withSwitch ? record.m_uvStopCapSwitch : record.m_uvStopCap;
    for (u32 k = 0; k < 4; ++k)
        uvs[k] = capUv[k];
    buildVB_Static_Quad(withSwitch ? m_mesh.m_staticIndexLists[u32(switchIndex)] : mainList, quad, uvs, colors, false,
                        depths);
}

void FriseBuilder::buildVB_Static_CornerSquareExt_InPipe(FriseIndexList& list, const edgeFrieze& edge,
                                                         const edgeFrieze& prev, const Vec2d* uvQuad,
                                                         ColorInteger colorUp, ColorInteger colorDown, bool flip)
{
    if (!hasVertexRoom(4))
        return;
    const f32 zUp = m_rd.m_zUp;
    const f32 zDown = m_rd.m_zDown;
    const u16 first = u16(m_mesh.m_staticVertices.size());
    if (edge.m_cornerAngle > 0.0f)
    {
        addStaticVertex(prev.m_points[3], zUp, colorUp, uvQuad[0]);
        addStaticVertex(edge.m_interUp, zUp, colorUp, uvQuad[1]);
    }
    else
    {
        addStaticVertex(edge.m_interDown, zDown, colorDown, uvQuad[0]);
        addStaticVertex(prev.m_points[2], zDown, colorDown, uvQuad[1]);
    }
    addStaticVertex(edge.m_points[0], zDown, colorDown, uvQuad[2]);
    addStaticVertex(edge.m_points[1], zUp, colorUp, uvQuad[3]);
    u16 indexDown = first;
    u16 indexUp = u16(first + 1);
    addIndex_Static_Quad(list, indexDown, indexUp, flip);
}

void FriseBuilder::buildCollision_InPipe(std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs,
                                         std::vector<collisionRun>& collisionRuns)
{
    if (buildCollisionRunList(edges, runs, collisionRuns))
    {
        buildCollision_InPipe_CornerSquare(edges, runs, collisionRuns);
        finalizeCollisionList();
    }
}

void FriseBuilder::buildCollision_InPipe_CornerSquare(std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs,
                                                      std::vector<collisionRun>& collisionRuns)
{
    buildCollision_ZoneRuns(edges, runs, collisionRuns, &FriseBuilder::buildCollision_JointInPipe, false, false);
}

void FriseBuilder::buildCollision_JointInPipe(std::vector<Vec2d>& out, const std::vector<edgeFrieze>& edges, u32 idEdge,
                                              const edgeRun& run, const collisionRun& colRun, f32 a, f32 b,
                                              f32 previous, i32 mode) const
{
    if (!m_settings.m_isSmoothCollision)
    {
        buildCollision_ExtremityWithCoord(out, edges, idEdge, run.m_idTex, colRun, a, b, mode);
        return;
    }
    // Rounded: a curve whose two control points are the corner point the
    // texture gives (else where the two offset lines cross). A collision run
    // that starts at the corner takes the curve's second half, one that
    // stops there its first.
    const edgeFrieze& edge = edges[idEdge];
    const edgeFrieze& prev = edges[getIdEdgeLast(idEdge)];
    const f32 smoothness = m_settings.m_smoothCollision;
    if (mode == 1)
    {
        const Vec2d corner = buildCollision_getCornerExtremityWithCoord(run.m_idTex, colRun, edge, prev, a, previous);
        buildOutline_CornerRounderBlending(out, prev, edge, b, a, smoothness, 1, &corner);
        return;
    }
    const Vec2d corner = buildCollision_getCornerExtremityWithCoord(run.m_idTex, colRun, edge, prev, a, b);
    buildOutline_CornerRounderBlending(out, prev, edge, b, a, smoothness, mode == 0 ? -1 : 0, &corner);
}
} // namespace ZOR
