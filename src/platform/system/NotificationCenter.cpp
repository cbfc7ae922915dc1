#include "platform/system/NotificationCenter.h"

#include "platform/shell/ShellRunLoop.h"

#include <cstdio>
#include <mutex>

namespace ZOR
{
namespace
{
struct NotificationCenterState
{
    u32 userAnswer = NotificationCenter::kTypeBadge | NotificationCenter::kTypeSound | NotificationCenter::kTypeAlert;
    u32 allowed = 0;
    std::vector<u8> token = {0x3a, 0x91, 0x0c, 0x5e, 0x77, 0x20, 0x1b, 0xd4};
    std::string error;
    NotificationCenter::RegistrationHandler handler = nullptr;
    void* user = nullptr;
    u32 settingsRequests = 0;
    u32 remoteRegistrations = 0;
};

NotificationCenterState& notificationCenterState()
{
    static NotificationCenterState s;
    return s;
}

struct NotificationCenterObserver
{
    u64 id = 0;
    std::string name;
    const void* object = nullptr;
    NotificationCenter::Observer observer = nullptr;
    void* user = nullptr;
};

// Named notifications' observers. Posts call them with the lock held
// (recursive, so that an observer may post, add or remove), which makes a
// removal final once it returns.
struct NotificationCenterObservers
{
    std::recursive_mutex lock;
    std::vector<NotificationCenterObserver> list;
    u64 nextId = 0;
};

NotificationCenterObservers& notificationCenterObservers()
{
    static NotificationCenterObservers s;
    return s;
}

void notificationCenterAnswer(void*)
{
    const NotificationCenterState& s = notificationCenterState();
    if (s.handler == nullptr)
        return;
    if (!s.error.empty())
        s.handler(nullptr, 0, s.error.c_str(), s.user);
    else
        s.handler(s.token.data(), static_cast<u32>(s.token.size()), nullptr, s.user);
}
} // namespace

void NotificationCenter::registerUserNotificationSettings(u32 types)
{
    NotificationCenterState& s = notificationCenterState();
    ++s.settingsRequests;
    s.allowed = types & s.userAnswer;
}

u32 NotificationCenter::currentAllowedTypes()
{
    return notificationCenterState().allowed;
}

void NotificationCenter::setRegistrationHandler(RegistrationHandler handler, void* user)
{
    NotificationCenterState& s = notificationCenterState();
    s.handler = handler;
    s.user = user;
}

void NotificationCenter::registerForRemoteNotifications()
{
    ++notificationCenterState().remoteRegistrations;
    ShellRunLoop::main().handOver(&notificationCenterAnswer, nullptr);
}

u64 NotificationCenter::addObserver(const char* name, const void* object, Observer observer, void* user)
{
    if (name == nullptr || observer == nullptr)
        return 0;
    NotificationCenterObservers& s = notificationCenterObservers();
    std::lock_guard<std::recursive_mutex> lock(s.lock);
    NotificationCenterObserver entry;
    entry.id = ++s.nextId;
    entry.name = name;
    entry.object = object;
    entry.observer = observer;
    entry.user = user;
    s.list.push_back(entry);
    return entry.id;
}

void NotificationCenter::removeObserver(u64 id)
{
    NotificationCenterObservers& s = notificationCenterObservers();
    std::lock_guard<std::recursive_mutex> lock(s.lock);
    for (size_t i = 0; i < s.list.size(); ++i)
        if (s.list[i].id == id)
        {
            s.list.erase(s.list.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

void NotificationCenter::postNotification(const char* name, void* object)
{
    if (name == nullptr)
        return;
    NotificationCenterObservers& s = notificationCenterObservers();
    std::lock_guard<std::recursive_mutex> lock(s.lock);
    // Observers added by this post wait for the next one; removed ones are
    // skipped.
    const u64 last = s.nextId;
    u64 done = 0;
    for (;;)
    {
        const NotificationCenterObserver* next = nullptr;
        for (const NotificationCenterObserver& entry : s.list)
            if (entry.id > done && entry.id <= last && entry.name == name &&
                (entry.object == nullptr || entry.object == object))
            {
                next = &entry;
                break;
            }
        if (next == nullptr)
            return;
        done = next->id;
        const Observer observer = next->observer;
        void* user = next->user;
        observer(name, object, user);
    }
}

std::string NotificationCenter::describeToken(const u8* bytes, u32 length)
{
    std::string text = "<";
    for (u32 i = 0; i < length; ++i)
    {
        if (i != 0 && i % 4 == 0)
            text += ' ';
        char digits[3];
        std::snprintf(digits, sizeof(digits), "%02x", bytes[i]);
        text += digits;
    }
    return text + ">";
}

void NotificationCenter::setUserAnswer(u32 allowedTypes)
{
    notificationCenterState().userAnswer = allowedTypes;
}

void NotificationCenter::setDeviceToken(const std::vector<u8>& token)
{
    notificationCenterState().token = token;
    notificationCenterState().error.clear();
}

void NotificationCenter::setRegistrationError(const char* error)
{
    notificationCenterState().error = error != nullptr ? error : "";
}

u32 NotificationCenter::getSettingsRequestCount()
{
    return notificationCenterState().settingsRequests;
}

u32 NotificationCenter::getRemoteRegistrationCount()
{
    return notificationCenterState().remoteRegistrations;
}

void NotificationCenter::reset()
{
    const RegistrationHandler handler = notificationCenterState().handler;
    void* user = notificationCenterState().user;
    notificationCenterState() = NotificationCenterState();
    notificationCenterState().handler = handler;
    notificationCenterState().user = user;
}
} // namespace ZOR
