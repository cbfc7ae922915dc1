#pragma once

#include "core/types.h"

// The one random source of blend-tree nodes (random branches, random loop
// counts): 31-bit draws from a state that tests can seed.

namespace ZOR
{
// The next draw, in [0, 2^31 - 1].
u32 blendTreeRand();
// Restarts the sequence of draws.
void seedBlendTreeRand(u32 seed);
// A draw as a fraction in [0, 1): blendTreeRand() / 2^31.
inline f32 blendTreeRandFraction()
{
    return static_cast<f32>(static_cast<double>(blendTreeRand()) / 2147483648.0);
}
} // namespace ZOR
