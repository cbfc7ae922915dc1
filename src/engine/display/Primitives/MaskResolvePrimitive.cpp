#include "engine/display/Primitives/MaskResolvePrimitive.h"

#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/display/GFX_LightManager.h"

namespace ZOR
{
void MaskResolvePrimitive::directDraw(const RenderPassContext& pass, GFXAdapter* adapter, f32 depthDelta, f32 depth,
                                      f32 absDepthDelta)
{
    if (adapter == nullptr)
        return;
    if (GFX_LightManager* lights = adapter->getLightManager())
        lights->drawLightingPass(pass, *this, depthDelta, depth, absDepthDelta);
}
} // namespace ZOR
