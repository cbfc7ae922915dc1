#pragma once

// The font fixtures of tests/data/fonts (written by make_fonts.py) read into
// templates, and the log lines the engine writes meanwhile.

#include "TestData.h"

#include "core/log/Log.h"
#include "core/string/String8.h"
#include "engine/display/FontTemplate.h"

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace ZOR::Test
{
inline std::string readFontFixture(const std::string& name)
{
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

class LogLines
{
public:
    LogLines()
    {
        if (!String8::threadsDataExist())
            String8::createThreadsData();
        Log::setSink(&LogLines::keep, this);
    }
    ~LogLines() { Log::setSink(nullptr, nullptr); }

    bool contains(const std::string& part) const
    {
        for (const std::string& line : m_lines)
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }

    std::vector<std::string> m_lines;

private:
    static void keep(LogLevel, const char* line, void* user) { static_cast<LogLines*>(user)->m_lines.push_back(line); }
};
} // namespace ZOR::Test
