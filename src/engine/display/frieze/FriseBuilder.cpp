#include "engine/display/frieze/FriseBuilder.h"

#include "engine/display/frieze/FriseConfig.h"

#include <algorithm>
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
    m_idTexConfig_InFrame = -1;
    m_atlasIndex = m_settings.m_atlasIndex;
    m_atlasSubIndex = m_settings.m_atlasSubIndex;
    m_uvXStart = m_settings.m_uvXStart;
    m_zMin = 0.0f;
    m_zMax = 0.0f;
    m_fluidEdges.clear();
    m_hasFluidData = false;
    m_fluidVisualPoints.clear();

    m_rd = RecomputeData();
    m_rd.m_forCooking = forCooking ? 1u : 0u;
    m_rd.m_randomState = m_settings.m_randomSeed;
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

f32 FriseBuilder::getUvX_Start()
{
    const f32 factor = m_rd.m_edgeLengthFactor;
    if (m_uvXStart == 0.0f || factor == 0.0f)
        return 0.0f;
    m_uvXStart = std::floor(std::fmod(m_uvXStart, 1.0f / factor));
    return m_uvXStart * factor;
}

bool FriseBuilder::setEdgeRunListCoeffUv(std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs) const
{
    bool textured = false;
    for (edgeRun& run : runs)
    {
        if (run.m_idTex == -1)
            continue;
        setEdgeRunCoeffUv(edges, run);
        textured = true;
    }
    return textured;
}

i32 FriseBuilder::getTextureIndexByZone(u32 zone) const
{
    if (zone >= m_settings.m_textureIndexByZone.size())
        return -1;
    const i32 index = m_settings.m_textureIndexByZone[zone];
    return index >= 0 && u32(index) < m_settings.m_textures.size() ? index : -1;
}

void FriseBuilder::orderEdgeRunListByTextureId(std::vector<edgeRun>& runs) const
{
    if (runs.size() < 2)
        return;
    if (m_shape.m_loop)
    {
        // Start after the trailing runs that share the first run's texture,
        // so that they merge with it.
        u32 first = u32(runs.size());
        while (first > 1 && runs[first - 1].m_idTex == runs[0].m_idTex)
            --first;
        if (first < runs.size())
            std::rotate(runs.begin(), runs.begin() + first, runs.end());
    }
    std::vector<edgeRun> merged;
    merged.reserve(runs.size());
    for (const edgeRun& run : runs)
    {
        if (!merged.empty() && merged.back().m_idTex == run.m_idTex)
            merged.back().m_edgeCount += run.m_edgeCount;
        else
            merged.push_back(run);
    }
    runs.swap(merged);
}

void FriseBuilder::buildMethod()
{
    std::vector<edgeFrieze>& edges = m_edges;
    std::vector<edgeRun>& runs = m_edgeRuns;
    std::vector<collisionRun>& collisionRuns = m_collisionRuns;
    using enum FriseConfig::BuildMethod;
    switch (m_settings.m_buildMethod)
    {
    case BuildMethod_Extremity:
        buildFrieze_InExtremity(edges, runs, 0.5f);
        buildCollision_InExtremity(edges, runs, collisionRuns);
        return;
    case BuildMethod_Extremity2:
        buildFrieze_InExtremity(edges, runs, 0.25f);
        buildCollision_InExtremity(edges, runs, collisionRuns);
        return;
    case BuildMethod_ExtremitySimple:
        buildFrieze_InExtremitySimple(edges, runs);
        buildCollision_InExtremity(edges, runs, collisionRuns);
        return;
    case BuildMethod_Atlas:
        buildFrieze_InAtlas(edges, runs);
        m_collision.clear();
        return;
    case BuildMethod_Frame:
        buildFrieze_InFrame(edges, runs);
        m_collision.clear();
        return;
    case BuildMethod_Fluid:
        buildFrieze_InFluid(edges, runs);
        buildCollision_InFluid(edges, runs, collisionRuns);
        orderEdgeRunListByTextureId(runs);
        m_rd.setFlag(RecomputeData::FlagVisualHoles, false);
        return;
    case BuildMethod_String:
        buildFrieze_InString(edges, runs);
        buildCollision_InString(edges, runs, collisionRuns);
        orderEdgeRunListByTextureId(runs);
        return;

    case BuildMethod_Roundness:
        buildFrieze_InRoundness(edges, runs);
        orderEdgeRunListByTextureId(runs);
        buildCollision_InRoundness(edges, runs, collisionRuns);
        return;
    case BuildMethod_Archi:
        buildFrieze_InArchi(edges, runs);
        orderEdgeRunListByTextureId(runs);
        buildCollision_InArchi(edges, runs, collisionRuns);
        return;
    case BuildMethod_ArchiSimple:
        buildFrieze_InArchiSimple(edges, runs);
        orderEdgeRunListByTextureId(runs);
        buildCollision_InArchi(edges, runs, collisionRuns);
        return;
    case BuildMethod_Pipe:
        buildFrieze_InPipe(edges, runs);
        orderEdgeRunListByTextureId(runs);
        buildCollision_InPipe(edges, runs, collisionRuns);
        return;
    case BuildMethod_PipePatchSimple:
        buildFrieze_InPipePatchSimple(edges, runs);
        buildCollision_InPipePatchSimple(edges, runs, collisionRuns);
        return;
    case BuildMethod_Overlay:
        // Sprites only: no collision.
        buildFrieze_InOverlay(edges);
        m_collision.clear();
        return;
    case BuildMethod_Frieze3D:
        buildFrieze_InGeneric(edges, runs);
        buildCollision_InGeneric(edges, runs, collisionRuns);
        return;

    case BuildMethod_Generic:
    default:
        buildFrieze_InGeneric(edges, runs);
        buildCollision_InGeneric(edges, runs, collisionRuns);
        return;
    }
}

void FriseBuilder::build(bool forCooking)
{
    initDatas(forCooking);
    checkDataConsistency();
    buildMethod();
    buildFilling(m_edges, m_edgeRuns);
    setExtrudeExtremityZ();
}
} // namespace ZOR
