#include "engine/display/FullFluidToDraw.h"

#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/display/DrawCallContext.h"

namespace ZOR
{
void FullFluidToDraw::directDraw(const RenderPassContext& pass, GFXAdapter* adapter, f32 depthDelta, f32 depth,
                                 f32 absDepthDelta)
{
    if (adapter == nullptr || m_records.size() == 0)
        return;
    adapter->setGFXPrimitiveParameters(&getCommonParam(), pass);
    u32 width = 4;
    u32 height = 128;
    ZOR_IndexBuffer* indices = adapter->getPatchGridIndexBuffer(width, height);
    ZOR_VertexBuffer* vertices = adapter->getPatchGridVertexBuffer(width, height);
    adapter->setIndexBuffer(indices);
    adapter->setVertexBuffer(vertices);
    PrimitiveContext context(&pass, &getCommonParam(), depthDelta, depth, absDepthDelta);
    adapter->drawFluid(context, m_records, u32(m_side));
}
} // namespace ZOR
