#pragma once

// The mobile SDK's entry points that the application shell calls: launch,
// open-URL handling, pause and resume, shutdown and the notification
// callbacks. The platform objects they receive are opaque here; the SDK's
// social, notification and analytics clients come with the SDK itself, so the
// calls record what they received and hand over to the registered handlers.

struct UIApplication;
struct UILocalNotification;
struct NSDictionary;
struct NSData;
struct NSError;
struct NSURL;
struct NSString;

// An open-URL handler: 1 when it handled the URL, else 0.
using msdk_OpenURLHandler = int (*)(UIApplication* application, NSURL* url, NSString* sourceApplication,
                                    void* annotation);
// A notification interface asked to register for push notifications.
using msdk_PushRegistration = void (*)();

// Logs "Facebook_DidFinishLaunchingWithOptions called" and hands the launch to
// the social-login client.
void Facebook_DidFinishLaunchingWithOptions(UIApplication* application, NSDictionary* launchOptions);

// Adds a handler offered every opened URL (in registration order). False when
// the table (8 handlers) is full or the handler is null.
bool msdk_RegisterOpenURLHandler(msdk_OpenURLHandler handler);
// Offers the URL to each handler in order until one returns 1; returns the OR
// of the results (1 = handled).
int msdk_HandleOpenURL(UIApplication* application, NSURL* url, NSString* sourceApplication, void* annotation);

void msdk_Pause();
void msdk_Resume();
// Shuts the SDK down: the handler tables are emptied.
void msdk_Uninit();
bool msdk_IsPaused();

void Notification_OnLaunch(NSDictionary* launchOptions);
void Notification_OnRegisterSuccess(NSData* token);
void Notification_OnRegisterFail(NSError* error);
void Notification_OnRemote(NSDictionary* userInfo);
void Notification_OnLocal(UILocalNotification* notification);
// Adds a notification interface (at most 8); false when full or null.
bool Notification_AddPushRegistration(msdk_PushRegistration registration);
// Asks every registered notification interface to register for push.
void Notification_RegisterForPush();
