// The SDK's analytics front and its binding to the device's analytics client
// (events reach the client's recorder on the main thread), and the ads
// manager's record of preload results and ad events.

#include "SdkTestSupport.h"
#include "common/Init.h"
#include "common/SDKAdsManager.h"
#include "common/SDKAnalytics.h"
#include "platform/analytics/AnalyticsClient.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
using ZOR::AnalyticsClient::Call;

class AnalyticsFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZOR::ShellRunLoop::setMainThread();
        m_home = std::make_unique<SdkTest::SdkHome>();
        Analytics_Clear();
        ZOR::AnalyticsClient::reset();
        ZOR::ShellRunLoop::main().runHandOvers();
        Common_SetMinimalLogLvl(MSDK_LOG_DEBUG);
        ZOR::PlatformLog::startCapture();
        m_logs.clear();
    }
    void TearDown() override
    {
        ZOR::PlatformLog::stopCapture();
        Common_SetMinimalLogLvl(MSDK_LOG_ERROR);
        Analytics_Clear();
        SdkTest::removeProductPreference(MSDK_FLURRY_APP_ID);
        m_home.reset();
    }

    // The client's calls once the main thread has run what was handed over.
    static std::vector<Call> pumped()
    {
        ZOR::ShellRunLoop::main().runHandOvers();
        return ZOR::AnalyticsClient::recorded();
    }

    std::unique_ptr<SdkTest::SdkHome> m_home;
    SdkTest::LogLines m_logs;
};

msdk_key_value* keyValue(const char* key, const char* value)
{
    static std::vector<std::unique_ptr<msdk_key_value>> s_keep;
    s_keep.push_back(
        std::make_unique<msdk_key_value>(msdk_key_value{const_cast<char*>(key), const_cast<char*>(value)}));
    return s_keep.back().get();
}

TEST_F(AnalyticsFixture, WithoutApplicationKeyEventsReachNoService)
{
    SdkTest::removeProductPreference(MSDK_FLURRY_APP_ID);
    Analytics_ActivateFlurry();
    EXPECT_TRUE(m_logs.contains("[Flurry] No Flurry app id found"));
    EXPECT_TRUE(MobileSDKAPI::Tracking::trackingServices.empty());
    Analytics_TrackCustomEvent("custom.Level.Start", nullptr, 0);
    EXPECT_TRUE(pumped().empty());
}

TEST_F(AnalyticsFixture, SessionStartsOnTheMainThreadWithoutLoggingTheKey)
{
    // A key that is present starts the session, even an empty one.
    for (const char* key : {"K3YV4LU3", ""})
    {
        SCOPED_TRACE(key);
        Analytics_Clear();
        ZOR::AnalyticsClient::reset();
        m_logs.clear();
        SdkTest::setProductPreference(MSDK_FLURRY_APP_ID, key);
        Analytics_ActivateFlurry();
        Analytics_Init();
        // Handed over, never run inside the call.
        EXPECT_EQ(ZOR::AnalyticsClient::recorded().size(), 1u); // the debug-log switch only
        const std::vector<Call> calls = pumped();
        ASSERT_EQ(calls.size(), 4u);
        EXPECT_EQ(calls[0].kind, Call::DebugLog);
        EXPECT_FALSE(calls[0].timed);
        EXPECT_EQ(calls[1].kind, Call::CrashReporting);
        EXPECT_EQ(calls[2].kind, Call::SetUserId);
        EXPECT_FALSE(calls[2].name.empty());
        EXPECT_EQ(calls[3].kind, Call::StartSession);
        EXPECT_EQ(calls[3].name, key);
        EXPECT_TRUE(m_logs.contains("Tracking ID for flurry : (set)"));
    }
    EXPECT_FALSE(m_logs.containsText("K3YV4LU3"));
}

TEST_F(AnalyticsFixture, ReplacedTablesStayTheCallers)
{
    static int s_tracked = 0;
    s_tracked = 0;
    static msdk_TrackingInterface s_first{};
    msdk_TrackingInterface* second = new msdk_TrackingInterface{};
    second->TrackEvent = [](const char*, const PointerArray_msdk_key_value*, signed char) { ++s_tracked; };
    Analytics_RegisterInterface(MSDK_FLURRY, &s_first);
    // The static table is replaced, not freed.
    Analytics_RegisterInterface(MSDK_FLURRY, second);
    Analytics_RegisterInterface(MSDK_FLURRY, nullptr);
    Analytics_TrackEvent("custom.Level.Start", nullptr, 0);
    EXPECT_EQ(s_tracked, 1);
    Analytics_RegisterInterface(MSDK_FLURRY, &s_first);
    Analytics_TrackEvent("custom.Level.Start", nullptr, 0);
    EXPECT_EQ(s_tracked, 1);
    Analytics_Clear();
    delete second;
}

TEST_F(AnalyticsFixture, EventsCarryTheirCompleteParameters)
{
    SdkTest::setProductPreference(MSDK_FLURRY_APP_ID, "key");
    Analytics_ActivateFlurry();
    ZOR::AnalyticsClient::reset();

    // By name only: logged at once, on the calling thread.
    std::thread([] { Analytics_TrackCustomEvent("custom.Menu.Open", nullptr, 1); }).join();
    std::vector<Call> calls = ZOR::AnalyticsClient::recorded();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].name, "custom.Menu.Open");
    EXPECT_FALSE(calls[0].hasParameters);
    EXPECT_FALSE(calls[0].timed);

    // Incomplete elements are skipped and logged; a repeated key keeps its
    // last value; the event waits for the main thread.
    msdk_key_value* elements[] = {keyValue("level", "3"), keyValue("mode", nullptr), nullptr,
                                  keyValue(nullptr, "x"), keyValue("level", "4"),    keyValue("hero", "Lya")};
    const PointerArray_msdk_key_value array{6, elements};
    ZOR::AnalyticsClient::reset();
    Analytics_TrackEvent("custom.Level.End", &array, 1);
    EXPECT_TRUE(ZOR::AnalyticsClient::recorded().empty());
    calls = pumped();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(calls[0].timed);
    const std::map<std::string, std::string> expected{{"hero", "Lya"}, {"level", "4"}};
    EXPECT_EQ(calls[0].parameters, expected);
    EXPECT_TRUE(m_logs.contains("The value associated to the key mode is NULL"));
    EXPECT_TRUE(m_logs.contains("Element at index 2 is NULL"));
    EXPECT_TRUE(m_logs.contains("Key at index 3 is NULL"));

    // A null name reaches no service.
    Analytics_TrackCustomEvent(nullptr, &array, 0);
    EXPECT_TRUE(m_logs.contains("Enter Analytics_TrackCustomEvent((null), p_keyValues, 0)"));
    EXPECT_TRUE(m_logs.contains("Event name is NULL"));
    EXPECT_EQ(pumped().size(), 1u);
}

TEST(AdsManager, RecordsReportsOfKnownAdsOnly)
{
    MobileSDKAPI::AdsManager& manager = MobileSDKAPI::AdsManager::s_manager;
    manager.Clear();
    EXPECT_EQ(manager.GetAdTypeCount(1), 0u);
    EXPECT_EQ(manager.GetAdTypeCount(4), 0u);
    EXPECT_EQ(manager.GetAdTypeCount(7), 0u);
    // The ads configuration exists from start-up, empty.
    EXPECT_TRUE(adsConfig.placements.empty() && adsConfig.frequencies.empty() && adsConfig.rewards.empty() &&
                adsConfig.limits.empty());

    // Unknown ids change nothing.
    Ad_UpdatePreload(5, MSDK_SUCCESS);
    Ad_UpdateEvents(5, MSDK_AD_CLICKED);
    EXPECT_EQ(manager.GetAd(5), nullptr);

    manager.AddAd(5, new msdk_AdInterface);
    Ad_UpdatePreload(5, MSDK_NETWORK_ERROR);
    const msdk_AdInterface* ad = manager.GetAd(5);
    ASSERT_NE(ad, nullptr);
    EXPECT_EQ(ad->status, MSDK_ENDED);
    EXPECT_EQ(ad->result, MSDK_NETWORK_ERROR);

    Ad_UpdateEvents(5, MSDK_AD_CLICKED);
    EXPECT_TRUE(ad->active);
    Ad_UpdateEvents(5, MSDK_AD_COLLAPSED);
    Ad_UpdateEvents(5, MSDK_AD_DISMISSED);
    const std::vector<msdk_AdEvent> expected{MSDK_AD_CLICKED, MSDK_AD_COLLAPSED, MSDK_AD_DISMISSED};
    EXPECT_EQ(manager.GetAdEvents(5), expected);
    EXPECT_FALSE(ad->active);
    manager.Clear();
}
} // namespace
