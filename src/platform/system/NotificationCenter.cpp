#include "platform/system/NotificationCenter.h"

#include "platform/shell/ShellRunLoop.h"

#include <cstdio>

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
