#include "common/ios/FlurryBindings.h"

#include "common/Init.h"
#include "common/MainThread.h"
#include "common/SDKLog.h"
#include "common/SDKThread.h"
#include "common/db/KeyValueTable.h"
#include "common/ios/Device.h"
#include "platform/analytics/AnalyticsClient.h"

namespace MobileSDKAPI
{
namespace FlurryBindings
{
namespace
{
struct FlurryEventRecord
{
    std::string name;
    std::map<std::string, std::string> parameters;
    bool timed = false;
    bool hasParameters = false;
};

void FlurryStartAction(void* param)
{
    std::string* key = static_cast<std::string*>(param);
    if (key != nullptr)
    {
        ZOR::AnalyticsClient::setCrashReportingEnabled(true);
        if (const char* uid = DeviceUID())
            ZOR::AnalyticsClient::setUserId(uid);
        ZOR::AnalyticsClient::startSession(key->c_str());
    }
    delete key;
}

void FlurryEventAction(void* param)
{
    FlurryEventRecord* record = static_cast<FlurryEventRecord*>(param);
    ZOR::AnalyticsClient::logEvent(record->name.c_str(), record->parameters, record->timed);
    delete record;
}

void FlurryEndEventAction(void* param)
{
    FlurryEventRecord* record = static_cast<FlurryEventRecord*>(param);
    ZOR::AnalyticsClient::endTimedEvent(record->name.c_str(), record->hasParameters ? &record->parameters : nullptr);
    delete record;
}

// The complete elements of a parameter array, in order; a repeated key keeps
// its last value. Incomplete elements are logged and skipped.
std::map<std::string, std::string> FlurryParameters(const PointerArray_msdk_key_value* keyValues, bool debugLines)
{
    std::map<std::string, std::string> parameters;
    if (keyValues == nullptr || keyValues->elements == nullptr)
        return parameters;
    for (unsigned int i = 0; i < keyValues->count; ++i)
    {
        const msdk_key_value* element = keyValues->elements[i];
        if (element == nullptr)
        {
            Common_Log(MSDK_LOG_TRACE, "Element at index %d is NULL", static_cast<int>(i));
            continue;
        }
        if (element->key == nullptr)
        {
            Common_Log(MSDK_LOG_TRACE, "Key at index %d is NULL", static_cast<int>(i));
            continue;
        }
        if (element->value == nullptr)
        {
            Common_Log(MSDK_LOG_TRACE, "The value associated to the key %s is NULL", element->key);
            continue;
        }
        if (debugLines)
        {
            Common_Log(MSDK_LOG_DEBUG, "[Analytics] address key : %p", static_cast<const void*>(element->key));
            Common_Log(MSDK_LOG_DEBUG, "[Analytics] address value : %p", static_cast<const void*>(element->value));
            Common_Log(MSDK_LOG_DEBUG, "[Analytics] value key : %s", element->key);
            Common_Log(MSDK_LOG_DEBUG, "[Analytics] value : %s", element->value);
        }
        parameters[element->key] = element->value;
        if (debugLines)
            Common_Log(MSDK_LOG_DEBUG, "[Analytics] Adding key : %s and value : %s to Flurry", element->key,
                       element->value);
    }
    return parameters;
}

void FlurryTrack(const char* name, const PointerArray_msdk_key_value* keyValues, signed char timed, bool debugLines)
{
    if (keyValues == nullptr)
    {
        FlurryLogEvent(name, std::map<std::string, std::string>(), false);
        return;
    }
    if (debugLines)
    {
        Common_Log(MSDK_LOG_DEBUG, "[Analytics] param count = %d", static_cast<int>(keyValues->count));
        Common_Log(MSDK_LOG_DEBUG, "[Analytics] elem address = %p", static_cast<const void*>(keyValues->elements));
    }
    FlurryLogEvent(name, FlurryParameters(keyValues, debugLines), timed == 1);
}
} // namespace

msdk_TrackingInterface* Flurry_CreateInstance()
{
    msdk_TrackingInterface* table = new msdk_TrackingInterface{};
    table->Init = Flurry_Init;
    table->TrackEvent = Flurry_TrackEvent;
    table->TrackTypedEvent = Flurry_TrackTypedEvent;
    table->EndTimedEvent = Flurry_EndTimedEvent;
    table->Stop = nullptr;
    table->CreateInstance = Flurry_CreateInstance;
    return table;
}

void Flurry_Init()
{
    // The application key is a secret of the product: only its presence is logged.
    std::string key;
    const bool found = Init::s_ProductPreferences.GetValue(MSDK_FLURRY_APP_ID, key);
    Common_Log(MSDK_LOG_DEBUG, "Tracking ID for flurry : %s", found ? "(set)" : "(none)");
    FlurrySetLogEnabled(Init::s_mode == 1);
    FlurryStartNewSession(found ? key.c_str() : nullptr);
}

void Flurry_TrackEvent(const char* name, const PointerArray_msdk_key_value* keyValues, signed char timed)
{
    FlurryTrack(name, keyValues, timed, true);
}

void Flurry_TrackTypedEvent(const char* name, const PointerArray_msdk_key_value* keyValues,
                            const PointerArray_msdk_key_value_s32*, const PointerArray_msdk_key_value_u32*,
                            const PointerArray_msdk_key_value_float*, signed char timed)
{
    FlurryTrack(name, keyValues, timed, false);
}

void Flurry_EndTimedEvent(const char* name, const PointerArray_msdk_key_value* keyValues)
{
    FlurryEndTimedEvent(name, FlurryParameters(keyValues, false));
}

void FlurryStartNewSession(const char* key)
{
    Common_CallMainThreadFunction(&FlurryStartAction, key != nullptr ? new std::string(key) : nullptr);
}

void FlurryLogEvent(const char* name, const std::map<std::string, std::string>& parameters, bool timed)
{
    if (name == nullptr)
        return;
    if (parameters.empty())
    {
        ZOR::AnalyticsClient::logEvent(name);
        return;
    }
    FlurryEventRecord* record = new FlurryEventRecord;
    record->name = name;
    for (const auto& pair : parameters)
        Common_Log(MSDK_LOG_DEBUG, "[Analytics] Sending key : %s and value : %s trough Flurry", pair.first.c_str(),
                   pair.second.c_str());
    record->parameters = parameters;
    record->hasParameters = true;
    record->timed = timed;
    Common_CallMainThreadFunction(&FlurryEventAction, record);
    Common_Log(MSDK_LOG_DEBUG, "[Analytics] Event sent to Flurry");
}

void FlurryEndTimedEvent(const char* name, const std::map<std::string, std::string>& parameters)
{
    if (name == nullptr)
        return;
    FlurryEventRecord* record = new FlurryEventRecord;
    record->name = name;
    record->parameters = parameters;
    record->hasParameters = !parameters.empty();
    Common_CallMainThreadFunction(&FlurryEndEventAction, record);
}

void FlurrySetLogEnabled(bool enabled)
{
    ZOR::AnalyticsClient::setDebugLogEnabled(enabled);
}
} // namespace FlurryBindings
} // namespace MobileSDKAPI
