#pragma once

#include "core/types.h"

#include <string>
#include <vector>

struct cJSON;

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
[[nodiscard]] bool cookFont(const std::string& text, const std::string& where, std::vector<u8>& bytes,
                            std::string& error);
[[nodiscard]] bool writeFont(const std::string& descriptionFile, const std::string& outFile, std::string& error);

// A bitmap font drawn as glyph rows (a level description's "fonts" entry):
//
//   { "path": "world/game/fonts/menu.tfn",
//     "height": 9,            rows of every glyph cell (required)
//     "base": 7,              rows from the cell's top to the baseline (height)
//     "lineHeight": 10,       rows from one line to the next (height + 1)
//     "spacing": 1,           empty columns after each glyph (1)
//     "scale": 4,             texels per drawn pixel, 1 to 16 (1)
//     "colour": [255, 255, 255],   the glyphs' colour (white)
//     "glyphs": { "A": [".###.", "#...#", ...], " ": ["..."] } }
//
// A glyph's key is one character (one UTF-8 code point); its rows, top
// first, are of one width (1 to 64) in '#' (ink) and '.' (empty), at most
// height of them (missing rows below are empty). The glyphs are laid out on
// one page, a texture of the glyph colour whose alpha is the ink, each glyph
// followed by an empty texel column and row (the text draws bilinear-filtered
// with its texture coordinates half a texel in); the page is a power of two
// each way, written beside the font under its name with ".tga". The font's
// metrics are in texels; its size is its line height. Out: the font's and
// the page's data paths and cooked bytes (FontTemplate's file form, the
// cooked texture of TextureCooker.h). False with error naming the first
// problem: a missing or ill-typed key, an unknown key, a glyph key that is
// not one character or is given twice, rows of different widths, too many
// rows or a character other than '#' and '.', no glyph at all.
struct CookedBitmapFont
{
    std::string fontPath;
    std::vector<u8> font;
    std::string pagePath;
    std::vector<u8> page;
};
[[nodiscard]] bool cookBitmapFont(const cJSON* entry, const std::string& where, CookedBitmapFont& out,
                                  std::string& error);
} // namespace Cook
} // namespace ZOR
