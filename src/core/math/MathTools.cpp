#include "core/math/MathTools.h"

#include <cfloat>
#include <cstring>
#include <limits>

namespace ZOR::Math
{
namespace
{
// The shared odd polynomial for sine on [-pi/2, pi/2].
constexpr f32 kSin3 = -0.166666672f;
constexpr f32 kSin5 = 0.00833333191f;
constexpr f32 kSin7 = -0.000198409005f;
constexpr f32 kSin9 = 2.75260004e-06f;
constexpr f32 kSin11 = -2.39000002e-08f;

// Sine of u in [-pi, 3pi/2]: folded onto [-pi/2, pi/2], then the polynomial.
inline f32 sinFolded(f32 u)
{
    const f32 magnitude = std::fabs(u);
    f32 v = Math::min(magnitude, MTH_PI - magnitude);
    if (u < 0.0f)
        v = -v;
    const f32 w = v * v;
    return v * (1.0f + w * (kSin3 + w * (kSin5 + w * (kSin7 + w * (kSin9 + w * kSin11)))));
}

// x brought near [-pi, pi] by removing whole turns, the count of turns being
// x / 2pi rounded to the nearest integer (halves away from 0).
inline f32 reduceTurns(f32 x)
{
    const f32 turns = std::round(x * (1.0f / MTH_2PI));
    return x - turns * MTH_2PI;
}

inline u32 bitsOf(f32 x)
{
    u32 bits;
    std::memcpy(&bits, &x, sizeof(bits));
    return bits;
}

inline f32 floatOf(u32 bits)
{
    f32 x;
    std::memcpy(&x, &bits, sizeof(x));
    return x;
}

// About 17 bits, the precision of a hardware estimate; computed the same way
// on every processor.
inline f32 rsqrtEstimate(f32 x)
{
    f32 y = floatOf(0x5F375A86u - (bitsOf(x) >> 1));
    y = y * (1.5f - 0.5f * x * y * y);
    y = y * (1.5f - 0.5f * x * y * y);
    return y;
}

inline f32 recipEstimate(f32 magnitude)
{
    f32 y = floatOf(0x7EF311C7u - bitsOf(magnitude));
    y = y * (2.0f - magnitude * y);
    y = y * (2.0f - magnitude * y);
    return y;
}
} // namespace

void sinCos(f32 x, f32& sine, f32& cosine)
{
    const f32 a = reduceTurns(x);
    sine = sinFolded(a);
    cosine = sinFolded(a + MTH_PIBY2);
}

f32 sin(f32 x)
{
    return sinFolded(reduceTurns(x));
}

f32 cos(f32 x)
{
    return sinFolded(reduceTurns(x) + MTH_PIBY2);
}

f32 rsqrtFast(f32 x)
{
    if (x == 0.0f)
        return FLT_MAX;
    if (!(x > 0.0f))
        return std::numeric_limits<f32>::quiet_NaN();
    if (x == std::numeric_limits<f32>::infinity())
        return 0.0f;
    const f32 y = rsqrtEstimate(x);
    return y * (1.5f - 0.5f * x * y * y);
}

f32 sqrtFast(f32 x)
{
    if (x == 0.0f)
        return 0.0f;
    return x * rsqrtFast(x);
}

f32 recipFast(f32 x)
{
    if (x == 0.0f)
        return std::copysign(std::numeric_limits<f32>::infinity(), x);
    if (std::isnan(x))
        return x;
    const f32 magnitude = std::fabs(x);
    if (magnitude == std::numeric_limits<f32>::infinity())
        return std::copysign(0.0f, x);
    // Near the ends of the float range (reciprocals that are subnormal or
    // overflow) the estimate does not hold; such values only come from
    // degenerate input and are divided exactly.
    if (magnitude > 1.0e37f || magnitude < 1.0e-37f)
        return 1.0f / x;
    f32 y = recipEstimate(magnitude);
    y = y * (2.0f - magnitude * y);
    return std::copysign(y, x);
}

f32 acosFast(f32 m)
{
    const f32 m2 = m * m;
    const f32 m3 = m2 * m;
    const f32 m4 = m2 * m2;
    const f32 poly = 1.57079637f - 0.214598805f * m + 0.0889789909f * m2 - 0.0501743034f * m3 +
                     m4 * (0.0308918804f - 0.0170881264f * m + 0.0066700899f * m2 - 0.0012624911f * m3);
    return sqrtFast(1.0f - m) * poly;
}
} // namespace ZOR::Math
