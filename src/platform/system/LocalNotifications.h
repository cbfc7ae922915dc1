#pragma once

#include "core/types.h"

#include <map>
#include <string>
#include <vector>

// The device's scheduled local notifications, on a Linux host: a list of
// what was scheduled and not yet cancelled, with counters of the calls, that
// tests read back, and the application icon's badge number. Main thread only.

// A local notification as the platform holds it.
struct UILocalNotification
{
    std::string alertAction; // the title (the action button's text)
    std::string alertBody;
    std::string alertLaunchImage;
    std::string soundName;
    std::string fireDate; // "yyyy-MM-dd HH:mm:ss" local time, "" when none
    bool hasAction = true;
    ZOR::u32 repeatInterval = 0; // calendar unit, 0 none
    ZOR::i64 applicationIconBadgeNumber = 0;
    std::map<std::string, std::string> userInfo;
    ZOR::u64 id = 0; // given at scheduling
};

namespace ZOR
{
class String8;

namespace LocalNotifications
{
// Schedules a copy of the notification; returns its id.
u64 scheduleNotification(const UILocalNotification& notification);
// Copies of the pending notifications, oldest first.
std::vector<UILocalNotification> scheduledNotifications();
// Cancels one pending notification by id (false when none has it).
bool cancel(u64 id);
// Cancels every scheduled notification of the application.
void cancelAll();
// Notifications scheduled and not cancelled.
u32 getPendingCount();
// The i-th pending notification, oldest first; false past the list.
bool getPending(u32 i, String8* title, String8* body, String8* fireDate);
// Calls of scheduleNotification and of cancelAll since the last reset.
u32 getScheduleCallCount();
u32 getCancelAllCallCount();
// The number on the application's icon.
void setApplicationBadgeNumber(i64 number);
i64 getApplicationBadgeNumber();
// Forgets everything (tests).
void reset();
} // namespace LocalNotifications
} // namespace ZOR
