#pragma once

#include "core/types.h"

// The platform data of a cooked texture file on this adapter: a DDS surface
// (little-endian: 4-byte magic, 124-byte description, then every mip level,
// largest first, tightly packed). The adapter reads height, width, mip-map
// count and the four-character code of the header; the magic and the other
// fields are ignored. Every figure is checked against the bytes present before
// anything is allocated or decoded: a damaged file is refused with a log line.
//
// Upload buffers (the platform data as read from the file, or the pixels that
// software decoding made of it) are 8 KiB aligned (memory category 35) and
// keep a 128-byte gap in front of the pixels, the size of the DDS header, so
// that both share one upload path.

namespace ZOR
{
class File;
struct TextureCookedHeader;

// What the adapter reads of a DDS header, and what it makes of it.
struct DDSSurfaceDesc
{
    static constexpr u32 HEADER_SIZE = 128;
    // Largest width or height accepted: no device of this platform takes a
    // bigger texture, and it keeps every byte count of a level chain far from
    // 32-bit overflow.
    static constexpr u32 MAX_DIMENSION = 16384;

    u32 height = 0;
    u32 width = 0;
    // The header's mip-map count, as stored.
    u32 mipMapCount = 0;
    u32 fourCC = 0;
    // Texture::PixFormat value of the code: 2 "DXT1", 3 "DXT2"/"DXT3",
    // 4 "DXT4"/"DXT5", 21 "PVR4", 1 (32-bit colour) for any other code.
    u32 pixFormat = 1;
    // Levels the data holds: the header's count, at least 1; for PVRTC the
    // whole chain down to 1 x 1 whatever the header says.
    u32 mipLevels = 1;
    // Bytes of pixel data those levels take after the header.
    u64 pixelBytes = 0;
};

// Texture::PixFormat value of a DDS four-character code (as the u32 read
// little-endian from the header).
u32 pixFormatFromFourCC(u32 fourCC);

// Reads the DDS header at the start of `size` bytes of platform data and
// checks it: the header is present, width and height lie in 1 to
// MAX_DIMENSION, the level count does not exceed the chain down to 1 x 1 and
// the pixels of every level lie inside the data. False, with a log line and
// `out` unchanged, otherwise.
[[nodiscard]] bool readDDSSurfaceDesc(const u8* data, u64 size, DDSSurfaceDesc& out);

// Checks a whole cooked texture file held in memory: its 56-byte header and
// the DDS surface it points to. False, with a log line, when either is bad.
[[nodiscard]] bool readCookedTexture(const u8* file, u64 size, TextureCookedHeader& header, DDSSurfaceDesc& surface);

// An upload buffer of HEADER_SIZE + pixelBytes bytes (null when the
// allocation fails, with a log line); release with freeTextureUploadBuffer.
u8* allocateTextureUploadBuffer(u64 pixelBytes);
void freeTextureUploadBuffer(u8* buffer);

// Decodes every level of a checked DXT surface (`data` is the platform data
// readDDSSurfaceDesc accepted into `surface`) into a new upload buffer of
// 32-bit pixels, level after level after the 128-byte gap. Null, with a log
// line, when the surface is not DXT or the buffer cannot be allocated.
u8* decodeDXTPlatformData(const DDSSurfaceDesc& surface, const u8* data);

// Reads and checks the 56-byte header at the start of an open cooked texture
// file. False, with a log line, when the file is shorter than the header, the
// signature differs or the platform data would start outside the file.
[[nodiscard]] bool readCookedTextureHeader(File& file, TextureCookedHeader& header);

// Reads the platform data of a cooked file whose header was read: checks its
// DDS header against the bytes the file holds after the data offset, then
// reads them into a new upload buffer (the DDS header first, so the pixels
// start after the 128-byte gap). Null, with a log line, when the surface is
// damaged or short, the buffer cannot be allocated or the read fails.
u8* readTexturePlatformData(File& file, const TextureCookedHeader& header, DDSSurfaceDesc& surface);

// What the loading thread does with checked platform data before queuing it:
// DXT surfaces are decoded to 32-bit pixels when the device has no S3TC
// support (`data` is then freed and replaced by the decoded buffer, and
// `surface` takes pixel format 1 and the decoded byte count). False, with
// `data` and `surface` unchanged, when decoding fails.
bool prepareTexturePlatformData(u8*& data, DDSSurfaceDesc& surface, bool s3tcSupported);

// Whether the upload drops the top mip level: with two levels or more and bit
// 1 of the cooked flag byte set, when the image is at least 1024 wide and high
// or the device's performance tier is 1 or 2.
bool dropsTopMipLevel(u32 mipLevels, u8 cookedFlags, u32 width, u32 height, u32 performanceTier);
} // namespace ZOR
