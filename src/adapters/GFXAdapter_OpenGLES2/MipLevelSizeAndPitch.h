#pragma once

#include "core/types.h"

// Byte sizes of one mip level in each pixel format the GL adapter knows
// (Texture::PixFormat values): 1 32-bit colour, 2 DXT1, 3 DXT3, 4 DXT5,
// 13 16 bits per pixel, 21 PVRTC at 4 bits per pixel; any other value counts
// one byte per pixel (12 and 14, 8-bit alpha, among them).

namespace ZOR
{
// Size in bytes and row pitch of mip level `level` of a width x height image.
// The level's size is (width >> level, height >> level), at least 1 x 1. The
// figures are computed in 64 bits and saturate at 0xFFFFFFFF; callers that
// allocate from them bound the dimensions first.
void ComputeTextureMipLevelSizeAndPitch(u32 format, u32 width, u32 height, u32 level, u32* size, u32* pitch);

// Sum of the sizes of levels 0 to levels - 1 (64-bit: no overflow for any
// 32-bit dimensions and level count).
u64 computeTextureMipChainSize(u32 format, u32 width, u32 height, u32 levels);

// Number of levels down to 1 x 1: floor(log2(max(width, height))) + 1; 1 for
// an empty image.
u32 fullMipChainLength(u32 width, u32 height);

// Width or height of mip level `level` (at least 1; any level past 31 is 1).
inline u32 mipLevelExtent(u32 extent, u32 level)
{
    const u32 shifted = level < 32 ? extent >> level : 0;
    return shifted ? shifted : 1;
}
} // namespace ZOR
