#pragma once

// The SDK's notification service: permission and registration for remote
// (push) notifications with the device and with the account service, the
// device token, local notifications built by the game and scheduled with
// the device, and the payloads of notifications that arrive. The front
// (Notification_...) forwards to every registered interface table; one table
// exists, the device binding (ios/AppleNotification.h).

#include <map>
#include <memory>
#include <string>

struct UILocalNotification;

// What a local notification holds. Texts are owned (msdk_Alloc), null when unset.
struct msdk_LocalNotificationRecord
{
    char* body = nullptr;
    char* fireDate = nullptr;  // "yyyy-MM-dd HH:mm:ss", local time
    unsigned int fireTime = 0; // seconds from scheduling, used without a fire date
    int repeat = 8;            // 0 second ... 7 year, 8 none
    char* launchImage = nullptr;
    char* soundName = nullptr;
    bool displayed = true;
    char* title = nullptr;
    char* spare = nullptr;
    std::map<std::string, std::string> extras;
    std::unique_ptr<UILocalNotification> platform; // set by GetScheduled, used by Cancel
    ~msdk_LocalNotificationRecord();
};
// A local notification (a handle to its record).
struct msdk_LocalNotification
{
    msdk_LocalNotificationRecord* record;
};
// An array of scheduled notifications: count, then that many handles.
struct msdk_LocalNotificationArray
{
    unsigned int count;
    msdk_LocalNotification** notifications;
};

// Receives a payload text (a JSON array holding one object) and the state:
// 0 the application was launched by the notification, -1 it arrived while
// running.
using msdk_PushCallback = void (*)(const char* payload, int state);

struct msdk_NotificationInterface
{
    void (*Register)();
    void (*RegisterForPush)();
    void (*RegisterPushCallback)(msdk_PushCallback callback);
    bool (*IsRegisteredForPush)();
    // A new copy of the device token (the caller frees it with msdk_Free), or null.
    char* (*GetToken)();
    void (*ScheduleLocal)(msdk_LocalNotification* notification);
    msdk_LocalNotificationArray* (*GetScheduled)();
    bool (*Cancel)(msdk_LocalNotification* notification);
    void (*CancelAllLocals)();
};

void Notification_Init();
void Notification_Register();
void Notification_RegisterForPush();
bool Notification_IsRegisteredForPush();
// A new copy of the first interface's token (free it with msdk_Free), or null.
// May wait (bounded) for the token on a worker thread.
char* Notification_GetToken();

msdk_LocalNotification* Notification_CreateLocal();
void Notification_ReleaseLocal(msdk_LocalNotification* notification);
void Notification_SetFireDate(msdk_LocalNotification* notification, const char* date);
void Notification_SetFireTime(msdk_LocalNotification* notification, unsigned int seconds);
void Notification_SetBody(msdk_LocalNotification* notification, const char* body);
void Notification_SetIsDisplayed(msdk_LocalNotification* notification, bool displayed);
void Notification_SetTitle(msdk_LocalNotification* notification, const char* title);
void Notification_ScheduleLocal(msdk_LocalNotification* notification);
void Notification_CancelAllLocals();
// Frees an array returned by an interface's GetScheduled, with its records.
void Notification_ReleaseScheduled(msdk_LocalNotificationArray* scheduled);

// Forgets the interfaces and the device binding's state (tests).
void Notification_Reset();

// The registered interfaces (for the table's other slots).
unsigned int Notification_InterfaceCount();
msdk_NotificationInterface* Notification_Interface(unsigned int index);
