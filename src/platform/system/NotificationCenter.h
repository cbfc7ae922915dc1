#pragma once

#include "core/types.h"

#include <string>
#include <vector>

// The device's notification centre, on a Linux host: the user's permission
// for notifications, the registration for remote (push) notifications, and
// the application's named notifications (the default centre's post and
// observe).
// Tests script what the user answers and which device token (or error) the
// push service gives; the answer to a registration reaches the application's
// handler on the main thread through the main run loop's hand-over queue,
// never inside the call that asked. Main thread only, unless noted.

struct UILocalNotification;
struct _json_value; // json-parser's value

// Objects the application delegate hands to the SDK.
struct NSData
{
    const ZOR::u8* bytes = nullptr;
    ZOR::u32 length = 0;
};
struct NSError
{
    const char* localizedDescription = nullptr;
};
// A payload or the launch options: JSON values (a remote payload, or launch
// options whose "UIApplicationLaunchOptionsRemoteNotificationKey" member holds
// one) and, for launch options, the local notification the application was
// launched from.
struct NSDictionary
{
    const _json_value* values = nullptr;
    const UILocalNotification* localNotification = nullptr;
};

namespace ZOR
{
namespace NotificationCenter
{
// Notification types: badge 1, sound 2, alert 4.
constexpr u32 kTypeBadge = 1;
constexpr u32 kTypeSound = 2;
constexpr u32 kTypeAlert = 4;

// Asks the user's permission for the types; the answer takes effect at once.
void registerUserNotificationSettings(u32 types);
// The types the user allowed (0 until asked).
u32 currentAllowedTypes();

// Receives the outcome of a registration for remote notifications: the
// device token, or an error text (then token is null).
using RegistrationHandler = void (*)(const u8* token, u32 length, const char* error, void* user);
void setRegistrationHandler(RegistrationHandler handler, void* user);
// Registers for remote notifications; the answer is handed over to the main
// thread.
void registerForRemoteNotifications();
// The textual description of a device token, as the platform writes it:
// "<" + hexadecimal groups of four bytes separated by blanks + ">".
std::string describeToken(const u8* bytes, u32 length);

// Named notifications. An observer of a name (and of one object, or of any
// when object is null) is called by every post of that name, on the posting
// thread, before postNotification returns; observers are called in the order
// they were added. Any thread; an observer may add or remove observers, and
// once removeObserver has returned it is not called again.
using Observer = void (*)(const char* name, void* object, void* user);
// The id that removes the observer (0 when the name or observer is null).
u64 addObserver(const char* name, const void* object, Observer observer, void* user);
void removeObserver(u64 id);
void postNotification(const char* name, void* object);

// Scripted device (tests): what the user allows when asked (default badge,
// sound and alert), the token the push service gives, or its error.
void setUserAnswer(u32 allowedTypes);
void setDeviceToken(const std::vector<u8>& token);
void setRegistrationError(const char* error);
u32 getSettingsRequestCount();
u32 getRemoteRegistrationCount();
// Forgets the scripted device and the registrations (tests); the handler
// and the observers of named notifications stay.
void reset();
} // namespace NotificationCenter
} // namespace ZOR
