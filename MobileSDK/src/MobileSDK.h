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

// Logs "Facebook_DidFinishLaunchingWithOptions called", hands the launch to
// the social-login client and returns its answer.
bool Facebook_DidFinishLaunchingWithOptions(UIApplication* application, NSDictionary* launchOptions);

// The device's notification events, handed to the notification service's
// device binding (common/SDKNotification.h); null arguments are ignored.
void Notification_OnLaunch(NSDictionary* launchOptions);
void Notification_OnRegisterSuccess(NSData* token);
void Notification_OnRegisterFail(NSError* error);
void Notification_OnRemote(NSDictionary* userInfo);
void Notification_OnLocal(UILocalNotification* notification);
// Asks every notification interface to register for push notifications.
void Notification_RegisterForPush();
