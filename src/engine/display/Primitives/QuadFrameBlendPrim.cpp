#include "engine/display/Primitives/QuadFrameBlendPrim.h"

#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/display/DrawCallContext.h"

namespace ZOR
{
void QuadFrameBlendPrim::directDraw(const RenderPassContext& pass, GFXAdapter* adapter, f32 depthDelta, f32 depth,
                                    f32 absDepthDelta)
{
    PrimitiveContext primitive(&pass, &getCommonParam());
    primitive.m_depthDelta = depthDelta;
    primitive.m_depth = depth;
    primitive.m_absDepthDelta = absDepthDelta;
    adapter->setGFXPrimitiveParameters(&getCommonParam(), pass);
    DrawCallContext drawCall(&primitive);
    const bool bound =
        m_material != nullptr ? adapter->setGfxMaterial(drawCall, *m_material) : adapter->setGfxMatDefault(drawCall);
    // A material that does not take part in this pass draws nothing.
    if (!bound)
        return;
    adapter->drawFrameBlendQuad(drawCall, this);
}
} // namespace ZOR
