#include "platform/shell/ShellProcess.h"

#include "platform/shell/ShellOptions.h"

#include <cstring>

char WWISE_dataRoot[1024] = {};
char WWISE_documentRoot[1024] = {};

namespace ZOR
{
namespace
{
// The folder without trailing '/' characters (a lone "/" stays).
const char* trimmed(const char* folder, char (&buffer)[ShellOptions::kPathCapacity])
{
    ShellPlatform::copyText(buffer, sizeof(buffer), folder);
    size_t length = std::strlen(buffer);
    while (length > 1 && buffer[length - 1] == '/')
        buffer[--length] = '\0';
    return buffer;
}

} // namespace

const char* ShellProcess::resourcePath()
{
    static char buffer[ShellOptions::kPathCapacity];
    return trimmed(ShellPlatform::options().dataFolder, buffer);
}

const char* ShellProcess::homeDirectory()
{
    static char buffer[ShellOptions::kPathCapacity];
    return trimmed(ShellPlatform::options().homeFolder, buffer);
}

} // namespace ZOR
