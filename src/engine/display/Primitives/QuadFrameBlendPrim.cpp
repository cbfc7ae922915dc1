#include "engine/display/Primitives/QuadFrameBlendPrim.h"

#include "engine/display/Primitives/MaterialQuadDraw.h"

namespace ZOR
{
void QuadFrameBlendPrim::directDraw(const RenderPassContext& pass, GFXAdapter* adapter, f32 depthDelta, f32 depth,
                                    f32 absDepthDelta)
{
    drawQuadWithMaterial(*this, m_material, pass, adapter, depthDelta, depth, absDepthDelta,
                         [&](DrawCallContext& drawCall) { adapter->drawFrameBlendQuad(drawCall, this); });
}
} // namespace ZOR
