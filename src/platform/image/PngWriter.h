#pragma once

#include "core/types.h"

// Writes frames read back from GL as PNG files: 8-bit RGB, alpha dropped, rows
// turned from glReadPixels order (bottom row first) to the file's top-down order.

namespace ZOR
{
class PngWriter
{
public:
    // Writes 'width' x 'height' RGBA8 pixels given bottom row first to 'path'
    // as an 8-bit RGB PNG. Returns false and logs on bad arguments or an I/O
    // or encoder failure; a partly written file is removed.
    [[nodiscard]] static bool writeRGB(const char* path, const u8* rgba, u32 width, u32 height);

    // Converts RGBA8 pixels given bottom row first into RGB8 pixels top row
    // first. 'rgb' holds width * height * 3 bytes and must not overlap 'rgba'.
    static void toRGBTopDown(const u8* rgba, u32 width, u32 height, u8* rgb);
};
} // namespace ZOR
