#pragma once

#include "core/math/Matrix44.h"
#include "core/math/Vec2d.h"
#include "core/types.h"

// One drawn level of one water edge as the adapter's drawFluid consumes it:
// its material, world matrix, corner UVs, vertex colours, skews and height
// samples; the fluid program builds the surface on the patch grid from them.

namespace ZOR
{
class GFX_MATERIAL;

struct FluidToDraw
{
    static constexpr u32 SampleGroupMax = 65;
    static constexpr u32 ColorCount = 12;
    static constexpr u32 CornerCount = 4;

    const GFX_MATERIAL* m_material = nullptr;
    // Height samples two per group: (owner, height, owner, height).
    f32 m_sampleGroups[SampleGroupMax][4] = {};
    // The edge's twelve colours, (r, g, b, a) in 0..1.
    f32 m_colors[ColorCount][4] = {};
    Vec2d m_uvs[CornerCount] = {Vec2d(0.0f, 0.0f), Vec2d(0.0f, 0.0f), Vec2d(0.0f, 0.0f), Vec2d(0.0f, 0.0f)};
    // Samples N + 1 and the groups they use.
    u32 m_sampleCount = 0;
    u32 m_groupCount = 0;
    Matrix44 m_world;
    f32 m_startSkew = 0.0f;
    f32 m_endSkew = 0.0f;
    // N as a float.
    f32 m_pointCountF = 0.0f;
};
} // namespace ZOR
