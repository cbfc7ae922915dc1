#pragma once

#include "core/types.h"

#include <memory>
#include <string>
#include <vector>

// A decoded picture (PNG or JPEG, 8-bit RGBA) and its encodings. Decoding
// refuses data larger than kMaxEncodedBytes and pictures larger than
// kMaxDimension on a side, so a download cannot make it allocate without
// bound.

namespace ZOR::UIKit
{
class UIImage
{
public:
    static constexpr u64 kMaxEncodedBytes = 8ull * 1024 * 1024;
    static constexpr u32 kMaxDimension = 4096;

    // Null (with a log line) for data that is no picture or too large.
    static std::unique_ptr<UIImage> imageWithData(const std::string& bytes);
    static std::unique_ptr<UIImage> imageWithContentsOfFile(const std::string& path);
    // A picture of one colour (RGBA as 0xRRGGBBAA); null beyond the limits.
    static std::unique_ptr<UIImage> imageWithColour(u32 width, u32 height, u32 rgba);

    u32 width() const { return m_width; }
    u32 height() const { return m_height; }
    const std::vector<u8>& rgba() const { return m_rgba; }

    // Empty when encoding fails.
    std::string pngRepresentation() const;
    // quality 0..1
    std::string jpegRepresentation(f64 quality) const;

private:
    u32 m_width = 0;
    u32 m_height = 0;
    std::vector<u8> m_rgba;
};
} // namespace ZOR::UIKit
