#pragma once

#include "core/math/Matrix44.h"
#include "core/types.h"

// One fluid surface as the adapter's drawFluid consumes it: its material, its
// placement and the vertex-shader constants from which the fluid program
// builds the surface on the patch grid (one grid row per segment).

namespace ZOR
{
class GFX_MATERIAL;

struct FluidToDraw
{
    const GFX_MATERIAL* m_material = nullptr;
    Matrix44 m_matrix;
    // m_pointCount registers of four floats (not owned), sent from register 30.
    u32 m_pointCount = 0;
    const f32* m_points = nullptr;
    // Registers 158 to 169.
    f32 m_parameters[12][4] = {};
    // The last three values of register 23 (its first is segments - 1).
    f32 m_segmentParameters[3] = {};
    // Registers 24 and 25.
    f32 m_extraParameters[2][4] = {};
    u32 m_segmentCount = 0;
};
} // namespace ZOR
