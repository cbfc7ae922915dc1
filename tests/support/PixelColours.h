#pragma once

// Screen size and colours of the GL drawing tests, as pixels read back.

#include "core/types.h"

namespace ZOR::Test
{
// The frame buffer a GL test has when it names no size.
inline constexpr u32 kScreenWidth = 64;
inline constexpr u32 kScreenHeight = 32;

// Opaque colours packed as 0xRRGGBBAA, as pixelAt() reads them.
inline constexpr u32 kRed = 0xFF0000FFu;
inline constexpr u32 kGreen = 0x00FF00FFu;
inline constexpr u32 kBlue = 0x0000FFFFu;
inline constexpr u32 kWhite = 0xFFFFFFFFu;
inline constexpr u32 kYellow = 0xFFFF00FFu;

// The same colours with the alpha byte left out (0xRRGGBB00), for checks
// that read red, green and blue only.
inline constexpr u32 kRedRgb = 0xFF000000u;
inline constexpr u32 kGreenRgb = 0x00FF0000u;
inline constexpr u32 kBlueRgb = 0x0000FF00u;
inline constexpr u32 kWhiteRgb = 0xFFFFFF00u;
} // namespace ZOR::Test
