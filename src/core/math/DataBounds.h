#pragma once

#include "core/types.h"

#include <limits>

// Level data (scenes, templates, links, configuration) comes from outside: a
// downloaded episode, a damaged file or a careless edit. Every count, number
// of samples, step count or size read from it and used to size an
// allocation or to bound a loop goes through boundDataCount or
// boundDataSteps with the limit of its kind, named where the value is read;
// a value above the limit is cut to it with one log line naming the owner
// (the actor, or the template where no actor exists yet), the field and the
// value asked. Where a value above the limit is refused instead of cut
// (the caller then uses none of it), checkDataCount or checkDataSteps says
// so in the same line. Every float converted to an integer where the float comes
// from data goes through Math::checkedFloatToInt.

namespace ZOR
{
// `value` when it is at most `limit`; otherwise `limit`, and one error line
// naming the owner, the field, the value asked and the limit.
u32 boundDataCount(u64 value, u32 limit, const char* owner, const char* field);

// A number of steps carried by a float (a length over a spacing, a span over
// a sample step), fraction kept: NaN or a value below 0 gives 0; a value
// above `limit` (infinity too) gives `limit`, with the same line.
f32 boundDataSteps(f32 steps, u32 limit, const char* owner, const char* field);

// True when `value` is at most `limit`; otherwise false, and one error line
// naming the owner, the field, the value asked and the limit, saying that
// the value is refused.
bool checkDataCount(u64 value, u32 limit, const char* owner, const char* field);

// The same for a number of steps carried by a float: NaN, infinity and a
// value above `limit` are refused with the line; a value at or below 0 is
// accepted (the caller decides what no steps mean).
bool checkDataSteps(f32 steps, u32 limit, const char* owner, const char* field);

namespace Math
{
// A float converted to an integer type without undefined behaviour: the
// value truncated toward zero when the result fits; NaN gives `nanResult`;
// a value beyond the type's range (infinities too) gives the nearest end of
// the range.
template <typename Int>
constexpr Int checkedFloatToInt(f64 value, Int nanResult = 0)
{
    static_assert(std::numeric_limits<Int>::is_integer, "an integer type");
    constexpr Int low = std::numeric_limits<Int>::min();
    constexpr Int high = std::numeric_limits<Int>::max();
    if (value != value)
        return nanResult;
    if (value <= static_cast<f64>(low))
        return low;
    // For 64-bit types the bound rounds up to a power of two that is itself
    // out of range, so the comparison stays exact.
    if (value >= static_cast<f64>(high))
        return high;
    return static_cast<Int>(value);
}

// The largest float below 2^31: frame numbers are held within +/- this.
constexpr i32 FrameHoldLimit = 2147483520;

// A frame number from a float (a time times a frame rate): as
// checkedFloatToInt<i32>, held within +/- FrameHoldLimit, so that a step of
// up to 127 frames either way stays in range.
constexpr i32 checkedFloatToFrame(f64 value)
{
    const i32 frame = checkedFloatToInt<i32>(value);
    return frame > FrameHoldLimit ? FrameHoldLimit : (frame < -FrameHoldLimit ? -FrameHoldLimit : frame);
}
} // namespace Math
} // namespace ZOR
