#include "platform/system/LocalNotifications.h"

#include "core/log/Log.h"
#include "core/string/String8.h"

#include <string>
#include <vector>

namespace ZOR
{
namespace
{
struct NotificationState
{
    std::vector<UILocalNotification> pending;
    u32 scheduleCalls = 0;
    u32 cancelAllCalls = 0;
    u64 nextId = 1;
    i64 badge = 0;
};

NotificationState& state()
{
    static NotificationState notifications;
    return notifications;
}
} // namespace

u64 LocalNotifications::scheduleNotification(const UILocalNotification& notification)
{
    NotificationState& s = state();
    ++s.scheduleCalls;
    s.pending.push_back(notification);
    s.pending.back().id = s.nextId++;
    ZOR_LOG_INFO("[platform] local notification \"%s\" scheduled for %s", notification.alertAction.c_str(),
                 notification.fireDate.c_str());
    return s.pending.back().id;
}

std::vector<UILocalNotification> LocalNotifications::scheduledNotifications()
{
    return state().pending;
}

bool LocalNotifications::cancel(u64 id)
{
    NotificationState& s = state();
    for (size_t i = 0; i < s.pending.size(); ++i)
        if (s.pending[i].id == id)
        {
            s.pending.erase(s.pending.begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
    return false;
}

void LocalNotifications::cancelAll()
{
    NotificationState& s = state();
    ++s.cancelAllCalls;
    ZOR_LOG_INFO("[platform] %u local notifications cancelled", static_cast<u32>(s.pending.size()));
    s.pending.clear();
}

u32 LocalNotifications::getPendingCount()
{
    return static_cast<u32>(state().pending.size());
}

bool LocalNotifications::getPending(u32 i, String8* title, String8* body, String8* fireDate)
{
    const NotificationState& s = state();
    if (i >= s.pending.size())
        return false;
    const UILocalNotification& n = s.pending[i];
    if (title)
        *title = String8(n.alertAction.c_str());
    if (body)
        *body = String8(n.alertBody.c_str());
    if (fireDate)
        *fireDate = String8(n.fireDate.c_str());
    return true;
}

u32 LocalNotifications::getScheduleCallCount()
{
    return state().scheduleCalls;
}

u32 LocalNotifications::getCancelAllCallCount()
{
    return state().cancelAllCalls;
}

void LocalNotifications::setApplicationBadgeNumber(i64 number)
{
    state().badge = number;
}

i64 LocalNotifications::getApplicationBadgeNumber()
{
    return state().badge;
}

void LocalNotifications::reset()
{
    state() = NotificationState();
}
} // namespace ZOR
