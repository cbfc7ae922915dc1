#include "engine/display/Primitives/AFTERFX.h"

#include "core/log/Log.h"

namespace ZOR
{
void AFTERFX::setTexture(u32 index, ResourceID id)
{
    if (index >= TextureSlotCount)
    {
        ZOR_LOG_ERROR("AFTERFX: texture slot %u out of range (0 to %u); ignored", index, TextureSlotCount - 1);
        return;
    }
    m_textures[index] = id;
}

void AFTERFX::directDraw(const RenderPassContext& pass, GFXAdapter* adapter, f32 depthDelta, f32 depth,
                         f32 absDepthDelta)
{
    // The platform renderers have no after-effect pass for these records.
    (void)pass;
    (void)adapter;
    (void)depthDelta;
    (void)depth;
    (void)absDepthDelta;
}
} // namespace ZOR
