#pragma once

// The font fixtures of tests/data/fonts (written by make_fonts.py) read into
// templates.

#include "TestData.h"

#include "core/string/String8.h"
#include "engine/display/FontTemplate.h"

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace ZOR::Test
{
// The font code's strings take their slots from the test thread's pools, as
// in the game: they are made with the first fixture read and kept for the
// folder's process.
inline std::string readFontFixture(const std::string& name)
{
    if (!String8::threadsDataExist())
        String8::createThreadsData();
    std::ifstream in(testDataFolder() + "/fonts/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A loaded fixture font with its character map, or null.
inline std::unique_ptr<FontTemplate> loadFontFixture(const std::string& name)
{
    const std::string bytes = readFontFixture(name);
    auto font = std::make_unique<FontTemplate>();
    if (!font->readFile(reinterpret_cast<const u8*>(bytes.data()), static_cast<u32>(bytes.size()), name.c_str()))
        return nullptr;
    font->buildCharMap();
    return font;
}
} // namespace ZOR::Test
