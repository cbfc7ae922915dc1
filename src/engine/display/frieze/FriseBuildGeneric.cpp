#include "engine/display/frieze/FriseBuilder.h"

// Build method 1: one texture laid along the whole point list, one band of
// the frieze's height following every edge, collision along the same edges.

namespace ZOR
{
void FriseBuilder::buildFrieze_InGeneric(std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs)
{
    copyEdgeFromPolyline(edges);
    buildEdgeList(edges, true);
    if (m_rd.m_edgeCount == 0)
        return;
    if (!buildEdgeRunList_InGeneric(edges, runs))
    {
        buildVB_FillGradient(edges);
        return;
    }
    if (m_shape.m_loop)
        setEdgeRunCoeffUv(edges, runs[0]);
    else
        setEdgeRunListNormUv(edges, runs);
    buildVB_InGeneric(edges, runs);
}

bool FriseBuilder::buildEdgeRunList_InGeneric(std::vector<edgeFrieze>&, std::vector<edgeRun>& runs)
{
    runs.reserve(1);
    edgeRun run;
    run.m_idEdgeStart = 0;
    run.m_edgeCount = m_rd.m_edgeCount;
    run.m_idTex = getFirstNoFillTextureIndex();
    run.m_zoneId = 0;
    run.m_coeffUv = 1.0f;
    runs.push_back(run);
    return run.m_idTex != -1;
}

void FriseBuilder::buildVB_InGeneric(std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs)
{
    if (runs.empty() || runs[0].m_idTex < 0 || u32(runs[0].m_idTex) >= m_settings.m_textures.size())
        return;
    const edgeRun& run = runs[0];
    ColorInteger up;
    ColorInteger down;
    ColorInteger upExtremity;
    ColorInteger downExtremity;
    setVtxColorWithExtrem(m_settings.m_textures[u32(run.m_idTex)], up, down, upExtremity, downExtremity, false);
    const f32 vTop = m_settings.m_uvYStart;
    const f32 vBottom = m_settings.m_uvYStart + m_settings.m_uvYSize;
    const bool flipV = m_rd.hasFlag(RecomputeData::FlagUvYFlip);
    Vec2d uvUp(m_settings.m_uvXStart, flipV ? vBottom : vTop);
    Vec2d uvDown(m_settings.m_uvXStart, flipV ? vTop : vBottom);
    u16 indexDown = 0;
    u16 indexUp = 0;
    if (m_rd.hasFlag(RecomputeData::FlagVertexAnim))
        buildVB_Anim_EdgeRun(edges, run, m_mesh.m_animIndexLists[u32(run.m_idTex)], up, down, upExtremity,
                             m_rd.m_uvXSign, downExtremity, indexDown, indexUp, uvUp, uvDown);
    else
        buildVB_Static_EdgeRun(edges, run, m_mesh.m_staticIndexLists[u32(run.m_idTex)], up, down, upExtremity,
                               m_rd.m_uvXSign, downExtremity, indexDown, indexUp, uvUp, uvDown);
}

void FriseBuilder::buildCollision_InGeneric(std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs,
                                            std::vector<collisionRun>& collisionRuns)
{
    if (buildCollisionRunList(edges, runs, collisionRuns))
    {
        buildCollision_EdgeRunList(edges, runs, collisionRuns);
        finalizeCollisionList();
    }
}
} // namespace ZOR
