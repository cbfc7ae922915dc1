#include "core/math/Color.h"

#include "core/archive/ArchiveMemory.h"
#include "core/math/ColorInteger.h"

namespace ZOR
{
namespace
{
u8 toByte(f32 channel)
{
    // NaN fails both tests and ends at 0.
    if (!(channel > 0.0f))
        return 0;
    if (channel >= 1.0f)
        return 255;
    return static_cast<u8>(channel * 255.0f + 0.5f);
}

u8 toByteTruncated(f32 channel)
{
    const f32 scaled = channel * 256.0f;
    // NaN fails both tests and ends at 0.
    if (!(scaled > 0.0f))
        return 0;
    if (scaled > 255.0f)
        return 255;
    return static_cast<u8>(scaled);
}
} // namespace

Color::Color(const ColorInteger& packed)
    : m_r(packed.getRed() / 255.0f), m_g(packed.getGreen() / 255.0f), m_b(packed.getBlue() / 255.0f),
      m_a(packed.getAlpha() / 255.0f)
{
}

// clang-format off
const Color& Color::zero() { static const Color c(0.0f, 0.0f, 0.0f, 0.0f); return c; }
const Color& Color::black() { static const Color c(0.0f, 0.0f, 0.0f, 1.0f); return c; }
const Color& Color::white() { static const Color c(1.0f, 1.0f, 1.0f, 1.0f); return c; }
const Color& Color::red() { static const Color c(1.0f, 0.0f, 0.0f, 1.0f); return c; }
const Color& Color::green() { static const Color c(0.0f, 1.0f, 0.0f, 1.0f); return c; }
const Color& Color::blue() { static const Color c(0.0f, 0.0f, 1.0f, 1.0f); return c; }
const Color& Color::yellow() { static const Color c(1.0f, 1.0f, 0.0f, 1.0f); return c; }
const Color& Color::orange() { static const Color c(1.0f, 0.5f, 0.0f, 1.0f); return c; }
const Color& Color::magenta() { static const Color c(1.0f, 0.0f, 1.0f, 1.0f); return c; }
const Color& Color::grey() { static const Color c(0.5f, 0.5f, 0.5f, 1.0f); return c; }
// clang-format on

ColorInteger Color::toColorInteger() const
{
    return ColorInteger(toByte(m_r), toByte(m_g), toByte(m_b), toByte(m_a));
}

ColorInteger Color::toColorIntegerTruncated() const
{
    return ColorInteger(toByteTruncated(m_r), toByteTruncated(m_g), toByteTruncated(m_b), toByteTruncated(m_a));
}

void Color::serialize(ArchiveMemory& archive)
{
    // Blue first, red third: the order of the packed colour in the cooked formats.
    archive.serialize(m_b);
    archive.serialize(m_g);
    archive.serialize(m_r);
    archive.serialize(m_a);
}
} // namespace ZOR
