#include "common/SDKAdsManager.h"

#include "common/SDKMemory.h"

namespace MobileSDKAPI
{
AdsPreferences AdsManager::s_preferences;
AdsManager AdsManager::s_manager;

AdsManager::AdsManager() : m_adTypeCounts{{1, 0u}, {4, 0u}, {7, 0u}} {}

AdsManager::~AdsManager()
{
    Clear();
}

void AdsManager::UpdatePreloadAd(signed char id, msdk_Result result)
{
    CriticalSectionEnter(m_eventsLock);
    const auto it = m_ads.find(id);
    if (it != m_ads.end())
    {
        it->second->result = result;
        it->second->status = MSDK_ENDED;
    }
    CriticalSectionLeave(m_eventsLock);
}

void AdsManager::UpdateAdEvents(signed char id, msdk_AdEvent event)
{
    CriticalSectionEnter(m_eventsLock);
    const auto it = m_ads.find(id);
    if (it != m_ads.end())
    {
        msdk_AdInterface* ad = it->second;
        if (event == MSDK_AD_DISMISSED)
            ad->active = false;
        else if (event == MSDK_AD_CLICKED)
            ad->active = true;
        msdk_AdEvent* grown =
            static_cast<msdk_AdEvent*>(msdk_Realloc(ad->events, (ad->eventCount + 1) * sizeof(msdk_AdEvent)));
        if (grown != nullptr)
        {
            ad->events = grown;
            ad->events[ad->eventCount++] = event;
        }
    }
    CriticalSectionLeave(m_eventsLock);
}

void AdsManager::AddAd(signed char id, msdk_AdInterface* ad)
{
    if (ad == nullptr)
        return;
    CriticalSectionEnter(m_eventsLock);
    msdk_AdInterface*& slot = m_ads[id];
    if (slot != nullptr && slot != ad)
    {
        msdk_Free(slot->events);
        delete slot;
    }
    slot = ad;
    CriticalSectionLeave(m_eventsLock);
}

msdk_AdInterface* AdsManager::GetAd(signed char id)
{
    CriticalSectionEnter(m_eventsLock);
    const auto it = m_ads.find(id);
    msdk_AdInterface* ad = it != m_ads.end() ? it->second : nullptr;
    CriticalSectionLeave(m_eventsLock);
    return ad;
}

std::vector<msdk_AdEvent> AdsManager::GetAdEvents(signed char id)
{
    std::vector<msdk_AdEvent> events;
    CriticalSectionEnter(m_eventsLock);
    const auto it = m_ads.find(id);
    if (it != m_ads.end() && it->second->events != nullptr)
        events.assign(it->second->events, it->second->events + it->second->eventCount);
    CriticalSectionLeave(m_eventsLock);
    return events;
}

unsigned int AdsManager::GetAdTypeCount(msdk_AdType type) const
{
    const auto it = m_adTypeCounts.find(type);
    return it != m_adTypeCounts.end() ? it->second : 0;
}

void AdsManager::Clear()
{
    CriticalSectionEnter(m_eventsLock);
    for (auto& ad : m_ads)
    {
        msdk_Free(ad.second->events);
        delete ad.second;
    }
    m_ads.clear();
    CriticalSectionLeave(m_eventsLock);
}
} // namespace MobileSDKAPI

msdk_AdsConfig adsConfig;

void Ad_UpdatePreload(signed char id, msdk_Result result)
{
    MobileSDKAPI::AdsManager::s_manager.UpdatePreloadAd(id, result);
}

void Ad_UpdateEvents(signed char id, msdk_AdEvent event)
{
    MobileSDKAPI::AdsManager::s_manager.UpdateAdEvents(id, event);
}
