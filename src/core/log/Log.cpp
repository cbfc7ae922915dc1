#include "core/log/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace ZOR
{
namespace
{
struct SinkSlot
{
    Log::Sink sink;
    void* user;
};

void defaultSink(LogLevel level, const char* line, void*)
{
    static const char* const prefixes[] = {"[ZOR] ", "[ZOR][WARNING] ", "[ZOR][ERROR] "};
    std::fprintf(stderr, "%s%s\n", prefixes[static_cast<int>(level)], line);
}

std::atomic<SinkSlot*> g_slot{nullptr};
SinkSlot g_slots[2];
std::atomic<unsigned> g_next{0};
} // namespace

void Log::write(LogLevel level, const char* format, ...)
{
    char line[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    SinkSlot* slot = g_slot.load(std::memory_order_acquire);
    if (slot)
        slot->sink(level, line, slot->user);
    else
        defaultSink(level, line, nullptr);
}

void Log::setSink(Sink sink, void* user)
{
    if (!sink)
    {
        g_slot.store(nullptr, std::memory_order_release);
        return;
    }
    // Two slots alternate so that a writer never sees a half-written pair.
    SinkSlot& slot = g_slots[g_next.fetch_add(1) & 1];
    slot.sink = sink;
    slot.user = user;
    g_slot.store(&slot, std::memory_order_release);
}
} // namespace ZOR
