#include "AlertAnimations.h"
#include "AlphaAnimator.h"
#include "CrossPromotionNewsLibrary.h"
#include "InfoBadgeManager.h"
#include "InfoBadgeViewController.h"
#include "LocalWebCache.h"
#include "LoopbackHttpServer.h"
#include "NewsWindow.h"
#include "ProgramRun.h"
#include "SlideInAnimator.h"
#include "TempFilePath.h"
#include "UrgentNewsManager.h"
#include "UrgentNewsViewController.h"
#include "WebNews.h"
#include "WebNewsViewController.h"
#include "WebPageRequest.h"
#include "platform/files/MainBundle.h"
#include "platform/shell/ShellOptions.h"
#include "platform/shell/ShellRunLoop.h"
#include "platform/system/PlatformServices.h"
#include "platform/system/Reachability.h"
#include "platform/uikit/UIImage.h"

#include <cJSON.h>
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

using namespace ZOR;

namespace
{
std::string newsTestRead(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A PNG written by libpng itself (also beyond the pictures' size limit).
std::string newsTestPng(u32 width, u32 height)
{
    std::vector<u8> pixels(static_cast<size_t>(width) * height * 4, 0x80);
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = width;
    png.height = height;
    png.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&png, nullptr, &size, 0, pixels.data(), 0, nullptr);
    std::string out(size, '\0');
    png_image_write_to_memory(&png, out.data(), &size, 0, pixels.data(), 0, nullptr);
    out.resize(size);
    return out;
}

struct NewsTestObserver : CrossPromotionNews::ObserverInterface
{
    std::vector<std::string> events;
    void loadingNewsForCrossPromotion(const char* tag) override { events.push_back(std::string("loading ") + tag); }
    void webNewsShown() override { events.push_back("web shown"); }
    void webNewsOpenURL(const char* url) override { events.push_back(std::string("web open ") + url); }
    void urgentNewsShown(i32 id) override { events.push_back("urgent shown " + std::to_string(id)); }
    void urgentNewsContinuedToURL(const char* url) override { events.push_back(std::string("urgent url ") + url); }
    void urgentNewsUserClosed() override { events.push_back("urgent closed"); }
    void infoBadgeShownForNewsId(i32 id) override { events.push_back("badge shown " + std::to_string(id)); }
    void infoBadgeContinuedToURL(const char* url) override { events.push_back(std::string("badge url ") + url); }
};

f64 g_newsTestNow = 1000.0;
f64 newsTestClock()
{
    return g_newsTestNow;
}

// The shared components on a home folder of their own, a landscape screen
// of 1024 x 768 points, and a loopback server for feeds and pictures.
class CrossPromotionNewsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ShellOptions& options = ShellPlatform::options();
        ShellPlatform::copyText(options.homeFolder, ShellOptions::kPathCapacity, m_home.path().c_str());
        options.boundsWidth = 1024;
        options.boundsHeight = 768;
        UserDefaults::reset();
        URLOpener::reset();
        UIKit::UIApplication::reset();
        UIKit::CAMediaClock::reset();
        DeviceLocale::set("FR", "fr", "8.4");
        CrossPromotionNewsLibrary::resetComponents();
        NewsManagerBase::setClock(&newsTestClock);
        NewsManagerBase::setEventObserver(&m_observer);
        m_urgent = UrgentNewsManager::createInstance();
        m_badge = InfoBadgeManager::createInstance();
        m_urgent->setURL(m_server.url("/urgent.json").c_str());
        m_badge->setURL(m_server.url("/badge.json").c_str());
        m_badge->setRandomSeed(7);
    }
    void TearDown() override
    {
        NewsManagerBase::waitForBackgroundWork();
        ShellRunLoop::main().runHandOvers();
        CrossPromotionNewsLibrary::resetComponents();
        NewsManagerBase::setClock(nullptr);
        UIKit::UIApplication::reset();
        UserDefaults::reset();
        URLOpener::reset();
        DeviceLocale::set("US", "en-US", "8.4");
        ShellPlatform::resetOptions();
    }

    // Runs the fetch and what follows it: the feed's hand-over on the main
    // thread and the picture caching pass.
    void settle()
    {
        NewsManagerBase::waitForBackgroundWork();
        ShellRunLoop::main().runHandOvers();
        NewsManagerBase::waitForBackgroundWork();
    }
    void serveFeed(const char* path, const std::string& json)
    {
        m_server.route((std::string(path) + "?lang=fr").c_str(), 200, json);
    }
    void servePicture(const char* path, u32 width = 40, u32 height = 20)
    {
        m_server.route(path, 200, newsTestPng(width, height));
    }
    std::string picturePath(const char* tag, const char* id, const char* file)
    {
        return LocalWebCache::getCachePathForNewsTag(tag, id) + "/" + file;
    }
    void advance(f64 seconds)
    {
        for (f64 t = 0; t < seconds; t += 1.0 / 60)
            UIKit::CAMediaClock::advance(1.0 / 60);
    }

    ::ZOR::Test::TempFolder m_home{"news"};
    LoopbackHttpServer m_server;
    NewsTestObserver m_observer;
    UrgentNewsManager* m_urgent = nullptr;
    InfoBadgeManager* m_badge = nullptr;
};
} // namespace

TEST_F(CrossPromotionNewsTest, FeedIsFetchedAtMostOncePerIntervalAndKeptForTheNextRun)
{
    serveFeed("/urgent.json", R"([{"id": 5, "imageUrlDlg": "/a.png"}, 17, {"id": "6"}])");
    m_urgent->fetchNewsFromServer();
    g_newsTestNow += 3599.5;
    m_urgent->fetchNewsFromServer();
    settle();
    // The observer hears of both calls; one request went out, with the
    // player's language.
    EXPECT_EQ(m_observer.events, (std::vector<std::string>{"loading urgentnews", "loading urgentnews"}));
    EXPECT_EQ(m_urgent->getRequestCount(), 1u);
    EXPECT_NE(m_server.lastReceived().find("GET /urgent.json?lang=fr "), std::string::npos);
    ASSERT_TRUE(m_urgent->isNewsLoaded());
    EXPECT_EQ(NewsFeed::count(m_urgent->getPromotions()), 2u);
    EXPECT_EQ(NewsFeed::integer(NewsFeed::itemAt(m_urgent->getPromotions(), 1), "id"), 6);

    // A reconnect is not held back; the clock's distance counts either way.
    m_urgent->afterReconnect();
    g_newsTestNow -= 7200;
    m_urgent->fetchNewsFromServer();
    settle();
    EXPECT_EQ(m_urgent->getRequestCount(), 3u);

    // The feed was stored, and a later run reads it back.
    m_urgent->resetFeed();
    EXPECT_FALSE(m_urgent->isNewsLoaded());
    m_urgent->loadPreviousNewsForKey("PrevUrgentNews");
    EXPECT_EQ(NewsFeed::count(m_urgent->getPromotions()), 2u);
    // A stored feed that cannot be read counts as none; an object feed or
    // text that is no JSON leaves the feed as it was.
    UserDefaults::setText("PrevBroken", "{\"id\":1}");
    m_urgent->resetFeed();
    m_urgent->loadPreviousNewsForKey("PrevBroken");
    EXPECT_FALSE(m_urgent->isNewsLoaded());
    m_urgent->parseFeed(R"([{"id": 1}])");
    for (const char* body : {"{\"id\": 2}", "not json", "[{\"id\": 3}"})
        m_urgent->parseFeed(body);
    EXPECT_EQ(NewsFeed::integer(NewsFeed::itemAt(m_urgent->getPromotions(), 0), "id"), 1);
}

// News downloads follow the platform transport's rule on every hop: https,
// or plain http to this device only. 0.0.0.0 reaches the local server too,
// but it is no loopback address.
TEST_F(CrossPromotionNewsTest, DownloadsAreHttpsOrPlainHttpToThisDeviceOnEveryHop)
{
    m_server.route("/ok.json", 200, "[]");
    m_server.route("/hop", 302, "", true, false, "Location: /ok.json\r\n");
    const std::string elsewhere = "http://0.0.0.0:" + std::to_string(m_server.port()) + "/ok.json";
    m_server.route("/away", 302, "", true, false, "Location: " + elsewhere + "\r\n");
    std::string body;
    EXPECT_TRUE(NewsManagerBase::httpGet(m_server.url("/hop"), 1024, body));
    EXPECT_EQ(body, "[]");
    EXPECT_EQ(m_server.requests(), 2);

    EXPECT_FALSE(NewsManagerBase::httpGet(elsewhere, 1024, body));
    EXPECT_EQ(m_server.requests(), 2);
    EXPECT_FALSE(NewsManagerBase::httpGet(m_server.url("/away"), 1024, body));
    EXPECT_EQ(m_server.requests(), 3);
    EXPECT_TRUE(body.empty());
}

TEST_F(CrossPromotionNewsTest, PromoPicturesAreCachedPerNewsItemWithinLimits)
{
    servePicture("/p/upper.JPG");
    servePicture("/p/photo.jpg");
    servePicture("/p/same.png");
    servePicture("/p/huge.png", 5000, 1);
    const std::string base = m_server.url("/p/");
    serveFeed("/urgent.json", "[{\"id\": 1, \"imageUrlDlg\": \"" + base +
                                  "upper.JPG\"},"
                                  " {\"id\": 2, \"imageUrlDlg\": \"" +
                                  base +
                                  "photo.jpg\"},"
                                  " {\"id\": 3, \"imageUrlDlg\": \"" +
                                  base +
                                  "same.png\"},"
                                  " {\"id\": 4, \"imageUrlDlg\": \"" +
                                  base +
                                  "same.png\"},"
                                  " {\"id\": 5},"
                                  " {\"id\": \"../../x\", \"imageUrlDlg\": \"" +
                                  base +
                                  "same.png\"},"
                                  " {\"id\": 7, \"imageUrlDlg\": \"" +
                                  base +
                                  "..\"},"
                                  " {\"id\": 8, \"imageUrlDlg\": \"file:///etc/hosts\"},"
                                  " {\"id\": 9, \"imageUrlDlg\": \"" +
                                  base + "huge.png\"}]");
    m_urgent->startComponent();
    settle();
    // Upper-case JPG is stored as PNG (the test is case-sensitive); .jpg as JPEG.
    EXPECT_EQ(newsTestRead(picturePath("urgentnews", "1", "upper.JPG")).substr(0, 4), "\x89PNG");
    EXPECT_EQ(newsTestRead(picturePath("urgentnews", "2", "photo.jpg")).substr(0, 2), "\xFF\xD8");
    EXPECT_TRUE(std::filesystem::exists(picturePath("urgentnews", "3", "same.png")));
    EXPECT_TRUE(std::filesystem::exists(picturePath("urgentnews", "4", "same.png")));
    // Ids and file names that are not plain, other schemes and oversized
    // pictures store nothing.
    const std::string cache = LocalWebCache::getCachePathForNewsTag("urgentnews", nullptr);
    u32 entries = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_home.path()))
        entries += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(entries, 4u);
    EXPECT_FALSE(std::filesystem::exists(cache + "/news9/huge.png"));
    EXPECT_FALSE(
        m_urgent->isCachedDialogImageAvailableForItem(NewsFeed::itemAt(m_urgent->getPromotions(), 5), "imageUrlDlg"));

    // A second pass downloads only what is missing.
    const int before = m_server.requests();
    m_urgent->cachePromoImages();
    settle();
    EXPECT_EQ(m_server.requests() - before, 1); // the oversized picture again
}

TEST_F(CrossPromotionNewsTest, UrgentNewsCountersDecideWhenTheDialogShows)
{
    struct Case
    {
        const char* extra;
        std::vector<bool> shows; // one entry per request
    };
    const Case cases[] = {
        {"", {true, false, false}},
        {", \"launchesUntilView\": 3, \"relaunchCount\": 2",
         {false, false, true, false, false, true, false, false, false}},
        {", \"relaunchCount\": 2", {true, true, false}},
    };
    i32 id = 10;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.extra);
        ++id;
        const std::string idText = std::to_string(id);
        servePicture("/dialog.png");
        m_urgent->parseFeed("[{\"id\": " + idText + ", \"imageUrlDlg\": \"" + m_server.url("/dialog.png") + "\"" +
                            c.extra + "}]");
        settle();
        for (size_t i = 0; i < c.shows.size(); ++i)
        {
            SCOPED_TRACE(i);
            m_urgent->showUrgentNewsDialog();
            EXPECT_EQ(m_urgent->isDialogShown(), c.shows[i]);
            if (m_urgent->isDialogShown())
            {
                m_urgent->getNewsWindow()->tapAt({1, 1}); // outside every button: nothing
                EXPECT_TRUE(m_urgent->isDialogShown());
                m_urgent->getViewController()->hideDialog();
                advance(0.6);
                EXPECT_FALSE(m_urgent->isDialogShown());
            }
        }
    }
    // Without a cached picture the request still counts toward the launches.
    m_urgent->parseFeed(R"([{"id": 30, "launchesUntilView": 5, "imageUrlDlg": "/none.png"}])");
    m_urgent->showUrgentNewsDialog();
    EXPECT_EQ(UserDefaults::getInteger("crosspromotion.launches.30"), 1);
    EXPECT_FALSE(m_urgent->isDialogShown());
}

TEST_F(CrossPromotionNewsTest, UrgentNewsButtonsFollowLinksOrCloseAndNewIdsClearOldFolders)
{
    servePicture("/d.png", 300, 200);
    const std::string picture = m_server.url("/d.png");
    m_urgent->parseFeed("[{\"id\": 4, \"imageUrlDlg\": \"" + picture +
                        "\", \"relaunchCount\": 5, \"buttons\": 4, \"x1\": 0, \"y1\": 0, \"width1\": 100, "
                        "\"height1\": 50, \"targetUrl1\": \"https://shop.test/a\", \"x2\": 200, \"y2\": 150, "
                        "\"width2\": 100, \"height2\": 50, \"x3\": 100, \"y3\": 0, \"width3\": 100, \"height3\": "
                        "50, \"targetUrl3\": \"javascript:alert(1)\", \"x4\": 200, \"y4\": 0, \"width4\": 100, "
                        "\"height4\": 50, \"targetUrl4\": \"itms-apps://apps.test/app/id42\"}]");
    settle();
    m_observer.events.clear();
    m_urgent->showUrgentNewsDialog();
    ASSERT_TRUE(m_urgent->isDialogShown());
    EXPECT_EQ(UserDefaults::getInteger("crosspromotion.displaycount.4"), 1);
    // The 300 x 200 picture is centred on the 1024 x 768 screen; the buttons
    // are hit in its coordinates.
    NewsWindow* window = m_urgent->getNewsWindow();
    EXPECT_EQ(UIKit::UIApplication::keyWindow(), window);
    EXPECT_TRUE(window->tapAt({362 + 250, 284 + 175})); // button 2: closes
    advance(0.6);
    EXPECT_FALSE(m_urgent->isDialogShown());
    EXPECT_EQ(UserDefaults::getInteger("crosspromotion.displaycount.4"), 1);
    // Every followed link counts, whatever the system makes of it: no app
    // opens "javascript", the store app opens its own links, a web address
    // goes to the browser. Each time the news stops; the count is then set
    // back to one display for the next button.
    const UIKit::CGPoint buttons[] = {{362 + 150, 284 + 25}, {362 + 250, 284 + 25}, {362 + 10, 284 + 10}};
    URLOpener::setAppInstalled("itms-apps", true);
    for (const UIKit::CGPoint& button : buttons)
    {
        SCOPED_TRACE(button.x);
        m_urgent->showUrgentNewsDialog();
        ASSERT_TRUE(m_urgent->isDialogShown());
        m_urgent->getNewsWindow()->tapAt(button);
        advance(0.6);
        EXPECT_EQ(UserDefaults::getInteger("crosspromotion.displaycount.4"), UrgentNewsManager::kFollowedDisplayCount);
        m_urgent->showUrgentNewsDialog();
        EXPECT_FALSE(m_urgent->isDialogShown());
        UserDefaults::setInteger("crosspromotion.displaycount.4", 1);
    }
    EXPECT_EQ(m_observer.events, (std::vector<std::string>{"urgent shown 4", "urgent closed", "urgent shown 4",
                                                           "urgent url javascript:alert(1)", "urgent shown 4",
                                                           "urgent url itms-apps://apps.test/app/id42",
                                                           "urgent shown 4", "urgent url https://shop.test/a"}));
    ASSERT_EQ(URLOpener::getOpenedCount(), 2u);
    EXPECT_STREQ(URLOpener::getOpened(0), "itms-apps://apps.test/app/id42");
    EXPECT_STREQ(URLOpener::getOpened(1), "https://shop.test/a");

    // A feed that only adds an item with another id clears the first
    // item's folder; the caching pass fetches its picture again.
    const std::string folder = LocalWebCache::getCachePathForNewsTag("urgentnews", "4");
    ASSERT_TRUE(std::filesystem::exists(folder + "/d.png"));
    const int before = m_server.requests();
    m_urgent->parseFeed("[{\"id\": 4, \"imageUrlDlg\": \"" + picture + "\"}, {\"id\": 9}]");
    settle();
    EXPECT_TRUE(std::filesystem::exists(folder + "/d.png"));
    EXPECT_EQ(m_server.requests() - before, 1);
}

TEST_F(CrossPromotionNewsTest, InfoBadgeDrawIsWeightedByCachedPicturesAndAvoidsTheLastOne)
{
    servePicture("/b1.png");
    servePicture("/b2.png");
    auto feed = [&](const char* p1, const char* p2, i32 id2, const char* pic2)
    {
        return "[{\"id\": 1, \"probability\": " + std::string(p1) + ", \"adImage\": \"" + m_server.url("/b1.png") +
               "\"}, {\"id\": " + std::to_string(id2) + ", \"probability\": " + p2 + ", \"adImage\": \"" +
               m_server.url(pic2) + "\"}]";
    };
    struct Case
    {
        std::string json;
        std::vector<i32> draws;
    };
    const Case cases[] = {
        {feed("50", "50", 2, "/b2.png"), {1, 2, 1, 2, 1, 2}}, // alternate
        {feed("50", "50", 2, "/missing.png"), {1, 1, 1}},     // only the cached one
        {feed("0", "50", 2, "/b2.png"), {2, 2, 2}},           // weight 0 never
        {feed("50", "50", 1, "/b2.png"), {1, 1, 1}},          // duplicate ids: the redraw is bounded
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.json);
        LocalWebCache::clearCacheForTag("infobadge", nullptr, false);
        m_badge->parseFeed(c.json);
        settle();
        std::vector<i32> draws;
        for (size_t i = 0; i < c.draws.size(); ++i)
            draws.push_back(NewsFeed::integer(m_badge->getInfoBadgeItem(), "id"));
        if (c.draws[0] == 1 && c.draws[1] == 2)
        {
            // Which comes first is the draw's; then they alternate.
            for (size_t i = 1; i < draws.size(); ++i)
                EXPECT_NE(draws[i], draws[i - 1]);
        }
        else
            EXPECT_EQ(draws, c.draws);
    }
    // A new feed that drops an id removes its folder; kept ids keep theirs.
    m_badge->parseFeed(feed("50", "50", 2, "/b2.png"));
    settle();
    m_badge->parseFeed("[{\"id\": 2, \"probability\": 1, \"adImage\": \"" + m_server.url("/b2.png") + "\"}]");
    EXPECT_FALSE(std::filesystem::exists(LocalWebCache::getCachePathForNewsTag("infobadge", "1")));
    EXPECT_TRUE(std::filesystem::exists(LocalWebCache::getCachePathForNewsTag("infobadge", "2") + "/b2.png"));
}

TEST_F(CrossPromotionNewsTest, InfoBadgeSlidesInFromItsEdgeAndLetsOtherTouchesThrough)
{
    m_server.route("/badge.png", 200, newsTestPng(200, 100));
    m_badge->parseFeed("[{\"id\": 3, \"probability\": 1, \"adImage\": \"" + m_server.url("/badge.png") +
                       "\", \"buttons\": 2, \"x1\": 0, \"y1\": 0, \"width1\": 50, \"height1\": 100, \"url1\": "
                       "\"https://a.test/x\", \"x2\": 150, \"y2\": 0, \"width2\": 50, \"height2\": 100}]");
    settle();
    m_badge->setAlignment(InfoBadgeAlignmentRight);
    auto animator = std::make_unique<SlideInAnimator>();
    animator->setAnimationLength(0.5f);
    SlideInAnimator* slide = animator.get();
    m_badge->setAnimator(std::move(animator));
    UIKit::UIWindow game(UIKit::UIApplication::mainScreenBounds());
    UIKit::UIApplication::setMainWindow(&game);
    game.makeKeyAndVisible();

    ASSERT_TRUE(m_badge->showBadge());
    InfoBadgeView* view = m_badge->getInfoBadgeView();
    EXPECT_EQ(m_badge->getViewController()->viewOrigin(), (UIKit::CGPoint{924, 384}));
    EXPECT_EQ(slide->getStartPoint(), (UIKit::CGPoint{1124, 384}));
    EXPECT_EQ(slide->getEndPoint(), (UIKit::CGPoint{924, 384}));
    EXPECT_EQ(view->getState(), InfoBadgeStateAppearing);
    EXPECT_FALSE(m_badge->showBadge());
    advance(0.55);
    EXPECT_EQ(view->getState(), InfoBadgeStateVisible);
    EXPECT_FALSE(m_badge->showBadge());

    // Touches: the link button of the badge, its inert button, and the game
    // beside it.
    EXPECT_NE(dynamic_cast<UIKit::UIButton*>(UIKit::UIApplication::touchAt({1000, 384})), nullptr);
    EXPECT_NE(dynamic_cast<UIKit::UIButton*>(UIKit::UIApplication::touchAt({850, 384})), nullptr);
    EXPECT_EQ(UIKit::UIApplication::touchAt({500, 384}), &game);
    EXPECT_EQ(UIKit::UIApplication::touchAt({924, 200}), &game);
    UIKit::UIApplication::touchAt({850, 384})->touchUpInside();
    UIKit::UIApplication::touchAt({1000, 384})->touchUpInside();
    ASSERT_EQ(URLOpener::getOpenedCount(), 1u);
    EXPECT_STREQ(URLOpener::getOpened(0), "https://a.test/x");
    EXPECT_EQ(m_observer.events.back(), "badge url https://a.test/x");

    // Hide, then show while it slides out: it comes back from where it is.
    EXPECT_TRUE(m_badge->hideBadge());
    EXPECT_FALSE(m_badge->hideBadge());
    advance(0.25);
    const UIKit::CGPoint halfway = view->layer().presentationPosition();
    EXPECT_GT(halfway.x, 924);
    EXPECT_LT(halfway.x, 1124);
    EXPECT_TRUE(m_badge->showBadge());
    EXPECT_EQ(slide->getStartPoint(), halfway);
    advance(0.55);
    EXPECT_EQ(view->getState(), InfoBadgeStateVisible);
    EXPECT_TRUE(m_badge->hideBadge());
    advance(0.55);
    EXPECT_FALSE(m_badge->isVisible());
    EXPECT_EQ(UIKit::UIApplication::keyWindow(), &game);
    EXPECT_TRUE(m_badge->hideBadge());

    // Without an animator nothing would end a slide: the badge comes to rest
    // at once and leaves at once, rather than staying on screen once hidden.
    m_badge->setAnimator(nullptr);
    ASSERT_TRUE(m_badge->showBadge());
    EXPECT_EQ(m_badge->getInfoBadgeView()->getState(), InfoBadgeStateVisible);
    EXPECT_TRUE(m_badge->hideBadge());
    EXPECT_FALSE(m_badge->isVisible());
    UIKit::UIApplication::setMainWindow(nullptr);
}

namespace
{
struct NewsTestSource : AnimationSource
{
    u64 alignment = 4;
    std::vector<bool> finished;
    UIKit::CGSize getSourceSize() const override { return {200, 100}; }
    u64 getAlignment() const override { return alignment; }
    void animationDidFinishReversed(bool reversed) override { finished.push_back(reversed); }
};
} // namespace

TEST_F(CrossPromotionNewsTest, OverlayAnimationsSlideFadeAndBounce)
{
    NewsTestSource source;
    UIKit::UIView view(UIKit::CGRectMake(0, 0, 200, 100));
    SlideInAnimator slide;
    slide.setAnimationLength(0.5f);
    // Each edge offsets the start by the picture's size.
    const std::pair<u64, UIKit::CGPoint> edges[] = {
        {1, {924, 284}}, {2, {724, 384}}, {3, {924, 484}}, {4, {1124, 384}}, {9, {924, 384}}};
    for (const auto& [alignment, start] : edges)
    {
        source.alignment = alignment;
        view.layer().removeAllAnimations();
        slide.startAnimationForSource(&source, &view, false, {924, 384});
        EXPECT_EQ(slide.getStartPoint(), start) << alignment;
    }
    source.finished.clear();
    source.alignment = 4;
    view.layer().removeAllAnimations();
    view.layer().position = {0, 0};
    slide.startAnimationForSource(&source, &view, false, {924, 384});
    advance(0.25);
    // Backward from halfway: only the backward slide reports, with true.
    slide.startAnimationForSource(&source, &view, true, {924, 384});
    EXPECT_GT(slide.getStartPoint().x, 924);
    EXPECT_LT(slide.getStartPoint().x, 1124);
    EXPECT_TRUE(slide.isAnimationRunning());
    advance(0.55);
    EXPECT_EQ(source.finished, std::vector<bool>{true});
    EXPECT_EQ(view.layer().position, (UIKit::CGPoint{1124, 384}));
    EXPECT_FALSE(slide.isAnimationRunning());

    AlphaAnimator fade;
    fade.setAnimationLength(0.5f);
    fade.startAnimationForSource(&source, &view, true, {});
    advance(0.55);
    EXPECT_EQ(view.alpha(), 0.0);
    fade.startAnimationForSource(&source, &view, false, {});
    advance(0.1);
    EXPECT_EQ(view.alpha(), 1.0); // set when it starts
    advance(0.5);
    EXPECT_EQ(source.finished, (std::vector<bool>{true, true, false}));

    AlertAnimations::doPopInAnimation(view);
    const UIKit::CAAnimation* bounce = view.layer().animationForKey("transform.scale");
    ASSERT_NE(bounce, nullptr);
    EXPECT_DOUBLE_EQ(bounce->duration, 0.2555);
    EXPECT_DOUBLE_EQ(bounce->valueAt(0.0)[0], 0.6);
    EXPECT_DOUBLE_EQ(bounce->valueAt(0.6)[0], 1.1);
    EXPECT_DOUBLE_EQ(bounce->valueAt(0.8)[0], 0.9);
    EXPECT_DOUBLE_EQ(bounce->valueAt(1.0)[0], 1.0);
    AlertAnimations::doFadeInAnimation(view);
    EXPECT_DOUBLE_EQ(view.layer().animationForKey("opacity")->valueAt(0.5)[0], 0.5);
}

TEST_F(CrossPromotionNewsTest, ReachabilityRefreshesOncePerReconnectAndWindowsRotate)
{
    Reachability::setStatus(Reachability::ReachableViaWiFi);
    NewsManagerBase::setupReachability();
    m_urgent->fetchNewsFromServer();
    m_badge->fetchNewsFromServer();
    const u32 urgentBefore = m_urgent->getRequestCount();
    Reachability::setStatus(Reachability::ReachableViaWWAN); // stays reachable: first seen
    Reachability::setStatus(Reachability::ReachableViaWiFi);
    Reachability::setStatus(Reachability::NotReachable);
    Reachability::setStatus(Reachability::ReachableViaWiFi);
    settle();
    // The first callback counts the old flags as unreachable; then one more
    // reconnect.
    EXPECT_EQ(m_urgent->getRequestCount(), urgentBefore + 2);
    EXPECT_EQ(m_badge->getRequestCount(), urgentBefore + 2);
    NewsManagerBase::resetReachability();

    constexpr f64 pi = std::numbers::pi;
    EXPECT_DOUBLE_EQ(NewsWindow::getTransformForRotationFrom(1, 3).angle, pi / 2);
    EXPECT_DOUBLE_EQ(NewsWindow::getTransformForRotationFrom(3, 2).angle, pi / 2);
    EXPECT_DOUBLE_EQ(NewsWindow::getTransformForRotationFrom(4, 3).angle, pi);
    EXPECT_DOUBLE_EQ(NewsWindow::getTransformForRotationFrom(0, 3).angle, 0.0);

    // A window without controller lets every touch through.
    std::unique_ptr<NewsWindow> window = NewsWindow::initForNews();
    window->makeKeyAndVisible();
    EXPECT_EQ(window->touchAt({10, 10}), nullptr);
}

TEST_F(CrossPromotionNewsTest, WebNewsTracksVersionsOpensLinksOutsideAndSlidesAway)
{
    const char* page = "<html><head><title>News</title></head><body><p id=\"version\">12</p>"
                       "<a id=\"l\" href=\"/more.html\">more</a></body></html>";
    m_server.route("/news.html?lang=fr", 200, page);
    UserDefaults::setText("crosspromotion.version.lastread", "11");
    UserDefaults::setText("crosspromotion.version.remote", "11");
    WebNews* web = WebNews::createInstance();
    web->setURL(m_server.url("/news.html").c_str());
    const std::string folder = LocalWebCache::getCachePathForNewsTag("webnews", nullptr);
    web->startComponent();
    std::ofstream(folder + "/stale.css") << "old";
    web->fetchNewsFromServer(); // within the interval: no second download
    settle();
    ShellRunLoop::main().runHandOvers();
    EXPECT_EQ(web->getDownloadCount(), 1u);
    WebNewsViewController* controller = web->getViewController();
    EXPECT_TRUE(controller->viewLoaded());
    EXPECT_EQ(controller->title(), "News");
    EXPECT_TRUE(web->hasNews());
    // A new server version empties the folder and is stored.
    EXPECT_FALSE(std::filesystem::exists(folder + "/stale.css"));
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    String8 remote;
    UserDefaults::getText("crosspromotion.version.remote", remote);
    EXPECT_STREQ(remote.cStr(), "12");

    UIKit::UIWindow game(UIKit::UIApplication::mainScreenBounds());
    UIKit::UIApplication::setMainWindow(&game);
    game.makeKeyAndVisible();
    m_observer.events.clear();
    web->showWebNews();
    EXPECT_TRUE(web->isVisible());
    EXPECT_FALSE(web->hasNews());
    advance(0.55);
    // A clicked link is handed to the system, absolute, whatever its scheme:
    // the store link opens in its installed app; a scheme no app handles is
    // reported but opens nothing.
    URLOpener::setAppInstalled("itms-apps", true);
    EXPECT_TRUE(controller->webView()->clickElement("l"));
    controller->webView()->clickLink("itms-apps://apps.test/app/id42");
    controller->webView()->clickLink("file:///etc/passwd");
    EXPECT_EQ(m_observer.events,
              (std::vector<std::string>{"web shown", "web open " + m_server.url("/more.html"),
                                        "web open itms-apps://apps.test/app/id42", "web open file:///etc/passwd"}));
    ASSERT_EQ(URLOpener::getOpenedCount(), 2u);
    EXPECT_EQ(std::string(URLOpener::getOpened(0)), m_server.url("/more.html"));
    EXPECT_STREQ(URLOpener::getOpened(1), "itms-apps://apps.test/app/id42");
    EXPECT_EQ(controller->title(), "News"); // the page did not navigate

    // The close button slides the page down; the overlay then lets touches
    // through to the game.
    UIKit::UIApplication::touchAt({static_cast<f64>(controller->barWidth()) - 10, 10})->touchUpInside();
    advance(0.55);
    EXPECT_FALSE(web->isVisible());
    EXPECT_EQ(UIKit::UIApplication::touchAt({500, 400}), &game);
    // A reconnect downloads again at once.
    web->afterReconnect();
    EXPECT_EQ(web->getDownloadCount(), 2u);
    settle();
    ShellRunLoop::main().runHandOvers();
    UIKit::UIApplication::setMainWindow(nullptr);
}

// The page is stored with its style sheets (and what they refer to),
// scripts, pictures and frames as files beside it, named by the MD5 of their
// addresses; hyperlinks become absolute; what cannot be had, what is too
// large and what is no web address keep their addresses. With the origin
// gone, a reload builds the page again from the shared download cache.
TEST_F(CrossPromotionNewsTest, WebNewsPageIsStoredWithItsResourcesAndLoadsWithoutNetwork)
{
    auto origin = std::make_unique<LoopbackHttpServer>();
    const std::string png = newsTestPng(4, 4);
    origin->route("/n/news.html?lang=fr", 200,
                  "<html><head><title>Actualit\xC3\xA9s</title><link rel=\"stylesheet\" href=\"css/site.css\">"
                  "<link rel=\"icon\" href=\"/favicon.ico\"><script src=\"/js/app.js\"></script></head>"
                  "<body style=\"background:url('pic.png')\"><p id=\"version\">3</p>"
                  "<img id=\"pic\" src=\"pic.png\"><img id=\"gone\" src=\"gone.png\">"
                  "<img id=\"big\" src=\"big.png\"><img id=\"inline\" src=\"data:image/png;base64,AAAA\">"
                  "<iframe id=\"frame\" src=\"frame.html\"></iframe><a id=\"l\" href=\"more.html\">more</a>"
                  "</body></html>",
                  true, false, "Content-Type: text/html; charset=utf-8\r\n");
    origin->route("/n/css/site.css", 200, "@import url(\"site.css\");\nbody { background: url( '../img/bg.png' ) }",
                  true, false, "Content-Type: text/css\r\n");
    origin->route("/n/img/bg.png", 200, png, true, false, "Content-Type: image/png\r\n");
    origin->route("/n/pic.png", 200, png);
    origin->route("/js/app.js", 200, "var a = 1;", true, false, "Content-Type: application/javascript\r\n");
    origin->route("/n/big.png", 200, std::string(WebPageRequest::kMaxResourceBytes + 1, 'x'));
    origin->route("/n/frame.html", 200, "<html><body><img src=\"pic.png\"></body></html>", true, false,
                  "Content-Type: text/html\r\n");
    WebNews* web = WebNews::createInstance();
    web->setURL(origin->url("/n/news.html").c_str());
    web->startComponent();
    settle();
    ShellRunLoop::main().runHandOvers();
    WebNewsViewController* controller = web->getViewController();
    ASSERT_TRUE(controller->viewLoaded());
    EXPECT_EQ(controller->title(), "Actualit\xC3\xA9s");

    using Kind = WebPageRequest::ResourceKind;
    const std::string folder = LocalWebCache::getCachePathForNewsTag("webnews", nullptr);
    const std::string sheet = WebPageRequest::localFileName(origin->url("/n/css/site.css"), "text/css", Kind::Other);
    const std::string bg = WebPageRequest::localFileName(origin->url("/n/img/bg.png"), "image/png", Kind::Other);
    const std::string pic = WebPageRequest::localFileName(origin->url("/n/pic.png"), "", Kind::Other);
    const std::string script = WebPageRequest::localFileName(origin->url("/js/app.js"), "text/javascript", Kind::Other);
    const std::string frame = WebPageRequest::localFileName(origin->url("/n/frame.html"), "text/html", Kind::Other);
    EXPECT_EQ(pic.size(), 36u); // 32 digits and ".png", taken from the address
    EXPECT_EQ(std::filesystem::path(web->pagePath()).parent_path(), std::filesystem::path(folder));
    EXPECT_EQ(controller->webView()->currentURL(), "file://" + web->pagePath());
    UIKit::UIWebView& view = *controller->webView();
    EXPECT_EQ(view.attributeOfElement("pic", "src"), pic);
    EXPECT_EQ(view.attributeOfElement("frame", "src"), frame);
    EXPECT_EQ(view.attributeOfElement("gone", "src"), origin->url("/n/gone.png"));
    EXPECT_EQ(view.attributeOfElement("big", "src"), origin->url("/n/big.png"));
    EXPECT_EQ(view.attributeOfElement("inline", "src"), "data:image/png;base64,AAAA");
    EXPECT_EQ(view.attributeOfElement("l", "href"), origin->url("/n/more.html"));
    const std::string page = newsTestRead(web->pagePath());
    EXPECT_NE(page.find("href=\"" + sheet + "\""), std::string::npos) << page;
    EXPECT_NE(page.find("src=\"" + script + "\""), std::string::npos) << page;
    EXPECT_NE(page.find("background:url(" + pic + ")"), std::string::npos) << page;
    EXPECT_NE(page.find("href=\"" + origin->url("/favicon.ico") + "\""), std::string::npos) << page;
    // The sheet's picture is stored too; its reference to itself stays remote.
    EXPECT_EQ(newsTestRead(folder + "/" + sheet),
              "@import url(" + origin->url("/n/css/site.css") + ");\nbody { background: url(" + bg + ") }");
    EXPECT_EQ(newsTestRead(folder + "/" + bg), png);
    EXPECT_EQ(newsTestRead(folder + "/" + pic), png);
    EXPECT_EQ(newsTestRead(folder + "/" + script), "var a = 1;");
    EXPECT_NE(newsTestRead(folder + "/" + frame).find("src=\"" + pic + "\""), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(folder + "/" +
                                         WebPageRequest::localFileName(origin->url("/n/big.png"), "", Kind::Other)));

    // The origin goes away; the local copies are cleared; a reload finds
    // the page and its resources in the shared download cache.
    origin.reset();
    web->clearCache();
    ASSERT_FALSE(std::filesystem::exists(folder + "/" + sheet));
    web->afterReconnect();
    settle();
    ShellRunLoop::main().runHandOvers();
    EXPECT_TRUE(controller->viewLoaded());
    EXPECT_EQ(controller->title(), "Actualit\xC3\xA9s");
    EXPECT_EQ(newsTestRead(folder + "/" + bg), png);
    EXPECT_EQ(view.attributeOfElement("pic", "src"), pic);
}

TEST_F(CrossPromotionNewsTest, WebNewsRetriesAFailedPageThenReportsTheError)
{
    WebNews* web = WebNews::createInstance();
    web->setURL(m_server.url("/gone.html").c_str());
    Reachability::setStatus(Reachability::ReachableViaWiFi);
    // The alert's texts come from the package's table of the player's
    // language; a text it lacks shows its key.
    String8 package;
    MainBundle::getResourceFolder(package);
    ::ZOR::Test::TempFolder texts{"news_texts"};
    std::filesystem::create_directories(texts.path() + "fr.lproj");
    std::ofstream(texts.path() + "fr.lproj/Localizable.json") << R"({"WebNewsErrorTitle": "Actualités indisponibles"})";
    MainBundle::setResourceFolder(texts.path().c_str());
    web->showWebNews(); // nothing loaded yet: a download and the alert
    MainBundle::setResourceFolder(package.cStr());
    const u32 alerts = AlertView::getWaitingCount();
    EXPECT_GE(alerts, 1u);
    String8 title;
    String8 message;
    ASSERT_TRUE(AlertView::getWaitingAlert(&title, &message, nullptr));
    EXPECT_STREQ(title.cStr(), "Actualités indisponibles");
    EXPECT_STREQ(message.cStr(), "WebNewsErrorString");
    web->startComponent();
    for (int i = 0; i < 6; ++i)
    {
        settle();
        ShellRunLoop::main().runHandOvers();
        advance(1.05);
    }
    // The show's download (the start is held back by the interval) and three
    // retries a second apart: four tries in all.
    EXPECT_EQ(web->getDownloadCount(), 4u);
    EXPECT_EQ(WebNewsViewController::retryCount(), WebNewsViewController::kMaxRetries);
    EXPECT_FALSE(web->getViewController()->viewLoaded());
    AlertView::reset();
}

// The host program, run with its cross-promotion server option set to a
// loopback server, fetches both feeds and caches their pictures; run without
// it, it fetches nothing.
TEST(CrossPromotionHostRun, FetchesFeedsAndCachesPicturesOnlyWithAServer)
{
    const std::string host = ::ZOR::Test::siblingProgram("zor_host");
    if (!std::filesystem::exists(host))
        GTEST_SKIP() << "zor_host is not built";
    LoopbackHttpServer server;
    server.route("/news_larkfall.json?lang=en-US", 200,
                 "[{\"id\": 7, \"imageUrlDlg\": \"" + server.url("/urgent.png") + "\"}]");
    server.route("/infobadge/infobadge_larkfall.json?lang=en-US", 200,
                 "[{\"id\": 8, \"probability\": 1, \"adImage\": \"" + server.url("/badge.jpg") + "\"}]");
    server.route("/urgent.png", 200, newsTestPng(64, 32));
    server.route("/badge.jpg", 200, newsTestPng(32, 16));
    ::ZOR::Test::TempFolder home("host_news");
    const ::ZOR::Test::ProgramRun run =
        ::ZOR::Test::runProgram("ZOR_CROSSPROMOTION_SERVER='" + server.url("") + "'", host,
                                "--showcase --frames 90 --home '" + home.path() + "'");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const std::string caches = home.path() + "Library/Caches/webCache/";
    EXPECT_EQ(newsTestRead(caches + "urgentnews/news7/urgent.png").substr(0, 4), "\x89PNG") << run.output;
    EXPECT_EQ(newsTestRead(caches + "infobadge/news8/badge.jpg").substr(0, 2), "\xFF\xD8") << run.output;

    ::ZOR::Test::TempFolder quiet("host_no_news");
    const int served = server.requests();
    const ::ZOR::Test::ProgramRun without = ::ZOR::Test::runProgram(
        "ZOR_CROSSPROMOTION_SERVER=", host, "--showcase --frames 10 --home '" + quiet.path() + "'");
    EXPECT_EQ(without.exitCode, 0) << without.output;
    EXPECT_FALSE(std::filesystem::exists(quiet.path() + "Library/Caches/webCache"));
    EXPECT_EQ(server.requests(), served);
}
