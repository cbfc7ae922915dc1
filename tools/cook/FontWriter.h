#pragma once

#include "core/types.h"

#include <string>
#include <vector>

// Cooking a font (".tfn") from a readable description (JSON):
//
//   {
//     "info":   { "face": "Sans", "size": 16, "outline": 0, ... },
//     "common": { "lineHeight": 16, "base": 12, "scaleW": 64, "scaleH": 64, "pages": 2 },
//     "pages":  [ "page0.png", "page1.png" ],
//     "chars":  [ [id, x, y, width, height, xoffset, yoffset, xadvance, page, chnl], ... ]
//   }
//
// "info" keys: face, charset (strings); size, stretchH (integers); bold,
// italic, unicode, smooth, aa (booleans); padding (4 integers), spacing (2),
// outline. "common" keys: lineHeight, base, scaleW, scaleH, pages,
// alphaChnl, redChnl, greenChnl, blueChnl (integers), packed (boolean).
// Absent keys keep the template's defaults; page ids are their positions.
// The output is FontTemplate's file form; it must read back as a usable font.

namespace ZOR
{
namespace Cook
{
bool cookFont(const std::string& text, const std::string& where, std::vector<u8>& bytes, std::string& error);
bool writeFont(const std::string& descriptionFile, const std::string& outFile, std::string& error);
} // namespace Cook
} // namespace ZOR
