#include "core/hooks/HookTable.h"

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

// "Table::entry", the key of the set and the name the report gives.
struct EntryKey
{
    EntryKey(const char* table, const char* entry) { std::snprintf(text, sizeof text, "%s::%s", table, entry); }
    char text[160];
};
} // namespace

void reportMissing(const char* table, const char* entry)
{
    // Reached once per call site (ZOR_HOOK's flag); the set keeps the report
    // to one per table and entry across the sites that call the same entry.
    const EntryKey entryKey(table, entry);
    const std::string_view key(entryKey.text);
    {
        std::lock_guard<std::mutex> lock(s_reportedMutex);
        if (s_reported.find(key) != s_reported.end())
            return;
        s_reported.emplace(key);
    }
    ZOR_LOG_WARNING("engine hook %s is called but not installed: the layer above did not install it", entryKey.text);
}

bool isReportedMissing(const char* table, const char* entry)
{
    const EntryKey entryKey(table, entry);
    std::lock_guard<std::mutex> lock(s_reportedMutex);
    return s_reported.find(std::string_view(entryKey.text)) != s_reported.end();
}

unsigned missingReportCount()
{
    std::lock_guard<std::mutex> lock(s_reportedMutex);
    return static_cast<unsigned>(s_reported.size());
}
} // namespace ZOR::hooks
