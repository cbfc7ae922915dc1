#include "engine/display/Primitives/Quad3DPrim.h"

#include "engine/display/Primitives/MaterialQuadDraw.h"

namespace ZOR
{
void Quad3DPrim::directDraw(const RenderPassContext& pass, GFXAdapter* adapter, f32 depthDelta, f32 depth,
                            f32 absDepthDelta)
{
    drawQuadWithMaterial(*this, m_material, pass, adapter, depthDelta, depth, absDepthDelta,
                         [&](DrawCallContext& drawCall) { adapter->draw3DQuad(drawCall, this); });
}
} // namespace ZOR
