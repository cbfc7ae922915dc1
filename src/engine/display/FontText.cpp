#include "engine/display/FontText.h"

#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/display/DrawCallContext.h"

namespace ZOR
{
void FontText::directDraw(const RenderPassContext& pass, GFXAdapter* adapter, f32, f32, f32)
{
    const u32 count = m_vertices.size() / 3 * 3;
    if (adapter == nullptr || count == 0)
        return;
    PrimitiveContext primitive(&pass, &getCommonParam());
    DrawCallContext drawCall(&primitive);
    drawCall.m_stateCache = pass.m_state;
    adapter->SetTexture(0, m_texture, true);
    adapter->setVertexFormat(VertexFormat_PCT);
    adapter->DrawPrimitive(drawCall, GFX_TRIANGLE_LIST, m_vertices.data(), count);
}
} // namespace ZOR
