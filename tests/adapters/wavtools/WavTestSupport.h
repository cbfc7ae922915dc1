#pragma once

#include "../../core/file/FileTestSupport.h"
#include "TestData.h"

#include "core/log/Log.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace ZOR::Test
{
inline std::string wavFixture(const std::string& name)
{
    return testDataFolder() + "/wav/" + name;
}

inline std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::string();
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Keeps the lines the engine logs while it exists.
class LogLines
{
public:
    LogLines() { Log::setSink(&LogLines::keep, this); }
    ~LogLines() { Log::setSink(nullptr, nullptr); }
    std::vector<std::string> m_lines;

private:
    static void keep(LogLevel, const char* line, void* user) { static_cast<LogLines*>(user)->m_lines.push_back(line); }
};
} // namespace ZOR::Test
