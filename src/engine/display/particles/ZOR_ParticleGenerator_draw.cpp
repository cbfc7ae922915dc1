#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimManager.h"
#include "engine/display/DrawCallContext.h"
#include "engine/display/GFX_ZlistManager.h"
#include "engine/display/GraphicComponent.h"
#include "engine/display/Texture.h"
#include "engine/display/ZOR_VertexBuffer.h"
#include "engine/display/particles/ZOR_ParticleGenerator.h"
#include "engine/display/particles/ZOR_ParticleGenerator_Template.h"

#include <algorithm>
#include <cstring>

namespace ZOR
{
void ZOR_ParticleGenerator::lightProcess()
{
    if (!m_params.m_lit)
        m_lightColor = Color(1.0f, 1.0f, 1.0f, 1.0f);
}

f32 ZOR_ParticleGenerator::getResetFade() const
{
    if (m_resetCountdown == ResetCountdownOff)
        return 1.0f;
    // Without a positive delay the reset is immediate: nothing is left to
    // fade, and the ratio would be 0/0.
    if (!(m_params.m_resetDelay > 0.0f))
        return 0.0f;
    return static_cast<f32>(m_resetCountdown) / (m_params.m_resetDelay * 60.0f);
}

Color ZOR_ParticleGenerator::computeColorFactor() const
{
    Color curveColor(1.0f, 1.0f, 1.0f, 1.0f);
    f32 curveAlpha = 1.0f;
    if (m_template != nullptr)
    {
        const ParticleGeneratorParameters& params = m_template->getParameters();
        if (params.m_emitCurveColor.isActive())
        {
            Vec3d c;
            params.m_emitCurveColor.getValue(c, m_time);
            curveColor = Color(c.x, c.y, c.z, 1.0f);
        }
        if (params.m_emitCurveAlpha.isActive())
            curveAlpha = params.m_emitCurveAlpha.getValue(m_time);
    }
    return Color(m_globalColor.m_r * curveColor.m_r, m_globalColor.m_g * curveColor.m_g,
                 m_globalColor.m_b * curveColor.m_b, m_globalColor.m_a * m_alpha * curveAlpha * getResetFade());
}

bool ZOR_ParticleGenerator::drawAnimMesh(const GraphicComponent* owner, const vector<View*>& views)
{
    AnimManager* manager = AnimManager::getptr();
    const AnimMeshVertex* data = getAMVData();
    if (manager == nullptr || data == nullptr)
        return false;
    const Actor* actor = owner != nullptr ? owner->getActor() : nullptr;
    Transform3d placement = Transform3d::Identity();
    f32 depth = 0.0f;
    if (m_params.m_transformMode != 0 || m_params.m_localSpace)
    {
        placement.m_rot =
            matrix2d(Vec2d(m_matrix.m[0][0], m_matrix.m[0][1]), Vec2d(m_matrix.m[1][0], m_matrix.m[1][1]));
        placement.m_pos = Vec3d(m_matrix.m[3][0], m_matrix.m[3][1], m_matrix.m[3][2]);
        depth = placement.m_pos.z;
    }
    else
    {
        depth = (actor != nullptr ? actor->getDepth() : 0.0f) + (owner != nullptr ? owner->getDepthOffset() : 0.0f);
        placement.m_pos = Vec3d(0.0f, 0.0f, depth);
    }
    AMVRenderData renderData;
    if (owner != nullptr)
        renderData.m_param = owner->getGFXPrimitiveParam();
    renderData.m_amvId = static_cast<u32>(m_params.m_amvId);
    renderData.m_z = depth;
    renderData.computeMaskFromViews(views);
    if (actor != nullptr)
        renderData.growAABB(actor->getAABB());
    manager->computeAnimMeshVertex(*data, m_amvInstances, renderData, placement, false);
    return true;
}

bool ZOR_ParticleGenerator::drawParticles(const GraphicComponent* owner, const vector<View*>& views, bool direct)
{
    if (!m_updated || getLoadedTexture() == nullptr || m_aliveCount == 0)
        return false;
    if (hasAMVResource())
        return drawAnimMesh(owner, views);

    lightProcess();
    GFXAdapter* adapter = GFXAdapter::getptr();
    if (m_quadCount == 0 || adapter == nullptr || m_mesh.m_elements.empty())
        return false;
    // The buffer filled now is never the one the renderer may still read.
    ZOR_VertexBuffer* const* pair = m_mesh.m_vertexBufferPair;
    if (pair[0] != nullptr && pair[1] != nullptr)
        m_mesh.m_vertexBuffer = m_mesh.m_vertexBuffer == pair[0] ? pair[1] : pair[0];
    if (m_mesh.m_vertexBuffer == nullptr)
        return false;
    const u32 quads = std::min(m_quadCount, static_cast<u32>(m_vertices.size() / 4));
    if (quads == 0 || 4 * quads > m_mesh.m_vertexBuffer->m_nVertex)
        return false;
    void* mapped = nullptr;
    adapter->getVertexBufferManager().LockVertexBuffer(m_mesh.m_vertexBuffer, &mapped);
    if (mapped == nullptr)
        return false;
    std::memcpy(mapped, m_vertices.data(), static_cast<size_t>(4 * quads) * sizeof(VertexPCT));
    adapter->getVertexBufferManager().UnlockVertexBuffer(m_mesh.m_vertexBuffer);
    ZOR_MeshElement& element = m_mesh.m_elements[0];
    element.m_startIndex = 0;
    element.m_count = 6 * quads;
    element.m_startVertex = 0;
    element.m_vertexCount = 4 * quads;

    GFXPrimitiveParam param = m_primitiveParam;
    param.m_colorFactor = computeColorFactor();
    param.m_fogVolume = m_params.m_publishedBounds;
    m_mesh.setCommonParam(param);
    m_mesh.adjustZPassFilterFlag(param.m_occludeInfo);

    if (direct)
    {
        PrimitiveContext context(nullptr, &param);
        adapter->drawMesh(context, m_mesh);
        return true;
    }
    m_mesh.m_2DTransform = m_params.m_transformMode != 0 || m_params.m_localSpace ? m_matrix : Matrix44::Identity();
    const f32 depth = (m_params.m_useOwnerZ ? m_params.m_position.z : m_params.m_fixedZ) + m_params.m_depthOffset;
    const ObjectRef ref = owner != nullptr && owner->getActor() != nullptr ? owner->getActor()->getRef() : ObjectRef();
    GFX_ZlistManager& lists = adapter->getZlistManager();
    if (m_params.m_draw2D)
    {
        m_mesh.set2DPosAndScale(Vec2d(m_params.m_position.x, m_params.m_position.y), Vec2d(1.0f, 1.0f));
        lists.AddPrimitiveInZList<GFX_ZLIST_2D>(views, &m_mesh, depth, ref);
    }
    else
        lists.AddPrimitiveInZList<GFX_ZLIST_MAIN>(views, &m_mesh, depth, ref);
    return true;
}

bool ZOR_ParticleGenerator::render(const GraphicComponent* owner, const vector<View*>& views)
{
    drawParticles(owner, views, false);
    return true;
}
} // namespace ZOR
