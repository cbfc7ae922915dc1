#include <algorithm>
#include <cmath>

#include "engine/display/frieze/FriseBuilder.h"

// Build methods 3 and 11: walls, floors and ceilings of built structures.
// Each edge falls into one of four zones by its direction; the edges of one
// zone make a run drawn with that zone's row of the texture sheet (rows of
// 1/8 in the upper half) and every corner between runs gets a square tile
// from the lower half (a quarter wide in method 3, a half in method 11).

namespace ZOR
{
// A corner tile: UVs of its four vertices, whether successive tiles of this
// kind alternate their U by 0 and 0.5, and where that alternation stands.
struct FriseBuilder::UvCornerArchi
{
    Vec2d m_uv[4];
    f32 m_alternate;
    f32 m_state;
};

// One zone: V of the strip's upper and lower rows as passed to the strip
// writer ([0] lower, [1] upper), the strip's U sign, and the tiles of a
// corner with a positive angle and of the others.
struct FriseBuilder::UvLinearArchi
{
    f32 m_vDown;
    f32 m_vUp;
    f32 m_uSign;
    UvCornerArchi m_corner[2];
};

namespace
{
using UvArchi = FriseBuilder::UvLinearArchi;

// U shift of the tiles at the corners that enter (x) and leave (y) a run
// drawn with the switch texture.
const Vec2d varianceZone[4] = {Vec2d(0.0f, 1.0f), Vec2d(1.0f, 0.0f), Vec2d(1.0f, 0.0f), Vec2d(0.0f, 1.0f)};

// clang-format off
const UvArchi uvArchi[4] = {
    {0.125f, 0.0f, 1.0f, {{{{0.0f, 0.625f}, {0.0f, 0.5f}, {0.25f, 0.625f}, {0.25f, 0.5f}}, 1.0f, 0.0f},
                          {{{0.25f, 0.75f}, {0.25f, 0.625f}, {0.5f, 0.75f}, {0.5f, 0.625f}}, 1.0f, 0.0f}}},
    {0.25f, 0.125f, 1.0f, {{{{0.25f, 0.5f}, {0.5f, 0.5f}, {0.25f, 0.625f}, {0.5f, 0.625f}}, 1.0f, 0.0f},
                           {{{0.25f, 0.75f}, {0.5f, 0.75f}, {0.25f, 0.875f}, {0.5f, 0.875f}}, 0.0f, 0.0f}}},
    {0.375f, 0.25f, 1.0f, {{{{0.25f, 1.0f}, {0.0f, 1.0f}, {0.25f, 0.875f}, {0.0f, 0.875f}}, 0.0f, 0.0f},
                           {{{0.25f, 0.75f}, {0.0f, 0.75f}, {0.25f, 0.625f}, {0.0f, 0.625f}}, 1.0f, 0.0f}}},
    {0.375f, 0.5f, -1.0f, {{{{0.5f, 0.875f}, {0.5f, 1.0f}, {0.25f, 0.875f}, {0.25f, 1.0f}}, 0.0f, 0.0f},
                           {{{0.25f, 0.75f}, {0.25f, 0.875f}, {0.0f, 0.75f}, {0.0f, 0.875f}}, 0.0f, 0.0f}}},
};
const UvArchi uvArchiFlipped[4] = {
    {0.125f, 0.0f, 1.0f, {{{{0.5f, 0.625f}, {0.5f, 0.5f}, {0.25f, 0.625f}, {0.25f, 0.5f}}, 1.0f, 0.0f},
                          {{{0.25f, 0.75f}, {0.25f, 0.625f}, {0.0f, 0.75f}, {0.0f, 0.625f}}, 1.0f, 0.0f}}},
    {0.375f, 0.25f, 1.0f, {{{{0.25f, 0.5f}, {0.0f, 0.5f}, {0.25f, 0.625f}, {0.0f, 0.625f}}, 1.0f, 0.0f},
                           {{{0.25f, 0.75f}, {0.0f, 0.75f}, {0.25f, 0.875f}, {0.0f, 0.875f}}, 0.0f, 0.0f}}},
    {0.25f, 0.125f, 1.0f, {{{{0.25f, 1.0f}, {0.5f, 1.0f}, {0.25f, 0.875f}, {0.5f, 0.875f}}, 0.0f, 0.0f},
                           {{{0.25f, 0.75f}, {0.5f, 0.75f}, {0.25f, 0.625f}, {0.5f, 0.625f}}, 1.0f, 0.0f}}},
    {0.375f, 0.5f, -1.0f, {{{{0.0f, 0.875f}, {0.0f, 1.0f}, {0.25f, 0.875f}, {0.25f, 1.0f}}, 0.0f, 0.0f},
                           {{{0.25f, 0.75f}, {0.25f, 0.875f}, {0.5f, 0.75f}, {0.5f, 0.875f}}, 0.0f, 0.0f}}},
};
const UvArchi uvArchiSimple[4] = {
    {0.125f, 0.0f, 1.0f, {{{{0.0f, 0.625f}, {0.0f, 0.5f}, {0.5f, 0.625f}, {0.5f, 0.5f}}, 0.0f, 0.0f},
                          {{{0.5f, 0.75f}, {0.5f, 0.625f}, {1.0f, 0.75f}, {1.0f, 0.625f}}, 0.0f, 0.0f}}},
    {0.25f, 0.125f, 1.0f, {{{{0.5f, 0.5f}, {1.0f, 0.5f}, {0.5f, 0.625f}, {1.0f, 0.625f}}, 0.0f, 0.0f},
                           {{{0.5f, 0.75f}, {1.0f, 0.75f}, {0.5f, 0.875f}, {1.0f, 0.875f}}, 0.0f, 0.0f}}},
    {0.375f, 0.25f, 1.0f, {{{{0.5f, 1.0f}, {0.0f, 1.0f}, {0.5f, 0.875f}, {0.0f, 0.875f}}, 0.0f, 0.0f},
                           {{{0.5f, 0.75f}, {0.0f, 0.75f}, {0.5f, 0.625f}, {0.0f, 0.625f}}, 0.0f, 0.0f}}},
    {0.375f, 0.5f, -1.0f, {{{{1.0f, 0.875f}, {1.0f, 1.0f}, {0.5f, 0.875f}, {0.5f, 1.0f}}, 0.0f, 0.0f},
                           {{{0.5f, 0.75f}, {0.5f, 0.875f}, {0.0f, 0.75f}, {0.0f, 0.875f}}, 0.0f, 0.0f}}},
};
const UvArchi uvArchiSimpleFlipped[4] = {
    {0.125f, 0.0f, 1.0f, {{{{1.0f, 0.625f}, {1.0f, 0.5f}, {0.5f, 0.625f}, {0.5f, 0.5f}}, 0.0f, 0.0f},
                          {{{0.5f, 0.75f}, {0.5f, 0.625f}, {0.0f, 0.75f}, {0.0f, 0.625f}}, 0.0f, 0.0f}}},
    {0.375f, 0.25f, 1.0f, {{{{0.5f, 0.5f}, {0.0f, 0.5f}, {0.5f, 0.625f}, {0.0f, 0.625f}}, 0.0f, 0.0f},
                           {{{0.5f, 0.75f}, {0.0f, 0.75f}, {0.5f, 0.875f}, {0.0f, 0.875f}}, 0.0f, 0.0f}}},
    {0.25f, 0.125f, 1.0f, {{{{0.5f, 1.0f}, {1.0f, 1.0f}, {0.5f, 0.875f}, {1.0f, 0.875f}}, 0.0f, 0.0f},
                           {{{0.5f, 0.75f}, {1.0f, 0.75f}, {0.5f, 0.625f}, {1.0f, 0.625f}}, 0.0f, 0.0f}}},
    {0.375f, 0.5f, -1.0f, {{{{0.0f, 0.875f}, {0.0f, 1.0f}, {0.5f, 0.875f}, {0.5f, 1.0f}}, 0.0f, 0.0f},
                           {{{0.5f, 0.75f}, {0.5f, 0.875f}, {1.0f, 0.75f}, {1.0f, 0.875f}}, 0.0f, 0.0f}}},
};
// clang-format on

void buildArchi(FriseBuilder& builder, std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs, f32 lengthFactor,
                const UvArchi* uv, const UvArchi* uvFlipped)
{
    builder.copyEdgeFromPolyline(edges);
    builder.m_rd.m_edgeLengthFactor = lengthFactor;
    builder.buildEdgeList(edges, true);
    if (builder.m_rd.m_edgeCount == 0)
        return;
    if (!builder.buildEdgeRunList_InArchi(edges, runs))
        return;
    builder.setEdgeRunListCoeffUv(edges, runs);
    // The tables' alternation states belong to this build only.
    UvArchi table[4];
    const UvArchi* source = builder.m_rd.hasFlag(RecomputeData::FlagMirrored) ? uvFlipped : uv;
    for (u32 z = 0; z < 4; ++z)
        table[z] = source[z];
    builder.buildVB_InArchi_Static(edges, runs, table);
}
} // namespace

void FriseBuilder::buildFrieze_InArchi(std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs)
{
    buildArchi(*this, edges, runs, 0.25f, uvArchi, uvArchiFlipped);
}

void FriseBuilder::buildFrieze_InArchiSimple(std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs)
{
    buildArchi(*this, edges, runs, 0.5f, uvArchiSimple, uvArchiSimpleFlipped);
}

u32 FriseBuilder::getZoneId_InArchi(const Vec2d& direction) const
{
    if (m_settings.m_zoneLock < 4)
        return m_settings.m_zoneLock;
    return getZoneIdByAngle(direction, m_settings.m_archiZoneAngle);
}

u32 FriseBuilder::getIdStartEdge_InArchi(const std::vector<edgeFrieze>& edges) const
{
    if (!m_shape.m_loop || m_settings.m_zoneLock == 5)
        return 0;
    const u32 zone = getZoneId_InArchi(edges[0].m_direction);
    for (u32 i = 1; i < m_rd.m_edgeCount; ++i)
        if (getZoneId_InArchi(edges[i].m_direction) != zone)
            return i;
    return 0;
}

bool FriseBuilder::isEdgeRun_InArchi(const std::vector<edgeFrieze>& edges, u32 index, u32 idPrev, u32 idPrevPrev) const
{
    if (m_settings.m_zoneLock == 5)
        return true;
    const u32 zone = getZoneId_InArchi(edges[idPrev].m_direction);
    return zone != getZoneId_InArchi(edges[idPrevPrev].m_direction) &&
           zone != getZoneId_InArchi(edges[index].m_direction);
}

bool FriseBuilder::buildEdgeRunList_InArchi(std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs)
{
    if (!beginZoneRunList(runs, m_idTexConfig_InArchi))
        return false;
    const u32 n = m_rd.m_edgeCount;
    u32 i = getIdStartEdge_InArchi(edges);
    u32 zone = getZoneId_InArchi(edges[i].m_direction);
    u32 consumed = 0;
    while (consumed < n)
    {
        edgeRun run;
        run.m_idEdgeStart = i;
        run.m_zoneId = zone;
        run.m_idTex = getZoneRunTexture(zone, m_idTexConfig_InArchi);
        run.m_edgeCount = 1;
        run.m_coeffUv = 1.0f;
        u32 next = (i + 1) % n;
        u32 nextZone = zone;
        if (m_settings.m_zoneLock == 5)
            nextZone = edges[next].m_cornerAngle > 0.0f ? ZoneContinuityNext_Out[zone] : ZoneContinuityNext_In[zone];
        else if (isEdgeWithHoleVisual(edges[i]))
            nextZone = getZoneId_InArchi(edges[next].m_direction);
        else
        {
            while (consumed + run.m_edgeCount < n)
            {
                const edgeFrieze& edge = edges[next];
                if (isEdgeWithHoleVisual(edge))
                    break;
                const u32 edgeZone = getZoneId_InArchi(edge.m_direction);
                if (edgeZone != zone)
                {
                    nextZone = edgeZone;
                    break;
                }
                ++run.m_edgeCount;
                next = (next + 1) % n;
            }
        }
        runs.push_back(run);
        consumed += run.m_edgeCount;
        i = next;
        zone = nextZone;
    }
    return true;
}

bool FriseBuilder::insertNewEdge_InArchi(std::vector<edgeFrieze>& edges, u32 index, u32 idPrev)
{
    if (m_settings.m_zoneLock != 4)
        return false;
    const auto zoneOf = [this](const edgeFrieze& edge) {
        return m_settings.m_buildMethod == 5 ? getZoneId_InPipe(edge.m_direction) : getZoneId_InArchi(edge.m_direction);
    };
    edgeFrieze& edge = edges[index];
    edgeFrieze& prev = edges[idPrev];
    const u32 zoneEdge = zoneOf(edge);
    const u32 zonePrev = zoneOf(prev);
    if (zoneEdge == zonePrev)
        return false;
    // The zone that comes before the edge's own across this corner.
    const u32 expected = edge.m_cornerAngle > 0.0f ? ZoneContinuityNext_In[zoneEdge] : ZoneContinuityNext_Out[zoneEdge];
    if (zonePrev == expected)
        return false;
    const edgeFrieze keepEdge = edge;
    const edgeFrieze keepPrev = prev;
    const edgeFrieze bridge = buildNewEdge_InArchi(edges, index, idPrev);
    const Vec2d none(0.0f, 0.0f);
    if (bridge.m_direction != none && edge.m_direction != none && prev.m_direction != none &&
        zoneOf(bridge) == expected && zoneOf(edge) == zoneEdge && zoneOf(prev) == zonePrev)
    {
        insertNewEdgeInEdgeList(edges, bridge, index);
        return true;
    }
    edge = keepEdge;
    prev = keepPrev;
    return false;
}

bool FriseBuilder::insertNewEdge_InPipe(std::vector<edgeFrieze>& edges, u32 current, u32 previous)
{
    return insertNewEdge_InArchi(edges, current, previous);
}

edgeFrieze FriseBuilder::buildNewEdge_InArchi(std::vector<edgeFrieze>& edges, u32 index, u32 idPrev) const
{
    edgeFrieze& edge = edges[index];
    edgeFrieze& prev = edges[idPrev];
    const Vec2d corner = edge.m_pos;
    const Vec2d w(-edge.m_cornerNormal.y, edge.m_cornerNormal.x);
    f32 v = m_settings.m_visualOffset;
    if (edge.m_cornerAngle < 0.0f)
        v = 1.0f - v;
    const f32 length = edge.m_heightStart * std::fabs(edge.m_cornerAngle) / 3.1415927f * std::max(v, 0.001f);

    edgeFrieze bridge = edge;
    bridge.m_pos = corner + w * (index == 0 ? 2.0f * length : length);
    const Vec2d end = index == 0 ? corner : corner - w * length;
    updateEdgeFriezeVector(bridge, end - bridge.m_pos);
    bridge.setSnap(true);
    bridge.m_build = 1;
    bridge.m_startCoeff = 0.0f;
    bridge.m_stopCoeff = 1.0f;
    setScaleNewEdge(bridge, prev, edge);
    bridge.m_scaleInit = bridge.m_scaleCur;
    buildEdgePoints(bridge);

    updateEdgeFriezePosition(edge, end);
    updateEdgeFriezeVector(prev, bridge.m_pos - prev.m_pos);
    return bridge;
}

void FriseBuilder::buildVB_InArchi_Static(std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs,
                                          UvLinearArchi* table)
{
    for (u32 z = 0; z < 4; ++z)
        for (UvCornerArchi& corner : table[z].m_corner)
            if (corner.m_alternate != 0.0f)
                corner.m_state = 0.0f;
    const i32 main = m_idTexConfig_InArchi;
    if (!isTextureIndexValid(main))
        return;
    ColorInteger mainUp;
    ColorInteger mainDown;
    setVtxColor(m_settings.m_textures[u32(main)], mainUp, mainDown);
    const i32 switchIndex = m_settings.m_switchTextureIndex;
    const bool switching = isTextureIndexValid(switchIndex) && m_settings.m_textures[u32(switchIndex)].m_hasTexture;
    ColorInteger switchUp;
    ColorInteger switchDown;
    if (switching)
        setVtxColor(m_settings.m_textures[u32(switchIndex)], switchUp, switchDown);
    bool prevSwitch = switching && m_shape.m_loop && runs.size() >= 2 && isEdgeRunWithSwitchTexture(runs.back(), edges);

    const u32 n = m_rd.m_edgeCount;
    u16 indexDown = 0;
    u16 indexUp = 0;
    for (const edgeRun& run : runs)
    {
        UvLinearArchi& record = table[run.m_zoneId % 4];
        i32 runTexture = main;
        i32 cornerTexture = main;
        ColorInteger runUp = mainUp;
        ColorInteger runDown = mainDown;
        ColorInteger cornerUp = mainUp;
        ColorInteger cornerDown = mainDown;
        f32 uShift = -1.0f;
        bool isSwitch = false;
        if (switching && isEdgeRunWithSwitchTexture(run, edges))
        {
            runTexture = cornerTexture = switchIndex;
            runUp = cornerUp = switchUp;
            runDown = cornerDown = switchDown;
            uShift = varianceZone[run.m_zoneId % 4].x;
            isSwitch = true;
        }
        else if (prevSwitch)
        {
            cornerTexture = switchIndex;
            cornerUp = switchUp;
            cornerDown = switchDown;
            uShift = varianceZone[run.m_zoneId % 4].y;
        }
        prevSwitch = isSwitch;

        const u32 start = run.m_idEdgeStart % n;
        const edgeFrieze& edge = edges[start];
        const edgeFrieze& prev = edges[getIdEdgeLast(start)];
        if (edge.m_cornerAngle != 0.0f && !isEdgeWithHoleVisual(edge) && !isEdgeWithHoleVisual(prev))
        {
            const bool positive = edge.m_cornerAngle > 0.0f;
            buildVB_Static_CornerSquareExt(m_mesh.m_staticIndexLists[u32(cornerTexture)], edge, prev,
                                           record.m_corner[positive ? 0 : 1], cornerUp, cornerDown, uShift, positive);
        }
        const f32 u = getUvX_Start();
        Vec2d uvUp(u, record.m_vUp);
        Vec2d uvDown(u, record.m_vDown);
        buildVB_Static_EdgeRun(edges, run, m_mesh.m_staticIndexLists[u32(runTexture)], runUp, runDown, runUp,
                               record.m_uSign * m_rd.m_uvXSign, runDown, indexDown, indexUp, uvUp, uvDown);
    }
}

void FriseBuilder::buildVB_Static_CornerSquareExt(FriseIndexList& list, const edgeFrieze& edge, const edgeFrieze& prev,
                                                  UvCornerArchi& corner, ColorInteger colorA, ColorInteger colorB,
                                                  f32 uShift, bool positiveAngle)
{
    f32 shift = uShift * 0.5f;
    if (uShift == -1.0f)
    {
        shift = 0.0f;
        if (corner.m_alternate != 0.0f)
        {
            shift = 0.5f * corner.m_state;
            corner.m_state = corner.m_state == 0.0f ? 1.0f : 0.0f;
        }
    }
    Vec2d uv[4];
    for (u32 k = 0; k < 4; ++k)
        uv[k] = Vec2d(corner.m_uv[k].x + shift, corner.m_uv[k].y);
    if (!buildVB_Static_CornerSquareMesh(edge, prev, uv))
        buildVB_Static_CornerSquareExt_InPipe(list, edge, prev, uv, colorA, colorB, positiveAngle);
}

bool FriseBuilder::buildVB_Static_CornerSquareMesh(const edgeFrieze& edge, const edgeFrieze& prev, const Vec2d* uv)
{
    // The tile's corners as the tile itself lays them.
    const bool outer = edge.m_cornerAngle > 0.0f;
    const Vec2d pos[4] = {outer ? prev.m_points[3] : edge.m_interDown, outer ? edge.m_interUp : prev.m_points[2],
                          edge.m_points[0], edge.m_points[1]};
    return buildVB_Static_QuadMeshAlone(pos, uv);
}

void FriseBuilder::buildCollision_InArchi(std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs,
                                          std::vector<collisionRun>& collisionRuns)
{
    if (buildCollisionRunList(edges, runs, collisionRuns))
    {
        buildCollision_InArchi_CornerSquare(edges, runs, collisionRuns);
        finalizeCollisionList();
    }
}

void FriseBuilder::buildCollision_InArchi_CornerSquare(std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs,
                                                       std::vector<collisionRun>& collisionRuns)
{
    buildCollision_ZoneRuns(edges, runs, collisionRuns, &FriseBuilder::buildCollision_JointInArchi, true, true);
}
} // namespace ZOR
