#include "core/math/PerlinNoise.h"

#include <cmath>
#include <cstring>

// The permutation of the improved-noise reference implementation.
#define ZOR_IMPROVED_NOISE_PERMUTATION                                                                                 \
    151, 160, 137, 91, 90, 15, 131, 13, 201, 95, 96, 53, 194, 233, 7, 225, 140, 36, 103, 30, 69, 142, 8, 99, 37, 240,  \
        21, 10, 23, 190, 6, 148, 247, 120, 234, 75, 0, 26, 197, 62, 94, 252, 219, 203, 117, 35, 11, 32, 57, 177, 33,   \
        88, 237, 149, 56, 87, 174, 20, 125, 136, 171, 168, 68, 175, 74, 165, 71, 134, 139, 48, 27, 166, 77, 146, 158,  \
        231, 83, 111, 229, 122, 60, 211, 133, 230, 220, 105, 92, 41, 55, 46, 245, 40, 244, 102, 143, 54, 65, 25, 63,   \
        161, 1, 216, 80, 73, 209, 76, 132, 187, 208, 89, 18, 169, 200, 196, 135, 130, 116, 188, 159, 86, 164, 100,     \
        109, 198, 173, 186, 3, 64, 52, 217, 226, 250, 124, 123, 5, 202, 38, 147, 118, 126, 255, 82, 85, 212, 207, 206, \
        59, 227, 47, 16, 58, 17, 182, 189, 28, 42, 223, 183, 170, 213, 119, 248, 152, 2, 44, 154, 163, 70, 221, 153,   \
        101, 155, 167, 43, 172, 9, 129, 22, 39, 253, 19, 98, 108, 110, 79, 113, 224, 232, 178, 185, 112, 104, 218,     \
        246, 97, 228, 251, 34, 242, 193, 238, 210, 144, 12, 191, 179, 162, 241, 81, 51, 145, 235, 249, 14, 239, 107,   \
        49, 192, 214, 31, 181, 199, 106, 157, 184, 84, 204, 176, 115, 121, 50, 45, 127, 4, 150, 254, 138, 236, 205,    \
        93, 222, 114, 67, 29, 24, 72, 243, 141, 128, 195, 78, 66, 215, 61, 156, 180

namespace ZOR
{
namespace
{
// One step of the generator, as a float in [0, 1): the top 23 bits as the
// mantissa of a number in [1, 2), minus 1.
f32 nextUnitFloat(u32& state)
{
    state = 1664525u * state + 1013904223u;
    const u32 bits = 0x3F800000u | (state >> 9);
    f32 value;
    std::memcpy(&value, &bits, sizeof(value));
    return value - 1.0f;
}
// The lattice cell modulo 256 (two's complement for negative cells); inputs
// too large for an integer (or not numbers) use cell 0.
u32 latticeIndex(f32 lattice)
{
    if (!(std::fabs(lattice) < 4.0e18f))
        return 0;
    return static_cast<u32>(static_cast<i64>(lattice)) & 255u;
}
} // namespace

// Repeated so that P[i + 1] needs no wrap.
const u8 PerlinNoise::s_permutation[512] = {ZOR_IMPROVED_NOISE_PERMUTATION, ZOR_IMPROVED_NOISE_PERMUTATION};
#undef ZOR_IMPROVED_NOISE_PERMUTATION

f32 PerlinNoise::grad(u32 h, f32 d)
{
    h &= 15;
    const f32 a = h < 8 ? d : 0.0f;
    const f32 b = h < 4 ? 0.0f : ((h == 12 || h == 14) ? d : 0.0f);
    return ((h & 1) ? -a : a) + ((h & 2) ? -b : b);
}

void PerlinNoise::PreComputeTranslation()
{
    u32 state = m_seed;
    const f32 scale = m_frequency * 1000.0f;
    m_translation.x = nextUnitFloat(state) * scale;
    m_translation.y = nextUnitFloat(state) * scale;
    m_translation.z = nextUnitFloat(state) * scale;
}

f32 PerlinNoise::Get(f32 x) const
{
    if (m_octaves < 1)
        return 0.0f;
    const f32 p = m_inputScale * x + m_translation.x;
    f32 frequency = m_frequency;
    f32 weight = 1.0f;
    f32 sum = 0.0f;
    for (i32 octave = 0; octave < m_octaves; ++octave)
    {
        const f32 u = p * frequency;
        const f32 lattice = std::floor(u);
        const u32 i = latticeIndex(lattice);
        const f32 d = u - lattice;
        const f32 fade = d * d * d * (d * (6.0f * d - 15.0f) + 10.0f);
        const f32 g0 = grad(s_permutation[i], d);
        const f32 g1 = grad(s_permutation[i + 1], d - 1.0f);
        sum += weight * (g0 + fade * (g1 - g0));
        weight *= m_persistence;
        frequency *= 2.0f;
    }
    return sum * m_amplitude;
}
} // namespace ZOR
