#pragma once

// A small font made in memory for the targets that lay text out: one page,
// the printable ASCII characters and a few wider code points, each with its
// own advance and height so that measures differ per character.

#include "core/file/Path.h"
#include "engine/display/FontTemplate.h"

#include <initializer_list>

namespace ZOR::Fuzz
{
inline void fillFont(FontTemplate& font)
{
    font.m_info.outline = 1;
    font.m_common.lineHeight = 12;
    font.m_common.base = 10;
    font.m_common.scaleW = 128;
    font.m_common.scaleH = 128;
    font.m_pages.push_back(FontTemplate::Page{0, Path("fuzz.png")});
    auto add = [&font](i32 code, i32 advance, i32 height)
    {
        FontTemplate::Char c;
        c.id = code;
        c.x = (code * 7) % 120;
        c.y = (code * 3) % 120;
        c.width = advance;
        c.height = height;
        c.xoffset = code % 3 - 1;
        c.yoffset = code % 4;
        c.xadvance = advance;
        c.page = 0;
        c.chnl = 15;
        font.m_chars.push_back(c);
    };
    for (i32 code = 32; code < 127; ++code)
        add(code, 3 + code % 5, code == ' ' ? 0 : 6 + code % 4);
    for (i32 code : {0xE9, 0x3042, 0x4E00, 0x1F600})
        add(code, 11, 11);
    font.buildCharMap();
}
} // namespace ZOR::Fuzz
