#include "engine/display/Primitives/Quad2DPrim.h"

#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/display/DrawCallContext.h"

namespace ZOR
{
void Quad2DPrim::directDraw(const RenderPassContext& pass, GFXAdapter* adapter, f32 depthDelta, f32 depth,
                            f32 absDepthDelta)
{
    (void)depthDelta;
    (void)depth;
    (void)absDepthDelta;
    adapter->setGFXPrimitiveParameters(&getCommonParam(), pass);
    DrawCallContext drawCall;
    adapter->drawQuad2D(drawCall, m_posX, m_posY, m_width, m_height, m_z, m_angle, m_pivot, m_color, m_texture,
                        &m_uvStart, &m_uvEnd);
}
} // namespace ZOR
