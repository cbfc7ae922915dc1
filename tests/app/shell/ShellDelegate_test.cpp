#include "appFramework/iOS/MXL_Entry.h"
#include "appFramework/iOS/shell/AppDelegate.h"
#include "appFramework/iOS/shell/MXL_IOSEngine.h"
#include "common/ios/AppleNotification.h"
#include "platform/system/LocalNotifications.h"
#include "platform/system/NotificationCenter.h"
#include "platform/system/PlatformException.h"

#include "LogLineCapture.h"

#include <gtest/gtest.h>
#include <json.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace ZOR;

TEST(ShellEngine, HomeDirectoryIsCutAt1023Bytes)
{
    MXL_IOSEngine::resetState();
    const std::string home(3000, 'h');
    MXL_IOSEngine::setAppHomeDirectory(home.c_str());
    EXPECT_EQ(std::string(MXL_IOSEngine::m_appHomeDirectory), std::string(1023, 'h'));
    EXPECT_EQ(MXL_GetDefaultDeviceInfo()->appHomeDirectory.getLen(), 1023u);

    MXL_IOSEngine::setAppHomeDirectory("/home/app");
    EXPECT_STREQ(MXL_IOSEngine::m_appHomeDirectory, "/home/app");
    EXPECT_STREQ(MXL_GetDefaultDeviceInfo()->documentsDirectory.cStr(), "/home/app/Documents/");
    MXL_IOSEngine::setAppHomeDirectory("");
    MXL_IOSEngine::resetState();
}

TEST(ShellEngine, OnlyThePlatformExceptionIsCaughtAndLogged)
{
    ZOR::Test::LogLineCapture log;
    EXPECT_TRUE(MXL_IOSEngine::runGuarded("INIT", [] {}));
    EXPECT_FALSE(MXL_IOSEngine::runGuarded("UPDATE", [] { throw PlatformException(); }));
    ASSERT_EQ(log.lineList().size(), 1u);
    EXPECT_EQ(log.lineList()[0], std::string("\n[EXCEPTION][MXL][UPDATE]: ") + PlatformException().what() + "\n");
    // Another kind of exception is not the shell's to swallow.
    EXPECT_THROW(MXL_IOSEngine::runGuarded("INIT", [] { throw std::runtime_error("not the platform's"); }),
                 std::runtime_error);
    EXPECT_EQ(log.lineList().size(), 1u);
}

TEST(ShellDelegate, SoundEngineWakeUpResultsAreNamed)
{
    const struct
    {
        i32 result;
        const char* line;
    } rows[] = {
        {1, "AK::SoundEngine::iOS::WakeupFromSuspend == AK_Success\n"},
        {2, "AK::SoundEngine::iOS::WakeupFromSuspend == AK_Fail\n"},
        {53, "AK::SoundEngine::iOS::WakeupFromSuspend == AK_Cancelled\n"},
        {7, "AK::SoundEngine::iOS::WakeupFromSuspend == 7\n"},
    };
    for (const auto& row : rows)
    {
        ZOR::Test::LogLineCapture log;
        AppDelegate::logWakeUpResult(row.result);
        ASSERT_EQ(log.lineList().size(), 1u);
        EXPECT_EQ(log.lineList()[0], row.line);
    }
}

TEST(ShellDelegate, RemoteControlEventsAreOnlyLogged)
{
    AppDelegate delegate;
    ZOR::Test::LogLineCapture log;
    delegate.remoteControlReceived(2, 103);
    delegate.remoteControlReceived(2, 104);
    delegate.remoteControlReceived(2, 105);
    delegate.remoteControlReceived(2, 100);
    delegate.remoteControlReceived(1, 103); // not a remote-control event
    EXPECT_EQ(log.lineList(), (std::vector<std::string>{"Received: UIEventSubtypeRemoteControlTogglePlayPause\n",
                                                        "Received: UIEventSubtypeRemoteControlNextTrack\n",
                                                        "Received: UIEventSubtypeRemoteControlPreviousTrack\n",
                                                        "Received: Some remove control events\n"}));
}

TEST(ShellDelegate, PushRegistrationNeverLogsTheToken)
{
    AppDelegate delegate;
    ZOR::Test::LogLineCapture log;
    const u8 token[] = {'S', 'E', 'C', 'R', 'E', 'T', 0xAB, 0xCD};
    delegate.didRegisterForRemoteNotifications(token, sizeof(token));
    bool found = false;
    for (const std::string& line : log.lineList())
    {
        if (line.rfind("didRegisterForRemoteNotificationsWithDeviceToken called with token:", 0) == 0)
            found = true;
        EXPECT_EQ(line.find("SECRET"), std::string::npos) << line;
        EXPECT_EQ(line.find("abcd"), std::string::npos) << line;
        EXPECT_EQ(line.find("ABCD"), std::string::npos) << line;
    }
    EXPECT_TRUE(found);
}

TEST(ShellDelegate, BackgroundSessionHandlerIsKept)
{
    AppDelegate delegate;
    EXPECT_EQ(AppDelegate::sharedDelegate(), &delegate);
    int calls = 0;
    delegate.handleEventsForBackgroundURLSession([](void* user) { ++*static_cast<int*>(user); }, &calls);
    EXPECT_EQ(calls, 0);
    ASSERT_NE(delegate.backgroundSessionCompletionHandler, nullptr);
    delegate.backgroundSessionCompletionHandler(delegate.backgroundSessionCompletionUser);
    EXPECT_EQ(calls, 1);
}

TEST(ShellDelegate, NotificationActionsHandTheirPayloadToTheSDKThenComplete)
{
    AppDelegate delegate;
    MobileSDKAPI::Notifications::AppleNotification_Reset();
    const char text[] = R"({"msg":"hi"})";
    json_value* payload = json_parse(text, sizeof(text) - 1);
    ASSERT_NE(payload, nullptr);
    NSDictionary userInfo;
    userInfo.values = payload;
    int calls = 0;
    auto complete = [](void* user) { ++*static_cast<int*>(user); };
    delegate.handleActionForRemoteNotification(&userInfo, complete, &calls);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(MobileSDKAPI::Notifications::AppleNotification_WaitingPushPayload(), R"([{"msg":"hi"}])");

    UILocalNotification local;
    local.alertBody = "Fact";
    delegate.handleActionForLocalNotification(&local, complete, &calls);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(MobileSDKAPI::Notifications::AppleNotification_WaitingLocalPayload().rfind(R"([{"body":"Fact")", 0), 0u);
    MobileSDKAPI::Notifications::AppleNotification_Reset();
    json_value_free(payload);
}
