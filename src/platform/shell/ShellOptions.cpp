#include "platform/shell/ShellOptions.h"

#include <cstring>

namespace ZOR
{
namespace
{
ShellOptions g_options;
} // namespace

ShellOptions& ShellPlatform::options()
{
    return g_options;
}

void ShellPlatform::resetOptions()
{
    g_options = ShellOptions();
}

bool ShellPlatform::copyText(char* out, u32 capacity, const char* text)
{
    if (!out || capacity == 0)
        return false;
    if (!text)
        text = "";
    const size_t length = std::strlen(text);
    const size_t kept = length < capacity ? length : capacity - 1;
    std::memcpy(out, text, kept);
    out[kept] = '\0';
    return kept == length;
}
} // namespace ZOR
