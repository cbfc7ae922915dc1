#include "CrossPromotionNewsLibrary.h"
#include "InfoBadgeManager.h"
#include "SlideInAnimator.h"
#include "UrgentNewsManager.h"
#include "adapters/Adapter_CrossPromotion_iOS/Adapter_CrossPromotion_iOS.h"
#include "adapters/Adapter_CrossPromotion_iOS/CrossPromotionNews.h"
#include "adapters/SystemAdapter_iOS/SystemAdapter_iOS.h"
#include "platform/shell/ShellOptions.h"
#include "platform/system/PlatformServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace ZOR;

namespace
{
// A news library that writes down every call, in order.
std::vector<std::string> g_calls;
Adapter_CrossPromotion_iOS* g_adapter = nullptr;

void note(const std::string& call)
{
    g_calls.push_back(call);
}

struct RecordingAnimator : CrossPromotionNews::AnimatorInterface
{
    void setAnimationLength(f32 seconds) override
    {
        char text[64];
        std::snprintf(text, sizeof(text), "animator length %.2f", seconds);
        note(text);
    }
};

struct RecordingFeed : virtual CrossPromotionNews::FeedComponentInterface
{
    explicit RecordingFeed(const char* name) : m_name(name) {}
    void setUniversalURLs(const char* phone, const char* tablet) override
    {
        note(m_name + " urls " + phone + " " + tablet);
    }
    void setMinimumUpdateIntervalSeconds(i32 seconds) override
    {
        note(m_name + " interval " + std::to_string(seconds));
    }
    void startComponent() override { note(m_name + " start"); }
    void fetchNewsFromServer() override { note(m_name + " fetch"); }
    std::string m_name;
};

struct RecordingUrgentNews : RecordingFeed, CrossPromotionNews::UrgentNewsInterface
{
    RecordingUrgentNews() : RecordingFeed("urgent") {}
    void showUrgentNewsDialog() override { note("urgent show"); }
};

struct RecordingInfoBadge : RecordingFeed, CrossPromotionNews::InfoBadgeInterface
{
    RecordingInfoBadge() : RecordingFeed("badge") {}
    void setAlignment(u64 alignment) override { note("badge alignment " + std::to_string(alignment)); }
    void setAnimator(std::unique_ptr<CrossPromotionNews::AnimatorInterface> animator) override
    {
        note(animator ? "badge animator" : "badge no animator");
    }
    // The last tag the adapter had sent when the badge was told.
    void showInfoBadge() override { note("badge show after tag " + std::to_string(g_adapter->getLastTrackingTag())); }
    void hideInfoBadge() override { note("badge hide after tag " + std::to_string(g_adapter->getLastTrackingTag())); }
};

struct RecordingWebNews : CrossPromotionNews::WebNewsInterface
{
    void showWebNews() override { note("web show"); }
    bool isVisible() override { return true; }
    void fetchNewsFromServer() override { note("web fetch"); }
};

struct RecordingLibrary : CrossPromotionNews::LibraryInterface
{
    CrossPromotionNews::UrgentNewsInterface* urgentNewsManager() override { return &urgent; }
    CrossPromotionNews::InfoBadgeInterface* infoBadgeManager() override { return &badge; }
    CrossPromotionNews::WebNewsInterface* webNews() override
    {
        note("web created");
        return &web;
    }
    std::unique_ptr<CrossPromotionNews::AnimatorInterface> createSlideInAnimator() override
    {
        return std::make_unique<RecordingAnimator>();
    }
    void setupReachability() override { note("reachability"); }
    void setEventObserver(CrossPromotionNews::ObserverInterface* o) override
    {
        observer = o;
        note(o ? "observer set" : "observer removed");
    }

    RecordingUrgentNews urgent;
    RecordingInfoBadge badge;
    RecordingWebNews web;
    CrossPromotionNews::ObserverInterface* observer = nullptr;
};

RecordingLibrary* g_library = nullptr;
CrossPromotionNews::LibraryInterface* recordingLibrary()
{
    return g_library;
}

class CrossPromotionAdapterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_calls.clear();
        g_library = &m_library;
        g_adapter = &m_adapter;
        CrossPromotionNews::setCreator(&recordingLibrary);
        std::strcpy(ShellPlatform::options().crossPromotionServer, "https://news.test/");
        URLOpener::reset();
    }
    void TearDown() override
    {
        CrossPromotionNews::setCreator(nullptr);
        ShellPlatform::options().crossPromotionServer[0] = '\0';
        g_adapter = nullptr;
        g_library = nullptr;
    }

    void launched()
    {
        m_adapter.applicationDidFinishLaunching();
        g_calls.clear();
    }

    RecordingLibrary m_library;
    SystemAdapter_iOS m_system;
    Adapter_CrossPromotion_iOS m_adapter;
};
} // namespace

TEST_F(CrossPromotionAdapterTest, LaunchStartsUrgentNewsThenTheBadgeThenRegistersTheObserver)
{
    EXPECT_FALSE(m_adapter.isUrgentNewsActive());
    EXPECT_FALSE(m_adapter.isInfobadgeActive());
    m_adapter.applicationDidFinishLaunching();
    EXPECT_TRUE(m_adapter.isUrgentNewsActive());
    EXPECT_TRUE(m_adapter.isInfobadgeActive());
    EXPECT_FALSE(m_adapter.isWebNewsActive());
    const std::vector<std::string> expected = {
        "urgent urls https://news.test/news_larkfall.json https://news.test/news_larkfall_ipad.json",
        "urgent interval 3600",
        "urgent start",
        "badge urls https://news.test/infobadge/infobadge_larkfall.json "
        "https://news.test/infobadge/infobadge_larkfall_ipad.json",
        "badge interval 3600",
        "badge alignment 4",
        "animator length 0.50",
        "badge animator",
        "badge start",
        "reachability",
        "observer set",
    };
    EXPECT_EQ(g_calls, expected);
    EXPECT_EQ(m_library.observer, m_adapter.getEventObserver());
}

TEST_F(CrossPromotionAdapterTest, RequestsReachOnlyTheComponentsInUse)
{
    // Before launch nothing is in use: every request is ignored.
    m_adapter.updateContent();
    m_adapter.setAdvertisementVisibility(true);
    m_adapter.displayPromotion();
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(m_adapter.getTrackingTagCount(), 0u);

    launched();
    m_adapter.updateContent();
    m_adapter.displayPromotion();
    m_adapter.setAdvertisementVisibility(true);
    m_adapter.setAdvertisementVisibility(false);
    const std::vector<std::string> expected = {
        "urgent fetch", "badge fetch", "urgent show", "badge show after tag 0", "badge hide after tag 9",
    };
    EXPECT_EQ(g_calls, expected);
    EXPECT_EQ(m_adapter.getTrackingTagCount(), 1u);

    // The web-news page is never created, so it is never visible, and the
    // catalogue opens in the system browser.
    EXPECT_FALSE(m_adapter.isWebNewsVisible());
    m_adapter.displayCatalog();
    ASSERT_EQ(URLOpener::getOpenedCount(), 1u);
    EXPECT_STREQ(URLOpener::getOpened(0), "https://news.test/moregames/moregames_general.html");
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "web show"), 0);
}

TEST_F(CrossPromotionAdapterTest, ObserverReportsBecomeTrackingTags)
{
    launched();
    CrossPromotionNews::ObserverInterface* observer = m_library.observer;
    ASSERT_NE(observer, nullptr);
    struct Case
    {
        void (*report)(CrossPromotionNews::ObserverInterface&, const char*);
        const char* url;
        u32 tag; // 0: none sent
        const char* storedURL;
    };
    const Case cases[] = {
        {[](auto& o, const char*) { o.loadingNewsForCrossPromotion("urgentnews"); }, nullptr, 0, "before"},
        {[](auto& o, const char*) { o.webNewsShown(); }, nullptr, 0, "before"},
        {[](auto& o, const char* url) { o.webNewsOpenURL(url); }, "https://a.test/w", 3, "https://a.test/w"},
        {[](auto& o, const char*) { o.urgentNewsShown(12); }, nullptr, 4, "before"},
        {[](auto& o, const char* url) { o.urgentNewsContinuedToURL(url); }, "https://a.test/u", 5, ""},
        {[](auto& o, const char*) { o.urgentNewsUserClosed(); }, nullptr, 6, ""},
        {[](auto& o, const char*) { o.infoBadgeShownForNewsId(3); }, nullptr, 7, "before"},
        {[](auto& o, const char* url) { o.infoBadgeContinuedToURL(url); }, "https://a.test/b", 8, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.tag);
        m_adapter.setPendingPromotion(String8("before"));
        const u32 tagsBefore = m_adapter.getTrackingTagCount();
        const u32 eventsBefore = m_adapter.getTrackingEventCount();
        c.report(*observer, c.url);
        EXPECT_EQ(m_adapter.getTrackingTagCount(), tagsBefore + (c.tag ? 1u : 0u));
        if (c.tag)
        {
            EXPECT_EQ(u32(m_adapter.getLastTrackingTag()), c.tag);
        }
        // Tags 5 and 8 broadcast the URL reported with them, then clear it.
        if (c.url && c.tag != 3)
        {
            EXPECT_EQ(m_adapter.getTrackingEventCount(), eventsBefore + 1);
            EXPECT_STREQ(m_adapter.getLastTrackingEvent().promotionName.cStr(), c.url);
        }
        EXPECT_STREQ(m_adapter.getPendingPromotion().cStr(), c.storedURL);
    }
}

TEST_F(CrossPromotionAdapterTest, WithoutLibraryOrServerNothingIsStartedOrOpened)
{
    CrossPromotionNews::setCreator(nullptr);
    ShellPlatform::options().crossPromotionServer[0] = '\0';
    m_adapter.applicationDidFinishLaunching();
    m_adapter.updateContent();
    m_adapter.setAdvertisementVisibility(false);
    m_adapter.displayPromotion();
    m_adapter.displayCatalog();
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(URLOpener::getOpenedCount(), 0u);
    EXPECT_EQ(m_adapter.getTrackingTagCount(), 0u);

    char empty[] = "";
    char url[] = "https://x.test";
    m_adapter.setURLCrossPromo(url);
    EXPECT_STREQ(m_adapter.getPendingPromotion().cStr(), "https://x.test");
    m_adapter.setURLCrossPromo(empty);
    EXPECT_TRUE(m_adapter.getPendingPromotion().isEmpty());
    m_adapter.setURLCrossPromo(url);
    m_adapter.setURLCrossPromo(nullptr);
    EXPECT_TRUE(m_adapter.getPendingPromotion().isEmpty());
}

namespace
{
f64 g_now = 0.0;
f64 testClock()
{
    return g_now;
}

// Counts its own loading reports, from whichever thread: a run of the test
// starts from none.
struct CountingObserver : CrossPromotionNews::ObserverInterface
{
    void loadingNewsForCrossPromotion(const char*) override { ++loading; }
    void webNewsShown() override {}
    void webNewsOpenURL(const char*) override {}
    void urgentNewsShown(i32) override {}
    void urgentNewsContinuedToURL(const char*) override {}
    void urgentNewsUserClosed() override {}
    void infoBadgeShownForNewsId(i32) override {}
    void infoBadgeContinuedToURL(const char*) override {}
    std::atomic<u32> loading{0};
};
} // namespace

// The installed library's components, as the adapter sets them up. Their
// state is process-wide, so everything about them is checked in one test,
// which starts from the components as the process began with them (other
// tests of the program launch the engine, which launches the library).
TEST(CrossPromotionNewsLibrary, InstalledComponentsFetchByDeviceAndInterval)
{
    CrossPromotionNewsLibrary::resetComponents();
    ShellOptions& options = ShellPlatform::options();
    // A loopback port nothing listens on: every fetch fails at once.
    std::strcpy(options.crossPromotionServer, "http://127.0.0.1:1");
    DeviceLocale::set("FR", "fr", "8.4");
    NewsManagerBase::setClock(&testClock);
    g_now = 5000.0;
    CrossPromotionNewsLibrary::install();
    {
        SystemAdapter_iOS system;
        Adapter_CrossPromotion_iOS adapter;
        adapter.applicationDidFinishLaunching();
        UrgentNewsManager* urgent = UrgentNewsManager::createInstance();
        InfoBadgeManager* badge = InfoBadgeManager::createInstance();
        EXPECT_TRUE(urgent->isStarted());
        EXPECT_TRUE(badge->isStarted());
        EXPECT_EQ(badge->getAlignment(), 4u);
        const auto* animator = dynamic_cast<const SlideInAnimator*>(badge->getAnimator());
        ASSERT_NE(animator, nullptr);
        EXPECT_FLOAT_EQ(animator->getDuration(), 0.5f);
        EXPECT_TRUE(NewsManagerBase::isReachabilitySetUp());
        EXPECT_EQ(NewsManagerBase::getEventObserver(), adapter.getEventObserver());

        // Starting fetched once, with the phone URL and the player's language.
        EXPECT_EQ(urgent->getRequestCount(), 1u);
        EXPECT_STREQ(urgent->getLastRequestURL().cStr(), "http://127.0.0.1:1/news_larkfall.json?lang=fr");

        CountingObserver counting;
        NewsManagerBase::setEventObserver(&counting);
        // Within the interval: the observer hears of it, no request is made.
        g_now += 3599.9;
        adapter.updateContent();
        EXPECT_EQ(counting.loading.load(), 2u);
        EXPECT_EQ(urgent->getRequestCount(), 1u);
        EXPECT_EQ(badge->getRequestCount(), 1u);
        // A clock that went back counts by its distance too.
        g_now -= 2 * 3599.9;
        urgent->fetchNewsFromServer();
        EXPECT_EQ(urgent->getRequestCount(), 1u);
        // On a tablet, past the interval, the tablet feed is asked for.
        options.idiom = 1;
        g_now += 2 * 3599.9 + 0.2;
        urgent->fetchNewsFromServer();
        EXPECT_EQ(urgent->getRequestCount(), 2u);
        EXPECT_STREQ(urgent->getLastRequestURL().cStr(), "http://127.0.0.1:1/news_larkfall_ipad.json?lang=fr");
        // A reconnect is not held back by the interval.
        badge->afterReconnect();
        EXPECT_EQ(badge->getRequestCount(), 2u);
        options.idiom = 0;

        // No news: neither the dialog nor the badge shows.
        NewsManagerBase::waitForBackgroundWork();
        adapter.displayPromotion();
        EXPECT_FALSE(urgent->isDialogShown());
        adapter.setAdvertisementVisibility(true);
        EXPECT_FALSE(badge->isVisible());
        adapter.setAdvertisementVisibility(false);
        NewsManagerBase::setEventObserver(adapter.getEventObserver());
    }
    // The adapter withdrew its observer when it went.
    EXPECT_EQ(NewsManagerBase::getEventObserver(), nullptr);
    CrossPromotionNews::setCreator(nullptr);
    NewsManagerBase::setClock(nullptr);
    DeviceLocale::set("US", "en-US", "8.4");
    options.crossPromotionServer[0] = '\0';
}
