#pragma once

#include "core/types.h"

#include <chrono>
#include <thread>

// Lockstep loading, for runs that must repeat frame for frame whatever the
// machine's load (a scripted headless run compared byte for byte): every
// hand-over of work to a loading thread waits until that thread has done it,
// so what the thread hands back is taken by the same frame on every run, as
// if the thread were infinitely fast. The threads still do the loading;
// only the main thread's wait is added. Off by default (a device never waits).

namespace ZOR
{
namespace LoadingLockstep
{
void setEnabled(bool enabled);
bool isEnabled();

// How long one wait may last before the run goes on without it (a thread
// that is stuck must not hang the program): logged as an error.
constexpr u32 MaxWaitMs = 60000;

// Called when a wait ran out; logs which thread it was.
void reportTimeOut(const char* what);

// When enabled, waits while busy() answers true (polling), at most MaxWaitMs.
template <typename Busy>
void waitWhile(const char* what, Busy busy)
{
    if (!isEnabled())
        return;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(MaxWaitMs);
    while (busy())
    {
        if (std::chrono::steady_clock::now() >= deadline)
        {
            reportTimeOut(what);
            return;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
}
} // namespace LoadingLockstep
} // namespace ZOR
