#include "platform/shell/ShellClock.h"

#include <atomic>
#include <ctime>

namespace ZOR
{
namespace
{
std::atomic<bool> g_realTime{false};
std::atomic<u64> g_refreshes{0};
timespec g_start = {};

i64 monotonicNanoseconds()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return i64(now.tv_sec) * ShellClock::kFrequency + now.tv_nsec;
}

i64 refreshTime(u64 refresh)
{
    return i64(refresh * u64(ShellClock::kFrequency) / ShellClock::kRefreshRate);
}
} // namespace

void ShellClock::reset(bool realTime)
{
    g_realTime.store(realTime);
    g_refreshes.store(0);
    clock_gettime(CLOCK_MONOTONIC, &g_start);
}

bool ShellClock::isRealTime()
{
    return g_realTime.load();
}

u64 ShellClock::refreshes()
{
    return g_refreshes.load();
}

i64 ShellClock::counter()
{
    if (!g_realTime.load())
        return refreshTime(g_refreshes.load());
    return monotonicNanoseconds() - (i64(g_start.tv_sec) * kFrequency + g_start.tv_nsec);
}

void ShellClock::nextRefresh()
{
    const u64 next = g_refreshes.load() + 1;
    if (g_realTime.load())
    {
        // Sleep to an absolute moment so that the refreshes do not drift.
        const i64 at = i64(g_start.tv_sec) * kFrequency + g_start.tv_nsec + refreshTime(next);
        timespec wake;
        wake.tv_sec = time_t(at / kFrequency);
        wake.tv_nsec = long(at % kFrequency);
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &wake, nullptr) != 0)
        {
        }
    }
    g_refreshes.store(next);
}
} // namespace ZOR
