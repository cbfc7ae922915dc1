#include "common/SDKNotification.h"

#include "MobileSDK.h"

#include "common/Init.h"
#include "common/SDKLog.h"
#include "common/SDKMemory.h"
#include "common/db/KeyValueTable.h"
#include "common/ios/AppleNotification.h"
#include "platform/system/LocalNotifications.h"

#include <cstring>
#include <vector>

namespace
{
// The tables live as long as the process, as the SDK's other registries:
// detached SDK workers may still read them while it ends.
std::vector<msdk_NotificationInterface*>& s_notificationInterfaces = *new std::vector<msdk_NotificationInterface*>;
bool s_notificationInitialised = false;

char* NotificationCopyText(const char* text)
{
    if (text == nullptr)
        return nullptr;
    const size_t length = std::strlen(text);
    char* copy = static_cast<char*>(msdk_Alloc(length + 1));
    if (copy != nullptr)
        std::memcpy(copy, text, length + 1);
    return copy;
}

msdk_LocalNotificationRecord* NotificationRecord(msdk_LocalNotification* notification)
{
    return notification != nullptr ? notification->record : nullptr;
}

// A service is switched off only by an entry that says so.
bool NotificationServiceEnabled(msdk_Service service)
{
    const auto it = MobileSDKAPI::Init::s_services.find(service);
    return it == MobileSDKAPI::Init::s_services.end() || it->second;
}

void msdk_internal_onResume()
{
    Notification_Init();
}
} // namespace

msdk_LocalNotificationRecord::~msdk_LocalNotificationRecord()
{
    msdk_Free(body);
    msdk_Free(fireDate);
    msdk_Free(launchImage);
    msdk_Free(soundName);
    msdk_Free(title);
    msdk_Free(spare);
}

void Notification_Init()
{
    Common_LogT("Pn", MSDK_LOG_TRACE, "Enter Notification_Init()");
    if (!s_notificationInitialised)
    {
        s_notificationInitialised = true;
        Common_LogT("Pn", MSDK_LOG_TRACE, "Notification_Init initializing for the first time");
        std::string activation;
        const bool deactivated =
            MobileSDKAPI::Init::s_ProductPreferences.GetValue(MSDK_PUSH_NOTIFICATION_ACTIVATION, activation) &&
            activation == "0";
        if (deactivated)
            Common_LogT("Pn", MSDK_LOG_DEBUG, "Notification_Init notification are desactivated");
        else if (NotificationServiceEnabled(MSDK_SERVER_NOTIFICATION))
            s_notificationInterfaces.push_back(MobileSDKAPI::Notifications::AppleNotification_CreateInstance());
        MobileSDKAPI::Init::RegisterResumeFunction(&msdk_internal_onResume);
    }
    Common_LogT("Pn", MSDK_LOG_TRACE, "Leave Notification_Init %d", static_cast<int>(s_notificationInterfaces.size()));
}

void Notification_Register()
{
    for (msdk_NotificationInterface* table : s_notificationInterfaces)
        if (table->Register != nullptr)
            table->Register();
}

void Notification_RegisterForPush()
{
    for (msdk_NotificationInterface* table : s_notificationInterfaces)
        if (table->RegisterForPush != nullptr)
            table->RegisterForPush();
}

bool Notification_IsRegisteredForPush()
{
    bool registered = false;
    for (msdk_NotificationInterface* table : s_notificationInterfaces)
        if (table->IsRegisteredForPush != nullptr)
            registered = table->IsRegisteredForPush();
    Common_LogT("Pn", MSDK_LOG_TRACE, "Leave Notification_IsRegisteredForPush : %s",
                registered ? "MSDK_TRUE" : "MSDK_FALSE");
    return registered;
}

char* Notification_GetToken()
{
    if (s_notificationInterfaces.empty() || s_notificationInterfaces[0]->GetToken == nullptr)
    {
        Common_LogT("Pn", MSDK_LOG_TRACE, "Leave Notification_GetToken : NULL");
        return nullptr;
    }
    return s_notificationInterfaces[0]->GetToken();
}

msdk_LocalNotification* Notification_CreateLocal()
{
    msdk_LocalNotification* notification = new msdk_LocalNotification;
    notification->record = new msdk_LocalNotificationRecord;
    return notification;
}

void Notification_ReleaseLocal(msdk_LocalNotification* notification)
{
    if (notification == nullptr)
        return;
    delete notification->record;
    delete notification;
}

void Notification_SetFireDate(msdk_LocalNotification* notification, const char* date)
{
    msdk_LocalNotificationRecord* record = NotificationRecord(notification);
    if (record == nullptr || date == nullptr)
        return;
    if (record->fireDate != nullptr)
    {
        Common_Log(MSDK_LOG_DEBUG, "A date is already setup, it will be overrided : %s", record->fireDate);
        msdk_Free(record->fireDate);
    }
    record->fireDate = NotificationCopyText(date);
}

void Notification_SetFireTime(msdk_LocalNotification* notification, unsigned int seconds)
{
    msdk_LocalNotificationRecord* record = NotificationRecord(notification);
    if (record == nullptr)
        return;
    record->fireTime = seconds;
    if (record->fireDate != nullptr)
    {
        Common_Log(MSDK_LOG_DEBUG, "A date is already setup, it will be overrided : %s", record->fireDate);
        msdk_Free(record->fireDate);
        record->fireDate = nullptr;
    }
}

void Notification_SetBody(msdk_LocalNotification* notification, const char* body)
{
    msdk_LocalNotificationRecord* record = NotificationRecord(notification);
    if (record == nullptr)
        return;
    if (record->body != nullptr)
    {
        Common_Log(MSDK_LOG_DEBUG, "A body is already setup, it will be overrided : %s", record->body);
        msdk_Free(record->body);
    }
    record->body = NotificationCopyText(body);
}

void Notification_SetIsDisplayed(msdk_LocalNotification* notification, bool displayed)
{
    if (msdk_LocalNotificationRecord* record = NotificationRecord(notification))
        record->displayed = displayed;
}

void Notification_SetTitle(msdk_LocalNotification* notification, const char* title)
{
    msdk_LocalNotificationRecord* record = NotificationRecord(notification);
    if (record == nullptr)
        return;
    if (record->title != nullptr)
    {
        Common_Log(MSDK_LOG_DEBUG, "A title is already setup, it will be overrided : %s", record->title);
        msdk_Free(record->title);
    }
    record->title = NotificationCopyText(title);
}

void Notification_ScheduleLocal(msdk_LocalNotification* notification)
{
    for (msdk_NotificationInterface* table : s_notificationInterfaces)
    {
        if (table->ScheduleLocal != nullptr)
            table->ScheduleLocal(notification);
        else
            Common_LogT("Pn", MSDK_LOG_WARNING, "Notification_ScheduleLocal Not supported");
    }
}

void Notification_CancelAllLocals()
{
    for (msdk_NotificationInterface* table : s_notificationInterfaces)
        if (table->CancelAllLocals != nullptr)
            table->CancelAllLocals();
}

void Notification_ReleaseScheduled(msdk_LocalNotificationArray* scheduled)
{
    if (scheduled == nullptr)
        return;
    for (unsigned int i = 0; i < scheduled->count; ++i)
        Notification_ReleaseLocal(scheduled->notifications[i]);
    delete[] scheduled->notifications;
    delete scheduled;
}

unsigned int Notification_InterfaceCount()
{
    return static_cast<unsigned int>(s_notificationInterfaces.size());
}

msdk_NotificationInterface* Notification_Interface(unsigned int index)
{
    return index < s_notificationInterfaces.size() ? s_notificationInterfaces[index] : nullptr;
}

void Notification_OnLaunch(NSDictionary* launchOptions)
{
    MobileSDKAPI::Notifications::AppleNotification_OnLaunch(launchOptions);
}

void Notification_OnRegisterSuccess(NSData* token)
{
    MobileSDKAPI::Notifications::AppleNotification_OnRegisterSuccess(token);
}

void Notification_OnRegisterFail(NSError* error)
{
    MobileSDKAPI::Notifications::AppleNotification_OnRegisterFail(error);
}

void Notification_OnRemote(NSDictionary* userInfo)
{
    MobileSDKAPI::Notifications::AppleNotification_OnRemote(userInfo);
}

void Notification_OnLocal(UILocalNotification* notification)
{
    MobileSDKAPI::Notifications::AppleNotification_OnLocal(notification);
}

void Notification_Reset()
{
    for (msdk_NotificationInterface* table : s_notificationInterfaces)
        delete table;
    s_notificationInterfaces.clear();
    s_notificationInitialised = false;
    MobileSDKAPI::Notifications::AppleNotification_Reset();
}
