#pragma once

#include <string>

namespace ZOR::Test
{
// The folder of the tests' data files (tests/data): ZOR_TEST_DATA when set, as
// CTest sets it, otherwise the folder of the checkout the build was configured
// from, so that a test program also runs by hand from any folder.
std::string testDataFolder();
// The folder the build packed every shader group of data/shaders into, which
// the GL adapter tests serve to the adapter.
std::string packedShaderFolder();
} // namespace ZOR::Test
