#include "common/SDKAnalytics.h"

#include "common/Init.h"
#include "common/SDKLog.h"
#include "common/db/KeyValueTable.h"
#include "common/ios/FlurryBindings.h"

#include <vector>

std::map<msdk_Service, msdk_TrackingInterface*> MobileSDKAPI::Tracking::trackingServices;

namespace
{
// A service is switched off only by an entry that says so.
bool AnalyticsServiceEnabled(msdk_Service service)
{
    const auto it = MobileSDKAPI::Init::s_services.find(service);
    return it == MobileSDKAPI::Init::s_services.end() || it->second;
}

bool AnalyticsHasProductPreference(const char* key)
{
    std::string value;
    return MobileSDKAPI::Init::s_ProductPreferences.GetValue(key, value);
}

// Tables taken out of the front are never freed: a caller's may be static or
// still in use. They stay listed, so that the front's own stay reachable.
std::vector<msdk_TrackingInterface*>& AnalyticsReplacedTables()
{
    static std::vector<msdk_TrackingInterface*>& s_replaced = *new std::vector<msdk_TrackingInterface*>;
    return s_replaced;
}
} // namespace

void Analytics_ActivateFlurry()
{
    if (!AnalyticsServiceEnabled(MSDK_FLURRY))
        return;
    if (!AnalyticsHasProductPreference(MSDK_FLURRY_APP_ID))
    {
        Common_Log(MSDK_LOG_WARNING, "[Flurry] No Flurry app id found");
        return;
    }
    Analytics_RegisterInterface(MSDK_FLURRY, MobileSDKAPI::FlurryBindings::Flurry_CreateInstance());
}

void Analytics_RegisterInterface(msdk_Service service, msdk_TrackingInterface* table)
{
    if (table == nullptr)
        return;
    msdk_TrackingInterface*& slot = MobileSDKAPI::Tracking::trackingServices[service];
    if (slot != nullptr && slot != table)
        AnalyticsReplacedTables().push_back(slot);
    slot = table;
}

void Analytics_Init()
{
    Common_Log(MSDK_LOG_TRACE, "Enter Analytics::Init()");
    for (const auto& service : MobileSDKAPI::Tracking::trackingServices)
        if (service.second->Init != nullptr)
            service.second->Init();
    Common_Log(MSDK_LOG_TRACE, "Leave Analytics::Init");
}

void Analytics_TrackEvent(const char* name, const PointerArray_msdk_key_value* keyValues, signed char timed)
{
    if (name == nullptr)
        Common_Log(MSDK_LOG_TRACE, "Event name is NULL");
    else
    {
        Common_Log(MSDK_LOG_TRACE, "Enter Analytics_TrackEvent(%s, p_keyValues, %d)", name, timed);
        for (const auto& service : MobileSDKAPI::Tracking::trackingServices)
            if (service.second->TrackEvent != nullptr)
                service.second->TrackEvent(name, keyValues, timed);
    }
    Common_Log(MSDK_LOG_TRACE, "Leave Analytics_TrackEvent");
}

void Analytics_TrackCustomEvent(const char* name, const PointerArray_msdk_key_value* keyValues, signed char timed)
{
    Common_Log(MSDK_LOG_TRACE, "Enter Analytics_TrackCustomEvent(%s, p_keyValues, %d)",
               name != nullptr ? name : "(null)", timed);
    Analytics_TrackEvent(name, keyValues, timed);
    Common_Log(MSDK_LOG_TRACE, "Leave Analytics_TrackCustomEvent");
}

void Analytics_Stop()
{
    for (const auto& service : MobileSDKAPI::Tracking::trackingServices)
        if (service.second->Stop != nullptr)
            service.second->Stop();
}

void Analytics_Clear()
{
    for (auto& service : MobileSDKAPI::Tracking::trackingServices)
        AnalyticsReplacedTables().push_back(service.second);
    MobileSDKAPI::Tracking::trackingServices.clear();
}
