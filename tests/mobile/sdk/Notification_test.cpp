// The SDK's notification service over the device's stand-ins: local
// notifications and their badge numbers, push payloads (escaped JSON texts,
// alerts, web links only), the permission, the device token and the device
// registration with the account service over HTTPS.

#include "MobileSDK.h"
#include "SdkTestSupport.h"
#include "common/Init.h"
#include "common/SDKMemory.h"
#include "common/SDKNotification.h"
#include "common/ios/AppleNotification.h"
#include "common/social/MergeProfile.h"
#include "core/string/String8.h"
#include "platform/system/LocalNotifications.h"
#include "platform/system/NotificationCenter.h"
#include "platform/system/PlatformServices.h"

#include <gtest/gtest.h>
#include <json.h>

#include <chrono>
#include <thread>

namespace
{
using namespace MobileSDKAPI::Notifications;
namespace Platform = ZOR;

// The notification centre's answer goes to the SDK as the application
// delegate hands it on.
void notificationTestAnswer(const ZOR::u8* token, ZOR::u32 length, const char* error, void*)
{
    if (token != nullptr)
    {
        NSData data;
        data.bytes = token;
        data.length = length;
        Notification_OnRegisterSuccess(&data);
    }
    else
    {
        NSError failure;
        failure.localizedDescription = error;
        Notification_OnRegisterFail(&failure);
    }
}

class NotificationFixture : public SdkTest::HttpRequestFixture
{
protected:
    void SetUp() override
    {
        SdkTest::HttpRequestFixture::SetUp();
        Platform::LocalNotifications::reset();
        Platform::NotificationCenter::reset();
        Platform::NotificationCenter::setRegistrationHandler(&notificationTestAnswer, nullptr);
        Platform::URLOpener::reset();
        Platform::AlertView::reset();
        Platform::DeviceLocale::set("US", "en-US", "8.4");
        Notification_Reset();
        SdkTest::removeUserPreference(MSDK_PUSH_NOTIFICATION_REGISTRATION_STATE);
        SdkTest::removeProductPreference(MSDK_PUSH_NOTIFICATION_ACTIVATION);
        server().route("/profile", 200, "{\"status\":\"ok\"}");
        m_profileUrl = server().url("/profile");
        SdkTest::setProductPreference(MSDK_USER_PROFILE_URL, m_profileUrl.c_str());
        SdkTest::setProductPreference(MSDK_PRODUCT_ID, "2048");
        Notification_Init();
        ASSERT_EQ(Notification_InterfaceCount(), 1u);
    }
    void TearDown() override
    {
        Platform::ShellRunLoop::main().runHandOvers();
        Notification_Reset();
        Platform::NotificationCenter::setRegistrationHandler(nullptr, nullptr);
        SdkTest::removeUserPreference(MSDK_PUSH_NOTIFICATION_REGISTRATION_STATE);
        SdkTest::HttpRequestFixture::TearDown();
    }

    static msdk_LocalNotification* makeLocal(const char* title, const char* body, const char* date)
    {
        msdk_LocalNotification* n = Notification_CreateLocal();
        Notification_SetTitle(n, title);
        Notification_SetBody(n, body);
        Notification_SetFireDate(n, date);
        return n;
    }

    static std::vector<ZOR::i64> badges()
    {
        std::vector<ZOR::i64> numbers;
        for (const UILocalNotification& n : Platform::LocalNotifications::scheduledNotifications())
            numbers.push_back(n.applicationIconBadgeNumber);
        return numbers;
    }

    std::string m_profileUrl;
};

// A parsed payload, freed with the object.
struct ParsedJson
{
    explicit ParsedJson(const char* text) : value(json_parse(text, std::strlen(text))) {}
    ~ParsedJson() { json_value_free(value); }
    json_value* value;
};

TEST_F(NotificationFixture, LocalNotificationsGetDatesAndBadgeNumbers)
{
    // The fire date text wins over a fire time set before it; a fire time set
    // after it removes the text.
    msdk_LocalNotification* first = makeLocal("Fact", "The \"first\" one", nullptr);
    Notification_SetFireTime(first, 60);
    Notification_SetFireDate(first, "2030-05-06 07:08:09");
    msdk_LocalNotification* second = makeLocal("Fact", "second", "2030-05-06 07:08:09");
    Notification_SetFireTime(second, 3600);
    EXPECT_TRUE(logs().contains("A date is already setup, it will be overrided : 2030-05-06 07:08:09"));
    msdk_LocalNotification* third = makeLocal("Fact", "third", "not a date");
    msdk_LocalNotification* fourth = makeLocal("Fact", "fourth", "2031-01-01 00:00:00");
    for (msdk_LocalNotification* n : {first, second, third})
        Notification_ScheduleLocal(n);

    std::vector<UILocalNotification> scheduled = Platform::LocalNotifications::scheduledNotifications();
    ASSERT_EQ(scheduled.size(), 3u);
    EXPECT_EQ(scheduled[0].fireDate, "2030-05-06 07:08:09");
    EXPECT_EQ(scheduled[1].fireDate.size(), 19u); // now + one hour
    EXPECT_NE(scheduled[1].fireDate, "2030-05-06 07:08:09");
    EXPECT_EQ(scheduled[2].fireDate, ""); // does not parse: no fire date

    // Three already scheduled: the new one shows 4.
    Notification_ScheduleLocal(fourth);
    EXPECT_EQ(badges(), (std::vector<ZOR::i64>{1, 2, 3, 4}));

    // A local notification that arrives resets the icon and numbers the rest again.
    Platform::LocalNotifications::setApplicationBadgeNumber(4);
    Platform::LocalNotifications::cancel(scheduled[0].id);
    Notification_OnLocal(&scheduled[0]);
    EXPECT_EQ(Platform::LocalNotifications::getApplicationBadgeNumber(), 0);
    EXPECT_EQ(badges(), (std::vector<ZOR::i64>{1, 2, 3}));
    const std::string payload = AppleNotification_WaitingLocalPayload();
    EXPECT_EQ(payload.rfind(
                  "[{\"title\":\"Fact\",\"body\":\"The \\\"first\\\" one\",\"date\":\"2030-05-06 07:08:09 AM\"}]", 0),
              0u)
        << payload;
    ParsedJson parsed(payload.c_str());
    EXPECT_NE(parsed.value, nullptr);

    // Cancelling through a record read back from the device.
    msdk_LocalNotificationArray* read = Notification_Interface(0)->GetScheduled();
    ASSERT_EQ(read->count, 3u);
    EXPECT_STREQ(read->notifications[0]->record->body, "second");
    EXPECT_TRUE(Notification_Interface(0)->Cancel(read->notifications[0]));
    EXPECT_FALSE(Notification_Interface(0)->Cancel(first));
    EXPECT_EQ(Platform::LocalNotifications::getPendingCount(), 2u);
    Notification_ReleaseScheduled(read);
    Notification_CancelAllLocals();
    EXPECT_EQ(Platform::LocalNotifications::getPendingCount(), 0u);
    for (msdk_LocalNotification* n : {first, second, third, fourth})
        Notification_ReleaseLocal(n);
}

TEST_F(NotificationFixture, PushPayloadsAreEscapedAndOpenOnlyWebLinks)
{
    struct Case
    {
        const char* payload;
        bool launched;
        const char* waitingText; // "" when no custom entry
        int alerts;
        const char* opened; // "" when nothing is opened
    };
    const Case cases[] = {
        // Running: no alert, no link.
        {R"({"aps":{"alert":"Hello"},"url":"https://example.org/news"})", false, "", 0, ""},
        // Launched: the alert and the web link.
        {R"({"aps":{"alert":"Hello"},"title":"News","url":"https://example.org/news"})", true, "", 1,
         "https://example.org/news"},
        // Launched with a link that is not a web page: refused and logged.
        {R"({"url":"file:///etc/passwd"})", true, "", 0, ""},
        // Custom entries: escaped strings, an empty array, numbers kept.
        {R"({"msg":"say \"hi\"\\","list":[],"n":3,"deep":{"a":[true,null]}})", false,
         R"([{"msg":"say \"hi\"\\","list":[],"n":3,"deep":{"a":[true,null]}}])", 0, ""},
    };
    for (const Case& c : cases)
    {
        AppleNotification_Reset();
        Platform::URLOpener::reset();
        Platform::AlertView::reset();
        Platform::LocalNotifications::setApplicationBadgeNumber(7);
        logs().clear();
        ParsedJson payload(c.payload);
        ASSERT_NE(payload.value, nullptr) << c.payload;
        if (c.launched)
        {
            // Launch options carry the payload under the platform's key.
            const std::string wrapped =
                std::string("{\"UIApplicationLaunchOptionsRemoteNotificationKey\":") + c.payload + "}";
            ParsedJson launch(wrapped.c_str());
            NSDictionary dictionary;
            dictionary.values = launch.value;
            Notification_OnLaunch(&dictionary);
        }
        else
        {
            NSDictionary dictionary;
            dictionary.values = payload.value;
            Notification_OnRemote(&dictionary);
        }
        EXPECT_EQ(AppleNotification_WaitingPushPayload(), c.waitingText) << c.payload;
        if (*c.waitingText != '\0')
        {
            ParsedJson reparsed(c.waitingText);
            EXPECT_NE(reparsed.value, nullptr);
        }
        EXPECT_EQ(static_cast<int>(Platform::AlertView::getWaitingCount()), c.alerts) << c.payload;
        EXPECT_EQ(Platform::URLOpener::getOpenedCount(), *c.opened != '\0' ? 1u : 0u) << c.payload;
        if (*c.opened != '\0' && Platform::URLOpener::getOpenedCount() == 1)
        {
            EXPECT_STREQ(Platform::URLOpener::getOpened(0), c.opened);
        }
        if (c.launched && *c.opened == '\0' && std::strstr(c.payload, "\"url\"") != nullptr)
        {
            EXPECT_TRUE(logs().contains("error while opening url"));
        }
        EXPECT_EQ(Platform::LocalNotifications::getApplicationBadgeNumber(), 0);
    }

    // Nesting that a payload of the push service can hold is written out
    // whole; only nesting deeper than any such payload is dropped.
    for (const int levels : {40, 3000})
    {
        AppleNotification_Reset();
        logs().clear();
        const std::string nested = std::string(levels, '[') + std::string(levels, ']');
        const std::string deep = "{\"deep\":" + nested + "}";
        ParsedJson deepPayload(deep.c_str());
        ASSERT_NE(deepPayload.value, nullptr);
        NSDictionary deepDictionary;
        deepDictionary.values = deepPayload.value;
        Notification_OnRemote(&deepDictionary);
        const bool kept = levels <= 2048;
        EXPECT_EQ(AppleNotification_WaitingPushPayload(), kept ? "[{\"deep\":" + nested + "}]" : "") << levels;
        EXPECT_EQ(logs().contains("Push payload nested deeper than 2048 levels: custom entries dropped"), !kept)
            << levels;
    }

    // The first waiting text is kept for a callback registered later.
    AppleNotification_Reset();
    ParsedJson custom(R"({"msg":"say \"hi\"\\","list":[],"n":3,"deep":{"a":[true,null]}})");
    NSDictionary customDictionary;
    customDictionary.values = custom.value;
    Notification_OnRemote(&customDictionary);
    static std::string s_delivered;
    s_delivered.clear();
    Notification_Interface(0)->RegisterPushCallback([](const char* text, int state)
                                                    { s_delivered = std::string(text) + "|" + std::to_string(state); });
    EXPECT_EQ(s_delivered, std::string(cases[3].waitingText) + "|-1");
    EXPECT_EQ(AppleNotification_WaitingPushPayload(), "");
}

TEST_F(NotificationFixture, PermissionFollowsTheWholeMajorVersion)
{
    const struct
    {
        const char* version;
        int major;
        ZOR::u32 settingsRequests;
    } cases[] = {{"7.1", 7, 0}, {"8.4", 8, 1}, {"10.3.1", 10, 1}, {"", 0, 0}};
    for (const auto& c : cases)
    {
        Platform::NotificationCenter::reset();
        Platform::DeviceLocale::set("US", "en-US", c.version);
        EXPECT_EQ(AppleNotification_MajorSystemVersion(), c.major) << c.version;
        Notification_Register();
        EXPECT_EQ(Platform::NotificationCenter::getSettingsRequestCount(), c.settingsRequests) << c.version;
    }

    // Refused by the user: no registration for remote notifications.
    Platform::NotificationCenter::reset();
    Platform::DeviceLocale::set("US", "en-US", "9.0");
    Platform::NotificationCenter::setUserAnswer(0);
    Notification_Register();
    Notification_RegisterForPush();
    EXPECT_EQ(Platform::NotificationCenter::getRemoteRegistrationCount(), 0u);
    EXPECT_TRUE(logs().contains("[Notification] Notifications disabled by user, not registering"));
    EXPECT_FALSE(Notification_IsRegisteredForPush());
}

TEST_F(NotificationFixture, TokenRegistersTheDeviceWithoutBeingLogged)
{
    Platform::NotificationCenter::setDeviceToken({0xde, 0xad, 0xbe, 0xef, 0x01, 0x02});
    Notification_Register();
    Notification_RegisterForPush();
    ASSERT_EQ(Platform::NotificationCenter::getRemoteRegistrationCount(), 1u);
    // The answer is handed over to the main thread, never given inside the call.
    EXPECT_FALSE(Notification_IsRegisteredForPush());
    Platform::ShellRunLoop::main().runHandOvers();
    EXPECT_TRUE(Notification_IsRegisteredForPush());

    // The device registration reaches the account service, parameters in order.
    std::string query;
    for (int i = 0; i < 400 && query.empty(); ++i)
    {
        for (const std::string& received : server().received())
            if (received.rfind("GET /profile?", 0) == 0)
                query = SdkTest::requestLine(received);
        if (query.empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    ASSERT_FALSE(query.empty());
    std::vector<std::string> names;
    const std::string pairs = query.substr(query.find('?') + 1, query.rfind(' ') - query.find('?') - 1);
    for (size_t at = 0; at < pairs.size();)
    {
        const size_t end = std::min(pairs.find('&', at), pairs.size());
        names.push_back(pairs.substr(at, pairs.find('=', at) - at));
        at = end + 1;
    }
    const std::vector<std::string> expected{"devicetoken", "action",    "productid", "appversion",
                                            "deviceuid",   "lang",      "timezone",  "msdk_version",
                                            "pushbadge",   "pushalert", "pushsound", "pushcount"};
    EXPECT_EQ(names, expected);
    EXPECT_NE(pairs.find("devicetoken=deadbeef0102&action=register&productid=2048&"), std::string::npos);
    EXPECT_NE(pairs.find("&msdk_version=1.15j&pushbadge=enabled&pushalert=enabled&pushsound=enabled&pushcount=0"),
              std::string::npos);

    // A worker asking for the token gets its own copy.
    char* token = nullptr;
    std::thread([&] { token = Notification_GetToken(); }).join();
    ASSERT_NE(token, nullptr);
    EXPECT_STREQ(token, "deadbeef0102");
    msdk_Free(token);
    for (int i = 0; i < 200 && !logs().containsPrefix("Leave AppleRegisterDeviceThread"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    EXPECT_FALSE(logs().containsText("deadbeef"));
}

// A token that arrives while the device registration still runs starts no
// second one, and nothing is logged about it.
TEST_F(NotificationFixture, TokenDuringTheDeviceRegistrationStartsNoOther)
{
    server().route("/profile", 200, "{\"status\":\"ok\"}", true, true); // the first answer waits
    const ZOR::u8 bytes[] = {0x0a, 0x0b};
    NSData data;
    data.bytes = bytes;
    data.length = sizeof(bytes);
    Notification_OnRegisterSuccess(&data);
    auto registrations = [this]
    {
        int count = 0;
        for (const std::string& received : server().received())
            count += received.rfind("GET /profile?", 0) == 0 ? 1 : 0;
        return count;
    };
    for (int i = 0; i < 400 && registrations() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(registrations(), 1);
    logs().clear();
    Notification_OnRegisterSuccess(&data);
    server().release();
    for (int i = 0; i < 400 && !logs().containsPrefix("Leave AppleRegisterDeviceThread"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(logs().containsPrefix("Leave AppleRegisterDeviceThread"));
    EXPECT_EQ(registrations(), 1);
    EXPECT_TRUE(logs().containsPrefix("AppleNotification_OnRegisterSuccess: token received"));
    EXPECT_FALSE(logs().containsText("not started"));
}

// Only a missing profile address skips the device registration; an empty
// one is asked like any other (and gives no answer).
TEST_F(NotificationFixture, DeviceRegistrationSkipsOnlyAMissingProfileAddress)
{
    const ZOR::u8 bytes[] = {0x0c};
    NSData data;
    data.bytes = bytes;
    data.length = sizeof(bytes);
    for (const bool present : {true, false})
    {
        SCOPED_TRACE(present);
        if (present)
            SdkTest::setProductPreference(MSDK_USER_PROFILE_URL, "");
        else
            SdkTest::removeProductPreference(MSDK_USER_PROFILE_URL);
        logs().clear();
        Notification_OnRegisterSuccess(&data);
        for (int i = 0; i < 400 && !logs().containsPrefix("Leave AppleRegisterDeviceThread") &&
                        !logs().contains("AppleRegisterDeviceThread: NO URL in the msdk file");
             ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(logs().contains("AppleRegisterDeviceThread: NO URL in the msdk file"), !present);
        EXPECT_EQ(logs().contains("AppleRegisterDeviceThread Tarrow answer: (null)"), present);
        std::this_thread::sleep_for(std::chrono::milliseconds(50)); // the job returns
    }
}

// With a push token, the device's profile request tells the account service
// how many notifications the icon shows.
TEST_F(NotificationFixture, DeviceProfileRequestSendsTheIconBadge)
{
    Platform::NotificationCenter::setDeviceToken({0xab, 0xcd});
    Notification_Register();
    Notification_RegisterForPush();
    Platform::ShellRunLoop::main().runHandOvers();
    for (int i = 0; i < 200 && !logs().containsPrefix("Leave AppleRegisterDeviceThread"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    Platform::LocalNotifications::setApplicationBadgeNumber(7);
    std::thread([] { MobileSDKAPI::MergeProfile::InitDeviceFedId(); }).join();
    std::string query;
    for (const std::string& received : server().received())
        if (received.find("action=register_device") != std::string::npos)
            query = SdkTest::requestLine(received);
    MobileSDKAPI::MergeProfile::ResetForTests();
    ASSERT_FALSE(query.empty());
    EXPECT_NE(query.find("&devicetype=apple&pushcount=7&devicetoken=abcd&"), std::string::npos) << query;
}

TEST_F(NotificationFixture, TokenWaitIsBounded)
{
    SdkTest::setUserPreference(MSDK_PUSH_NOTIFICATION_REGISTRATION_STATE, "1");
    Platform::NotificationCenter::setRegistrationError("no network");
    Notification_Register();
    AppleNotification_SetTokenWaitLimit(300);
    char* token = reinterpret_cast<char*>(1);
    std::thread worker([&] { token = Notification_GetToken(); });
    // The registration failure reaches the main thread while the worker waits.
    for (int i = 0; i < 20; ++i)
    {
        Platform::ShellRunLoop::main().runHandOvers();
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    worker.join();
    AppleNotification_SetTokenWaitLimit(30000);
    EXPECT_EQ(token, nullptr);
    // The worker had the device asked on the main thread.
    EXPECT_EQ(Platform::NotificationCenter::getRemoteRegistrationCount(), 1u);
    EXPECT_TRUE(logs().contains("Device failed to register for push notifications : no network"));
    EXPECT_TRUE(logs().containsPrefix("Notification token still missing after 300 ms"));
}
} // namespace
