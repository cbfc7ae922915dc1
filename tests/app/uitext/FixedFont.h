#pragma once

// The fixed-metrics fixture font (every character advances 6 and is 9 high
// at size 10; written by tests/data/fonts/make_fonts.py).

#include "TestData.h"

#include "engine/display/FontTemplate.h"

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
} // namespace ZOR::TestFonts
