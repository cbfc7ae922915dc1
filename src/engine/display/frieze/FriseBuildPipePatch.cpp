#include <algorithm>
#include <cmath>

#include "core/math/Geometry2d.h"
#include "engine/display/frieze/FriseBuilder.h"

// Build method 12: a pipe whose runs do not meet in corner tiles. The ends
// of the runs are pulled back from every joint, each joint is covered by a
// square patch centred on the joint point and each side of a joint gets a
// small cap; open ends get caps too. Runs follow the zones of the pipe
// method or, with a break angle, only the sharpness of the corners.

namespace ZOR
{
// One zone: V of the band's lower and upper border, the band's U sign, then
// the UV quads (lower-back, upper-back, lower-front, upper-front) of the
// patch, the open-end caps and the caps at a joint.
struct FriseBuilder::UvLinear_InPipePatch
{
    f32 m_vDown;
    f32 m_vUp;
    f32 m_uSign;
    Vec2d m_uvPatch[4];
    Vec2d m_uvStartCap[4];
    Vec2d m_uvStopCap[4];
    Vec2d m_uvStartCapJoint[4];
    Vec2d m_uvStopCapJoint[4];
};

namespace
{
using UvPatch = FriseBuilder::UvLinear_InPipePatch;

// clang-format off
#define ZOR_PIPE_PATCH_ZONE                                                  \
    {0.5f, 0.0f, 1.0f,                                                       \
     {{0.25f, 1.0f}, {0.25f, 0.5f}, {0.5f, 1.0f}, {0.5f, 0.5f}},             \
     {{0.0f, 1.0f}, {0.0f, 0.5f}, {0.125f, 1.0f}, {0.125f, 0.5f}},           \
     {{0.125f, 1.0f}, {0.125f, 0.5f}, {0.25f, 1.0f}, {0.25f, 0.5f}},         \
     {{0.5f, 1.0f}, {0.5f, 0.5f}, {0.75f, 1.0f}, {0.75f, 0.5f}},             \
     {{0.75f, 1.0f}, {0.75f, 0.5f}, {1.0f, 1.0f}, {1.0f, 0.5f}}}
const UvPatch uvPipePatch[4] = {ZOR_PIPE_PATCH_ZONE, ZOR_PIPE_PATCH_ZONE, ZOR_PIPE_PATCH_ZONE, ZOR_PIPE_PATCH_ZONE};
#undef ZOR_PIPE_PATCH_ZONE
// clang-format on

void copyQuad(Vec2d* to, const Vec2d* from)
{
    for (u32 k = 0; k < 4; ++k)
        to[k] = from[k];
}

// The cap rectangle on a border (lower point, upper point) of height e.
void setCapQuad(Vec2d* quad, const edgeFrieze& edge, const Vec2d& borderDown, const Vec2d& borderUp, f32 e,
                const Vec2d& scale, f32 ratio)
{
    const Vec2d centre = (borderDown + borderUp) * 0.5f;
    const Vec2d v =
        (borderUp - centre) + edge.m_direction * (scale.x * e * ratio) + edge.m_normal * (e * 0.5f * (scale.y - 1.0f));
    const f32 m = v.dot(edge.m_normal);
    quad[0] = centre - v;
    quad[1] = centre - v + edge.m_normal * (2.0f * m);
    quad[2] = centre + v - edge.m_normal * (2.0f * m);
    quad[3] = centre + v;
}

// The line through an edge's start and end border points at fraction t of
// the band.
void bandLine(const edgeFrieze& edge, f32 t, Vec2d& a, Vec2d& b)
{
    a = FriseBuilder::getPosStartOnNormalEdge(edge, t);
    b = FriseBuilder::getPosStopOnNormalEdge(edge, t);
}
} // namespace

void FriseBuilder::buildFrieze_InPipePatchSimple(std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs)
{
    copyEdgeFromPolyline(edges);
    if (!m_shape.m_loop)
    {
        const f32 a = m_settings.m_extremityStartHalf ? 0.5f : 0.25f;
        const f32 b = m_settings.m_extremityStopHalf ? 0.5f : 0.25f;
        subtractOffsetExtremity(edges, a * m_rd.m_height, m_rd.m_height * b);
    }
    buildEdgeList(edges, true);
    if (m_rd.m_edgeCount == 0)
        return;
    if (!buildEdgeRunList_InPipePatch(edges, runs))
        return;
    transformEdgeList_InPipePatch(edges, runs);
    setEdgeRunListNormUv(edges, runs);
    buildVB_InPipePatch_Static(edges, runs, uvPipePatch);
}

u32 FriseBuilder::getZoneId_InPipePatch(const Vec2d& direction) const
{
    return getZoneId_InPipe(direction);
}

u32 FriseBuilder::getIdStartEdge_InPipePatch(const std::vector<edgeFrieze>& edges) const
{
    if (!m_shape.m_loop || m_settings.m_zoneLock == 5)
        return 0;
    const u32 zone = getZoneId_InPipePatch(edges[0].m_direction);
    for (u32 i = 1; i < m_rd.m_edgeCount; ++i)
        if (getZoneId_InPipePatch(edges[i].m_direction) != zone)
            return i;
    return 0;
}

bool FriseBuilder::buildEdgeRunList_InPipePatch(std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs)
{
    if (!beginZoneRunList(runs, m_idTexConfig_InPipePatch))
        return false;
    const u32 n = m_rd.m_edgeCount;
    const f32 breakAngle = m_settings.m_patchBreakAngle;
    u32 e = getIdStartEdge_InPipePatch(edges);
    u32 zone = getZoneId_InPipePatch(edges[e].m_direction);
    u32 counted = 0;
    while (counted < n)
    {
        edgeRun run;
        run.m_idEdgeStart = e;
        run.m_zoneId = zone;
        run.m_idTex = getZoneRunTexture(zone, m_idTexConfig_InPipePatch);
        run.m_edgeCount = 1;
        e = (e + 1) % n;
        while (counted + run.m_edgeCount < n)
        {
            const edgeFrieze& edge = edges[e];
            if (breakAngle > 0.0f)
            {
                if (std::fabs(edge.m_cornerAngle) > breakAngle)
                    break;
            }
            else if (getZoneId_InPipePatch(edge.m_direction) != zone || m_settings.m_zoneLock == 5)
                break;
            ++run.m_edgeCount;
            e = (e + 1) % n;
        }
        runs.push_back(run);
        counted += run.m_edgeCount;
        zone = getZoneId_InPipePatch(edges[e].m_direction);
    }
    return true;
}

void FriseBuilder::transformEdgeList_InPipePatch(std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs)
{
    const u32 count = u32(runs.size());
    if (m_shape.m_loop)
    {
        for (const edgeRun& run : runs)
        {
            offsetStartBorderEdgeRun_InPipePatch(run, edges);
            offsetStopBorderEdgeRun_InPipePatch(run, edges);
        }
        return;
    }
    if (count < 2)
        return;
    offsetStopBorderEdgeRun_InPipePatch(runs[0], edges);
    offsetStartBorderEdgeRun_InPipePatch(runs[count - 1], edges);
    for (u32 k = 1; k + 1 < count; ++k)
    {
        offsetStartBorderEdgeRun_InPipePatch(runs[k], edges);
        offsetStopBorderEdgeRun_InPipePatch(runs[k], edges);
    }
}

void FriseBuilder::setNormOffsetRatioAndValidEdge(edgeFrieze& edge, bool atStart, bool singleEdgeRun,
                                                  const edgeFrieze* next) const
{
    if (edge.isSnap())
    {
        edge.setSnap(false);
        if (singleEdgeRun)
        {
            edge.m_heightStart = edge.m_scaleCur * m_rd.m_height;
            if (next != nullptr)
                edge.m_heightStop = next->m_scaleCur * m_rd.m_height;
        }
        buildEdgePoints(edge);
    }
    const f32 length = edge.m_sight.norm();
    if (length > 0.0f)
    {
        if (atStart)
            edge.m_startCoeff = edge.m_heightStart * m_settings.m_patchBorderRatio / length;
        else
            edge.m_stopCoeff = 1.0f - edge.m_heightStop * m_settings.m_patchBorderRatio / length;
    }
    edge.m_norm = std::max(0.0f, length * (edge.m_stopCoeff - edge.m_startCoeff));
}

void FriseBuilder::offsetStartBorderEdgeRun_InPipePatch(const edgeRun& run, std::vector<edgeFrieze>& edges)
{
    const u32 n = m_rd.m_edgeCount;
    const u32 index = run.m_idEdgeStart % n;
    edgeFrieze& edge = edges[index];
    const f32 h = edge.m_heightStart;
    const bool lastOfOpen = !m_shape.m_loop && index == n - 1;
    const edgeFrieze* next = run.m_edgeCount == 1 && !lastOfOpen ? &edges[getIdEdgeNext(index)] : nullptr;
    setNormOffsetRatioAndValidEdge(edge, true, run.m_edgeCount == 1, next);
    const f32 ratio = m_settings.m_patchBorderRatio;
    edge.m_points[0] =
        edge.m_pos - edge.m_normal * (h * m_settings.m_visualOffset) + edge.m_direction * (edge.m_heightStart * ratio);
    edge.m_points[1] = edge.m_points[0] + edge.m_normal * h;
}

void FriseBuilder::offsetStopBorderEdgeRun_InPipePatch(const edgeRun& run, std::vector<edgeFrieze>& edges)
{
    const u32 n = m_rd.m_edgeCount;
    const u32 index = (run.m_idEdgeStart + run.m_edgeCount + n - 1) % n;
    edgeFrieze& edge = edges[index];
    const f32 h = edge.m_heightStop;
    const bool lastOfOpen = !m_shape.m_loop && index == n - 1;
    const edgeFrieze* next = run.m_edgeCount == 1 && !lastOfOpen ? &edges[getIdEdgeNext(index)] : nullptr;
    setNormOffsetRatioAndValidEdge(edge, false, run.m_edgeCount == 1, next);
    const f32 ratio = m_settings.m_patchBorderRatio;
    edge.m_points[2] = edge.m_pos + edge.m_sight - edge.m_normal * (h * m_settings.m_visualOffset) -
                       edge.m_direction * (edge.m_heightStop * ratio);
    edge.m_points[3] = edge.m_points[2] + edge.m_normal * h;
}

void FriseBuilder::setPositionExtremityOnStartEdgeRun_InPipePatch(const std::vector<edgeFrieze>& edges,
                                                                  const edgeRun& run, Vec2d* quad, const Vec2d& scale,
                                                                  f32 ratio) const
{
    const edgeFrieze& edge = edges[run.m_idEdgeStart % m_rd.m_edgeCount];
    setCapQuad(quad, edge, edge.m_points[0], edge.m_points[1], edge.m_heightStart, scale, ratio);
}

void FriseBuilder::setPositionExtremityOnStopEdgeRun_InPipePatch(const std::vector<edgeFrieze>& edges,
                                                                 const edgeRun& run, Vec2d* quad, f32 ratio,
                                                                 const Vec2d& scale) const
{
    const u32 n = m_rd.m_edgeCount;
    const edgeFrieze& edge = edges[(run.m_idEdgeStart + run.m_edgeCount + n - 1) % n];
    setCapQuad(quad, edge, edge.m_points[2], edge.m_points[3], edge.m_heightStop, scale, ratio);
}

void FriseBuilder::buildVB_InPipePatch_Static(std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs,
                                              const UvLinear_InPipePatch* table)
{
    const i32 main = m_idTexConfig_InPipePatch;
    const u32 n = m_rd.m_edgeCount;
    if (!isTextureIndexValid(main) || runs.empty() || n == 0)
        return;
    const bool loop = m_shape.m_loop;
    ColorInteger up;
    ColorInteger down;
    ColorInteger upEnd;
    ColorInteger downEnd;
    setVtxColorWithExtrem(m_settings.m_textures[u32(main)], up, down, upEnd, downEnd, false);
    FriseIndexList& list = m_mesh.m_staticIndexLists[u32(main)];

    // Bands: the U runs on from run to run.
    u16 indexDown = 0;
    u16 indexUp = 0;
    f32 u = 0.0f;
    for (const edgeRun& run : runs)
    {
        const UvLinear_InPipePatch& record = table[run.m_zoneId % 4];
        Vec2d uvUp(u, record.m_vUp);
        Vec2d uvDown(u, record.m_vDown);
        buildVB_Static_EdgeRun(edges, run, list, up, down, up, record.m_uSign * m_rd.m_uvXSign, down, indexDown,
                               indexUp, uvUp, uvDown);
        u = uvUp.x;
    }

    Vec2d quad[4];
    Vec2d uvs[4];
    ColorInteger colors[4];
    if (!loop)
    {
        const UvLinear_InPipePatch& first = table[runs.front().m_zoneId % 4];
        const UvLinear_InPipePatch& last = table[runs.back().m_zoneId % 4];
        if (!isEdgeWithHoleVisual(edges[0]))
        {
            const bool half = m_settings.m_extremityStartHalf;
            setQuadColor_StartExtremity(colors, down, up, downEnd, upEnd);
            setPositionExtremityOnStartEdgeRun_InPipePatch(edges, runs.front(), quad, m_settings.m_capScale,
                                                           half ? 0.5f : 0.25f);
            copyQuad(uvs, half ? first.m_uvStartCapJoint : first.m_uvStartCap);
            buildVB_Static_Quad(list, quad, uvs, colors, true);
        }
        if (!isEdgeWithHoleVisual(edges[n - 1]))
        {
            const bool half = m_settings.m_extremityStopHalf;
            setQuadColor_StopExtremity(colors, down, up, downEnd, upEnd);
            setPositionExtremityOnStopEdgeRun_InPipePatch(edges, runs.back(), quad, half ? 0.5f : 0.25f,
                                                          m_settings.m_capScale);
            copyQuad(uvs, half ? last.m_uvStopCapJoint : last.m_uvStopCap);
            buildVB_Static_Quad(list, quad, uvs, colors, true);
        }
    }

    // Joints: a cap on each side and the patch over them.
    const ColorInteger jointColors[4] = {down, up, down, up};
    const Vec2d unit(1.0f, 1.0f);
    const u32 count = u32(runs.size());
    u32 joint = 0;
    for (u32 k = loop ? 0u : 1u; k < count; ++k, ++joint)
    {
        const edgeRun& before = runs[k == 0 ? count - 1 : k - 1];
        const edgeRun& run = runs[k];
        const UvLinear_InPipePatch& recordBefore = table[before.m_zoneId % 4];
        const UvLinear_InPipePatch& record = table[run.m_zoneId % 4];
        const u32 start = run.m_idEdgeStart % n;
        const edgeFrieze& edge = edges[start];
        const edgeFrieze& prev = edges[getIdEdgeLast(start)];
        const auto startCap = [&]()
        {
            if (isEdgeWithHoleVisual(edge))
                return;
            setPositionExtremityOnStartEdgeRun_InPipePatch(edges, run, quad, unit, 0.5f);
            copyQuad(uvs, record.m_uvStartCapJoint);
            buildVB_Static_Quad(list, quad, uvs, jointColors, true);
        };
        const auto stopCap = [&]()
        {
            if (isEdgeWithHoleVisual(prev))
                return;
            setPositionExtremityOnStopEdgeRun_InPipePatch(edges, before, quad, 0.5f, unit);
            copyQuad(uvs, recordBefore.m_uvStopCapJoint);
            buildVB_Static_Quad(list, quad, uvs, jointColors, true);
        };
        if ((joint & 1u) != 0)
        {
            startCap();
            stopCap();
        }
        else
        {
            stopCap();
            startCap();
        }
        if (isEdgeWithHoleVisual(edge) && isEdgeWithHoleVisual(prev))
            continue;
        const f32 s = edge.m_heightStart * 0.5f * m_settings.m_patchSizeRatio;
        const Vec2d offsets[4] = {Vec2d(-s, -s), Vec2d(-s, s), Vec2d(s, -s), Vec2d(s, s)};
        const f32 turn = m_settings.m_patchFollowsCorner
                             ? std::atan2(edge.m_cornerNormal.y, edge.m_cornerNormal.x) - 1.5707964f
                             : 0.0f;
        for (u32 q = 0; q < 4; ++q)
            quad[q] = edge.m_pos + (turn != 0.0f ? offsets[q].Rotate(turn) : offsets[q]);
        copyQuad(uvs, record.m_uvPatch);
        buildVB_Static_Quad(list, quad, uvs, jointColors, false);
    }
}

void FriseBuilder::buildCollision_InPipePatchSimple(std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs,
                                                    std::vector<collisionRun>& collisionRuns)
{
    if (buildCollisionRunList(edges, runs, collisionRuns))
    {
        buildCollision_InPipePatch(edges, runs, collisionRuns);
        finalizeCollisionList();
    }
}

void FriseBuilder::buildCollision_InPipePatch(std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs,
                                              std::vector<collisionRun>& collisionRuns)
{
    buildCollision_ZoneRuns(edges, runs, collisionRuns, &FriseBuilder::buildCollision_JointOnPatch, true, false);
}

void FriseBuilder::buildCollision_JointOnPatch(std::vector<Vec2d>& out, const std::vector<edgeFrieze>& edges,
                                               u32 idEdge, const edgeRun& run, const collisionRun&, f32 a, f32 b, f32,
                                               i32 mode) const
{
    // At every joint, the stop of a collision run included, the first offset
    // is that of the run after the joint and the second that of the run
    // before it: the outline then leaves the edge before the joint at the
    // offset it was traced at, with no step.
    edgeRun atEdge = run;
    atEdge.m_idEdgeStart = idEdge;
    buildCollision_OnPatch(out, edges, atEdge, mode, a, b);
}

void FriseBuilder::buildCollision_OnPatch(std::vector<Vec2d>& out, const std::vector<edgeFrieze>& edges,
                                          const edgeRun& run, i32 mode, f32 offset, f32 otherOffset) const
{
    const u32 index = run.m_idEdgeStart % m_rd.m_edgeCount;
    const edgeFrieze& edge = edges[index];
    const edgeFrieze& prev = edges[getIdEdgeLast(index)];
    const Vec2d o = edge.m_pos;
    const f32 h = edge.m_heightStart;
    const f32 b = offset;
    const f32 c = otherOffset;
    Vec2d p0;
    Vec2d p1;
    Vec2d e0;
    Vec2d e1;
    bandLine(prev, c, p0, p1);
    bandLine(edge, b, e0, e1);
    Vec2d meet;
    const bool meets = intersectionLineLine(p0, p1, e0, e1, meet);
    const bool outer = (b >= 0.5f && edge.m_cornerAngle >= 0.0f) || (b < 0.5f && edge.m_cornerAngle < 0.0f);
    if (!outer)
    {
        if (meets)
            out.push_back(meet);
        return;
    }
    const Vec2d pointA = o + prev.m_normal * ((c - 0.5f) * h);
    const Vec2d pointB = o + edge.m_normal * ((b - 0.5f) * h);
    Vec2d middle = o + edge.m_cornerNormal * (((b + c) * 0.5f - 0.5f) * h);
    const f32 limit = m_settings.m_collisionPatchLimit;
    if (limit > 1.0f && meets)
    {
        middle = meet;
        const f32 reach = h * limit * 0.5f;
        const Vec2d away = meet - o;
        const f32 distance = away.norm();
        if (distance > reach)
            middle = o + away * (reach / distance);
    }
    if (mode != 1)
        out.push_back(pointA);
    out.push_back(middle);
    if (mode != 0)
        out.push_back(pointB);
}
} // namespace ZOR
