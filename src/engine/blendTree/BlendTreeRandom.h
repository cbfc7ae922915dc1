#pragma once

#include "core/types.h"

// The one source of random draws of the blend-tree nodes (random branches,
// sequences with a random loop count), 2D and 3D alike, and the draws they
// make with it. It is the C
// library's generator, which the nodes never seed themselves; tests seed it
// here to get a known series of draws.

namespace ZOR
{
// A fraction in [0, 1): the generator's next value divided by 2^31.
f32 blendTreeRandomFraction();
// Restarts the series of draws from seed.
void seedBlendTreeRandom(u32 seed);
// A child index drawn uniformly below count (count > 0).
u32 drawBlendTreeIndex(u32 count);
// A loop count drawn uniformly between the two bounds, inclusive (taken in
// either order), held at the largest finite count.
i32 drawSequenceLoopCount(u32 minLoopCount, u32 maxLoopCount);
} // namespace ZOR
