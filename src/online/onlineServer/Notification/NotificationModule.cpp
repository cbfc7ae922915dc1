#include "online/onlineServer/Notification/NotificationModule.h"

#include "common/SDKNotification.h"
#include "core/log/Log.h"
#include "core/memory/Memory.h"

namespace ZOR::online
{
void NotificationModule::init()
{
    Module::init();
    if (!Notification_IsRegisteredForPush())
        Notification_Register();
}

LocalNotification::MSDKNotificationInternal::MSDKNotificationInternal() : m_notification(Notification_CreateLocal())
{
}

LocalNotification::MSDKNotificationInternal::~MSDKNotificationInternal()
{
    if (m_notification)
        Notification_ReleaseLocal(m_notification);
}

LocalNotification::LocalNotification() : m_internal(new (MemoryId::mId_Online) MSDKNotificationInternal())
{
    if (!getNotification())
        ZOR_LOG_WARNING("[LocalNotification] the SDK gave no notification: nothing will be scheduled");
}

void LocalNotification::setFireDate(const char* date)
{
    if (msdk_LocalNotification* notification = getNotification(); notification && date)
        Notification_SetFireDate(notification, date);
}

void LocalNotification::setFireTime(u32 time)
{
    if (msdk_LocalNotification* notification = getNotification())
        Notification_SetFireTime(notification, time);
}

void LocalNotification::setTitle(const char* title)
{
    if (msdk_LocalNotification* notification = getNotification(); notification && title)
        Notification_SetTitle(notification, title);
}

void LocalNotification::setBody(const char* body)
{
    if (msdk_LocalNotification* notification = getNotification(); notification && body)
        Notification_SetBody(notification, body);
}

void LocalNotification::setIsDisplayed(bool displayed)
{
    if (msdk_LocalNotification* notification = getNotification(); notification && displayed)
        Notification_SetIsDisplayed(notification, true);
}

void LocalNotification::schedule()
{
    if (msdk_LocalNotification* notification = getNotification())
        Notification_ScheduleLocal(notification);
}

void LocalNotification::cancelAll()
{
    Notification_CancelAllLocals();
}
} // namespace ZOR::online
