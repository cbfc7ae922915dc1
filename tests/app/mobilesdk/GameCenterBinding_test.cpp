// The game-centre network's binding over the scripted platform service:
// sign-in with parked outcomes, the resume switch, friends with their photos
// and their registration text, achievements and banners, progress waiting
// for the descriptions, the service's screens and scores.

#include "SdkTestSupport.h"
#include "common/Init.h"
#include "common/SDKMemory.h"
#include "common/SDKUtils.h"
#include "common/ios/Device.h"
#include "common/social/GameCenterBinding.h"
#include "platform/gamecenter/GameCenter.h"

#include <cjson/cJSON.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace
{
namespace GC = ZOR::GameCenter;
namespace GCB = MobileSDKAPI::GameCenterBindings;

// Waits for a condition set by the service's workers (generous: CI is loaded).
bool gcWaitFor(const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

GC::Authentication gcSignedIn()
{
    GC::Authentication outcome;
    outcome.authenticated = true;
    return outcome;
}

GC::Authentication gcError(ZOR::i32 code)
{
    GC::Authentication outcome;
    outcome.errorCode = code;
    outcome.errorText = "refused";
    return outcome;
}

GC::Authentication gcView(ZOR::u32 view)
{
    GC::Authentication outcome;
    outcome.view = view;
    return outcome;
}

class GameCenterBindingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.ready());
        GC::reset();
        GCB::ResetForTests();
        MobileSDKAPI::Init::ClearRegistries();
        SdkTest::removeProductPreference(MSDK_GAME_CENTER_FRIEND_IMAGE_DOWNLOAD);
        SdkTest::removeProductPreference(MSDK_GAME_CENTER_ACHIEVEMENT_IMAGE_DOWNLOAD);
    }

    void TearDown() override
    {
        GC::reset();
        GCB::ResetForTests();
        MobileSDKAPI::Init::ClearRegistries();
    }

    // Signs the player in through the interactive request, to its end.
    void signIn()
    {
        GameCenter_CallConnection();
        ASSERT_TRUE(GC::fireAuthentication(gcSignedIn()));
        ASSERT_EQ(GameCenter_StatusConnection(), MSDK_ENDED);
        ASSERT_EQ(GameCenter_ResultConnection(), MSDK_SUCCESS);
        GameCenter_ReleaseConnection();
        ASSERT_TRUE(GameCenter_IsConnected());
    }

    SdkTest::SdkHome m_home;
};

TEST_F(GameCenterBindingTest, OutcomesArrivingWhileNobodyWaitsAreParkedForTheNextCall)
{
    const struct
    {
        GC::Authentication outcome;
        msdk_Result parked;
    } cases[] = {{gcSignedIn(), MSDK_SUCCESS}, {gcError(2), MSDK_USER_CANCEL}, {gcError(5), MSDK_NETWORK_ERROR}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.parked));
        GCB::ResetForTests();
        GC::reset();
        // The request installs the handler, then is released: nobody waits.
        GameCenter_CallConnection();
        EXPECT_EQ(GameCenter_StatusConnection(), MSDK_IN_PROGRESS);
        GameCenter_ReleaseConnection();
        ASSERT_TRUE(GC::fireAuthentication(c.outcome));
        EXPECT_TRUE(GCB::autoLogged);
        EXPECT_FALSE(GameCenter_IsConnected());

        GameCenter_CallConnection();
        EXPECT_EQ(GameCenter_StatusConnection(), MSDK_ENDED);
        EXPECT_EQ(GameCenter_ResultConnection(), c.parked);
        EXPECT_FALSE(GCB::autoLogged);
        GameCenter_ReleaseConnection();

        // Consumed: the next request starts normally, and the handler cannot
        // be installed again before a return to the foreground.
        GameCenter_CallConnection();
        EXPECT_EQ(GameCenter_StatusConnection(), MSDK_ENDED);
        EXPECT_EQ(GameCenter_ResultConnection(), MSDK_NETWORK_ERROR);
        GameCenter_ReleaseConnection();
        EXPECT_EQ(GC::getAuthenticateHandlerInstallCount(), 1u);
    }

    // A parked cancel still gives the silent sign-in a success.
    GameCenter_CallAutoConnection(); // installs nothing: the handler ran
    GameCenter_ReleaseAutoConnection();
    ASSERT_TRUE(GC::fireAuthentication(gcError(2)));
    EXPECT_TRUE(GCB::autoLogged);
    GameCenter_CallAutoConnection();
    EXPECT_EQ(GameCenter_StatusAutoConnection(), MSDK_ENDED);
    EXPECT_EQ(GameCenter_ResultAutoConnection(), MSDK_SUCCESS);
    EXPECT_FALSE(GCB::autoLogged);
}

TEST_F(GameCenterBindingTest, OnlyAReturnToTheForegroundReArmsTheHandler)
{
    GameCenter_CallAutoConnection();
    EXPECT_EQ(GameCenter_StatusAutoConnection(), MSDK_IN_PROGRESS);
    ASSERT_TRUE(GC::fireAuthentication(gcError(5)));
    EXPECT_EQ(GameCenter_StatusAutoConnection(), MSDK_ENDED);
    EXPECT_EQ(GameCenter_ResultAutoConnection(), MSDK_NETWORK_ERROR);
    GameCenter_ReleaseAutoConnection();
    EXPECT_FALSE(GCB::firstConnectCall);

    // Neither request may install the handler again...
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        GameCenter_CallAutoConnection();
        EXPECT_EQ(GameCenter_ResultAutoConnection(), MSDK_NETWORK_ERROR);
        GameCenter_ReleaseAutoConnection();
        GameCenter_CallConnection();
        EXPECT_EQ(GameCenter_ResultConnection(), MSDK_NETWORK_ERROR);
        GameCenter_ReleaseConnection();
    }
    EXPECT_EQ(GC::getAuthenticateHandlerInstallCount(), 1u);
    // ...until the application comes back to the foreground.
    MobileSDKAPI::Init::RunResumeFunctions();
    EXPECT_TRUE(GCB::firstConnectCall);
    GameCenter_CallConnection();
    EXPECT_EQ(GameCenter_StatusConnection(), MSDK_IN_PROGRESS);
    EXPECT_EQ(GC::getAuthenticateHandlerInstallCount(), 2u);
    ASSERT_TRUE(GC::fireAuthentication(gcSignedIn()));
    EXPECT_EQ(GameCenter_ResultConnection(), MSDK_SUCCESS);
    EXPECT_TRUE(GameCenter_IsConnected());
}

TEST_F(GameCenterBindingTest, SilentSignInKeepsTheViewForTheNextInteractiveRequest)
{
    GC::setLocalPlayer({"../../etc/G:77", "Ada"});
    const std::vector<ZOR::u8> png = {0x89, 'P', 'N', 'G', 1, 2, 3};
    GC::setPhoto("../../etc/G:77", png);

    GameCenter_CallAutoConnection();
    ASSERT_TRUE(GC::fireAuthentication(gcView(7)));
    EXPECT_EQ(GameCenter_StatusAutoConnection(), MSDK_ENDED);
    EXPECT_EQ(GameCenter_ResultAutoConnection(), MSDK_NETWORK_ERROR);
    EXPECT_EQ(GC::getPresentedView(), 0u); // the silent sign-in never shows it
    GameCenter_ReleaseAutoConnection();

    GameCenter_CallConnection();
    EXPECT_EQ(GameCenter_StatusConnection(), MSDK_IN_PROGRESS);
    EXPECT_EQ(GC::getPresentedView(), 7u);
    ASSERT_TRUE(GC::fireAuthentication(gcSignedIn()));
    EXPECT_EQ(GameCenter_StatusConnection(), MSDK_ENDED);
    EXPECT_EQ(GameCenter_ResultConnection(), MSDK_SUCCESS);
    EXPECT_TRUE(GameCenter_IsConnected());
    EXPECT_EQ(GCB::loginView, 0u);

    msdk_UserInfo* me = GameCenter_GetMyInfo();
    ASSERT_NE(me, nullptr);
    EXPECT_STREQ(me->userId, "../../etc/G:77");
    EXPECT_STREQ(me->username, "Ada");
    EXPECT_EQ(me->network, MSDK_GAME_CENTER);
    // The photo is named by the digest of the id, inside the private folder.
    GC::waitIdle();
    char* digest = MobileSDKAPI::msdk_md5("../../etc/G:77");
    const std::string expected = std::string(DevicePrivateUserDataFolder()) + "/" + digest + ".png";
    msdk_Free(digest);
    ASSERT_NE(me->pictureUrl, nullptr);
    EXPECT_EQ(me->pictureUrl, expected);
    EXPECT_EQ(SdkTest::readWholeFile(expected), std::string(png.begin(), png.end()));
}

TEST_F(GameCenterBindingTest, CancelledSilentSignInAnswersEveryInteractiveRequestUntilReleased)
{
    GameCenter_CallAutoConnection();
    ASSERT_TRUE(GC::fireAuthentication(gcError(2)));
    EXPECT_EQ(GameCenter_ResultAutoConnection(), MSDK_USER_CANCEL);
    GameCenter_ReleaseAutoConnection();
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        GameCenter_CallConnection();
        EXPECT_EQ(GameCenter_StatusConnection(), MSDK_ENDED);
        EXPECT_EQ(GameCenter_ResultConnection(), MSDK_USER_CANCEL);
    }
    GameCenter_ReleaseConnection();
    EXPECT_EQ(GameCenter_ResultConnection(), MSDK_UNKNOW_ERROR);
}

TEST_F(GameCenterBindingTest, InteractiveHandlerReplacesTheShownViewAndEndsOnCancel)
{
    GameCenter_CallConnection();
    ASSERT_TRUE(GC::fireAuthentication(gcView(3)));
    EXPECT_EQ(GC::getPresentedView(), 3u);
    ASSERT_TRUE(GC::fireAuthentication(gcView(4)));
    EXPECT_EQ(GC::getPresentedView(), 4u);
    EXPECT_EQ(GC::getPresentCount(), 2u);
    EXPECT_TRUE(GCB::displayingPopup);
    ASSERT_TRUE(GC::fireAuthentication(gcError(2)));
    EXPECT_EQ(GameCenter_StatusConnection(), MSDK_ENDED);
    EXPECT_EQ(GameCenter_ResultConnection(), MSDK_USER_CANCEL);
    EXPECT_FALSE(GCB::displayingPopup);
    EXPECT_FALSE(GameCenter_IsConnected());
}

TEST_F(GameCenterBindingTest, FriendsComeWithTheirPhotosAndEscapedRegistrationText)
{
    GameCenter_CallFriendsList(); // nobody signed in
    EXPECT_EQ(GameCenter_StatusFriendsList(), MSDK_ENDED);
    EXPECT_EQ(GameCenter_ResultFriendsList(), nullptr);
    GameCenter_ReleaseFriendsList();

    signIn();
    GC::setFriends({{"G:2", "Bob \"the\" \\Builder\n"}, {"G:3", "Cy"}});
    GC::setPhoto("G:3", {1, 2});
    GameCenter_CallFriendsList();
    ASSERT_TRUE(gcWaitFor([] { return GameCenter_StatusFriendsList() == MSDK_ENDED; }));
    GC::waitIdle();
    Array_msdk_UserInfo* list = GameCenter_ResultFriendsList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count, 2u);
    EXPECT_STREQ(list->values[0].userId, "G:2");
    EXPECT_EQ(list->values[0].network, MSDK_GAME_CENTER);
    EXPECT_EQ(list->values[0].pictureUrl, nullptr); // no photo, still finished
    ASSERT_NE(list->values[1].pictureUrl, nullptr);
    EXPECT_EQ(list->values[1].pictureUrl, GCB::PhotoPath("G:3"));

    // Fetched once: a second request answers the same array at once.
    GameCenter_ReleaseFriendsList();
    GameCenter_CallFriendsList();
    EXPECT_EQ(GameCenter_StatusFriendsList(), MSDK_ENDED);
    EXPECT_EQ(GameCenter_ResultFriendsList(), list);

    const std::string text = GCB::FriendsJson(list);
    cJSON* parsed = cJSON_Parse(text.c_str());
    ASSERT_NE(parsed, nullptr) << text;
    ASSERT_EQ(cJSON_GetArraySize(parsed), 2);
    const char* names[] = {"Bob \"the\" \\Builder\n", "Cy"};
    const char* ids[] = {"GAMECENTER-G:2", "GAMECENTER-G:3"};
    for (int i = 0; i < 2; ++i)
    {
        cJSON* entry = cJSON_GetArrayItem(parsed, i);
        EXPECT_STREQ(cJSON_GetStringValue(cJSON_GetObjectItemCaseSensitive(entry, "name")), names[i]);
        char* digest = MobileSDKAPI::msdk_md5(ids[i]);
        EXPECT_STREQ(cJSON_GetStringValue(cJSON_GetObjectItemCaseSensitive(entry, "gcuid")), digest);
        msdk_Free(digest);
    }
    cJSON_Delete(parsed);
    EXPECT_EQ(GCB::FriendsJson(nullptr), "[]");
}

TEST_F(GameCenterBindingTest, FriendsFetchFailuresEndWithAnEmptyArray)
{
    for (ZOR::i32 error : {0, 3})
    {
        SCOPED_TRACE(error);
        GCB::ResetForTests();
        GC::reset();
        signIn();
        GC::setFriends({}, error);
        GameCenter_CallFriendsList();
        ASSERT_TRUE(gcWaitFor([] { return GameCenter_StatusFriendsList() == MSDK_ENDED; }));
        ASSERT_NE(GameCenter_ResultFriendsList(), nullptr);
        EXPECT_EQ(GameCenter_ResultFriendsList()->count, 0u);
    }
}

TEST_F(GameCenterBindingTest, MajorVersionIsReadWhole)
{
    const struct
    {
        const char* text;
        int major;
    } cases[] = {{"10.3", 10}, {"7.1", 7}, {"6", 6}, {"", 0}, {"beta", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(GCB::MajorSystemVersion(c.text), c.major) << c.text;
}
} // namespace
