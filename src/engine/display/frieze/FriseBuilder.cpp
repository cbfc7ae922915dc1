#include "engine/display/frieze/FriseBuilder.h"

#include <cmath>

// The build driver: per-build parameters, the build method, then the steps
// common to every method (filling, depth ramp of open ends).

namespace ZOR
{
FriseBuilder::FriseBuilder(const FriseBuildSettings& settings, const FriseBuildShape& shape)
    : m_settings(settings), m_shape(shape)
{
}

void FriseBuilder::initDatas(bool forCooking)
{
    m_edges.clear();
    m_edgeRuns.clear();
    m_collisionRuns.clear();
    m_mesh = FriseMeshBuildData();
    m_collision.clear();
    m_walkVisits = 0;
    m_walkBudget = 0;
    m_edgeRunStarted = false;

    m_rd = RecomputeData();
    m_rd.m_forCooking = forCooking ? 1u : 0u;
    if (m_settings.m_uvXFlip)
        m_rd.m_uvXSign = -1.0f;
    m_rd.setFlag(RecomputeData::FlagUvYFlip, m_settings.m_uvYFlip);
    if (m_settings.m_invertSide)
        m_rd.m_uvXSign = -m_rd.m_uvXSign;
    if (m_settings.m_mirrorBuild)
        m_rd.setFlag(RecomputeData::FlagUvYFlip, !m_rd.hasFlag(RecomputeData::FlagUvYFlip));
    m_rd.m_wrongEdgeTolerance = m_settings.m_edgeJoinRatio;
    m_rd.m_height = m_settings.m_height * m_settings.m_heightScale;
    m_rd.m_width = m_settings.m_width * m_settings.m_heightScale;
    m_rd.m_zDown = m_settings.m_zVtxDown;
    m_rd.m_zUp = m_settings.m_zVtxUp;
    if (m_settings.m_mirrorBuild || (m_settings.m_flipped && !m_settings.m_flipByTransform))
    {
        m_rd.setFlag(RecomputeData::FlagMirrored, true);
        m_rd.m_uvXSign = -m_rd.m_uvXSign;
    }

    const u32 textureCount = u32(m_settings.m_textures.size());
    m_mesh.m_staticIndexLists.resize(textureCount);
    m_mesh.m_animIndexLists.resize(textureCount);
    m_animTags.clear();
    m_animRun = false;
    m_staticBufferFull = false;
    m_animBufferFull = false;
}

void FriseBuilder::checkDataConsistency()
{
    m_rd.m_height = std::fabs(m_rd.m_height);
    if (m_rd.m_height < 0.01f)
        m_rd.m_height = 0.01f;
    m_rd.m_width = std::fabs(m_rd.m_width);
    if (m_rd.m_width < 0.01f)
        m_rd.m_width = 0.01f;
    m_rd.m_heightInv = 1.0f / m_rd.m_height;
    if (m_settings.m_vtxAnimSpeed != 0.0f &&
        (m_settings.m_vtxAnimAmplitudeX != 0.0f || m_settings.m_vtxAnimAmplitudeY != 0.0f))
    {
        m_rd.setFlag(RecomputeData::FlagVertexAnim, true);
        m_rd.m_vtxAnimAccum0 = 0.0f;
        m_rd.m_vtxAnimAccum1 = 0.0f;
        m_rd.m_vtxAnimAccum2 = 0.0f;
    }
}

i32 FriseBuilder::getFirstNoFillTextureIndex() const
{
    for (u32 i = 0; i < m_settings.m_textures.size(); ++i)
    {
        if (i32(i) == m_settings.m_switchTextureIndex || i32(i) == m_settings.m_fillTextureIndex)
            continue;
        if (m_settings.m_textures[i].m_hasTexture)
            return i32(i);
    }
    return -1;
}

void FriseBuilder::build(bool forCooking)
{
    initDatas(forCooking);
    checkDataConsistency();
    switch (m_settings.m_buildMethod)
    {
    // Zone and sector methods.
    case 0:
        buildFrieze_InRoundness(m_edges, m_edgeRuns);
        buildCollision_InRoundness(m_edges, m_edgeRuns, m_collisionRuns);
        break;
    case 3:
    case 11:
        if (m_settings.m_buildMethod == 3)
            buildFrieze_InArchi(m_edges, m_edgeRuns);
        else
            buildFrieze_InArchiSimple(m_edges, m_edgeRuns);
        buildCollision_InArchi(m_edges, m_edgeRuns, m_collisionRuns);
        break;
    case 5:
        buildFrieze_InPipe(m_edges, m_edgeRuns);
        buildCollision_InPipe(m_edges, m_edgeRuns, m_collisionRuns);
        break;
    case 12:
        buildFrieze_InPipePatchSimple(m_edges, m_edgeRuns);
        buildCollision_InPipePatchSimple(m_edges, m_edgeRuns, m_collisionRuns);
        break;
    default:
        // The generic method stands for every method that is not built yet: each
        // lays the same edge list, so their friezes still draw and collide.
        buildFrieze_InGeneric(m_edges, m_edgeRuns);
        buildCollision_InGeneric(m_edges, m_edgeRuns, m_collisionRuns);
        break;
    }
    buildFilling(m_edges, m_edgeRuns);
    setExtrudeExtremityZ();
}
} // namespace ZOR
