#include <algorithm>
#include <cmath>

#include "engine/display/frieze/FriseBuilder.h"

// Build method 0: the texture of each stretch chosen by its direction, in
// sectors of pi/8, and runs of different direction joined by rounded
// corners. The fan of a corner is drawn twice over the same triangles, with
// the texture of the run before it and of the run after it, so that the two
// meet inside the corner. Straight parts use V 0 to 0.25 of the texture.

namespace ZOR
{
// UVs of a corner fan's pivot, first and last rim vertex.
struct FriseBuilder::UvsByAngle_InRoundness
{
    Vec2d m_uvPivot;
    Vec2d m_uvFirst;
    Vec2d m_uvLast;
};

namespace
{
using UvFan = FriseBuilder::UvsByAngle_InRoundness;

// UV sweep of a corner fan by corner class.
const f32 angleRoundness[9] = {2.3561945f, 2.3561945f, 1.5707964f, 0.7853982f, 0.0f,
                               0.7853982f, 1.5707964f, 2.3561945f, 2.3561945f};

constexpr f32 A = 0.5732233f;
constexpr f32 B = 0.9267767f;
constexpr f32 C = 0.07322331f;
constexpr f32 D = 0.4267767f;

// clang-format off
const UvFan uvLeft[9] = {
    {{0.75f, 0.75f}, {A, B}, {0.75f, 0.5f}},
    {{0.75f, 0.75f}, {A, B}, {0.75f, 0.5f}},
    {{0.25f, 0.5f}, {0.0f, 0.5f}, {0.25f, 0.25f}},
    {{0.25f, 0.75f}, {C, A}, {0.25f, 0.5f}},
    {{0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}},
    {{0.75f, 0.75f}, {0.75f, 1.0f}, {A, B}},
    {{0.5f, 0.25f}, {0.5f, 0.5f}, {0.25f, 0.25f}},
    {{0.25f, 0.75f}, {0.25f, 1.0f}, {C, A}},
    {{0.25f, 0.75f}, {0.25f, 1.0f}, {C, A}},
};
const UvFan uvRight[9] = {
    {{0.25f, 0.75f}, {0.25f, 0.5f}, {D, B}},
    {{0.25f, 0.75f}, {0.25f, 0.5f}, {D, B}},
    {{0.75f, 0.5f}, {0.75f, 0.25f}, {1.0f, 0.5f}},
    {{0.75f, 0.75f}, {0.75f, 0.5f}, {B, A}},
    {{0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}},
    {{0.25f, 0.75f}, {D, B}, {0.25f, 1.0f}},
    {{0.5f, 0.25f}, {0.75f, 0.25f}, {0.5f, 0.5f}},
    {{0.75f, 0.75f}, {B, A}, {0.75f, 1.0f}},
    {{0.75f, 0.75f}, {B, A}, {0.75f, 1.0f}},
};
// clang-format on

bool isBreak(const edgeFrieze& edge)
{
    return edge.m_cornerAngle <= -FriseBuilder::angleBreak || edge.m_cornerAngle >= FriseBuilder::angleBreak;
}

Vec2d rotateAbout(const Vec2d& point, const Vec2d& centre, f32 angle)
{
    return centre + (point - centre).Rotate(angle);
}
} // namespace

u32 FriseBuilder::getSector_InRoundness(const Vec2d& direction) const
{
    const f32 turned = f32(std::atan2(f64(direction.y), f64(direction.x)) + f64(3.1415927f));
    const f32 f = turned / step_correspondanceTexture + 0.5f;
    return f > 0.0f ? u32(std::floor(f)) : 0u;
}

i32 FriseBuilder::getTexture_InRoundness(const edgeFrieze& edge) const
{
    return getTextureIndexBySector(getSector_InRoundness(edge.m_direction));
}

void FriseBuilder::buildFrieze_InRoundness(std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs)
{
    copyEdgeFromPolyline(edges);
    m_rd.m_edgeLengthFactor = 0.25f;
    m_rd.m_wrongEdgeTolerance = 0.0f;
    buildEdgeList(edges, true);
    if (m_rd.m_edgeCount == 0)
        return;
    if (!buildEdgeRunList_InRoundness(edges, runs))
        return;
    if (!setEdgeRunListCoeffUv(edges, runs))
        return;
    buildVB_InRoundness_Static(edges, runs);
}

u32 FriseBuilder::getIdStartEdge_InRoundness(const std::vector<edgeFrieze>& edges) const
{
    const u32 n = m_rd.m_edgeCount;
    if (!m_shape.m_loop || n < 2 || isBreak(edges[0]))
        return 0;
    const i32 texture = getTexture_InRoundness(edges[0]);
    for (u32 i = 1; i < n; ++i)
        if (isBreak(edges[i]) || getTexture_InRoundness(edges[i]) != texture)
            return i;
    return 0;
}

bool FriseBuilder::buildEdgeRunList_InRoundness(std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs)
{
    i32 firstTexture = -1;
    if (!beginZoneRunList(runs, firstTexture))
        return false;
    const u32 n = m_rd.m_edgeCount;
    u32 e = getIdStartEdge_InRoundness(edges);
    u32 counted = 0;
    while (counted < n)
    {
        edgeRun run;
        run.m_idEdgeStart = e;
        run.m_edgeCount = 1;
        run.m_idTex = getTexture_InRoundness(edges[e]);
        e = (e + 1) % n;
        while (counted + run.m_edgeCount < n && getTexture_InRoundness(edges[e]) == run.m_idTex && !isBreak(edges[e]))
        {
            ++run.m_edgeCount;
            e = (e + 1) % n;
        }
        runs.push_back(run);
        counted += run.m_edgeCount;
    }
    return true;
}

bool FriseBuilder::isEdgeRun_InRoundness(const std::vector<edgeFrieze>& edges, u32 next, u32 current,
                                         u32 previous) const
{
    const i32 texture = getTexture_InRoundness(edges[current]);
    if (getTexture_InRoundness(edges[previous]) == texture && !isBreak(edges[current]))
        return false;
    return getTexture_InRoundness(edges[next]) != texture || isBreak(edges[next]);
}

void FriseBuilder::buildVB_InRoundness_Static(std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs)
{
    const u32 n = m_rd.m_edgeCount;
    u16 indexDown = 0;
    u16 indexUp = 0;
    for (u32 k = 0; k < runs.size(); ++k)
    {
        const edgeRun& run = runs[k];
        const i32 texture = run.m_idTex;
        if (!isTextureIndexValid(texture))
            continue;
        ColorInteger up;
        ColorInteger down;
        setVtxColor(m_settings.m_textures[u32(texture)], up, down);
        FriseIndexList& list = m_mesh.m_staticIndexLists[u32(texture)];
        const edgeFrieze& first = edges[run.m_idEdgeStart % n];
        const f32 angle = first.m_cornerAngle;
        if (angle != 0.0f)
        {
            const edgeRun& before = runs[k == 0 ? runs.size() - 1 : k - 1];
            const edgeFrieze& prev = edges[(before.m_idEdgeStart + before.m_edgeCount + n - 1) % n];
            const i32 prevTexture = isTextureIndexValid(before.m_idTex) ? before.m_idTex : -1;
            ColorInteger prevUp;
            ColorInteger prevDown;
            if (prevTexture != -1)
                setVtxColor(m_settings.m_textures[u32(prevTexture)], prevUp, prevDown);
            if (angle > 0.0f)
            {
                if (prevTexture != -1)
                    buildRoundness_Static(m_mesh.m_staticIndexLists[u32(prevTexture)], uvRight, first.m_interDown,
                                          prev.m_points[3], first.m_points[1], angle, prevDown, prevUp);
                buildRoundness_Static(list, uvLeft, first.m_interDown, prev.m_points[3], first.m_points[1], angle, down,
                                      up);
            }
            else
            {
                if (prevTexture != -1)
                    buildRoundness_Static(m_mesh.m_staticIndexLists[u32(prevTexture)], uvRight, first.m_interUp,
                                          first.m_points[0], prev.m_points[2], angle, prevUp, prevDown);
                buildRoundness_Static(list, uvLeft, first.m_interUp, first.m_points[0], prev.m_points[2], angle, up,
                                      down);
            }
        }
        const f32 u = getUvX_Start();
        Vec2d uvUp(u, 0.0f);
        Vec2d uvDown(u, 0.25f);
        buildVB_Static_EdgeRun(edges, run, list, up, down, up, m_rd.m_uvXSign, down, indexDown, indexUp, uvUp, uvDown);
    }
}

void FriseBuilder::buildRoundness_Static(FriseIndexList& list, const UvsByAngle_InRoundness* table, const Vec2d& pivot,
                                         const Vec2d& first, const Vec2d& last, f32 angle, ColorInteger colorPivot,
                                         ColorInteger colorRim)
{
    const f32 b = angle >= 0.0f ? std::max(angle, 0.5235988f) : std::min(angle, -0.5235988f);
    const i32 corner = 8 - i32(std::floor((b + 3.1415927f) * 8.0f / 6.2831855f + 0.5f));
    const u32 i = u32(std::clamp(corner, 0, 8));
    const f32 zPivot = angle > 0.0f ? m_rd.m_zDown : m_rd.m_zUp;
    const f32 zRim = angle > 0.0f ? m_rd.m_zUp : m_rd.m_zDown;
    const u32 steps = getCornerStepNb(std::fabs(angle), m_settings.m_smoothVisual, 1.0f);
    if (!hasVertexRoom(steps + 2))
        return;
    const UvsByAngle_InRoundness& uv = table[i];
    const u16 g = u16(m_mesh.m_staticVertices.size());
    std::vector<u16>& indices = list.m_indices;
    addStaticVertex(pivot, zPivot, colorPivot, uv.m_uvPivot);
    addStaticVertex(first, zRim, colorRim, uv.m_uvFirst);
    indices.push_back(g);
    indices.push_back(u16(g + 1));
    Vec2d rim = first;
    Vec2d rimUv = uv.m_uvFirst;
    for (u32 k = 1; k < steps; ++k)
    {
        rim = rotateAbout(rim, pivot, -std::fabs(angle) / f32(steps));
        rimUv = rotateAbout(rimUv, uv.m_uvPivot, angleRoundness[i] / f32(steps));
        const u16 index = u16(m_mesh.m_staticVertices.size());
        addStaticVertex(rim, zRim, colorRim, rimUv);
        indices.push_back(index);
        indices.push_back(g);
        indices.push_back(index);
    }
    const u16 index = u16(m_mesh.m_staticVertices.size());
    addStaticVertex(last, zRim, colorRim, uv.m_uvLast);
    indices.push_back(index);
}

void FriseBuilder::buildCollision_InRoundness(std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs,
                                              std::vector<collisionRun>& collisionRuns)
{
    buildCollision_InGeneric(edges, runs, collisionRuns);
}
} // namespace ZOR
