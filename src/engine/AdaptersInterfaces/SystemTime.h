#pragma once

#include "core/types.h"

// The engine's packed local time (16 bytes), filled by the system adapter's
// getTime(Time&) and kept by the manager registry as the frame time stamp.
//   date: bits 0-10 year (four digits), 11-14 month (1-12), 15-19 day of the
//         month, 20-24 hour, 25-30 minute;
//   seconds: bits 0-5 the second.
// The other words and bits are left as they are by getTime.

namespace ZOR
{
struct Time
{
    u32 word0 = 0;
    u32 date = 0;
    u8 seconds = 0;
    u8 pad[7] = {};

    u32 year() const { return date & 0x7FFu; }
    u32 month() const { return (date >> 11) & 0xFu; }
    u32 day() const { return (date >> 15) & 0x1Fu; }
    u32 hour() const { return (date >> 20) & 0x1Fu; }
    u32 minute() const { return (date >> 25) & 0x3Fu; }
    u32 second() const { return seconds & 0x3Fu; }
};
static_assert(sizeof(Time) == 16, "Time is a 16-byte record");
} // namespace ZOR
