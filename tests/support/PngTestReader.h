#pragma once

// Reads a PNG back for tests: the header fields straight from the IHDR bytes
// (independent of the encoder) and the pixels through libpng as RGB8.

#include "core/types.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace ZOR::Test
{
struct PngFile
{
    bool ok = false;
    u32 width = 0;
    u32 height = 0;
    u8 bitDepth = 0;
    u8 colourType = 0;   // 2 = RGB, 6 = RGBA
    std::vector<u8> rgb; // top row first, 3 bytes a pixel
};

inline PngFile readPngFile(const char* path)
{
    PngFile result;
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
        return result;
    u8 header[33] = {};
    const size_t got = std::fread(header, 1, sizeof(header), file);
    std::fclose(file);
    static const u8 signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (got != sizeof(header) || std::memcmp(header, signature, 8) != 0 || std::memcmp(header + 12, "IHDR", 4) != 0)
        return result;
    auto be32 = [&](int at) {
        return (u32(header[at]) << 24) | (u32(header[at + 1]) << 16) | (u32(header[at + 2]) << 8) | u32(header[at + 3]);
    };
    result.width = be32(16);
    result.height = be32(20);
    result.bitDepth = header[24];
    result.colourType = header[25];

    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path))
        return result;
    image.format = PNG_FORMAT_RGB;
    result.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, result.rgb.data(), 0, nullptr))
    {
        png_image_free(&image);
        return result;
    }
    result.ok = image.width == result.width && image.height == result.height;
    return result;
}
// The PNG at path, when it holds width x height pixels; otherwise a result
// that is not ok, told on stderr.
inline PngFile readPngOfSize(const char* path, unsigned long width, unsigned long height)
{
    PngFile png = readPngFile(path);
    if (!png.ok || png.width != width || png.height != height)
    {
        std::fprintf(stderr, "%s: not a %lux%lu PNG\n", path, width, height);
        png.ok = false;
    }
    return png;
}
} // namespace ZOR::Test
