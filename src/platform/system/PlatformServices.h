#pragma once

#include "core/types.h"

#include <string>

// The device services behind the iOS system adapter, on a Linux host: alerts
// with a button, the device's locale and system version, the user defaults,
// the opening of links and apps, and the rating prompt. Tests script what
// the device reports (locale, installed apps, alert presses) and read back
// what was asked of it. All calls come from the main thread unless noted.

namespace ZOR
{
class String8;

namespace AlertView
{
// Receives the index of the button the user pressed.
using ButtonHandler = void (*)(u32 buttonIndex, void* user);

// Shows an alert with one button; the handler (may be null) hears of the
// press. An alert waits until a press; a newer one waits behind it.
void show(const char* title, const char* text, const char* button, ButtonHandler handler, void* user);
// Alerts waiting for a press.
u32 getWaitingCount();
// The title of the oldest waiting alert ("" when none).
const char* getWaitingTitle();
// Copies the title, text and button of the oldest waiting alert (each may be
// null); false when none waits.
bool getWaitingAlert(String8* title, String8* text, String8* button);
// The user presses a button of the oldest waiting alert (false when none).
bool pressButton(u32 buttonIndex);
// Alerts shown since the process started.
u32 getShownCount();
// Forgets the waiting alerts (tests).
void reset();
} // namespace AlertView

namespace DeviceLocale
{
// The locale's country code ("" when the locale has none).
void getCountryCode(String8& out);
// The first entry of the preferred-language list ("" when the list is empty).
void getPreferredLanguage(String8& out);
// The system version text, such as "8.4".
void getSystemVersion(String8& out);
// The system version as a number (its leading number and fraction).
f64 getSystemVersionNumber();
// Scripted device (tests); the defaults are "US", "en-US" and "8.4".
void set(const char* countryCode, const char* preferredLanguage, const char* systemVersion);
} // namespace DeviceLocale

namespace UserDefaults
{
// Absent keys read as 0 and false.
i64 getInteger(const char* key);
void setInteger(const char* key, i64 value);
bool getBool(const char* key);
void setBool(const char* key, bool value);
// An archived value stored as text ("" when absent).
void getText(const char* key, String8& out);
void setText(const char* key, const char* value);
bool hasKey(const char* key);
void remove(const char* key);
// Writes the defaults to storage; counted (tests).
void synchronize();
u32 getSynchronizeCount();
// Forgets every key (tests).
void reset();
} // namespace UserDefaults

namespace URLOpener
{
// How links are opened on this host: recorded only (the default, and what
// tests use), or handed to one fixed program that receives the URL as its
// only argument (no shell is ever involved).
void setLauncher(const char* programPath);
// Whether the device can open the URL: http and https always; another scheme
// only when an app for it is installed.
bool canOpenURL(const char* url);
// Opens the URL: false, nothing done, for a URL that cannot be opened.
bool openURL(const char* url);
// Apps installed on the device, by URL scheme ("fb", "twitter").
void setAppInstalled(const char* scheme, bool installed);
// URLs opened since the last reset, oldest first.
u32 getOpenedCount();
const char* getOpened(u32 index);
// Forgets the opened URLs, the installed apps and the launcher (tests).
void reset();
} // namespace URLOpener

namespace RatingPrompt
{
// How the application sets the component up at launch.
struct Settings
{
    std::string appIdentifier; // the application's own bundle identifier
    bool onlyPromptLatestVersion = true;
    bool promptAtLaunch = true;
    u32 eventsUntilPrompt = 0;
};
void configure(const Settings& settings);
// The settings given last (the defaults above until configured).
Settings getSettings();
// Counts a launch or a return to the foreground toward the prompt.
void appLaunched(bool canPrompt);
void appEnteredForeground(bool canPrompt);
u32 getEventCount();
// One significant event: the prompt may show at once.
void userDidSignificantEvent(bool canPrompt);
// Whether the prompt would show now (the host never prompts by itself).
bool canPromptForRating();
// The prompt stops for good.
void stopPrompting();
bool isStopped();
} // namespace RatingPrompt
} // namespace ZOR
