#pragma once

#include "core/types.h"

namespace ZOR
{
class ArchiveMemory;

// Packed colour of one byte per channel: bits 0-7 red, 8-15 green, 16-23
// blue, 24-31 alpha. Archive form: one big-endian u32 whose bits 0-7 and
// 16-23 are exchanged relative to the value in memory.
class ColorInteger
{
public:
    u32 m_rgba = 0;

    constexpr ColorInteger() = default;
    constexpr explicit ColorInteger(u32 value) : m_rgba(value) {}
    constexpr ColorInteger(u8 r, u8 g, u8 b, u8 a) : m_rgba(u32(r) | (u32(g) << 8) | (u32(b) << 16) | (u32(a) << 24)) {}

    constexpr u32 getAsU32() const { return m_rgba; }
    void setFromU32(u32 value) { m_rgba = value; }
    constexpr u8 getRed() const { return u8(m_rgba); }
    constexpr u8 getGreen() const { return u8(m_rgba >> 8); }
    constexpr u8 getBlue() const { return u8(m_rgba >> 16); }
    constexpr u8 getAlpha() const { return u8(m_rgba >> 24); }
    constexpr bool operator==(const ColorInteger& o) const { return m_rgba == o.m_rgba; }
    constexpr bool operator!=(const ColorInteger& o) const { return m_rgba != o.m_rgba; }

    // The exchange of bits 0-7 and 16-23 used by the archive form (its own inverse).
    static constexpr u32 swapRedBlue(u32 v) { return (v & 0xFF00FF00u) | ((v & 0xFFu) << 16) | ((v >> 16) & 0xFFu); }

    void serialize(ArchiveMemory& archive);
};
} // namespace ZOR
