#pragma once

#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "engine/display/Primitives/GFXPrimitive.h"

// A world quad that blends two frames of an animated texture, drawn by the
// adapter's drawFrameBlendQuad with its material (or the default one).

namespace ZOR
{
class QuadFrameBlendPrim : public GFXPrimitive
{
public:
    QuadFrameBlendPrim() = default;
    ~QuadFrameBlendPrim() = default;

    void directDraw(const RenderPassContext& pass, GFXAdapter* adapter, f32 depthDelta, f32 depth,
                    f32 absDepthDelta) override;

    // The quad and its two frames (texture coordinates of each) with the
    // blend factor between them; read by drawFrameBlendQuad.
    Vec3d m_pos = Vec3d(0.0f, 0.0f, 0.0f);
    Vec2d m_size = Vec2d(1.0f, 1.0f);
    f32 m_angle = 0.0f;
    u32 m_color = 0xFFFFFFFFu;
    Vec2d m_uvStart[2] = {Vec2d(0.0f, 0.0f), Vec2d(0.0f, 0.0f)};
    Vec2d m_uvEnd[2] = {Vec2d(1.0f, 1.0f), Vec2d(1.0f, 1.0f)};
    f32 m_blend = 0.0f;
    // drawFrameBlendQuad's border: m_size and m_color are the inner
    // rectangle filled in the first colour, m_outerSize the outer rectangle
    // whose edge takes m_outerColor; the band between blends the two. The
    // texture covers the outer rectangle with m_uvStart[0]..m_uvEnd[0].
    Vec2d m_outerSize = Vec2d(1.0f, 1.0f);
    u32 m_outerColor = 0xFFFFFFFFu;
    // Rotations about x and y (radians), applied before the one about z.
    f32 m_angleX = 0.0f;
    f32 m_angleY = 0.0f;
    // GFX_BLENDMODE of a quad drawn without a material.
    u32 m_blendMode = 2;
    // Not owned; null draws with the default material.
    const GFX_MATERIAL* m_material = nullptr;
};
} // namespace ZOR
