#pragma once

#include "core/math/Vec2d.h"
#include "core/types.h"

#include <algorithm>

// Small helpers shared by the collision routines' sources.

namespace ZOR::CollisionDetail
{
constexpr f32 SmallValue = 1e-5f;

// v divided by its length, or (0, 0) for a length of at most 1e-5.
inline Vec2d unit(const Vec2d& v)
{
    const f32 length = v.norm();
    return length > SmallValue ? v / length : Vec2d(0.0f, 0.0f);
}

// v held to [lo, hi] (hi wins when lo > hi; NaN stays NaN).
inline f32 clampTo(f32 v, f32 lo, f32 hi)
{
    return std::min(std::max(v, lo), hi);
}
} // namespace ZOR::CollisionDetail
