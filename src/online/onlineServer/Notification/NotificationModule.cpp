#include "online/onlineServer/Notification/NotificationModule.h"

#include "common/SDKNotification.h"
#include "engine/online/OnlineHooks.h"

namespace ZOR::online
{
namespace
{
class MSDKLocalNotifications final : public LocalNotificationSDK
{
public:
    msdk_LocalNotification* createLocal() override { return Notification_CreateLocal(); }
    void releaseLocal(msdk_LocalNotification* notification) override { Notification_ReleaseLocal(notification); }
    void setFireDate(msdk_LocalNotification* notification, const char* date) override
    {
        Notification_SetFireDate(notification, date);
    }
    void setFireTime(msdk_LocalNotification* notification, u32 seconds) override
    {
        Notification_SetFireTime(notification, seconds);
    }
    void setTitle(msdk_LocalNotification* notification, const char* title) override
    {
        Notification_SetTitle(notification, title);
    }
    void setBody(msdk_LocalNotification* notification, const char* body) override
    {
        Notification_SetBody(notification, body);
    }
    void setIsDisplayed(msdk_LocalNotification* notification, bool displayed) override
    {
        Notification_SetIsDisplayed(notification, displayed);
    }
    void scheduleLocal(msdk_LocalNotification* notification) override { Notification_ScheduleLocal(notification); }
    void cancelAllLocals() override { Notification_CancelAllLocals(); }
};
} // namespace

LocalNotificationSDK& NotificationModule::sdkLocalNotifications()
{
    static MSDKLocalNotifications calls;
    return calls;
}

NotificationModule::NotificationModule(Module* parent) : NotificationModuleGenerated(parent) {}

NotificationModule::~NotificationModule() = default;

LocalNotificationSDK* NotificationModule::localNotifications()
{
    return &sdkLocalNotifications();
}

void NotificationModule::init()
{
    Module::init();
    if (!Notification_IsRegisteredForPush())
        Notification_Register();
}
} // namespace ZOR::online
