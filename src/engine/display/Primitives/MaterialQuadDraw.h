#pragma once

#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/display/DrawCallContext.h"
#include "engine/display/Primitives/GFXPrimitive.h"

namespace ZOR
{
class GFX_MATERIAL;

// The draw of a quad primitive with its material (or the default one when it
// has none): the primitive's parameters become current, and a material that
// takes no part in the pass draws nothing. `draw` makes the adapter call.
template <typename Draw>
void drawQuadWithMaterial(GFXPrimitive& primitive, const GFX_MATERIAL* material, const RenderPassContext& pass,
                          GFXAdapter* adapter, f32 depthDelta, f32 depth, f32 absDepthDelta, Draw&& draw)
{
    PrimitiveContext context(&pass, &primitive.getCommonParam(), depthDelta, depth, absDepthDelta);
    adapter->setGFXPrimitiveParameters(&primitive.getCommonParam(), pass);
    DrawCallContext drawCall(&context);
    const bool bound =
        material != nullptr ? adapter->setGfxMaterial(drawCall, *material) : adapter->setGfxMatDefault(drawCall);
    if (bound)
        draw(drawCall);
}
} // namespace ZOR
