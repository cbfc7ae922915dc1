#include "engine/blendTree/BlendTreeRandom.h"

#include "core/math/DataBounds.h"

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

u32 drawBlendTreeIndex(u32 count)
{
    const u32 index = static_cast<u32>(static_cast<f32>(count) * blendTreeRandomFraction());
    return index < count ? index : count - 1;
}

i32 drawSequenceLoopCount(u32 minLoopCount, u32 maxLoopCount)
{
    const u32 low = minLoopCount <= maxLoopCount ? minLoopCount : maxLoopCount;
    const u32 high = minLoopCount <= maxLoopCount ? maxLoopCount : minLoopCount;
    const f64 span = static_cast<f64>(high) - static_cast<f64>(low) + 1.0;
    f64 count = static_cast<f64>(low) + span * static_cast<f64>(blendTreeRandomFraction());
    if (count > static_cast<f64>(high))
        count = static_cast<f64>(high);
    // Beyond the signed range the count would read as "without end" or
    // negative: it is held at the largest finite count.
    return Math::checkedFloatToInt<i32>(count);
}
} // namespace ZOR
