#include "adapters/GFXAdapter_OpenGLES2/DXTDecoding.h"

#include "core/types.h"

#include <cstring>

namespace ZOR
{
namespace
{
constexpr int METHOD_DXT1 = 1;
constexpr int METHOD_DXT3 = 2;
constexpr int METHOD_DXT5 = 4;

int normalisedMethod(int method)
{
    switch (method & 7)
    {
    case METHOD_DXT3:
        return METHOD_DXT3;
    case METHOD_DXT5:
        return METHOD_DXT5;
    default:
        return METHOD_DXT1;
    }
}
} // namespace

int Unpack565(unsigned char const* packed, unsigned char* colour)
{
    const int value = packed[0] | (packed[1] << 8);
    const int red = (value >> 11) & 0x1F;
    const int green = (value >> 5) & 0x3F;
    const int blue = value & 0x1F;
    colour[0] = static_cast<unsigned char>((blue << 3) | (blue >> 2));
    colour[1] = static_cast<unsigned char>((green << 2) | (green >> 4));
    colour[2] = static_cast<unsigned char>((red << 3) | (red >> 2));
    colour[3] = 255;
    return value;
}

void DecompressColour(unsigned char* pixels, void const* block, bool isDxt1)
{
    const unsigned char* bytes = static_cast<const unsigned char*>(block);
    unsigned char palette[16];
    const int c0 = Unpack565(bytes, palette);
    const int c1 = Unpack565(bytes + 2, palette + 4);
    if (!isDxt1 || c0 > c1)
    {
        for (int channel = 0; channel < 3; ++channel)
        {
            const int e0 = palette[channel];
            const int e1 = palette[4 + channel];
            palette[8 + channel] = static_cast<unsigned char>((2 * e0 + e1) / 3);
            palette[12 + channel] = static_cast<unsigned char>((e0 + 2 * e1) / 3);
        }
        palette[11] = 255;
        palette[15] = 255;
    }
    else
    {
        for (int channel = 0; channel < 3; ++channel)
            palette[8 + channel] = static_cast<unsigned char>((palette[channel] + palette[4 + channel]) / 2);
        palette[11] = 255;
        std::memset(palette + 12, 0, 4);
    }
    for (int row = 0; row < 4; ++row)
    {
        const int indices = bytes[4 + row];
        for (int column = 0; column < 4; ++column)
        {
            const int entry = (indices >> (2 * column)) & 3;
            std::memcpy(pixels + 4 * (4 * row + column), palette + 4 * entry, 4);
        }
    }
}

void DecompressAlphaDxt3(unsigned char* pixels, void const* block)
{
    const unsigned char* bytes = static_cast<const unsigned char*>(block);
    for (int i = 0; i < 8; ++i)
    {
        const int low = bytes[i] & 0x0F;
        const int high = bytes[i] >> 4;
        pixels[4 * (2 * i) + 3] = static_cast<unsigned char>(low * 17);
        pixels[4 * (2 * i + 1) + 3] = static_cast<unsigned char>(high * 17);
    }
}

void DecompressAlphaDxt5(unsigned char* pixels, void const* block)
{
    const unsigned char* bytes = static_cast<const unsigned char*>(block);
    const int a0 = bytes[0];
    const int a1 = bytes[1];
    unsigned char entries[8];
    entries[0] = static_cast<unsigned char>(a0);
    entries[1] = static_cast<unsigned char>(a1);
    if (a0 > a1)
    {
        for (int i = 1; i <= 6; ++i)
            entries[1 + i] = static_cast<unsigned char>(((7 - i) * a0 + i * a1) / 7);
    }
    else
    {
        for (int i = 1; i <= 4; ++i)
            entries[1 + i] = static_cast<unsigned char>(((5 - i) * a0 + i * a1) / 5);
        entries[6] = 0;
        entries[7] = 255;
    }
    for (int group = 0; group < 2; ++group)
    {
        const unsigned char* src = bytes + 2 + 3 * group;
        const u32 bits = static_cast<u32>(src[0]) | (static_cast<u32>(src[1]) << 8) | (static_cast<u32>(src[2]) << 16);
        for (int i = 0; i < 8; ++i)
            pixels[4 * (8 * group + i) + 3] = entries[(bits >> (3 * i)) & 7];
    }
}

void Decompress(unsigned char* pixels, void const* block, int method)
{
    const unsigned char* bytes = static_cast<const unsigned char*>(block);
    const int kind = normalisedMethod(method);
    if (kind == METHOD_DXT1)
    {
        DecompressColour(pixels, bytes, true);
        return;
    }
    // DXT3 and DXT5: the alpha half comes first, the colour half follows and
    // always has four colours.
    DecompressColour(pixels, bytes + 8, false);
    if (kind == METHOD_DXT3)
        DecompressAlphaDxt3(pixels, bytes);
    else
        DecompressAlphaDxt5(pixels, bytes);
}

void decompressDXTImage(unsigned char* out, int width, int height, void const* blocks, int method)
{
    if (out == nullptr || blocks == nullptr || width <= 0 || height <= 0)
        return;
    const int kind = normalisedMethod(method);
    const size_t blockBytes = kind == METHOD_DXT1 ? 8 : 16;
    const unsigned char* source = static_cast<const unsigned char*>(blocks);
    const size_t rowPixels = static_cast<size_t>(width);
    for (int top = 0; top < height; top += 4)
    {
        for (int left = 0; left < width; left += 4)
        {
            unsigned char pixels[64];
            Decompress(pixels, source, kind);
            source += blockBytes;
            const int rows = height - top < 4 ? height - top : 4;
            const int columns = width - left < 4 ? width - left : 4;
            for (int y = 0; y < rows; ++y)
            {
                unsigned char* target =
                    out + 4 * (rowPixels * static_cast<size_t>(top + y) + static_cast<size_t>(left));
                std::memcpy(target, pixels + 16 * y, static_cast<size_t>(4 * columns));
            }
        }
    }
}

int dxtMethodForPixFormat(unsigned format)
{
    switch (format)
    {
    case 2:
        return METHOD_DXT1;
    case 3:
        return METHOD_DXT3;
    case 4:
        return METHOD_DXT5;
    default:
        return 0;
    }
}
} // namespace ZOR
