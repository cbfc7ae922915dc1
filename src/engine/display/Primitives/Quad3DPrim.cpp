#include "engine/display/Primitives/Quad3DPrim.h"

#include "engine/display/Primitives/MaterialQuadDraw.h"

namespace ZOR
{
Quad3DPrim::Quad3DPrim()
{
    setUVs(Vec2d(0.0f, 0.0f), Vec2d(1.0f, 1.0f));
}

Vec2d Quad3DPrim::getUVStart() const
{
    return m_uvData.m_uvs.size() >= 2 ? m_uvData.m_uvs[0] : Vec2d(0.0f, 0.0f);
}

Vec2d Quad3DPrim::getUVEnd() const
{
    return m_uvData.m_uvs.size() >= 2 ? m_uvData.m_uvs[1] : Vec2d(1.0f, 1.0f);
}

void Quad3DPrim::setUVs(const Vec2d& start, const Vec2d& end)
{
    if (m_uvData.m_uvs.size() < 2 && !m_uvData.m_uvs.resize(2))
        return;
    m_uvData.m_uvs[0] = start;
    m_uvData.m_uvs[1] = end;
}

void Quad3DPrim::directDraw(const RenderPassContext& pass, GFXAdapter* adapter, f32 depthDelta, f32 depth,
                            f32 absDepthDelta)
{
    drawQuadWithMaterial(*this, m_material, pass, adapter, depthDelta, depth, absDepthDelta,
                         [&](DrawCallContext& drawCall) { adapter->draw3DQuad(drawCall, this); });
}
} // namespace ZOR
