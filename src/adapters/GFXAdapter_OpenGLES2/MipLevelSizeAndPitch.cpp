#include "adapters/GFXAdapter_OpenGLES2/MipLevelSizeAndPitch.h"

#include "engine/display/Texture.h"

namespace ZOR
{
namespace
{
u64 roundUp(u64 value, u64 multiple)
{
    return (value + multiple - 1) / multiple * multiple;
}

u32 saturate(u64 value)
{
    return value > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<u32>(value);
}

void levelSizeAndPitch(u32 format, u32 width, u32 height, u32 level, u64& size, u64& pitch)
{
    const u64 w = mipLevelExtent(width, level);
    const u64 h = mipLevelExtent(height, level);
    switch (format)
    {
    case Texture::PF_RGBA:
        pitch = 4 * w;
        size = 4 * w * h;
        break;
    case Texture::PF_DXT1:
        // 8 bytes per 4x4 block: a row of blocks covers four pixel rows.
        pitch = 8 * ((w + 3) / 4);
        size = roundUp(w, 4) * roundUp(h, 4) / 2;
        break;
    case Texture::PF_DXT3:
    case Texture::PF_DXT5:
        pitch = 4 * roundUp(w, 4);
        size = roundUp(w, 4) * roundUp(h, 4);
        break;
    case Texture::PF_16BPP:
        pitch = 2 * w;
        size = 2 * w * h;
        break;
    case Texture::PF_PVRTC4:
        // Counted over 8x8-aligned extents, both figures rounded down to a
        // multiple of 32 bytes.
        pitch = (4 * (w + 7)) & ~31ull;
        size = (roundUp(w, 8) * roundUp(h, 8) / 2) & ~31ull;
        break;
    default:
        pitch = w;
        size = w * h;
        break;
    }
}
} // namespace

void ComputeTextureMipLevelSizeAndPitch(u32 format, u32 width, u32 height, u32 level, u32* size, u32* pitch)
{
    u64 bytes = 0;
    u64 rowBytes = 0;
    levelSizeAndPitch(format, width, height, level, bytes, rowBytes);
    if (size)
        *size = saturate(bytes);
    if (pitch)
        *pitch = saturate(rowBytes);
}

u64 computeTextureMipChainSize(u32 format, u32 width, u32 height, u32 levels)
{
    u64 total = 0;
    for (u32 level = 0; level < levels; ++level)
    {
        u64 bytes = 0;
        u64 rowBytes = 0;
        levelSizeAndPitch(format, width, height, level, bytes, rowBytes);
        total += bytes;
        // Past 32 levels every level is 1 x 1: the rest adds the same size.
        if (level >= 32)
        {
            total += bytes * static_cast<u64>(levels - level - 1);
            break;
        }
    }
    return total;
}

u32 fullMipChainLength(u32 width, u32 height)
{
    u32 extent = width > height ? width : height;
    u32 levels = 1;
    while (extent > 1)
    {
        extent >>= 1;
        ++levels;
    }
    return levels;
}
} // namespace ZOR
