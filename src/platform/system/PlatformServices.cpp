#include "platform/system/PlatformServices.h"

#include "core/log/Log.h"
#include "core/string/String8.h"

#include <atomic>
#include <cstdlib>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <spawn.h>
#include <string>
#include <strings.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace ZOR
{
namespace
{
const char* orEmpty(const char* text)
{
    return text ? text : "";
}

// ---- Alerts.
struct Alert
{
    std::string title;
    std::string text;
    std::string button;
    AlertView::ButtonHandler handler;
    void* user;
};

struct AlertState
{
    std::mutex lock;
    std::deque<Alert> waiting;
    u32 shown = 0;
};

AlertState& alerts()
{
    static AlertState state;
    return state;
}

// ---- Locale.
struct LocaleState
{
    std::mutex lock;
    std::string country = "US";
    std::string language = "en-US";
    std::string version = "8.4";
};

LocaleState& locale()
{
    static LocaleState state;
    return state;
}

// ---- User defaults.
struct DefaultsState
{
    std::mutex lock;
    std::map<std::string, std::string> values;
    u32 synchronized = 0;
};

DefaultsState& defaults()
{
    static DefaultsState state;
    return state;
}

// ---- Links.
struct LinkState
{
    std::mutex lock;
    std::string launcher;
    std::set<std::string> installedSchemes;
    std::deque<std::string> opened;
    std::vector<pid_t> children;
};

LinkState& links()
{
    static LinkState state;
    return state;
}

// The scheme of a URL (lower case), or "" when it has none.
std::string schemeOf(const char* url)
{
    std::string scheme;
    for (const char* c = url; *c; ++c)
    {
        if (*c == ':')
            return scheme;
        const bool letter = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z');
        const bool other = (*c >= '0' && *c <= '9') || *c == '+' || *c == '-' || *c == '.';
        if (!letter && !(other && !scheme.empty()))
            return std::string();
        scheme.push_back(static_cast<char>(letter && *c <= 'Z' ? *c + ('a' - 'A') : *c));
    }
    return std::string();
}

bool hasControlCharacters(const char* url)
{
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(url); *c; ++c)
    {
        if (*c < 0x20 || *c == 0x7F)
            return true;
    }
    return false;
}

std::atomic<u32> g_ratingEvents{0};
std::atomic<bool> g_ratingStopped{false};
RatingPrompt::Settings g_ratingSettings;
} // namespace

// ---------------------------------------------------------------- AlertView
void AlertView::show(const char* title, const char* text, const char* button, ButtonHandler handler, void* user)
{
    AlertState& state = alerts();
    std::lock_guard<std::mutex> guard(state.lock);
    state.waiting.push_back(Alert{orEmpty(title), orEmpty(text), orEmpty(button), handler, user});
    ++state.shown;
    ZOR_LOG_INFO("[platform] alert \"%s\": %s [%s]", orEmpty(title), orEmpty(text), orEmpty(button));
}

u32 AlertView::getWaitingCount()
{
    AlertState& state = alerts();
    std::lock_guard<std::mutex> guard(state.lock);
    return static_cast<u32>(state.waiting.size());
}

const char* AlertView::getWaitingTitle()
{
    AlertState& state = alerts();
    std::lock_guard<std::mutex> guard(state.lock);
    return state.waiting.empty() ? "" : state.waiting.front().title.c_str();
}

bool AlertView::getWaitingAlert(String8* title, String8* text, String8* button)
{
    AlertState& state = alerts();
    std::lock_guard<std::mutex> guard(state.lock);
    if (state.waiting.empty())
        return false;
    const Alert& alert = state.waiting.front();
    if (title)
        *title = String8(alert.title.c_str());
    if (text)
        *text = String8(alert.text.c_str());
    if (button)
        *button = String8(alert.button.c_str());
    return true;
}

bool AlertView::pressButton(u32 buttonIndex)
{
    Alert alert;
    {
        AlertState& state = alerts();
        std::lock_guard<std::mutex> guard(state.lock);
        if (state.waiting.empty())
            return false;
        alert = state.waiting.front();
        state.waiting.pop_front();
    }
    if (alert.handler)
        alert.handler(buttonIndex, alert.user);
    return true;
}

u32 AlertView::getShownCount()
{
    AlertState& state = alerts();
    std::lock_guard<std::mutex> guard(state.lock);
    return state.shown;
}

void AlertView::reset()
{
    AlertState& state = alerts();
    std::lock_guard<std::mutex> guard(state.lock);
    state.waiting.clear();
}

// ---------------------------------------------------------------- DeviceLocale
void DeviceLocale::getCountryCode(String8& out)
{
    LocaleState& state = locale();
    std::lock_guard<std::mutex> guard(state.lock);
    out = state.country.c_str();
}

void DeviceLocale::getPreferredLanguage(String8& out)
{
    LocaleState& state = locale();
    std::lock_guard<std::mutex> guard(state.lock);
    out = state.language.c_str();
}

void DeviceLocale::getSystemVersion(String8& out)
{
    LocaleState& state = locale();
    std::lock_guard<std::mutex> guard(state.lock);
    out = state.version.c_str();
}

f64 DeviceLocale::getSystemVersionNumber()
{
    LocaleState& state = locale();
    std::lock_guard<std::mutex> guard(state.lock);
    return std::strtod(state.version.c_str(), nullptr);
}

void DeviceLocale::set(const char* countryCode, const char* preferredLanguage, const char* systemVersion)
{
    LocaleState& state = locale();
    std::lock_guard<std::mutex> guard(state.lock);
    state.country = orEmpty(countryCode);
    state.language = orEmpty(preferredLanguage);
    state.version = orEmpty(systemVersion);
}

// ---------------------------------------------------------------- UserDefaults
i64 UserDefaults::getInteger(const char* key)
{
    DefaultsState& state = defaults();
    std::lock_guard<std::mutex> guard(state.lock);
    const auto it = state.values.find(orEmpty(key));
    return it == state.values.end() ? 0 : std::strtoll(it->second.c_str(), nullptr, 10);
}

void UserDefaults::setInteger(const char* key, i64 value)
{
    DefaultsState& state = defaults();
    std::lock_guard<std::mutex> guard(state.lock);
    state.values[orEmpty(key)] = std::to_string(value);
}

bool UserDefaults::getBool(const char* key)
{
    return getInteger(key) != 0;
}

void UserDefaults::setBool(const char* key, bool value)
{
    setInteger(key, value ? 1 : 0);
}

void UserDefaults::getText(const char* key, String8& out)
{
    DefaultsState& state = defaults();
    std::lock_guard<std::mutex> guard(state.lock);
    const auto it = state.values.find(orEmpty(key));
    out = it == state.values.end() ? "" : it->second.c_str();
}

void UserDefaults::setText(const char* key, const char* value)
{
    DefaultsState& state = defaults();
    std::lock_guard<std::mutex> guard(state.lock);
    state.values[orEmpty(key)] = orEmpty(value);
}

bool UserDefaults::hasKey(const char* key)
{
    DefaultsState& state = defaults();
    std::lock_guard<std::mutex> guard(state.lock);
    return state.values.count(orEmpty(key)) != 0;
}

void UserDefaults::remove(const char* key)
{
    DefaultsState& state = defaults();
    std::lock_guard<std::mutex> guard(state.lock);
    state.values.erase(orEmpty(key));
}

void UserDefaults::synchronize()
{
    DefaultsState& state = defaults();
    std::lock_guard<std::mutex> guard(state.lock);
    ++state.synchronized;
}

u32 UserDefaults::getSynchronizeCount()
{
    DefaultsState& state = defaults();
    std::lock_guard<std::mutex> guard(state.lock);
    return state.synchronized;
}

void UserDefaults::reset()
{
    DefaultsState& state = defaults();
    std::lock_guard<std::mutex> guard(state.lock);
    state.values.clear();
    state.synchronized = 0;
}

// ---------------------------------------------------------------- URLOpener
void URLOpener::setLauncher(const char* programPath)
{
    LinkState& state = links();
    std::lock_guard<std::mutex> guard(state.lock);
    state.launcher = orEmpty(programPath);
}

bool URLOpener::canOpenURL(const char* url)
{
    if (!url || !url[0] || hasControlCharacters(url))
        return false;
    const std::string scheme = schemeOf(url);
    if (scheme.empty())
        return false;
    if (scheme == "http" || scheme == "https")
        return true;
    LinkState& state = links();
    std::lock_guard<std::mutex> guard(state.lock);
    return state.installedSchemes.count(scheme) != 0;
}

bool URLOpener::openURL(const char* url)
{
    if (!canOpenURL(url))
    {
        ZOR_LOG_WARNING("[platform] cannot open \"%s\"", orEmpty(url));
        return false;
    }
    std::string launcher;
    {
        LinkState& state = links();
        std::lock_guard<std::mutex> guard(state.lock);
        state.opened.emplace_back(url);
        launcher = state.launcher;
    }
    ZOR_LOG_INFO("[platform] open %s", url);
    const std::string scheme = schemeOf(url);
    // Only web links ever leave the process; an app link is recorded.
    if (launcher.empty() || (scheme != "http" && scheme != "https"))
        return true;
    char* const argv[] = {const_cast<char*>(launcher.c_str()), const_cast<char*>(url), nullptr};
    pid_t child = 0;
    const int error = posix_spawn(&child, launcher.c_str(), nullptr, nullptr, argv, environ);
    if (error != 0)
    {
        ZOR_LOG_ERROR("[platform] cannot start %s to open a link (error %d)", launcher.c_str(), error);
        return false;
    }
    // The opener is not waited for (it may keep running); finished ones are
    // collected at the next call so that none stays a zombie.
    LinkState& state = links();
    std::lock_guard<std::mutex> guard(state.lock);
    for (size_t i = 0; i < state.children.size();)
    {
        int status = 0;
        if (waitpid(state.children[i], &status, WNOHANG) != 0)
            state.children.erase(state.children.begin() + static_cast<long>(i));
        else
            ++i;
    }
    state.children.push_back(child);
    return true;
}

void URLOpener::setAppInstalled(const char* scheme, bool installed)
{
    LinkState& state = links();
    std::lock_guard<std::mutex> guard(state.lock);
    if (installed)
        state.installedSchemes.insert(orEmpty(scheme));
    else
        state.installedSchemes.erase(orEmpty(scheme));
}

u32 URLOpener::getOpenedCount()
{
    LinkState& state = links();
    std::lock_guard<std::mutex> guard(state.lock);
    return static_cast<u32>(state.opened.size());
}

const char* URLOpener::getOpened(u32 index)
{
    LinkState& state = links();
    std::lock_guard<std::mutex> guard(state.lock);
    return index < state.opened.size() ? state.opened[index].c_str() : nullptr;
}

void URLOpener::reset()
{
    LinkState& state = links();
    std::lock_guard<std::mutex> guard(state.lock);
    state.opened.clear();
    state.installedSchemes.clear();
    state.launcher.clear();
}

// ---------------------------------------------------------------- RatingPrompt
void RatingPrompt::configure(const Settings& settings)
{
    g_ratingSettings = settings;
    ZOR_LOG_INFO("[platform] rating prompt configured: latest version only %s, prompt at launch %s, %u event(s) "
                 "until prompt",
                 settings.onlyPromptLatestVersion ? "on" : "off", settings.promptAtLaunch ? "on" : "off",
                 settings.eventsUntilPrompt);
}

RatingPrompt::Settings RatingPrompt::getSettings()
{
    return g_ratingSettings;
}

void RatingPrompt::appLaunched(bool canPrompt)
{
    ++g_ratingEvents;
    ZOR_LOG_INFO("[platform] rating prompt: launch counted%s", canPrompt ? "" : " (no prompt)");
}

void RatingPrompt::appEnteredForeground(bool canPrompt)
{
    ++g_ratingEvents;
    ZOR_LOG_INFO("[platform] rating prompt: return to the foreground counted%s", canPrompt ? "" : " (no prompt)");
}

u32 RatingPrompt::getEventCount()
{
    return g_ratingEvents;
}

void RatingPrompt::userDidSignificantEvent(bool canPrompt)
{
    ++g_ratingEvents;
    ZOR_LOG_INFO("[platform] rating prompt: significant event counted%s", canPrompt ? "" : " (no prompt)");
}

bool RatingPrompt::canPromptForRating()
{
    return false;
}

void RatingPrompt::stopPrompting()
{
    g_ratingStopped = true;
}

bool RatingPrompt::isStopped()
{
    return g_ratingStopped;
}
} // namespace ZOR
