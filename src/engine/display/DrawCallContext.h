#pragma once

#include "engine/display/RenderPass.h"

// What one draw call hands the adapter: the draw-call state it is drawn with
// and the primitive context it belongs to (the pass being walked and the
// primitive's drawing parameters).

namespace ZOR
{
class GFXPrimitiveParam;

struct PrimitiveContext
{
    PrimitiveContext() = default;
    PrimitiveContext(const RenderPassContext* pass, const GFXPrimitiveParam* param)
        : m_renderPassContext(pass), m_primitiveParam(param)
    {
    }
    PrimitiveContext(const RenderPassContext* pass, const GFXPrimitiveParam* param, f32 depthDelta, f32 depth,
                     f32 absDepthDelta)
        : m_renderPassContext(pass), m_primitiveParam(param), m_depthDelta(depthDelta), m_depth(depth),
          m_absDepthDelta(absDepthDelta)
    {
    }

    const RenderPassContext* m_renderPassContext = nullptr;
    const GFXPrimitiveParam* m_primitiveParam = nullptr;
    // The depth values the pass walk gave the primitive's directDraw.
    f32 m_depthDelta = 0.0f;
    f32 m_depth = 0.0f;
    f32 m_absDepthDelta = 0.0f;
};

struct DrawCallContext
{
    DrawCallContext() = default;
    explicit DrawCallContext(const PrimitiveContext* primitive) : m_primitiveContext(primitive) {}

    DrawCallStateCache m_stateCache;
    const PrimitiveContext* m_primitiveContext = nullptr;
};
} // namespace ZOR
