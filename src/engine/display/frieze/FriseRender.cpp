#include "engine/display/frieze/Frise.h"

#include <cfloat>

#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/display/GFX_ZlistManager.h"
#include "engine/display/frieze/FriseConfig.h"
#include "engine/display/frieze/FriseData.h"
#include "engine/display/material/GFXMaterialShaderManager.h"
#include "engine/events/EventShow.h"

// Drawing of a frieze: its meshes queued into the views with the run-time
// primitive parameters, whose colour can be set at run time and faded by
// EventShow; and the shader template that overrides the water materials.

namespace ZOR
{
namespace
{
// The animated mesh sorts just in front of the static one.
constexpr f32 AnimDepthBias = 0.0001f;
// Below and above these the fade shows its end colours exactly.
constexpr f32 FadeLow = 0.02f;
constexpr f32 FadeHigh = 0.98f;

bool isDrawable(const ZOR_Mesh& mesh)
{
    return mesh.m_vertexBuffer != nullptr && mesh.m_elements.size() != 0;
}
} // namespace

void Frise::resetGFXPrimitiveParamRunTime()
{
    m_primitiveParamRunTime = m_primitiveParam;
    m_primitiveParamRunTime.m_fogVolume = getAABB();
    m_fadeFrom = m_primitiveParam.m_colorFactor;
    m_fadeTo = m_primitiveParam.m_colorFactor;
}

void Frise::batchPrimitives(const vector<View*>& views)
{
    renderFrieze(views);
}

void Frise::renderFrieze(const vector<View*>& views)
{
    GFXAdapter* adapter = GFXAdapter::getptr();
    if (adapter == nullptr || hasStatus(Status_DestructionRequested))
        return;
    const f32 depth = getDepth() + m_depthOffset;
    GFX_ZlistManager& zlists = adapter->getZlistManager();
    if (m_meshStaticData != nullptr && isDrawable(m_meshStaticData->m_mesh))
    {
        ZOR_Mesh& mesh = m_meshStaticData->m_mesh;
        mesh.setCommonParam(m_primitiveParamRunTime);
        mesh.adjustZPassFilterFlag(m_primitiveParamRunTime.m_occludeInfo);
        const FriseConfig* config = getConfig();
        if (config != nullptr && config->m_buildMethod == FriseConfig::BuildMethod_Frieze3D)
            zlists.AddPrimitiveInZList<GFX_ZLIST_3D>(views, &mesh, depth, getRef());
        else
            zlists.AddPrimitiveInZList<GFX_ZLIST_MAIN>(views, &mesh, depth, getRef());
    }
    if (m_meshAnimData != nullptr && isDrawable(m_meshAnimData->m_mesh))
    {
        ZOR_Mesh& mesh = m_meshAnimData->m_mesh;
        mesh.setCommonParam(m_primitiveParamRunTime);
        mesh.adjustZPassFilterFlag(m_primitiveParamRunTime.m_occludeInfo);
        zlists.AddPrimitiveInZList<GFX_ZLIST_MAIN>(views, &mesh, depth + AnimDepthBias, getRef());
    }
    batchOverlayMesh(views, m_primitiveParamRunTime, depth);
    renderFrieze3D(views, depth, m_primitiveParamRunTime);
    // Water: its drawn levels, grouped by side and Z.
    if (m_meshFluidData != nullptr)
        m_meshFluidData->m_fluid.render(views, m_primitiveParamRunTime, m_depthOffset, getRef());
}

void Frise::batchOverlayMesh(const vector<View*>& views, const GFXPrimitiveParam& param, f32 depth)
{
    GFXAdapter* adapter = GFXAdapter::getptr();
    if (adapter == nullptr || m_meshOverlayData == nullptr)
        return;
    ZOR_Mesh& mesh = m_meshOverlayData->m_mesh;
    if (mesh.m_vertexBuffer == nullptr || mesh.m_elements.size() == 0)
        return;
    mesh.setCommonParam(param);
    mesh.adjustZPassFilterFlag(param.m_occludeInfo);
    adapter->getZlistManager().AddPrimitiveInZList<GFX_ZLIST_MAIN>(views, &mesh, depth, getRef());
}

void Frise::startFade(const EventShow& show)
{
    m_fadeProgress = 0.0f;
    m_fadeFrom = m_primitiveParamRunTime.m_colorFactor;
    m_disableAtFadeEnd = show.getDisplayFlagB();
    m_destroyAtFadeEnd = show.getDisplayFlagA();
    m_fadeTo = show.getApplyColor() ? show.getColor() : m_fadeFrom;
    if (show.getApplyAlpha())
        m_fadeTo.m_a = show.getAlphaRelative() ? show.getAlpha() * m_primitiveParam.m_colorFactor.m_a : show.getAlpha();
    else
        m_fadeTo.m_a = m_primitiveParamRunTime.m_colorFactor.m_a;
    // A fade of no duration completes at the next update.
    m_fadeSpeed = show.getFadeDuration() > 0.0f ? 1.0f / show.getFadeDuration() : FLT_MAX;
}

void Frise::processUpdateColor(f32 dt)
{
    if (m_fadeProgress >= 1.0f)
        return;
    requestUpdate();
    m_fadeProgress += m_fadeSpeed * dt;
    const f32 t = m_fadeProgress;
    Color& color = m_primitiveParamRunTime.m_colorFactor;
    if (t >= FadeHigh)
        color = m_fadeTo;
    else if (t <= FadeLow)
        color = m_fadeFrom;
    else
        color = m_fadeFrom * (1.0f - t) + m_fadeTo * t;
    if (m_fadeProgress < 1.0f)
        return;
    if (m_disableAtFadeEnd)
        disable();
    else if (m_destroyAtFadeEnd)
        requestDestruction();
}

void Frise::acquireMaterialOverride()
{
    releaseMaterialOverride();
    if (!m_materialOverridePath.isEmpty())
        m_materialOverride = GFXMaterialShaderManager::get().acquire(m_materialOverridePath);
}

void Frise::releaseMaterialOverride()
{
    if (m_materialOverride == nullptr)
        return;
    GFXMaterialShaderManager::get().release(m_materialOverride);
    m_materialOverride = nullptr;
}
} // namespace ZOR
