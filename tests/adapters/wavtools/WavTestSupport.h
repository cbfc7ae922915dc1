#pragma once

#include "../../core/file/FileTestSupport.h"
#include "TestData.h"

#include <fstream>
#include <sstream>
#include <string>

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
} // namespace ZOR::Test
