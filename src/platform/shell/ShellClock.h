#pragma once

#include "core/types.h"

// The shell's display clock: a 60 Hz refresh. In the fast mode (the default)
// time is virtual: each refresh moves it on by exactly one refresh period and
// nothing waits, so frame timing is the same on every run. In the real-time
// mode a refresh waits for the wall clock.
//
// The counter is what the system adapter's performance counter reads.

namespace ZOR
{
namespace ShellClock
{
constexpr i64 kFrequency = 1000000000; // counter ticks per second (nanoseconds)
constexpr u32 kRefreshRate = 60;       // display refreshes per second

// Starts again at refresh 0 and counter 0, in the given mode.
void reset(bool realTime);

bool isRealTime();

// Refreshes since the last reset.
u64 refreshes();

// Virtual: the start time of the current refresh (refreshes * period).
// Real time: nanoseconds since the last reset.
i64 counter();

// Moves on to the next refresh; in real time, first waits for its moment.
void nextRefresh();
} // namespace ShellClock
} // namespace ZOR
