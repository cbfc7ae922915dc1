#include "LocalWebCache.h"

#include "platform/shell/ShellOptions.h"

#include <cstring>
#include <filesystem>

namespace ZOR::LocalWebCache
{
namespace
{
bool localWebCacheIsInteger(const char* text)
{
    if (!text || !*text)
        return false;
    const char* p = text;
    if (*p == '-')
        ++p;
    if (!*p || p - text > 1 || std::strlen(p) > 10)
        return false;
    for (; *p; ++p)
        if (*p < '0' || *p > '9')
            return false;
    return true;
}
} // namespace

std::string getCachesDirectory()
{
    const char* home = ShellPlatform::options().homeFolder;
    std::string caches = home[0] != '\0' ? home : ".";
    caches += "/Library/Caches";
    return caches;
}

std::string getCachePathForNewsTag(const char* tag, const char* newsId)
{
    std::string path = getCachesDirectory() + "/webCache/" + (tag ? tag : "");
    if (!newsId)
        return path;
    if (!localWebCacheIsInteger(newsId))
        return std::string();
    return path + "/news" + newsId;
}

void clearCacheForTag(const char* tag, const char* newsId, bool keepDir)
{
    const std::string path = getCachePathForNewsTag(tag, newsId);
    if (path.empty())
        return;
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
    if (keepDir)
        std::filesystem::create_directories(path, ignored);
}

bool isPlainFileName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}
} // namespace ZOR::LocalWebCache
