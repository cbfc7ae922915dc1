#include "core/math/Angle.h"

#include <cmath>

namespace ZOR
{
namespace
{
// Brings a finite angle into [0, 2pi) by whole turns, one rounded step at a
// time. From 2^27 on a step of 2pi no longer changes a float, so such values
// are first reduced with fmod (the loop would never end).
f32 wrapPositive(f32 angle)
{
    if (std::fabs(angle) >= 134217728.0f)
        angle = std::fmod(angle, MTH_2PI);
    while (angle < 0.0f)
        angle += MTH_2PI;
    while (angle >= MTH_2PI)
        angle -= MTH_2PI;
    return angle;
}
} // namespace

f32 canonizeAngle(f32 angle)
{
    if (angle > -MTH_PI && angle < MTH_PI)
        return angle;
    if (angle < 0.0f)
        angle = std::fmod(angle, MTH_2PI) + MTH_2PI;
    else if (angle >= MTH_2PI)
        angle = std::fmod(angle, MTH_2PI);
    if (angle > MTH_PI)
        angle -= MTH_2PI;
    return angle;
}

f32 getShortestAngleDelta(f32 from, f32 to)
{
    return canonizeAngle(canonizeAngle(to) - canonizeAngle(from));
}

f32 ClampAngle(f32 angle, f32 min, f32 max)
{
    // Infinite or NaN input has no place on the circle and is left alone.
    if (!std::isfinite(angle) || !std::isfinite(min) || !std::isfinite(max))
        return angle;
    // The arc is measured on wrapped copies; an outside angle gets the bound
    // as the caller gave it, so a signed range gives a signed result.
    const f32 lo = wrapPositive(min);
    const f32 hi = wrapPositive(max);
    const f32 arc = hi > lo ? hi - lo : MTH_2PI - lo + hi;
    const f32 offset = wrapPositive(angle - lo);
    if (offset < arc)
        return angle;
    const f32 fromMin = std::fabs(getShortestAngleDelta(lo, angle));
    const f32 fromMax = std::fabs(getShortestAngleDelta(hi, angle));
    return fromMin < fromMax ? min : max;
}
} // namespace ZOR
