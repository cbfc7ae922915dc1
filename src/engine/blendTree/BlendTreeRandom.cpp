#include "engine/blendTree/BlendTreeRandom.h"

namespace ZOR
{
namespace
{
u32 s_state = 1u;
} // namespace

u32 blendTreeRand()
{
    // A 32-bit linear congruential step; the upper 31 bits are the draw.
    s_state = s_state * 1103515245u + 12345u;
    return s_state >> 1;
}

void seedBlendTreeRand(u32 seed)
{
    s_state = seed;
}
} // namespace ZOR
