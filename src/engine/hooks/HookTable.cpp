#include "engine/hooks/HookTable.h"

#include "core/log/Log.h"

#include <mutex>
#include <set>
#include <string>

namespace ZOR::hooks
{
namespace
{
std::mutex s_reportedMutex;
std::set<std::string> s_reported;
} // namespace

void reportMissing(const char* table, const char* entry)
{
    std::string key = std::string(table) + "::" + entry;
    {
        std::lock_guard<std::mutex> lock(s_reportedMutex);
        if (!s_reported.insert(key).second)
            return;
    }
    ZOR_LOG_WARNING("engine hook %s is called but not installed: the layer above did not install it", key.c_str());
}

unsigned missingReportCount()
{
    std::lock_guard<std::mutex> lock(s_reportedMutex);
    return static_cast<unsigned>(s_reported.size());
}
} // namespace ZOR::hooks
