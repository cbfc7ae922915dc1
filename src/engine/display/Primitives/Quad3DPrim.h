#pragma once

#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "engine/display/Primitives/GFXPrimitive.h"

// A textured quad in the world, drawn by the adapter's draw3DQuad with its
// material (or the default one).

namespace ZOR
{
class Quad3DPrim : public GFXPrimitive
{
public:
    Quad3DPrim() = default;
    ~Quad3DPrim() = default;

    void directDraw(const RenderPassContext& pass, GFXAdapter* adapter, f32 depthDelta, f32 depth,
                    f32 absDepthDelta) override;

    // The quad: centre, size, rotation about z (radians), packed colour and
    // texture coordinates; read by draw3DQuad.
    Vec3d m_pos = Vec3d(0.0f, 0.0f, 0.0f);
    Vec2d m_size = Vec2d(1.0f, 1.0f);
    f32 m_angle = 0.0f;
    u32 m_color = 0xFFFFFFFFu;
    Vec2d m_uvStart = Vec2d(0.0f, 0.0f);
    Vec2d m_uvEnd = Vec2d(1.0f, 1.0f);
    // Rotations about x and y (radians), applied before the one about z.
    f32 m_angleX = 0.0f;
    f32 m_angleY = 0.0f;
    // GFX_BLENDMODE of a quad drawn without a material.
    u32 m_blendMode = 2;
    // Not owned; null draws with the default material.
    const GFX_MATERIAL* m_material = nullptr;
};
} // namespace ZOR
