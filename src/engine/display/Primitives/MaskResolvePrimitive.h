#pragma once

#include "core/math/Color.h"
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

    // The resolve settings the mask-resolver component hands over each frame
    // (its template's three switches, then its own switches, colours and
    // values); the lighting model reads what it needs of them.
    bool m_templateFlag3 = false;
    bool m_templateFlag1 = true;
    bool m_templateFlag2 = true;
    bool m_flag1 = false;
    Color m_colorA = Color(0.0f, 0.0f, 1.0f, 0.0f);
    bool m_flag2 = false;
    Color m_colorB = Color(0.0f, 0.0f, 1.0f, 0.0f);
    bool m_flag3 = false;
    bool m_flag4 = false;
    u32 m_value1 = 1;
    u32 m_value2 = 8;
};
} // namespace ZOR
