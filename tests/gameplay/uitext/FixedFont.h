#pragma once

// The fixed-metrics fixture font (every character advances 6 and is 9 high
// at size 10; written by tests/data/fonts/make_fonts.py).

#include "TestData.h"

#include "core/container/vector.h"
#include "engine/display/FontTemplate.h"
#include "engine/display/FontTextArea.h"

#include <fstream>
#include <memory>
#include <sstream>

namespace ZOR::TestFonts
{
inline std::unique_ptr<FontTemplate> loadFixedFont()
{
    std::ifstream in(ZOR::Test::testDataFolder() + "/fonts/fixed.tfn", std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string file = bytes.str();
    auto font = std::make_unique<FontTemplate>();
    if (!font->readFile(reinterpret_cast<const u8*>(file.data()), static_cast<u32>(file.size()), "fixed.tfn"))
        return nullptr;
    font->buildCharMap();
    return font;
}

// Two styles of the font without shadow: 0 at size 10 in white, 1 at size
// 20 in red.
inline void setWhiteAndRedStyles(vector<FontTextArea::Style>& styles, const FontTemplate* font)
{
    styles.clear();
    for (u32 i = 0; i < 2; ++i)
    {
        FontTextArea::Style style;
        style.m_font = font;
        style.m_size = i == 0 ? 10.0f : 20.0f;
        style.m_color = i == 0 ? Color(1.0f, 1.0f, 1.0f, 1.0f) : Color(1.0f, 0.0f, 0.0f, 1.0f);
        style.m_shadowOffset = Vec2d(0.0f, 0.0f);
        styles.push_back(style);
    }
}
} // namespace ZOR::TestFonts
