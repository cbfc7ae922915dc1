#pragma once

#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/display/DrawCallContext.h"
#include "engine/display/Primitives/GFXPrimitive.h"

namespace ZOR
{
class GFX_MATERIAL;

// The draw of a quad primitive with its material (or the default one when it
// has none): the primitive's parameters become current, and a material that
// takes no part in the pass draws nothing. `draw` makes the adapter call; it
// must leave the colour, fog and material set-up as it finds it (the next
// quad of a render pass walk may keep them).
template <typename Draw>
void drawQuadWithMaterial(GFXPrimitive& primitive, const GFX_MATERIAL* material, const RenderPassContext& pass,
                          GFXAdapter* adapter, f32 depthDelta, f32 depth, f32 absDepthDelta, Draw&& draw)
{
    PrimitiveContext context(&pass, &primitive.getCommonParam(), depthDelta, depth, absDepthDelta);
    adapter->setGFXPrimitiveParameters(&primitive.getCommonParam(), pass);
    DrawCallContext drawCall(&context);
    const bool bound = adapter->setPrimitiveMaterial(drawCall, material);
    if (bound)
        draw(drawCall);
    // The quad draws change nothing of the colour, fog or material set-up.
    adapter->keepPrimitiveSetup();
}
} // namespace ZOR
