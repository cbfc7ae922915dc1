#include "engine/hooks/HookTable.h"

#include "core/log/Log.h"

#include <cstdio>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

namespace ZOR::hooks
{
namespace
{
std::mutex s_reportedMutex;
std::set<std::string, std::less<>> s_reported;
} // namespace

void reportMissing(const char* table, const char* entry)
{
    // A call made every frame without its entry allocates nothing once
    // reported: the key is looked up from a buffer on the stack.
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, "%s::%s", table, entry);
    const std::string_view key(buffer);
    {
        std::lock_guard<std::mutex> lock(s_reportedMutex);
        if (s_reported.find(key) != s_reported.end())
            return;
        s_reported.emplace(key);
    }
    ZOR_LOG_WARNING("engine hook %s is called but not installed: the layer above did not install it", buffer);
}

unsigned missingReportCount()
{
    std::lock_guard<std::mutex> lock(s_reportedMutex);
    return static_cast<unsigned>(s_reported.size());
}
} // namespace ZOR::hooks
