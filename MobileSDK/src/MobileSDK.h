#pragma once

// The mobile SDK's entry points that the application shell calls: launch,
// initialisation, open-URL handling, pause and resume, shutdown and the
// notification callbacks. The platform objects they receive are opaque here;
// the SDK's social, notification and analytics clients come with the SDK
// itself, so the calls record what they received and hand over to the
// registered handlers.

#include "common/Init.h"

struct UIApplication;
struct UILocalNotification;
struct NSDictionary;
struct NSData;
struct NSError;
struct NSURL;
struct NSString;

// A notification interface asked to register for push notifications.
using msdk_PushRegistration = void (*)();

// Logs "Facebook_DidFinishLaunchingWithOptions called" and hands the launch to
// the social-login client.
void Facebook_DidFinishLaunchingWithOptions(UIApplication* application, NSDictionary* launchOptions);

void Notification_OnLaunch(NSDictionary* launchOptions);
void Notification_OnRegisterSuccess(NSData* token);
void Notification_OnRegisterFail(NSError* error);
void Notification_OnRemote(NSDictionary* userInfo);
void Notification_OnLocal(UILocalNotification* notification);
// Adds a notification interface (at most 8); false when full or null.
bool Notification_AddPushRegistration(msdk_PushRegistration registration);
// Asks every registered notification interface to register for push.
void Notification_RegisterForPush();
// Forgets the registered notification interfaces.
void Notification_ClearPushRegistrations();
