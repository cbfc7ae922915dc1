#pragma once

// The SDK's ads manager: per ad id, the preload result and the player's
// actions (clicked, collapsed, dismissed) reported by the ads service's
// listener. Ads are known only once added; reports for unknown ids are
// ignored.

#include "common/RequestPool.h"
#include "common/SDKThread.h"
#include "common/SDKTypes.h"
#include "common/db/KeyValueTable.h"

#include <map>
#include <string>
#include <vector>

enum msdk_AdEvent : int
{
    MSDK_AD_CLICKED = 0,
    MSDK_AD_COLLAPSED = 1,
    MSDK_AD_DISMISSED = 2,
};

using msdk_AdType = int;

// The currency reward of an ad (no operation of this system pays one).
struct msdk_CurrencyResult;

struct msdk_AdInterface
{
    unsigned int eventCount = 0;
    msdk_AdEvent* events = nullptr; // in arrival order, created on the first event
    msdk_Status status = MSDK_NOT_ALLOCATED;
    msdk_Result result = MSDK_SUCCESS;
    bool active = false; // set by a click, cleared by a dismissal
};

namespace MobileSDKAPI
{
class AdsManager
{
public:
    AdsManager();
    ~AdsManager();
    AdsManager(const AdsManager&) = delete;
    AdsManager& operator=(const AdsManager&) = delete;

    void UpdatePreloadAd(signed char id, msdk_Result result);
    void UpdateAdEvents(signed char id, msdk_AdEvent event);

    // Makes an ad known under an id (the manager owns the record).
    void AddAd(signed char id, msdk_AdInterface* ad);
    // The record of an ad id, or null.
    msdk_AdInterface* GetAd(signed char id);
    // A copy of an ad's events, taken under the lock.
    std::vector<msdk_AdEvent> GetAdEvents(signed char id);
    unsigned int GetAdTypeCount(msdk_AdType type) const;
    // Forgets every ad (tests).
    void Clear();

    static AdsManager s_manager;
    // The ads' persisted settings (the database's "AdsPreferences" table).
    static AdsPreferences s_preferences;

private:
    // Preload and currency requests (kept for the services that start them).
    RequestPool<msdk_Result, static_cast<msdk_RequestType>(22)> m_preloadRequests{8};
    RequestPool<msdk_CurrencyResult*, static_cast<msdk_RequestType>(24)> m_currencyRequests{8};
    CriticalSectionStruct m_eventsLock;
    CriticalSectionStruct m_secondLock;
    std::map<msdk_AdType, unsigned int> m_adTypeCounts;
    std::map<signed char, msdk_AdInterface*> m_ads;
};
} // namespace MobileSDKAPI

// The ads' configuration: counts by text for each of the four kinds of
// setting the ads services read. Nothing of this system fills it.
struct msdk_AdsConfig
{
    std::map<std::string, unsigned int> placements;
    std::map<std::string, unsigned int> frequencies;
    std::map<std::string, unsigned int> rewards;
    std::map<std::string, unsigned int> limits;
};
extern msdk_AdsConfig adsConfig;

void Ad_UpdatePreload(signed char id, msdk_Result result);
void Ad_UpdateEvents(signed char id, msdk_AdEvent event);
