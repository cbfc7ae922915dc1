#include "TestData.h"

#include <cstdlib>

namespace ZOR::Test
{
std::string testDataFolder()
{
    const char* given = std::getenv("ZOR_TEST_DATA");
    if (given != nullptr && given[0] != '\0')
        return given;
    return ZOR_TEST_DATA_FOLDER;
}

std::string packedShaderFolder()
{
    return ZOR_TEST_SHADER_FOLDER;
}
} // namespace ZOR::Test
