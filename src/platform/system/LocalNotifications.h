#pragma once

#include "core/types.h"

// The device's scheduled local notifications, on a Linux host: a list of
// what was scheduled and not yet cancelled, with counters of the calls, that
// tests read back. Main thread only.

namespace ZOR
{
class String8;

namespace LocalNotifications
{
// Schedules a notification with its title, body and fire date
// ("yyyy-MM-dd HH:mm:ss"; the date is kept as given).
void schedule(const char* title, const char* body, const char* fireDate, bool displayed);
// Cancels every scheduled notification of the application.
void cancelAll();
// Notifications scheduled and not cancelled.
u32 getPendingCount();
// The i-th pending notification, oldest first; false past the list.
bool getPending(u32 i, String8* title, String8* body, String8* fireDate);
// Calls of schedule and of cancelAll since the last reset.
u32 getScheduleCallCount();
u32 getCancelAllCallCount();
// Forgets everything (tests).
void reset();
} // namespace LocalNotifications
} // namespace ZOR
