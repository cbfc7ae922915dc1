#pragma once

#include "core/types.h"
#include "platform/system/PlatformServices.h"

// The platform services the iOS shell and the system adapter call, on a
// Linux host: each one writes a log line of what the device would have done
// and answers as a user who accepts the defaults would. Message boxes can be
// given scripted answers (oldest first) so that tests drive their outcome.

namespace ZOR
{
namespace PlatformMessageBox
{
// Logs the box and returns the next scripted answer, or the default answer
// when none is waiting.
i32 show(const char* title, const char* text, u32 style, i32 defaultAnswer);
// Queues the answer of a coming box (up to 64 wait; further ones are dropped
// with a log line).
void pushScriptedAnswer(i32 answer);
void clearScriptedAnswers();
u32 getScriptedAnswerCount();
// Boxes shown since the process started.
u32 getShownCount();
} // namespace PlatformMessageBox

namespace InstallTracker
{
// Sets the tracker up with the advertiser id and conversion key of the
// application's settings. Either value missing or empty: the tracker stays
// off (logged), and false is returned. The values themselves are never
// logged.
bool setUp(const char* advertiserId, const char* conversionKey);
bool isSetUp();
// Gives the tracker the device's advertising identifier and whether
// advertising tracking is enabled (kept, never logged).
void setAdvertisingIdentifier(const char* identifier, bool trackingEnabled);
// What the tracker was given (tests): whether an identifier came, and the flag.
bool hasAdvertisingIdentifier();
bool isAdvertisingTrackingEnabled();
// Reports the launch (logged only when set up).
void trackLaunch();
// Forgets the configuration and the identifier (tests).
void reset();
} // namespace InstallTracker

// The device's advertising-identifier manager. A Linux host has no
// advertising identity: the identifier is all zeros and tracking is off, as
// on a device whose user limited ad tracking.
namespace AdvertisingIdentifier
{
const char* identifier();
bool isTrackingEnabled();
} // namespace AdvertisingIdentifier

namespace ComposeSheet
{
// Results a sheet reports when it closes.
enum Result : i32
{
    Cancelled = 0,
    Done = 1,
};

using Completion = void (*)(Result result, void* user);

// Whether the service can post (a Linux host has no account: false).
bool isAvailable();
// Logs the post and completes at once as cancelled (no account to post with).
void present(const char* text, const char* url, const char* image, Completion completion, void* user);
} // namespace ComposeSheet
} // namespace ZOR
