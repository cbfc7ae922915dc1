#pragma once

#include <string>

namespace ZOR::Test
{
// The folder of the tests' data files (tests/data): ZOR_TEST_DATA when set, as
// CTest sets it, otherwise the folder of the checkout the build was configured
// from, so that a test program also runs by hand from any folder.
std::string testDataFolder();
} // namespace ZOR::Test
