#include "core/log/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace ZOR
{
namespace
{
void defaultSink(LogLevel level, const char* line, void*)
{
    static const char* const prefixes[] = {"[ZOR] ", "[ZOR][WARNING] ", "[ZOR][ERROR] "};
    std::fprintf(stderr, "%s%s\n", prefixes[static_cast<int>(level)], line);
}

// The installed sink and its user pointer. Lines are handed to the sink under
// the lock, so once setSink returns no thread is still inside the previous
// sink (whose user data the caller may then free). The lock is recursive: a
// sink may log.
std::recursive_mutex g_sinkLock;
Log::Sink g_sink = nullptr;
void* g_sinkUser = nullptr;

std::atomic<int> g_minimumLevel{static_cast<int>(LogLevel::Info)};
std::atomic<unsigned> g_dropped[3] = {};
} // namespace

void Log::write(LogLevel level, const char* format, ...)
{
    if (static_cast<int>(level) < g_minimumLevel.load(std::memory_order_relaxed))
    {
        g_dropped[static_cast<int>(level)].fetch_add(1, std::memory_order_relaxed);
        return;
    }
    char line[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    std::lock_guard<std::recursive_mutex> hold(g_sinkLock);
    if (g_sink)
        g_sink(level, line, g_sinkUser);
    else
        defaultSink(level, line, nullptr);
}

void Log::setSink(Sink sink, void* user)
{
    std::lock_guard<std::recursive_mutex> hold(g_sinkLock);
    g_sink = sink;
    g_sinkUser = sink ? user : nullptr;
}

void Log::setMinimumLevel(LogLevel level)
{
    g_minimumLevel.store(static_cast<int>(level), std::memory_order_relaxed);
}

LogLevel Log::getMinimumLevel()
{
    return static_cast<LogLevel>(g_minimumLevel.load(std::memory_order_relaxed));
}

unsigned Log::getDroppedCount(LogLevel level)
{
    return g_dropped[static_cast<int>(level)].load(std::memory_order_relaxed);
}

void Log::resetDroppedCounts()
{
    for (std::atomic<unsigned>& count : g_dropped)
        count.store(0, std::memory_order_relaxed);
}
} // namespace ZOR
