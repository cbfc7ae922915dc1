#include "common/ios/AppleNotification.h"

#include "common/Init.h"
#include "common/MainThread.h"
#include "common/SDKHttpRequest.h"
#include "common/SDKLog.h"
#include "common/SDKMemory.h"
#include "common/SDKThread.h"
#include "common/SDKUtils.h"
#include "common/db/KeyValueTable.h"
#include "common/ios/Device.h"
#include "core/string/String8.h"
#include "platform/shell/ShellRunLoop.h"
#include "platform/system/LocalNotifications.h"
#include "platform/system/NotificationCenter.h"
#include "platform/system/PlatformServices.h"

#include <json.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <vector>

namespace MobileSDKAPI
{
namespace Notifications
{
namespace
{
struct AppleNotificationState
{
    std::mutex mutex; // guards token
    std::string token;
    bool hasToken = false;
    msdk_PushCallback pushCallback = nullptr;
    std::string pushNotifications; // waiting payload texts
    bool hasPush = false;
    std::string localNotifications;
    bool hasLocal = false;
    ThreadStruct thread;
    std::atomic<unsigned int> tokenWaitMs{30000};
};

AppleNotificationState& AppleNotificationGlobals()
{
    static AppleNotificationState s;
    return s;
}

// A JSON string literal of the bytes (quotes, backslashes and control
// characters escaped).
std::string AppleNotificationQuote(const char* text, size_t length)
{
    std::string out;
    msdk_AppendJsonString(out, text, length);
    return out;
}

std::string AppleNotificationQuote(const char* text)
{
    return AppleNotificationQuote(text, text != nullptr ? std::strlen(text) : 0);
}

// Replaces a trailing "," by the closing character, or appends it to an
// empty container.
void AppleNotificationClose(std::string& text, char closing)
{
    if (!text.empty() && text.back() == ',')
        text.back() = closing;
    else
        text += closing;
}

// Arrays and objects nest at most this deep in a payload the SDK writes out:
// a remote payload holds at most 4096 bytes, so no payload the push service
// delivers comes near it, and the writer's recursion stays bounded.
constexpr int kAppleNotificationMaxDepth = 2048;

// The value writer: every value as JSON, followed by ","; false (text
// unfinished) for a value nested deeper than kAppleNotificationMaxDepth.
bool AppleNotification_ProcessCustom(const json_value* value, std::string& text, int depth = 0)
{
    if (value == nullptr)
        return true;
    if (depth >= kAppleNotificationMaxDepth && (value->type == json_array || value->type == json_object))
        return false;
    char number[40];
    switch (value->type)
    {
    case json_string:
        text += AppleNotificationQuote(value->u.string.ptr, value->u.string.length) + ",";
        break;
    case json_array:
        text += '[';
        for (unsigned int i = 0; i < value->u.array.length; ++i)
            if (!AppleNotification_ProcessCustom(value->u.array.values[i], text, depth + 1))
                return false;
        AppleNotificationClose(text, ']');
        text += ',';
        break;
    case json_object:
        text += '{';
        for (unsigned int i = 0; i < value->u.object.length; ++i)
        {
            const json_object_entry& entry = value->u.object.values[i];
            text += AppleNotificationQuote(entry.name, entry.name_length) + ":";
            if (!AppleNotification_ProcessCustom(entry.value, text, depth + 1))
                return false;
        }
        AppleNotificationClose(text, '}');
        text += ',';
        break;
    // Numbers, booleans and null keep their JSON form, so the text stays JSON.
    case json_integer:
        std::snprintf(number, sizeof(number), "%lld,", static_cast<long long>(value->u.integer));
        text += number;
        break;
    case json_double:
        std::snprintf(number, sizeof(number), "%.17g,", value->u.dbl);
        text += number;
        break;
    case json_boolean:
        text += value->u.boolean ? "true," : "false,";
        break;
    default:
        text += "null,";
        break;
    }
    return true;
}

// The text of a string value ("" and false otherwise).
bool AppleNotificationString(const json_value* value, std::string& out)
{
    if (value == nullptr || value->type != json_string)
        return false;
    out.assign(value->u.string.ptr, value->u.string.length);
    return true;
}

// The member of an object, or null.
const json_value* AppleNotificationMember(const json_value* object, const char* name)
{
    if (object == nullptr || object->type != json_object)
        return nullptr;
    for (unsigned int i = 0; i < object->u.object.length; ++i)
        if (std::strcmp(object->u.object.values[i].name, name) == 0)
            return object->u.object.values[i].value;
    return nullptr;
}

// Hands a waiting payload to the callback, then forgets it.
void AppleNotificationDeliver(std::string& waiting, bool& has, int state)
{
    AppleNotificationState& s = AppleNotificationGlobals();
    if (!has || s.pushCallback == nullptr)
        return;
    s.pushCallback(waiting.c_str(), state);
    waiting.clear();
    has = false;
}

bool AppleNotificationIsWebUrl(const char* url)
{
    return url != nullptr && (strncasecmp(url, "http://", 7) == 0 || strncasecmp(url, "https://", 8) == 0);
}

// The platform's calendar unit of a repeat code (0 none).
ZOR::u32 AppleNotificationCalendarUnit(int repeat)
{
    static const ZOR::u32 units[] = {128, 64, 32, 16, 512, 8192, 8, 4};
    return repeat >= 0 && repeat < 8 ? units[repeat] : 0;
}

// "yyyy-MM-dd HH:mm:ss" in local time, or "" when the text does not parse.
std::string AppleNotificationCheckedDate(const char* text)
{
    std::tm parts{};
    const char* end = text != nullptr ? strptime(text, "%Y-%m-%d %H:%M:%S", &parts) : nullptr;
    if (end == nullptr || *end != '\0')
        return std::string();
    parts.tm_isdst = -1;
    const std::time_t when = std::mktime(&parts);
    if (when == static_cast<std::time_t>(-1))
        return std::string();
    char out[32];
    std::strftime(out, sizeof(out), "%Y-%m-%d %H:%M:%S", &parts);
    return out;
}

std::string AppleNotificationLocalDate(std::time_t when)
{
    std::tm parts{};
    localtime_r(&when, &parts);
    char out[32];
    std::strftime(out, sizeof(out), "%Y-%m-%d %H:%M:%S", &parts);
    return out;
}

std::string AppleNotificationText(const char* text)
{
    return text != nullptr ? std::string(text) : std::string();
}

unsigned int AppleRegisterDeviceThread(void*)
{
    Common_LogT("Pn", MSDK_LOG_TRACE, "Enter AppleRegisterDeviceThread()");
    std::string url;
    if (!Init::s_ProductPreferences.GetValue(MSDK_USER_PROFILE_URL, url))
    {
        Common_LogT("Pn", MSDK_LOG_ERROR, "AppleRegisterDeviceThread: NO URL in the msdk file");
        return 0;
    }
    msdk_HttpRequest request(MSDK_HTTP_GET, url.c_str());
    const std::string uid = AppleNotificationText(DeviceUID());
    Common_LogT("Pn", MSDK_LOG_INFO, "AppleRegisterDeviceThread Device uid : %s", uid.c_str());
    std::string token;
    bool hasToken = false;
    {
        AppleNotificationState& s = AppleNotificationGlobals();
        std::lock_guard<std::mutex> lock(s.mutex);
        token = s.token;
        hasToken = s.hasToken;
    }
    if (hasToken)
    {
        // The token identifies the device to the push service: never logged.
        Common_LogT("Pn", MSDK_LOG_INFO, "AppleRegisterDeviceThread Device token : (%u characters)",
                    static_cast<unsigned int>(token.size()));
        request.AddParameter("devicetoken", token.c_str());
    }
    else
        Common_LogT("Pn", MSDK_LOG_WARNING, "AppleRegisterDeviceThread Device token is NULL");
    std::string productId;
    Init::s_ProductPreferences.GetValue(MSDK_PRODUCT_ID, productId);
    const std::string version = AppleNotificationText(DeviceGameVersion());
    const std::string language = AppleNotificationText(DeviceLanguage());
    const std::string timezone = AppleNotificationText(DeviceTimezone());
    request.AddParameter("action", "register");
    request.AddParameter("productid", productId.c_str());
    request.AddParameter("appversion", version.c_str());
    request.AddParameter("deviceuid", uid.c_str());
    request.AddParameter("lang", language.c_str());
    request.AddParameter("timezone", timezone.c_str());
    request.AddParameter("msdk_version", MOBILE_SDK_VERSION);
    request.AddParameter("pushbadge", "enabled");
    request.AddParameter("pushalert", "enabled");
    request.AddParameter("pushsound", "enabled");
    request.AddParameter("pushcount", "0");
    request.Start();
    const char* answer = request.GetResult();
    Common_LogT("Pn", MSDK_LOG_TRACE, "AppleRegisterDeviceThread Tarrow answer: %s",
                answer != nullptr ? answer : "(null)");
    Common_LogT("Pn", MSDK_LOG_TRACE, "Leave AppleRegisterDeviceThread");
    return 0;
}

char* AppleNotificationCopy(const std::string& text)
{
    char* copy = static_cast<char*>(msdk_Alloc(text.size() + 1));
    if (copy != nullptr)
        std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

} // namespace

msdk_NotificationInterface* AppleNotification_CreateInstance()
{
    msdk_NotificationInterface* table = new msdk_NotificationInterface{};
    table->Register = AppleNotification_Register;
    table->RegisterForPush = AppleNotification_RegisterForPush;
    table->RegisterPushCallback = AppleNotification_RegisterPushCallback;
    table->IsRegisteredForPush = AppleNotification_IsRegisteredForPush;
    table->GetToken = AppleNotification_GetToken;
    table->ScheduleLocal = AppleNotification_ScheduleLocal;
    table->GetScheduled = AppleNotification_GetScheduled;
    table->Cancel = AppleNotification_Cancel;
    table->CancelAllLocals = AppleNotification_CancelAllLocals;
    return table;
}

// The whole leading number: reading only its first digit would take "10.3"
// for version 1 and treat every two-digit system as older than 8.
int AppleNotification_MajorSystemVersion()
{
    ZOR::String8 version;
    ZOR::DeviceLocale::getSystemVersion(version);
    const char* text = version.cStr();
    if (text == nullptr || *text < '0' || *text > '9')
        return 0;
    const long major = std::strtol(text, nullptr, 10);
    return major > 0 && major < 1000 ? static_cast<int>(major) : 0;
}

void AppleNotification_Register()
{
    // The device is asked on the main thread.
    if (!ZOR::ShellRunLoop::isMainThread())
    {
        Common_CallMainThreadFunction([](void*) { AppleNotification_Register(); }, nullptr);
        return;
    }
    Common_Log(MSDK_LOG_TRACE, "[Notification] Registering, should display popup the 1st time");
    if (AppleNotification_MajorSystemVersion() >= 8)
        ZOR::NotificationCenter::registerUserNotificationSettings(7);
    else
        Common_Log(MSDK_LOG_TRACE, "[Notification] nothing to do on iOS<8.0");
}

void AppleNotification_RegisterForPush()
{
    // The device is asked on the main thread (the init thread refreshes the
    // registration, a worker waiting for the token may ask for one).
    if (!ZOR::ShellRunLoop::isMainThread())
    {
        Common_CallMainThreadFunction([](void*) { AppleNotification_RegisterForPush(); }, nullptr);
        return;
    }
    if (AppleNotification_MajorSystemVersion() < 8 || ZOR::NotificationCenter::currentAllowedTypes() != 0)
        ZOR::NotificationCenter::registerForRemoteNotifications();
    else
        Common_Log(MSDK_LOG_DEBUG, "[Notification] Notifications disabled by user, not registering");
}

void AppleNotification_RegisterPushCallback(msdk_PushCallback callback)
{
    AppleNotificationState& s = AppleNotificationGlobals();
    s.pushCallback = callback;
    AppleNotificationDeliver(s.pushNotifications, s.hasPush, -1);
}

bool AppleNotification_IsRegisteredForPush()
{
    std::string state;
    return Init::s_UserPreferences.GetValue(MSDK_PUSH_NOTIFICATION_REGISTRATION_STATE, state);
}

char* AppleNotification_GetToken()
{
    AppleNotificationState& s = AppleNotificationGlobals();
    auto tokenCopy = [&s]() -> char*
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        return s.hasToken ? AppleNotificationCopy(s.token) : nullptr;
    };
    std::string state;
    if (!Init::s_UserPreferences.GetValue(MSDK_PUSH_NOTIFICATION_REGISTRATION_STATE, state))
        return tokenCopy();
    if (state == "1")
        Notification_RegisterForPush();
    // The token arrives on the main thread: never wait there.
    if (ZOR::ShellRunLoop::isMainThread())
        return tokenCopy();
    const unsigned int limit = s.tokenWaitMs;
    for (unsigned int waited = 0;; waited += 100)
    {
        if (char* token = tokenCopy())
            return token;
        if (waited >= limit)
        {
            Common_LogT("Pn", MSDK_LOG_WARNING, "Notification token still missing after %u ms", limit);
            return nullptr;
        }
        MiliSleep(100);
    }
}

void AppleNotification_ScheduleLocal(msdk_LocalNotification* notification)
{
    const msdk_LocalNotificationRecord* record = notification != nullptr ? notification->record : nullptr;
    if (record == nullptr)
        return;
    UILocalNotification platform;
    if (record->fireDate != nullptr)
        platform.fireDate = AppleNotificationCheckedDate(record->fireDate);
    else if (record->fireTime != 0)
        platform.fireDate = AppleNotificationLocalDate(std::time(nullptr) + static_cast<std::time_t>(record->fireTime));
    platform.alertBody = AppleNotificationText(record->body);
    platform.alertAction = AppleNotificationText(record->title);
    platform.soundName = AppleNotificationText(record->soundName);
    platform.alertLaunchImage = AppleNotificationText(record->launchImage);
    platform.hasAction = record->displayed;
    platform.repeatInterval = AppleNotificationCalendarUnit(record->repeat);
    platform.userInfo = record->extras;
    platform.applicationIconBadgeNumber = static_cast<ZOR::i64>(ZOR::LocalNotifications::getPendingCount()) + 1;
    ZOR::LocalNotifications::scheduleNotification(platform);
}

msdk_LocalNotificationArray* AppleNotification_GetScheduled()
{
    const std::vector<UILocalNotification> scheduled = ZOR::LocalNotifications::scheduledNotifications();
    msdk_LocalNotificationArray* array = new msdk_LocalNotificationArray{};
    array->count = static_cast<unsigned int>(scheduled.size());
    array->notifications = new msdk_LocalNotification*[scheduled.size() + 1];
    for (size_t i = 0; i < scheduled.size(); ++i)
    {
        const UILocalNotification& platform = scheduled[i];
        msdk_LocalNotification* notification = Notification_CreateLocal();
        msdk_LocalNotificationRecord* record = notification->record;
        if (!platform.alertBody.empty())
            record->body = AppleNotificationCopy(platform.alertBody);
        if (!platform.alertAction.empty())
            record->title = AppleNotificationCopy(platform.alertAction);
        if (!platform.alertLaunchImage.empty())
            record->launchImage = AppleNotificationCopy(platform.alertLaunchImage);
        if (!platform.soundName.empty())
            record->soundName = AppleNotificationCopy(platform.soundName);
        record->displayed = platform.hasAction;
        record->extras = platform.userInfo;
        record->platform = std::make_unique<UILocalNotification>(platform);
        array->notifications[i] = notification;
    }
    return array;
}

bool AppleNotification_Cancel(msdk_LocalNotification* notification)
{
    const msdk_LocalNotificationRecord* record = notification != nullptr ? notification->record : nullptr;
    if (record == nullptr || record->platform == nullptr)
        return false;
    ZOR::LocalNotifications::cancel(record->platform->id);
    return true;
}

void AppleNotification_CancelAllLocals()
{
    ZOR::LocalNotifications::cancelAll();
}

void AppleNotification_OnRegisterSuccess(const NSData* data)
{
    Common_LogT("Pn", MSDK_LOG_TRACE, "[Notification] Registration success");
    if (data == nullptr || data->bytes == nullptr)
        return;
    std::string description = ZOR::NotificationCenter::describeToken(data->bytes, data->length);
    // The token identifies the device to the push service: never logged.
    Common_LogT("Pn", MSDK_LOG_DEBUG, "AppleNotification_OnRegisterSuccess: original token (%u bytes)", data->length);
    size_t first = description.find_first_not_of("<>");
    size_t last = description.find_last_not_of("<>");
    description = first == std::string::npos ? std::string() : description.substr(first, last - first + 1);
    std::string token;
    for (char c : description)
        if (c != ' ')
            token += c;
    AppleNotificationState& s = AppleNotificationGlobals();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.token = token;
        s.hasToken = true;
    }
    Init::s_UserPreferences.UpdateKey(MSDK_PUSH_NOTIFICATION_REGISTRATION_STATE, "1");
    Init::s_UserPreferences.Persist();
    Common_LogT("Pn", MSDK_LOG_TRACE, "AppleNotification_OnRegisterSuccess: token received (%u characters)",
                static_cast<unsigned int>(token.size()));
    // A registration still running keeps the record: this token is not sent.
    StartThread(s.thread, &AppleRegisterDeviceThread, nullptr, 0, "MSDK thread");
}

void AppleNotification_OnRegisterFail(const NSError* error)
{
    Common_Log(MSDK_LOG_TRACE, "Device failed to register for push notifications : %s",
               error != nullptr && error->localizedDescription != nullptr ? error->localizedDescription : "");
}

void AppleNotification_OnLaunch(const NSDictionary* options)
{
    if (options == nullptr)
        return;
    if (const json_value* remote =
            AppleNotificationMember(options->values, "UIApplicationLaunchOptionsRemoteNotificationKey"))
        AppleNotification_ProcessPush(remote, 0);
    if (options->localNotification != nullptr)
        AppleNotification_ProcessLocal(options->localNotification, 0);
}

void AppleNotification_OnRemote(const NSDictionary* payload)
{
    if (payload != nullptr)
        AppleNotification_ProcessPush(payload->values, -1);
}

void AppleNotification_ProcessPush(const json_value* payload, int state)
{
    AppleNotificationState& s = AppleNotificationGlobals();
    std::string url, title, alert;
    bool hasUrl = false, hasAlert = false, hasTitle = false;
    std::string custom = "[{";
    bool hasCustom = false;
    bool tooDeep = false;
    const unsigned int count = payload != nullptr && payload->type == json_object ? payload->u.object.length : 0;
    for (unsigned int i = 0; i < count; ++i)
    {
        const json_object_entry& entry = payload->u.object.values[i];
        if (std::strcmp(entry.name, "url") == 0)
            hasUrl = AppleNotificationString(entry.value, url);
        else if (std::strcmp(entry.name, "aps") == 0)
            hasAlert = AppleNotificationString(AppleNotificationMember(entry.value, "alert"), alert) || hasAlert;
        else if (std::strcmp(entry.name, "title") == 0)
            hasTitle = AppleNotificationString(entry.value, title);
        else
        {
            custom += AppleNotificationQuote(entry.name, entry.name_length) + ":";
            if (!AppleNotification_ProcessCustom(entry.value, custom))
            {
                Common_LogT("Pn", MSDK_LOG_WARNING, "Push payload nested deeper than %d levels: custom entries dropped",
                            kAppleNotificationMaxDepth);
                tooDeep = true;
                continue;
            }
            hasCustom = true;
        }
    }
    if (hasCustom && !tooDeep)
    {
        custom.back() = '}';
        custom += ']';
        if (!s.hasPush)
        {
            s.pushNotifications = custom;
            s.hasPush = true;
        }
        AppleNotificationDeliver(s.pushNotifications, s.hasPush, state);
    }
    if (state == 0 && hasAlert)
        ZOR::AlertView::show(hasTitle ? title.c_str() : "", alert.c_str(), "OK", nullptr, nullptr);
    if (state == 0 && hasUrl)
    {
        // A payload can only send the player to a web page.
        if (!AppleNotificationIsWebUrl(url.c_str()) || !ZOR::URLOpener::openURL(url.c_str()))
            Common_Log(MSDK_LOG_ERROR, "error while opening url");
    }
    ZOR::LocalNotifications::setApplicationBadgeNumber(0);
}

void AppleNotification_ProcessLocal(const UILocalNotification* notification, int state)
{
    if (notification == nullptr)
        return;
    AppleNotificationState& s = AppleNotificationGlobals();
    std::string text = "[{";
    auto member = [&text](const char* name, const std::string& value)
    { text += AppleNotificationQuote(name) + ":" + AppleNotificationQuote(value.c_str()) + ","; };
    if (!notification->alertAction.empty())
        member("title", notification->alertAction);
    if (!notification->alertBody.empty())
        member("body", notification->alertBody);
    if (!notification->alertLaunchImage.empty())
        member("icon", notification->alertLaunchImage);
    const std::string date = AppleNotificationCheckedDate(notification->fireDate.c_str());
    if (!date.empty())
    {
        std::tm parts{};
        strptime(date.c_str(), "%Y-%m-%d %H:%M:%S", &parts);
        char formatted[40];
        std::strftime(formatted, sizeof(formatted), "%Y-%m-%d %H:%M:%S %p", &parts);
        member("date", formatted);
    }
    if (!notification->soundName.empty())
        member("sound", notification->soundName);
    if (!notification->userInfo.empty())
    {
        text += "\"custom\":{";
        for (const auto& entry : notification->userInfo)
            text +=
                AppleNotificationQuote(entry.first.c_str()) + ":" + AppleNotificationQuote(entry.second.c_str()) + ",";
        AppleNotificationClose(text, '}');
        text += ',';
    }
    AppleNotificationClose(text, '}');
    text += ']';
    if (!s.hasLocal)
    {
        s.localNotifications = text;
        s.hasLocal = true;
    }
    AppleNotificationDeliver(s.localNotifications, s.hasLocal, state);
}

void AppleNotification_OnLocal(const UILocalNotification* notification)
{
    AppleNotification_ProcessLocal(notification, -1);
    ZOR::LocalNotifications::setApplicationBadgeNumber(0);
    std::vector<UILocalNotification> scheduled = ZOR::LocalNotifications::scheduledNotifications();
    if (scheduled.empty())
        return;
    ZOR::LocalNotifications::cancelAll();
    ZOR::i64 badge = 1;
    for (UILocalNotification& again : scheduled)
    {
        again.applicationIconBadgeNumber = badge++;
        ZOR::LocalNotifications::scheduleNotification(again);
    }
}

void AppleNotification_SetTokenWaitLimit(unsigned int milliseconds)
{
    AppleNotificationGlobals().tokenWaitMs = milliseconds;
}

std::string AppleNotification_WaitingPushPayload()
{
    return AppleNotificationGlobals().pushNotifications;
}

std::string AppleNotification_WaitingLocalPayload()
{
    return AppleNotificationGlobals().localNotifications;
}

void AppleNotification_Reset()
{
    AppleNotificationState& s = AppleNotificationGlobals();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.token.clear();
        s.hasToken = false;
    }
    s.pushCallback = nullptr;
    s.pushNotifications.clear();
    s.hasPush = false;
    s.localNotifications.clear();
    s.hasLocal = false;
}
} // namespace Notifications
} // namespace MobileSDKAPI
