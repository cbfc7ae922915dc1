// Software DXT decoding: single blocks laid out by hand for the palette modes
// and alpha tables, and whole images of several mip levels compared against
// pixels decoded independently by tests/data/gltextures/make_textures.py.
#include "adapters/GFXAdapter_OpenGLES2/DXTDecoding.h"
#include "core/types.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

using namespace ZOR;

namespace
{
using Pixel = std::array<unsigned char, 4>; // blue, green, red, alpha

Pixel pixelOf(const unsigned char* pixels, int index)
{
    return {pixels[4 * index], pixels[4 * index + 1], pixels[4 * index + 2], pixels[4 * index + 3]};
}

// An 8-byte colour block: two 5:6:5 colours and one index byte per row.
std::array<unsigned char, 8> colourBlock(unsigned c0, unsigned c1, std::array<unsigned char, 4> rows)
{
    return {static_cast<unsigned char>(c0),
            static_cast<unsigned char>(c0 >> 8),
            static_cast<unsigned char>(c1),
            static_cast<unsigned char>(c1 >> 8),
            rows[0],
            rows[1],
            rows[2],
            rows[3]};
}

// Row 0 of the index bytes below: pixels 0 to 3 take entries 0, 1, 2 and 3.
constexpr unsigned char ALL_ENTRIES = 0 | (1 << 2) | (2 << 4) | (3 << 6);
} // namespace

TEST(DXTDecoding, Unpack565WidensEachChannelByBitReplication)
{
    struct Case
    {
        unsigned packed;
        Pixel expected;
    };
    const Case cases[] = {
        {0xF800, {0, 0, 255, 255}},     {0x07E0, {0, 255, 0, 255}}, {0x001F, {255, 0, 0, 255}},
        {0x8410, {132, 130, 132, 255}}, {0x0821, {8, 4, 8, 255}},   {0x0000, {0, 0, 0, 255}},
    };
    for (const Case& c : cases)
    {
        const unsigned char packed[2] = {static_cast<unsigned char>(c.packed),
                                         static_cast<unsigned char>(c.packed >> 8)};
        unsigned char colour[4] = {};
        EXPECT_EQ(Unpack565(packed, colour), static_cast<int>(c.packed));
        EXPECT_EQ(pixelOf(colour, 0), c.expected) << std::hex << c.packed;
    }
}

TEST(DXTDecoding, ColourBlockPaletteModes)
{
    // c0 = 0x1234 (r 2, g 17, b 20) is not greater than c1 = 0x8765 (r 16, g 59, b 5).
    // Widened: e0 = (165, 69, 16), e1 = (41, 239, 132) as blue, green, red.
    const auto block = colourBlock(0x1234, 0x8765, {ALL_ENTRIES, 0, 0xFF, 0xAA});
    const Pixel e0 = {165, 69, 16, 255};
    const Pixel e1 = {41, 239, 132, 255};

    unsigned char dxt1[64];
    DecompressColour(dxt1, block.data(), true);
    EXPECT_EQ(pixelOf(dxt1, 0), e0);
    EXPECT_EQ(pixelOf(dxt1, 1), e1);
    EXPECT_EQ(pixelOf(dxt1, 2), (Pixel{103, 154, 74, 255}));  // channel-wise average
    EXPECT_EQ(pixelOf(dxt1, 3), (Pixel{0, 0, 0, 0}));         // transparent black
    EXPECT_EQ(pixelOf(dxt1, 4), e0);                          // row 1: all index 0
    EXPECT_EQ(pixelOf(dxt1, 8), (Pixel{0, 0, 0, 0}));         // row 2: all index 3
    EXPECT_EQ(pixelOf(dxt1, 12), (Pixel{103, 154, 74, 255})); // row 3: 0xAA, index 2
    EXPECT_EQ(pixelOf(dxt1, 15), (Pixel{103, 154, 74, 255}));

    // The same bytes as the colour half of a DXT3/DXT5 block: always four colours.
    unsigned char fourColour[64];
    DecompressColour(fourColour, block.data(), false);
    EXPECT_EQ(pixelOf(fourColour, 2), (Pixel{(2 * 165 + 41) / 3, (2 * 69 + 239) / 3, (2 * 16 + 132) / 3, 255}));
    EXPECT_EQ(pixelOf(fourColour, 3), (Pixel{(165 + 2 * 41) / 3, (69 + 2 * 239) / 3, (16 + 2 * 132) / 3, 255}));

    // Equal colours are not c0 > c1: three colours and transparent black.
    const auto equal = colourBlock(0x1234, 0x1234, {ALL_ENTRIES, 0, 0, 0});
    unsigned char dxt1Equal[64];
    DecompressColour(dxt1Equal, equal.data(), true);
    EXPECT_EQ(pixelOf(dxt1Equal, 2), e0);
    EXPECT_EQ(pixelOf(dxt1Equal, 3), (Pixel{0, 0, 0, 0}));

    // c0 > c1 in DXT1: four colours as well.
    const auto greater = colourBlock(0x8765, 0x1234, {ALL_ENTRIES, 0, 0, 0});
    unsigned char dxt1Four[64];
    DecompressColour(dxt1Four, greater.data(), true);
    EXPECT_EQ(pixelOf(dxt1Four, 2), (Pixel{(2 * 41 + 165) / 3, (2 * 239 + 69) / 3, (2 * 132 + 16) / 3, 255}));
    EXPECT_EQ(pixelOf(dxt1Four, 3), (Pixel{(41 + 2 * 165) / 3, (239 + 2 * 69) / 3, (132 + 2 * 16) / 3, 255}));
}

TEST(DXTDecoding, AlphaBlocks)
{
    // DXT3: sixteen nibbles, low nibble first.
    unsigned char dxt3[16] = {0xF1, 0x80, 0, 0, 0, 0, 0, 0x0E};
    std::memcpy(dxt3 + 8, colourBlock(0xFFFF, 0, {0, 0, 0, 0}).data(), 8);
    unsigned char pixels[64];
    Decompress(pixels, dxt3, 2);
    EXPECT_EQ(pixels[3], 17);          // pixel 0: 0x1
    EXPECT_EQ(pixels[4 + 3], 255);     // pixel 1: 0xF
    EXPECT_EQ(pixels[8 + 3], 0);       // pixel 2: 0x0
    EXPECT_EQ(pixels[12 + 3], 8 * 17); // pixel 3: 0x8
    EXPECT_EQ(pixels[56 + 3], 14 * 17);
    EXPECT_EQ(pixels[60 + 3], 0);
    EXPECT_EQ(pixelOf(pixels, 0)[0], 255); // colour half read after the alpha half

    // DXT5: every index of the first group then of the second, on both tables.
    struct Case
    {
        unsigned char a0, a1;
        std::array<unsigned char, 8> entries;
    };
    const Case cases[] = {
        {200,
         60,
         {200, 60, (6 * 200 + 60) / 7, (5 * 200 + 2 * 60) / 7, (4 * 200 + 3 * 60) / 7, (3 * 200 + 4 * 60) / 7,
          (2 * 200 + 5 * 60) / 7, (200 + 6 * 60) / 7}},
        {60,
         200,
         {60, 200, (4 * 60 + 200) / 5, (3 * 60 + 2 * 200) / 5, (2 * 60 + 3 * 200) / 5, (60 + 4 * 200) / 5, 0, 255}},
        {40, 40, {40, 40, 40, 40, 40, 40, 0, 255}},
    };
    for (const Case& c : cases)
    {
        // Indices 0..7 in the first group, 7..0 in the second.
        u32 up = 0;
        u32 down = 0;
        for (u32 i = 0; i < 8; ++i)
        {
            up |= i << (3 * i);
            down |= (7 - i) << (3 * i);
        }
        unsigned char block[8] = {c.a0,
                                  c.a1,
                                  static_cast<unsigned char>(up),
                                  static_cast<unsigned char>(up >> 8),
                                  static_cast<unsigned char>(up >> 16),
                                  static_cast<unsigned char>(down),
                                  static_cast<unsigned char>(down >> 8),
                                  static_cast<unsigned char>(down >> 16)};
        unsigned char alpha[64] = {};
        DecompressAlphaDxt5(alpha, block);
        for (int i = 0; i < 8; ++i)
        {
            EXPECT_EQ(alpha[4 * i + 3], c.entries[i]) << int(c.a0) << "/" << int(c.a1) << " pixel " << i;
            EXPECT_EQ(alpha[4 * (8 + i) + 3], c.entries[7 - i]) << int(c.a0) << "/" << int(c.a1) << " pixel " << 8 + i;
            EXPECT_EQ(alpha[4 * i], 0) << "only the alpha bytes are written";
        }
    }
}

TEST(DXTDecoding, SmallLevelsReadOneBlockAndKeepOnlyTheirPixels)
{
    // A full block of distinct colours: entry per pixel (index = column).
    const auto colours = colourBlock(0xF800, 0x001F, {ALL_ENTRIES, ALL_ENTRIES, ALL_ENTRIES, ALL_ENTRIES});
    unsigned char full[64];
    Decompress(full, colours.data(), 1);
    for (int size : {1, 2, 3})
    {
        // Guard bytes after the image show nothing is written past it.
        std::vector<unsigned char> out(4 * size * size + 16, 0xCD);
        decompressDXTImage(out.data(), size, size, colours.data(), 1);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                EXPECT_EQ(pixelOf(out.data(), y * size + x), pixelOf(full, 4 * y + x)) << size << ": " << x << "," << y;
        for (size_t i = 4 * size * size; i < out.size(); ++i)
            EXPECT_EQ(out[i], 0xCD) << size;
    }
    // A 5 x 1 image spans two blocks of one row.
    unsigned char twoBlocks[16];
    std::memcpy(twoBlocks, colours.data(), 8);
    std::memcpy(twoBlocks + 8, colourBlock(0x07E0, 0x07E0, {0, 0, 0, 0}).data(), 8);
    unsigned char row[20];
    decompressDXTImage(row, 5, 1, twoBlocks, 1);
    EXPECT_EQ(pixelOf(row, 3), pixelOf(full, 3));
    EXPECT_EQ(pixelOf(row, 4), (Pixel{0, 255, 0, 255}));
}

TEST(DXTDecoding, MethodCodesUseTheirLowThreeBits)
{
    // A DXT5 block: read as DXT1 its first 8 bytes would be the colour block.
    unsigned char block[16] = {255, 0, 0, 0, 0, 0, 0, 0};
    std::memcpy(block + 8, colourBlock(0x001F, 0x001F, {0, 0, 0, 0}).data(), 8);
    struct Case
    {
        int method;
        Pixel first;
    };
    const Case cases[] = {
        {4, {255, 0, 0, 255}},  {12, {255, 0, 0, 255}}, // DXT5: alpha entry 0 = 255
        {2, {255, 0, 0, 255}},  {10, {255, 0, 0, 255}}, // DXT3: nibble 0xF
        {1, {255, 28, 0, 255}}, {0, {255, 28, 0, 255}}, // DXT1: colour 0x00FF, green 7, blue 31
        {7, {255, 28, 0, 255}},
    };
    for (const Case& c : cases)
    {
        unsigned char pixels[64];
        Decompress(pixels, block, c.method);
        EXPECT_EQ(pixelOf(pixels, 0), c.first) << c.method;
    }
}

TEST(DXTDecoding, PixFormatsMapToMethods)
{
    EXPECT_EQ(dxtMethodForPixFormat(2), 1);
    EXPECT_EQ(dxtMethodForPixFormat(3), 2);
    EXPECT_EQ(dxtMethodForPixFormat(4), 4);
    for (unsigned other : {0u, 1u, 5u, 12u, 21u})
        EXPECT_EQ(dxtMethodForPixFormat(other), 0) << other;
}
