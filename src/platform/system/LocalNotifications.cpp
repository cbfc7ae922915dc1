#include "platform/system/LocalNotifications.h"

#include "core/log/Log.h"
#include "core/string/String8.h"

#include <string>
#include <vector>

namespace ZOR
{
namespace
{
struct Notification
{
    std::string title;
    std::string body;
    std::string fireDate;
    bool displayed = false;
};

struct NotificationState
{
    std::vector<Notification> pending;
    u32 scheduleCalls = 0;
    u32 cancelAllCalls = 0;
};

NotificationState& state()
{
    static NotificationState notifications;
    return notifications;
}

// A notification field as stored: null reads as the empty text.
const char* fieldText(const char* text)
{
    return text ? text : "";
}
} // namespace

void LocalNotifications::schedule(const char* title, const char* body, const char* fireDate, bool displayed)
{
    NotificationState& s = state();
    ++s.scheduleCalls;
    s.pending.push_back(Notification{fieldText(title), fieldText(body), fieldText(fireDate), displayed});
    ZOR_LOG_INFO("[platform] local notification \"%s\" scheduled for %s", fieldText(title), fieldText(fireDate));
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
    const Notification& n = s.pending[i];
    if (title)
        *title = String8(n.title.c_str());
    if (body)
        *body = String8(n.body.c_str());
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

void LocalNotifications::reset()
{
    state() = NotificationState();
}
} // namespace ZOR
