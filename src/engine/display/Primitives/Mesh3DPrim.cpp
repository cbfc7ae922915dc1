#include "engine/display/Primitives/Mesh3DPrim.h"

#include "engine/AdaptersInterfaces/GFXAdapter.h"

namespace ZOR
{
void Mesh3DPrim::directDraw(const RenderPassContext& pass, GFXAdapter* adapter, f32 depthDelta, f32 depth,
                            f32 absDepthDelta)
{
    if (m_boneCount != 0)
        adapter->setShaderBonesMatrices(m_boneMatrices);
    m_mesh.directDrawRegular(pass, adapter, depthDelta, depth, absDepthDelta);
}
} // namespace ZOR
