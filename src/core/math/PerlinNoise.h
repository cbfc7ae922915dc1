#pragma once

#include "core/math/Vec3d.h"
#include "core/types.h"

namespace ZOR
{
// One-dimensional improved Perlin noise summed over octaves.
class PerlinNoise
{
public:
    f32 m_frequency = 1.0f;
    // Amplitude factor from one octave to the next.
    f32 m_persistence = 0.4f;
    i32 m_octaves = 4;
    f32 m_amplitude = 1.0f;
    f32 m_inputScale = 1.0f;
    f32 m_reserved0 = 0.0f;
    f32 m_reserved1 = 0.0f;
    u32 m_seed = 0;
    // Offset added to the input (only x is used); see PreComputeTranslation.
    Vec3d m_translation = Vec3d(0.0f, 0.0f, 0.0f);

    // Derives the translation from the seed (a linear congruential
    // generator), scaled by frequency and 1000.
    void PreComputeTranslation();
    // The noise at x.
    f32 Get(f32 x) const;

    // The permutation of the improved-noise reference, repeated to 512.
    static const u8 s_permutation[512];
    // Gradient term of hash h at distance d (the other coordinates 0).
    static f32 grad(u32 h, f32 d);
};
} // namespace ZOR
