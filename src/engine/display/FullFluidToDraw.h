#pragma once

#include "core/container/vector.h"
#include "core/math/AABB.h"
#include "core/types.h"
#include "engine/display/FluidToDraw.h"
#include "engine/display/Primitives/GFXPrimitive.h"

// The drawn levels of one water surface that share a side and a Z, drawn
// together by the adapter's fluid call over its shared patch grid. The
// water refills the records in place every render.

namespace ZOR
{
class FullFluidToDraw final : public GFXPrimitive
{
public:
    FullFluidToDraw() : GFXPrimitive(Type_Default) {}
    ~FullFluidToDraw() = default;

    // Nothing without records; otherwise the primitive's parameters, the
    // patch grid's buffers and one fluid draw of every record.
    void directDraw(const RenderPassContext& pass, GFXAdapter* adapter, f32 depthDelta, f32 depth,
                    f32 absDepthDelta) override;

    vector<FluidToDraw> m_records;
    // The levels' side: 0 main and extra levels, -1 / 1 faces.
    i32 m_side = 0;
    // The levels' Z.
    f32 m_depthKey = 0.0f;
    // Union of the drawn edges' world boxes.
    AABB m_bounds;
};
} // namespace ZOR
