#pragma once

#include "core/types.h"

namespace ZOR
{
class ArchiveMemory;
class ColorInteger;

// Colour of four floats r, g, b, a (0 to 1 for ordinary colours).
// Archive form: four big-endian floats in the order b, g, r, a.
class Color
{
public:
    f32 m_r = 0.0f;
    f32 m_g = 0.0f;
    f32 m_b = 0.0f;
    f32 m_a = 0.0f;

    constexpr Color() = default;
    constexpr Color(f32 r, f32 g, f32 b, f32 a) : m_r(r), m_g(g), m_b(b), m_a(a) {}
    explicit Color(const ColorInteger& packed);

    // Named colours, each built on first use.
    static const Color& zero();
    static const Color& black();
    static const Color& white();
    static const Color& red();
    static const Color& green();
    static const Color& blue();
    static const Color& yellow();
    static const Color& orange();
    static const Color& magenta();
    static const Color& grey();

    constexpr f32 getRed() const { return m_r; }
    constexpr f32 getGreen() const { return m_g; }
    constexpr f32 getBlue() const { return m_b; }
    constexpr f32 getAlpha() const { return m_a; }
    void setAlpha(f32 a) { m_a = a; }

    // Each channel clamped to 0..1 and rounded to a byte.
    ColorInteger toColorInteger() const;
    // Each channel times 256, truncated, held within 0..255 (NaN gives 0):
    // the packing under which two colours count as the same.
    ColorInteger toColorIntegerTruncated() const;

    constexpr Color operator+(const Color& o) const
    {
        return Color(m_r + o.m_r, m_g + o.m_g, m_b + o.m_b, m_a + o.m_a);
    }
    constexpr Color operator-(const Color& o) const
    {
        return Color(m_r - o.m_r, m_g - o.m_g, m_b - o.m_b, m_a - o.m_a);
    }
    constexpr Color operator*(const Color& o) const
    {
        return Color(m_r * o.m_r, m_g * o.m_g, m_b * o.m_b, m_a * o.m_a);
    }
    constexpr Color operator*(f32 s) const { return Color(m_r * s, m_g * s, m_b * s, m_a * s); }
    constexpr bool operator==(const Color& o) const
    {
        return m_r == o.m_r && m_g == o.m_g && m_b == o.m_b && m_a == o.m_a;
    }
    constexpr bool operator!=(const Color& o) const { return !(*this == o); }
    static constexpr Color Interpolate(const Color& a, const Color& b, f32 t) { return a + (b - a) * t; }

    void serialize(ArchiveMemory& archive);
};
} // namespace ZOR
