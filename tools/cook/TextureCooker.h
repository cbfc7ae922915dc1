#pragma once

#include "core/types.h"

#include <string>
#include <vector>

struct cJSON;

// Cooking textures and their UV atlases from readable descriptions.
//
// An image is described as a palette of one-character keys and rows of keys,
// top row first:
//
//   { "palette": { "r": [230, 40, 40, 255], "g": [40, 200, 60] },   r, g, b[, a] in 0..255 (a: 255)
//     "rows": [ "rrgg",
//               "rrgg" ] }
//
// Its cooked file is what the texture loader reads: the 56-byte cooked
// header (TextureCookedHeader: big-endian, the three dimensions, the counts
// of opaque and of translucent pixels, the pixel format 1) followed by a DDS
// surface of one level of 32-bit pixels stored blue, green, red, alpha (the
// graphics adapter's upload order for 32-bit colour), top row first.
//
// A texture's atlas lists its sub-images by index, each two UV points for a
// rectangle or more for an outline:
//
//   "atlas": [ { "index": 0, "points": [[0, 0], [0.25, 1]] }, ... ]
//
// The atlases of all textures go into one container file, keyed by the id of
// each texture's path, written by the atlas manager's own writer.

namespace ZOR
{
namespace Cook
{
// Pixels of an image, 4 bytes each in the order red, green, blue, alpha, top
// row first.
struct RGBAImage
{
    u32 width = 0;
    u32 height = 0;
    std::vector<u8> rgba;
};

// Largest width or height of a described image.
constexpr u32 MaxImageSide = 4096;

// The cooked texture file of the image. False with error when the image is
// empty, larger than MaxImageSide either way, or its pixel bytes do not
// match its size.
[[nodiscard]] bool writeCookedTexture(const RGBAImage& image, std::vector<u8>& out, std::string& error);

// Reads an image description (the object holding "palette" and "rows"; other
// keys are the caller's). False with error naming the first problem: a
// missing or ill-typed palette or rows, a key that is not one character, a
// channel outside 0..255, rows of different lengths, a character the palette
// lacks, a size outside 1..MaxImageSide. where names the description.
[[nodiscard]] bool readImageDescription(const cJSON* object, const std::string& where, RGBAImage& image,
                                        std::string& error);

// One atlas to cook: the texture's data path and its atlas description (the
// JSON array of entries).
struct AtlasSource
{
    std::string texturePath;
    const cJSON* entries = nullptr;
};

// The atlas container holding every source's atlas under the id of its
// texture path. False with error naming the first problem: entries that are
// not objects, a missing or fractional index, an index given twice, fewer
// than two points, a point that is not two finite numbers, an unknown key,
// two textures with the same path id.
[[nodiscard]] bool writeAtlasContainer(const std::vector<AtlasSource>& sources, const std::string& where,
                                       std::vector<u8>& out, std::string& error);
} // namespace Cook
} // namespace ZOR
