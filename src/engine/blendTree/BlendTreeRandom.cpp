#include "engine/blendTree/BlendTreeRandom.h"

#include <cstdlib>

namespace ZOR
{
f32 blendTreeRandomFraction()
{
    // rand() is at most 2^31 - 1 here; the division keeps the fraction below 1
    // whatever the library's bound.
    const f32 fraction = static_cast<f32>(static_cast<f64>(std::rand()) / 2147483648.0);
    return fraction < 1.0f ? fraction : 0.99999994f;
}

void seedBlendTreeRandom(u32 seed)
{
    std::srand(seed);
}
} // namespace ZOR
