#pragma once

// The device binding of the notification service, over the device's local
// notifications (platform/system/LocalNotifications.h), its notification
// centre (permission, push registration and token) and its alerts.

#include "common/SDKNotification.h"

struct NSData;
struct NSError;
struct NSDictionary;
struct UILocalNotification;
struct _json_value;

namespace MobileSDKAPI
{
namespace Notifications
{
msdk_NotificationInterface* AppleNotification_CreateInstance();

void AppleNotification_Register();
void AppleNotification_RegisterForPush();
void AppleNotification_RegisterPushCallback(msdk_PushCallback callback);
bool AppleNotification_IsRegisteredForPush();
char* AppleNotification_GetToken();
void AppleNotification_ScheduleLocal(msdk_LocalNotification* notification);
msdk_LocalNotificationArray* AppleNotification_GetScheduled();
bool AppleNotification_Cancel(msdk_LocalNotification* notification);
void AppleNotification_CancelAllLocals();

void AppleNotification_OnRegisterSuccess(const NSData* token);
void AppleNotification_OnRegisterFail(const NSError* error);
void AppleNotification_OnLaunch(const NSDictionary* options);
void AppleNotification_OnRemote(const NSDictionary* payload);
void AppleNotification_OnLocal(const UILocalNotification* notification);
// state 0: the application was launched by the notification; -1: it was running.
void AppleNotification_ProcessPush(const _json_value* payload, int state);
void AppleNotification_ProcessLocal(const UILocalNotification* notification, int state);

// The major system version: the whole leading number of the version text.
int AppleNotification_MajorSystemVersion();
// The longest a worker waits in GetToken for the token (milliseconds).
void AppleNotification_SetTokenWaitLimit(unsigned int milliseconds);
// The payload texts waiting for a callback (tests); "" when none.
std::string AppleNotification_WaitingPushPayload();
std::string AppleNotification_WaitingLocalPayload();
// Forgets the token, the callback, the waiting payloads (tests).
void AppleNotification_Reset();
} // namespace Notifications
} // namespace MobileSDKAPI
