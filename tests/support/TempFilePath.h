#pragma once

// A path in the temporary folder ($TMPDIR, else /tmp) that names this process,
// so that runs side by side do not share files.

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace ZOR::Test
{
inline std::string tempPath(const char* name)
{
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir && *dir ? dir : "/tmp") + "/zor_" + std::to_string(getpid()) + "_" + name;
}
} // namespace ZOR::Test
