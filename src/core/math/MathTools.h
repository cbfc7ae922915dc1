#pragma once

#include "core/types.h"

#include <cmath>

// Constants and the fast scalar routines shared by the math types: the one
// polynomial used for sine and cosine, reciprocal and reciprocal square root
// estimates refined by one Newton-Raphson step, and the arc cosine
// approximation used by quaternion interpolation. The estimates are computed
// in software so results are the same on every processor.

namespace ZOR
{
constexpr f32 MTH_PI = 3.14159265358979323846f;
constexpr f32 MTH_2PI = 6.28318530717958647692f;
constexpr f32 MTH_PIBY2 = 1.57079632679489661923f;
constexpr f32 MTH_DEGTORAD = MTH_PI / 180.0f;
constexpr f32 MTH_RADTODEG = 180.0f / MTH_PI;
constexpr f32 MTH_EPSILON = 0.00001f;

namespace Math
{
// Sine and cosine from the shared polynomial (error below 1e-6 on [-pi, pi]).
void sinCos(f32 x, f32& sine, f32& cosine);
f32 sin(f32 x);
f32 cos(f32 x);

// 1 / sqrt(x) from an estimate refined by one Newton step. 0 gives the
// largest float (so a zero vector scaled by it stays zero); negative gives NaN.
f32 rsqrtFast(f32 x);
// sqrt(x) as x times rsqrtFast(x); 0 gives 0.
f32 sqrtFast(f32 x);
// 1 / x from an estimate refined by one Newton step; 0 gives infinity.
f32 recipFast(f32 x);
// Arc cosine of m in [0, 1] by the eight-term polynomial approximation.
f32 acosFast(f32 m);

template <typename T>
constexpr T min(T a, T b)
{
    return b < a ? b : a;
}
template <typename T>
constexpr T max(T a, T b)
{
    return a < b ? b : a;
}
template <typename T>
constexpr T clamp(T value, T low, T high)
{
    return value < low ? low : (high < value ? high : value);
}
template <typename T>
constexpr T lerp(T a, T b, f32 t)
{
    return a + (b - a) * t;
}
inline f32 abs(f32 x)
{
    return std::fabs(x);
}
} // namespace Math
} // namespace ZOR
