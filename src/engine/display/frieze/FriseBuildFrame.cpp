#include "engine/display/frieze/FriseBuilder.h"

#include <cmath>

// Build method 10: a frame. Every edge belongs to one of four sides by its
// direction; each side is drawn with its own horizontal band of one texture
// and every corner between sides gets a textured corner square. The
// texture's upper half holds the bands (side 0 at V 0 to 0.125, side 1 at
// 0.125 to 0.25, side 3 at 0.25 to 0.375, side 2 at 0.375 to 0.5), its lower
// half the corner squares. Frames have no collision.

namespace ZOR
{
namespace
{
constexpr f32 QuarterPi = 0.7853982f;

struct FrameSideUv
{
    f32 vDown;
    f32 vUp;
    // The corner square's four UVs, in the order of its vertices.
    Vec2d corner[4];
};

const FrameSideUv FrameUv[4] = {
    {0.125f, 0.0f, {{0.0f, 0.625f}, {0.0f, 0.5f}, {1.0f, 0.625f}, {1.0f, 0.5f}}},
    {0.25f, 0.125f, {{0.0f, 0.625f}, {1.0f, 0.625f}, {0.0f, 0.75f}, {1.0f, 0.75f}}},
    {0.5f, 0.375f, {{1.0f, 1.0f}, {0.0f, 1.0f}, {1.0f, 0.875f}, {0.0f, 0.875f}}},
    {0.375f, 0.25f, {{1.0f, 0.75f}, {1.0f, 0.875f}, {0.0f, 0.75f}, {0.0f, 0.875f}}},
};
} // namespace

u32 FriseBuilder::getZoneId_InFrame(const Vec2d& direction)
{
    // The pipe's zone table, whatever the frieze's zone lock says.
    return getZoneIdByAngle(direction, QuarterPi);
}

void FriseBuilder::buildFrieze_InFrame(std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs)
{
    copyEdgeFromPolyline(edges);
    m_rd.m_edgeLengthFactor = 1.0f;
    buildEdgeList(edges, true);
    if (m_rd.m_edgeCount == 0 || !buildEdgeRunList_InFrame(edges, runs))
        return;
    setEdgeRunListCoeffUv(edges, runs);
    buildVB_InFrame_Static(edges, runs);
}

u32 FriseBuilder::getIdStartEdge_InFrame(const std::vector<edgeFrieze>& edges) const
{
    if (!m_shape.m_loop)
        return 0;
    const u32 side = getZoneId_InFrame(edges[0].m_direction);
    for (u32 i = 1; i < m_rd.m_edgeCount; ++i)
    {
        if (getZoneId_InFrame(edges[i].m_direction) != side)
            return i;
    }
    return 0;
}

bool FriseBuilder::buildEdgeRunList_InFrame(std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs)
{
    const u32 n = m_rd.m_edgeCount;
    runs.reserve(n);
    m_idTexConfig_InFrame = getFirstNoFillTextureIndex();
    if (m_idTexConfig_InFrame == -1)
    {
        edgeRun run;
        run.m_edgeCount = n;
        runs.push_back(run);
        return false;
    }
    u32 index = getIdStartEdge_InFrame(edges);
    u32 side = getZoneId_InFrame(edges[index].m_direction);
    u32 visited = 0;
    while (visited < n)
    {
        edgeRun run;
        run.m_idEdgeStart = index;
        run.m_edgeCount = 1;
        run.m_zoneId = side;
        const i32 byZone = getTextureIndexByZone(side);
        run.m_idTex = byZone != -1 ? byZone : m_idTexConfig_InFrame;
        const bool hole = isEdgeWithHoleVisual(edges[index]);
        ++visited;
        index = (index + 1) % n;
        if (hole)
            side = getZoneId_InFrame(edges[index].m_direction);
        else
        {
            while (visited < n && !isEdgeWithHoleVisual(edges[index]))
            {
                const u32 next = getZoneId_InFrame(edges[index].m_direction);
                if (next != side)
                {
                    side = next;
                    break;
                }
                ++run.m_edgeCount;
                ++visited;
                index = (index + 1) % n;
            }
        }
        runs.push_back(run);
    }
    return true;
}

void FriseBuilder::buildVB_InFrame_Static(std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs)
{
    if (m_idTexConfig_InFrame < 0 || u32(m_idTexConfig_InFrame) >= m_settings.m_textures.size())
        return;
    ColorInteger up;
    ColorInteger down;
    setVtxColor(m_settings.m_textures[u32(m_idTexConfig_InFrame)], up, down);
    FriseIndexList& list = m_mesh.m_staticIndexLists[u32(m_idTexConfig_InFrame)];
    const u32 n = m_rd.m_edgeCount;
    for (const edgeRun& run : runs)
    {
        const FrameSideUv& uv = FrameUv[run.m_zoneId & 3u];
        const u32 idFirst = run.m_idEdgeStart % n;
        const edgeFrieze& first = edges[idFirst];
        const bool hasPrevious = idFirst != 0 || m_shape.m_loop;
        if (first.m_cornerAngle != 0.0f && hasPrevious && !isEdgeWithHoleVisual(first) &&
            !isEdgeWithHoleVisual(edges[getIdEdgeLast(idFirst)]))
        {
            // The corner square between the previous side's end border and
            // this side's start border, its diagonal as for an outer corner.
            const edgeFrieze& previous = edges[getIdEdgeLast(idFirst)];
            if (!buildVB_Static_CornerSquareMesh(first, previous, uv.corner))
                buildVB_Static_CornerSquareExt_InPipe(list, first, previous, uv.corner, up, down, true);
        }
        Vec2d uvUp(getUvX_Start(), uv.vUp);
        Vec2d uvDown(uvUp.x, uv.vDown);
        u16 indexDown = 0;
        u16 indexUp = 0;
        buildVB_Static_EdgeRun(edges, run, list, up, down, up, m_rd.m_uvXSign, down, indexDown, indexUp, uvUp, uvDown);
    }
}
} // namespace ZOR
