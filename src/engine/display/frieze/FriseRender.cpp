#include "engine/display/frieze/Frise.h"

#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/display/GFX_ZlistManager.h"
#include "engine/display/frieze/FriseData.h"

// Drawing of a frieze: its meshes queued into the views with the run-time
// primitive parameters.

namespace ZOR
{
void Frise::resetGFXPrimitiveParamRunTime()
{
    m_primitiveParamRunTime = m_primitiveParam;
}

void Frise::batchPrimitives(const vector<View*>& views)
{
    GFXAdapter* adapter = GFXAdapter::getptr();
    if (adapter == nullptr)
        return;
    const f32 depth = getDepth() + m_depthOffset;
    GFXPrimitiveParam param = m_primitiveParamRunTime;
    param.m_colorFactor.m_a *= m_alpha;
    ZOR_Mesh* meshes[2] = {m_meshStaticData != nullptr ? &m_meshStaticData->m_mesh : nullptr,
                           m_meshAnimData != nullptr ? &m_meshAnimData->m_mesh : nullptr};
    for (ZOR_Mesh* mesh : meshes)
    {
        if (mesh == nullptr || mesh->m_vertexBuffer == nullptr || mesh->m_elements.size() == 0)
            continue;
        mesh->setCommonParam(param);
        adapter->getZlistManager().AddPrimitiveInZList<GFX_ZLIST_MAIN>(views, mesh, depth, getRef());
    }
    renderFrieze3D(views, depth, param);
}
} // namespace ZOR
