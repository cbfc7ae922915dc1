#pragma once

#include "engine/display/Primitives/GFXPrimitive.h"

// Queued by the mask-resolver component to resolve the mask buffer into
// lighting; it hands itself to the adapter's light manager, whose lighting
// model decides what is drawn (model 0 draws nothing).

namespace ZOR
{
class MaskResolvePrimitive : public GFXPrimitive
{
public:
    MaskResolvePrimitive() : GFXPrimitive(Type_MaskResolve) {}

    void directDraw(const RenderPassContext& pass, GFXAdapter* adapter, f32 depthDelta, f32 depth,
                    f32 absDepthDelta) override;
};
} // namespace ZOR
