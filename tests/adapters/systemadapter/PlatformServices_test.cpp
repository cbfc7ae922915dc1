#include "adapters/SystemAdapter_iOS/NetworkListener.h"
#include "adapters/SystemAdapter_iOS/SystemAdapter_iOS.h"
#include "core/string/String8.h"
#include "platform/files/CloudContainer.h"
#include "platform/system/PlatformServices.h"
#include "platform/system/Reachability.h"
#include "platform/system/WebFetch.h"
#include "platform/transfer/ScriptedTransferTransport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace ZOR
{
namespace
{
// Answers every connection at once with the body it was given.
class ServingTransport : public ScriptedTransferTransport
{
public:
    ServingTransport() : ScriptedTransferTransport("/tmp/") {}
    u64 openConnection(const char* url, u32 timeoutSeconds) override
    {
        const u64 id = ScriptedTransferTransport::openConnection(url, timeoutSeconds);
        if (id != 0 && answer)
            connectionServe(id, reinterpret_cast<const u8*>(body.data()), static_cast<u32>(body.size()), 7);
        return id;
    }
    bool answer = true;
    std::string body;
};

class PlatformServices : public ::testing::Test
{
protected:
    PlatformServices()
    {
        String8::createThreadsData();
        URLOpener::reset();
        UserDefaults::reset();
        WebFetch::setTransport(&transport);
    }
    ~PlatformServices() override
    {
        WebFetch::setTransport(nullptr);
        URLOpener::reset();
        UserDefaults::reset();
        DeviceLocale::set("US", "en-US", "8.4");
        Reachability::setStatus(Reachability::ReachableViaWiFi);
        Telephony::setCurrentRadioAccessTechnology(nullptr);
        CloudContainer::setFolder(nullptr);
        String8::deleteThreadsData();
    }

    static std::vector<std::string> opened()
    {
        std::vector<std::string> urls;
        for (u32 i = 0; i < URLOpener::getOpenedCount(); ++i)
            urls.push_back(URLOpener::getOpened(i));
        return urls;
    }

    ServingTransport transport;
};

TEST_F(PlatformServices, PreferredLanguageMapsByTheTextsItHolds)
{
    const struct
    {
        const char* preferred;
        ZOR_LANGUAGE language;
    } cases[] = {
        {"pt-PT", ZOR_LANGUAGE_BRAZILIAN},    {"pt-BR", ZOR_LANGUAGE_BRAZILIAN},
        {"es-419", ZOR_LANGUAGE_SPANISH},     {"zh-Hans-CN", ZOR_LANGUAGE_SIMPLIFIEDCHINESE},
        {"zh-Hant-TW", ZOR_LANGUAGE_ENGLISH}, {"ko-KR", ZOR_LANGUAGE_ENGLISH},
        {"fr-CA", ZOR_LANGUAGE_FRENCH},       {"de-AT", ZOR_LANGUAGE_GERMAN},
        {"ja", ZOR_LANGUAGE_JAPANESE},        {"ru", ZOR_LANGUAGE_RUSSIAN},
        {"nl-BE", ZOR_LANGUAGE_DUTCH},        {"pl", ZOR_LANGUAGE_POLISH},
        {"it-CH", ZOR_LANGUAGE_ITALIAN},      {"", ZOR_LANGUAGE_ENGLISH},
    };
    SystemAdapter_iOS system;
    for (const auto& c : cases)
    {
        DeviceLocale::set("FR", c.preferred, "8.4");
        EXPECT_EQ(system.getSystemLanguage(nullptr, 0, ZOR_LANGUAGE_GERMAN), c.language) << c.preferred;
    }
    EXPECT_STREQ(system.getSystemCountryISO().cStr(), "FR");
    EXPECT_STREQ(system.getOSVersion().cStr(), "iOS 8.4");
}

TEST_F(PlatformServices, OnlyWebLinksAndInstalledAppsOpen)
{
    SystemAdapter_iOS system;
    for (const char* url : {"https://example.org/a?b=c", "http://example.org/"})
        system.openURL(String8(url));
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "fb://profile/1", "ftp://host/x",
                            "https://example.org/\nSet-Cookie", "no scheme", ""})
        system.openURL(String8(url));
    EXPECT_EQ(opened(), (std::vector<std::string>{"https://example.org/a?b=c", "http://example.org/"}));
    EXPECT_FALSE(system.isAppFBInstalled());
    EXPECT_FALSE(system.openingAppFB());

    URLOpener::setAppInstalled("fb", true);
    EXPECT_TRUE(system.isAppFBInstalled());
    EXPECT_TRUE(system.openingAppFB());
    EXPECT_EQ(opened().back(), "fb://");
}

TEST_F(PlatformServices, TwitterAccountsAreEncodedIntoTheAppLink)
{
    SystemAdapter_iOS system;
    system.openURLInAppTwitter(String8("https://twitter.com/some account&x=1"));
    // No app: the web address as it was given.
    ASSERT_EQ(opened().size(), 1u);
    EXPECT_EQ(opened()[0], "https://twitter.com/some account&x=1");

    URLOpener::setAppInstalled("twitter", true);
    system.openURLInAppTwitter(String8("https://twitter.com/some account&x=1"));
    EXPECT_EQ(opened().back(), "twitter://user?screen_name=some%20account%26x%3D1");
    system.openURLInAppTwitter(String8("https://twitter.com/Studio"));
    EXPECT_EQ(opened().back(), "twitter://user?screen_name=Studio");
}

TEST_F(PlatformServices, FacebookPageIdIsLookedUpOverHttpsAndUsedOnlyWhenAllDigits)
{
    SystemAdapter_iOS system;
    const String8 page("https://www.facebook.com/My Page?x=1#");
    system.openURLInAppFB(page); // no app: no lookup, the web address
    EXPECT_TRUE(transport.getConnections().empty());
    EXPECT_EQ(opened(), std::vector<std::string>{page.cStr()});

    URLOpener::setAppInstalled("fb", true);
    const struct
    {
        const char* reply;
        bool answered;
        const char* expected;
    } cases[] = {
        {R"({"id":"1234567890","name":"x"})", true, "fb://profile/1234567890"},
        {R"({"id":"12/../../settings"})", true, page.cStr()},
        {R"({"id":"12?a=b"})", true, page.cStr()},
        {R"({"id":""})", true, page.cStr()},
        {R"({"id":123})", true, page.cStr()},
        {R"({"name":"no id"})", true, page.cStr()},
        {"not json", true, page.cStr()},
        {"", false, page.cStr()},
    };
    for (const auto& c : cases)
    {
        transport.body = c.reply;
        transport.answer = c.answered;
        transport.reset();
        URLOpener::reset();
        URLOpener::setAppInstalled("fb", true);
        if (!c.answered)
            transport.setRefuseConnections(true);
        system.openURLInAppFB(page);
        EXPECT_EQ(opened(), std::vector<std::string>{c.expected}) << c.reply;
        if (c.answered)
        {
            ASSERT_EQ(transport.getConnections().size(), 1u);
            // The page name is one encoded path part of an https address.
            EXPECT_EQ(transport.getConnections()[0].url, "https://graph.facebook.com/My%20Page%3Fx%3D1%23");
            EXPECT_GT(transport.getConnections()[0].timeoutSeconds, 0u);
            EXPECT_LE(transport.getConnections()[0].timeoutSeconds, 10u);
        }
    }
}

TEST_F(PlatformServices, WebReadsAreHttpsOnlyAndBounded)
{
    std::string body;
    transport.body = "0123456789";
    EXPECT_FALSE(WebFetch::fetch("http://example.org/", body));
    EXPECT_FALSE(WebFetch::fetch("file:///etc/passwd", body));
    EXPECT_TRUE(transport.getConnections().empty());
    EXPECT_TRUE(WebFetch::fetch("https://example.org/", body));
    EXPECT_EQ(body, "0123456789");
    EXPECT_FALSE(WebFetch::fetch("https://example.org/", body, 5, 9));
    EXPECT_TRUE(body.empty());
    // No answer at all: the read gives up at its time limit.
    transport.answer = false;
    EXPECT_FALSE(WebFetch::fetch("https://example.org/", body, 1));
    EXPECT_TRUE(transport.getConnections().back().cancelled);

    String8 escaped;
    ASSERT_TRUE(WebFetch::escapeComponent("a b/c?d=e&f#g%h~._-", escaped));
    EXPECT_STREQ(escaped.cStr(), "a%20b%2Fc%3Fd%3De%26f%23g%25h~._-");
}

TEST_F(PlatformServices, UserSettingsAndCloudContainer)
{
    EXPECT_EQ(SystemAdapter_iOS::getSaveForGameHeadPhones(), 0u);
    EXPECT_FALSE(SystemAdapter_iOS::getSaveForGameBdWasSeen());
    SystemAdapter_iOS::setSaveForGameHeadPhones(3);
    SystemAdapter_iOS::setSaveForGameBdWasSeen(true);
    EXPECT_EQ(SystemAdapter_iOS::getSaveForGameHeadPhones(), 3u);
    EXPECT_TRUE(SystemAdapter_iOS::getSaveForGameBdWasSeen());
    EXPECT_EQ(UserDefaults::getSynchronizeCount(), 2u);

    SystemAdapter_iOS system;
    String8 path("stale");
    EXPECT_FALSE(system.isCloudAvailable(&path));
    EXPECT_TRUE(path.isEmpty());
    EXPECT_FALSE(system.isCloudAvailable(nullptr));

    char pattern[] = "/tmp/zor_cloud_XXXXXX";
    const std::string root = mkdtemp(pattern);
    const std::string container = root + "/container";
    CloudContainer::setFolder(container.c_str());
    CloudContainer::setIdentityToken("account-1");
    ASSERT_TRUE(system.isCloudAvailable(&path));
    EXPECT_STREQ(path.cStr(), container.c_str());
    EXPECT_TRUE(std::filesystem::is_directory(container));
    system.retrieveiCloudExistingDocument();
    String8 token;
    UserDefaults::getText("ubiquityIdentityToken", token);
    EXPECT_STREQ(token.cStr(), "account-1");
    CloudContainer::setIdentityToken("");
    system.retrieveiCloudExistingDocument();
    EXPECT_FALSE(UserDefaults::hasKey("ubiquityIdentityToken"));
    EXPECT_EQ(system.getCloudQueryCount(), 2u);

    // Only a document still in the cloud is asked for, and only with a
    // network connection on a system of version 7 or later.
    std::filesystem::create_directories(container + "/Documents");
    for (const char* name : {"Game_0.sav", "Game_1.sav", "notes.txt"})
    {
        std::FILE* file = std::fopen((container + "/Documents/" + name).c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fclose(file);
    }
    CloudContainer::resetDownloads();
    CloudContainer::setNotDownloaded("Game_1.sav");
    Reachability::setStatus(Reachability::NotReachable);
    ASSERT_TRUE(system.initialize());
    system.retrieveiCloudExistingDocument();
    EXPECT_EQ(CloudContainer::getDownloadCount(), 0u);
    Reachability::setStatus(Reachability::ReachableViaWiFi);
    DeviceLocale::set("US", "en-US", "6.1");
    system.retrieveiCloudExistingDocument();
    EXPECT_EQ(CloudContainer::getDownloadCount(), 0u);
    DeviceLocale::set("US", "en-US", "7.0");
    system.retrieveiCloudExistingDocument();
    EXPECT_EQ(CloudContainer::getDownloadCount(), 1u);
    EXPECT_TRUE(CloudContainer::isDownloaded((container + "/Documents/Game_1.sav").c_str()));
    system.retrieveiCloudExistingDocument();
    EXPECT_EQ(CloudContainer::getDownloadCount(), 1u);
    CloudContainer::resetDownloads();
    std::filesystem::remove_all(root);
}

TEST_F(PlatformServices, NetworkListenerFollowsReachabilityAndRadio)
{
    SystemAdapter_iOS system;
    Reachability::setStatus(Reachability::NotReachable);
    EXPECT_EQ(system.getCurrentNetworkConnectionType(), 0); // no listener yet
    EXPECT_EQ(system.getCurrentRadioAccessTechnology(), 0);
    ASSERT_TRUE(system.initialize());
    EXPECT_EQ(system.getCurrentNetworkConnectionType(), 0);
    Reachability::setStatus(Reachability::ReachableViaWiFi);
    EXPECT_EQ(system.getCurrentNetworkConnectionType(), 1);
    Reachability::setStatus(Reachability::ReachableViaWWAN);
    EXPECT_EQ(system.getCurrentNetworkConnectionType(), 2);
    Reachability::setStatus(Reachability::Unknown);
    EXPECT_EQ(system.getCurrentNetworkConnectionType(), 2);

    const struct
    {
        const char* name;
        int value;
    } radios[] = {
        {Telephony::GPRS, 1},
        {Telephony::Edge, 2},
        {Telephony::WCDMA, 3},
        {Telephony::HSDPA, 4},
        {Telephony::HSUPA, 5},
        {Telephony::CDMA1x, 6},
        {Telephony::CDMAEVDORev0, 7},
        {Telephony::CDMAEVDORevA, 8},
        {Telephony::CDMAEVDORevB, 9},
        {Telephony::eHRPD, 10},
        {Telephony::LTE, 11},
        {"CTRadioAccessTechnologyNR", 0},
        {nullptr, 0},
    };
    for (const auto& radio : radios)
    {
        Telephony::setCurrentRadioAccessTechnology(radio.name);
        EXPECT_EQ(system.getCurrentRadioAccessTechnology(), radio.value) << (radio.name ? radio.name : "none");
    }

    // A system older than 7 has no telephony information.
    DeviceLocale::set("US", "en-US", "6.1");
    Telephony::setCurrentRadioAccessTechnology(Telephony::LTE);
    NetworkListener old;
    EXPECT_FALSE(old.hasNetworkInfo());
    EXPECT_EQ(old.getRadioAccessTechnology(), 0);
    Telephony::setCurrentRadioAccessTechnology(Telephony::Edge);
    EXPECT_EQ(old.getRadioAccessTechnology(), 0);
}
} // namespace
} // namespace ZOR
