#pragma once

#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "engine/display/Primitives/GFXPrimitive.h"
#include "engine/display/UVdata.h"

// A textured quad in the world, drawn by the adapter's draw3DQuad with its
// material (or the default one). A new quad covers the whole texture, sits
// at the origin with no size, no rotation and colour 0, blends with mode 2
// and has no material: its owner places, sizes and colours it.

namespace ZOR
{
class Quad3DPrim : public GFXPrimitive
{
public:
    Quad3DPrim();
    ~Quad3DPrim() = default;
    Quad3DPrim(const Quad3DPrim&) = default;
    Quad3DPrim& operator=(const Quad3DPrim&) = default;

    void directDraw(const RenderPassContext& pass, GFXAdapter* adapter, f32 depthDelta, f32 depth,
                    f32 absDepthDelta) override;

    // The texture rectangle: the first two points of m_uvData (the whole
    // texture while the quad could not keep them).
    Vec2d getUVStart() const;
    Vec2d getUVEnd() const;
    void setUVs(const Vec2d& start, const Vec2d& end);

    // Minimum and maximum texture corners, (0, 0) and (1, 1) for a new quad.
    UVdata m_uvData;
    // Centre and size; read by draw3DQuad.
    Vec3d m_pos = Vec3d(0.0f, 0.0f, 0.0f);
    Vec2d m_size = Vec2d(0.0f, 0.0f);
    // GFX_BLENDMODE of a quad drawn without a material.
    u32 m_blendMode = 2;
    // Rotations about x and y, then about z (radians).
    f32 m_angleX = 0.0f;
    f32 m_angleY = 0.0f;
    f32 m_angle = 0.0f;
    // Packed colour, red in the low byte.
    u32 m_color = 0;
    // Not owned; null draws with the default material.
    const GFX_MATERIAL* m_material = nullptr;
};
} // namespace ZOR
