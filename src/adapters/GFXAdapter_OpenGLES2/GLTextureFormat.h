#pragma once

#include "core/types.h"

// How each pixel format reaches GL, and which source bytes go to which GL mip
// level. Pure bookkeeping: the GL calls are made by the adapter's upload.

namespace ZOR
{
struct GLTextureFormat
{
    // False for pixel formats GL has no format for (13 and every unlisted
    // value): such a texture is refused at upload.
    bool valid = false;
    // Uploaded with glCompressedTexImage2D (DXT with S3TC support, PVRTC).
    bool compressed = false;
    // DXT pixels decoded in software to 32-bit colour before glTexImage2D.
    bool decodeDXT = false;
    u32 internalFormat = 0;
    u32 format = 0;
    u32 type = 0;
};

// The GL formats of a pixel format: 1 RGBA from BGRA bytes; 12 and 14 ALPHA;
// 21 PVRTC 4 bits per pixel; 2 to 4 compressed S3TC (DXT1 with alpha, DXT3,
// DXT5) when `s3tcSupported`, else decoded to RGBA from BGRA bytes.
GLTextureFormat glTextureFormatFor(u32 pixFormat, bool s3tcSupported);

// One source level of an upload.
struct TextureUploadLevel
{
    // Offset of the level's bytes from the start of the upload buffer (the
    // 128-byte gap included) and their count.
    u64 offset = 0;
    u32 size = 0;
    u32 width = 1;
    u32 height = 1;
    // GL level it is uploaded as; meaningless for a dropped level.
    u32 glLevel = 0;
    bool dropped = false;
};

// Most levels an upload has: a 16384 x 16384 chain.
constexpr u32 MAX_TEXTURE_UPLOAD_LEVELS = 15;

// Fills `levels` with the source levels of a width x height image of
// `mipCount` levels (at least 1; past MAX_TEXTURE_UPLOAD_LEVELS only the
// first MAX_TEXTURE_UPLOAD_LEVELS) in `pixFormat`; with `dropTop` level 0 is
// skipped and every later level moves one GL level down. Returns the number
// of entries.
u32 planTextureUpload(u32 pixFormat, u32 width, u32 height, u32 mipCount, bool dropTop,
                      TextureUploadLevel (&levels)[MAX_TEXTURE_UPLOAD_LEVELS]);
} // namespace ZOR
