#pragma once

#include "core/math/Vec2d.h"
#include "engine/display/Primitives/GFXPrimitive.h"

// A textured screen quad: drawn by the adapter's drawQuad2D at a pixel
// position, rotated by its angle about its pivot.

namespace ZOR
{
class Texture;

class Quad2DPrim : public GFXPrimitive
{
public:
    Quad2DPrim() = default;
    ~Quad2DPrim() = default;

    void directDraw(const RenderPassContext& pass, GFXAdapter* adapter, f32 depthDelta, f32 depth,
                    f32 absDepthDelta) override;

    const Texture* m_texture = nullptr;
    f32 m_width = 0.0f;
    f32 m_height = 0.0f;
    // Packed colour (ColorInteger form).
    u32 m_color = 0xFFFFFFFFu;
    Vec2d m_uvStart = Vec2d(0.0f, 0.0f);
    Vec2d m_uvEnd = Vec2d(1.0f, 1.0f);
    f32 m_posX = 0.0f;
    f32 m_posY = 0.0f;
    f32 m_z = 0.0f;
    // Radians.
    f32 m_angle = 0.0f;
    Vec2d m_pivot = Vec2d(0.0f, 0.0f);
};
} // namespace ZOR
