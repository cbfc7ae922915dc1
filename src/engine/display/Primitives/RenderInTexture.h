#pragma once

#include "core/container/vector.h"
#include "engine/display/GFXMaterial.h"
#include "engine/display/Primitives/GFXPrimitive.h"
#include "engine/display/VertexFormat.h"

// A drawable's own off-screen picture: a render target, a material whose
// first texture is that target (what shows the picture elsewhere) and the
// vertices its user draws the material with.

namespace ZOR
{
class RenderTarget;

class RenderInTexture final : public GFXPrimitive
{
public:
    // Takes the target over; the material's first texture is the target.
    explicit RenderInTexture(RenderTarget* target);
    // The material lets go of the target first, then the target is released.
    ~RenderInTexture();
    RenderInTexture(const RenderInTexture&) = delete;
    RenderInTexture& operator=(const RenderInTexture&) = delete;

    // The picture is shown through the material by its user: drawing the
    // primitive itself draws nothing.
    void directDraw(const RenderPassContext& pass, GFXAdapter* adapter, f32 depthDelta, f32 depth,
                    f32 absDepthDelta) override;

    RenderTarget* getTarget() const { return m_target; }
    const GFX_MATERIAL& getMaterial() const { return m_material; }

    RenderTarget* m_target = nullptr;
    GFX_MATERIAL m_material;
    vector<VertexPCT, MemoryId::mId_GfxAdapter> m_vertices;
};
} // namespace ZOR
