// The SDK's social layer against loopback servers: the social connection
// front, the first network's sign-in, friends, requests and wall posts over
// the scripted login client (its graph requests really run over HTTPS), the
// federated profile and account merge with the scrambled database, the
// invitation and achievement fronts, and the second network's binding.

#include "../support/OnlineServicesHarness.h"
#include "EngineHooksScope.h"
#include "InstalledHooksScope.h"
#include "LoopbackHttpServer.h"
#include "MobileSDK.h"
#include "SdkTestSupport.h"
#include "common/Init.h"
#include "common/SDKMemory.h"
#include "common/SDKUtils.h"
#include "common/db/DBManager.h"
#include "common/db/DemoVfs.h"
#include "common/db/MergeEntry.h"
#include "common/social/FacebookBinding.h"
#include "common/social/GameCenterBinding.h"
#include "common/social/MergeProfile.h"
#include "common/social/Message.h"
#include "common/social/SinaWeibo.h"
#include "common/social/SocialAnswers.h"
#include "common/social/SocialConnection.h"
#include "common/social/SocialFronts.h"
#include "common/social/SocialSupport.h"
#include "common/social/UserProfileManager.h"
#include "core/string/String8.h"
#include "engine/events/EventManager.h"
#include "engine/events/GameFlowEvents.h"
#include "engine/events/IEventListener.h"
#include "engine/events/PhysicsEvents.h"
#include "engine/online/OnlineHooks.h"
#include "engine/singleton/Singletons.h"
#include "online/onlineServer/Facebook/FacebookModule.h"
#include "online/onlineServer/Friends/FriendsModule.h"
#include "online/onlineServer/OnlineEngineHooks.h"
#include "platform/files/HomeFolders.h"
#include "platform/files/PhotoAlbum.h"
#include "platform/gamecenter/GameCenter.h"
#include "platform/social/SocialLoginClient.h"
#include "platform/social/WeiboClient.h"
#include "platform/system/PlatformServices.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

namespace
{
namespace Login = ZOR::SocialLoginClient;
using MobileSDKAPI::UserProfileManager;
using SdkTest::HttpRequestFixture;

const char* const s_socialDbKey = "s0cialK3y";

// Runs the main loop's hand-overs until the condition holds (at most 10 s).
bool socialPumpUntil(const std::function<bool()>& done, int milliseconds = 10000)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!done())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        ZOR::ShellRunLoop::main().runHandOvers();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ZOR::ShellRunLoop::main().runHandOvers();
    return true;
}

Login::AccessToken socialToken(const char* token, std::initializer_list<const char*> permissions)
{
    Login::AccessToken result;
    result.token = token;
    for (const char* permission : permissions)
        result.permissions.insert(permission);
    return result;
}

// Counts the requests whose request line holds the text.
int socialCountRequests(const LoopbackHttpServer& server, const std::string& part)
{
    int count = 0;
    for (const std::string& raw : server.received())
        if (SdkTest::requestLine(raw).find(part) != std::string::npos)
            ++count;
    return count;
}

class SocialFixture : public HttpRequestFixture
{
protected:
    void SetUp() override
    {
        HttpRequestFixture::SetUp();
        if (HasFatalFailure())
            return;
        resetSocial();
        MobileSDKAPI::Social::s_waitTimeoutMs = 3000;
        Login::setGraphHost(("127.0.0.1:" + std::to_string(server().port())).c_str(),
                            LoopbackHttpServer::testAuthority().authorityCertificate.c_str());
        MobileSDKAPI::SinaWeibo::SetApiHost(server().url("").c_str());
        SdkTest::setProductPreference(MSDK_GAME_CENTER_ACTIVATION, "0");
        SdkTest::setProductPreference(MSDK_USER_PROFILE_URL, server().url("/profile").c_str());
        SdkTest::setProductPreference(MSDK_PRODUCT_ID, "4242");
        SdkTest::setProductPreference(MSDK_PORTAL, "apple");
        SdkTest::setProductPreference(MSDK_WEIBO_APP_ID, "wb-app");
        SdkTest::setProductPreference(MSDK_WEIBO_REDIRECT_URI, "https://example.invalid/back");
        m_preferencesSet = true;
        SdkTest::removeProductPreference(MSDK_SINA_WEIBO_ACTIVATION);
        SdkTest::removeProductPreference(MSDK_FACEBOOK_PERMISSIONS_READ);
        SdkTest::removeProductPreference(MSDK_FACEBOOK_PERMISSIONS_PUBLISH);
        for (const char* key : {MSDK_FACEBOOK_ACCESS_TOKEN, MSDK_WEIBO_USER_TOKEN, MSDK_WEIBO_USER_TOKEN_EXPIRATION,
                                MSDK_USER_PROFILE_LAST_ID})
            SdkTest::removeUserPreference(key);
    }

    void TearDown() override
    {
        // Every worker ends before the servers go.
        EXPECT_TRUE(socialPumpUntil(
            [] { return MobileSDKAPI::Social::BackgroundRunning() == 0 && Login::getGraphRequestsRunning() == 0; }));
        resetSocial();
        DBManager::GetInstance().Disconnect();
        // Later tests of the program (the online modules) find the networks
        // as a launch has them: Game Center switched on.
        if (m_preferencesSet)
            for (const char* key : {MSDK_GAME_CENTER_ACTIVATION, MSDK_USER_PROFILE_URL, MSDK_PRODUCT_ID, MSDK_PORTAL,
                                    MSDK_WEIBO_APP_ID, MSDK_WEIBO_REDIRECT_URI})
                SdkTest::removeProductPreference(key);
        if (m_dbKeySet)
        {
            msdk_Free(MobileSDKAPI::Init::s_sqliteKey);
            MobileSDKAPI::Init::s_sqliteKey = m_savedKey;
        }
        HttpRequestFixture::TearDown();
    }

    static void resetSocial()
    {
        UserProfileManager::Instance().ResetForTests();
        MobileSDKAPI::SocialConnection::ResetForTests();
        MobileSDKAPI::FacebookBinding::ResetForTests();
        MobileSDKAPI::SinaWeibo::ResetForTests();
        MobileSDKAPI::GameCenterBindings::ResetForTests();
        ZOR::GameCenter::reset();
        Login::reset();
        ZOR::WeiboClient::reset();
        ZOR::GuidedAccess::setEnabled(false);
        MobileSDKAPI::Init::ClearRegistries();
        MobileSDKAPI::Social::s_waitTimeoutMs = 3000;
    }

    // The scrambled database with the SDK's tables, connected.
    void connectDatabase()
    {
        m_savedKey = MobileSDKAPI::Init::s_sqliteKey;
        MobileSDKAPI::Init::s_sqliteKey = allocAndCopyStr(s_socialDbKey);
        m_dbKeySet = true;
        DemoVfs_Register();
        const std::string path = m_folder.path() + "msdk";
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, "demo"), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE UserPreferences(`id` VARCHAR(64) PRIMARY KEY, `value` BLOB)", nullptr,
                               nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
        ASSERT_TRUE(DBManager::GetInstance().Connect(path.c_str()));
        MergeEntry::CreateTable();
    }

    // Rows of MergeEntry as "network|user|type|excluded".
    static std::vector<std::string> mergeRows()
    {
        std::vector<std::string> rows;
        sqlite3* db = DBManager::GetInstance().GetHandler();
        sqlite3_stmt* statement = nullptr;
        if (db && sqlite3_prepare_v2(db,
                                     "SELECT networkId, lastUserId, entryType, excludedForFedId FROM MergeEntry "
                                     "ORDER BY rowid",
                                     -1, &statement, nullptr) == SQLITE_OK)
            while (sqlite3_step(statement) == SQLITE_ROW)
            {
                std::string row;
                for (int c = 0; c < 4; ++c)
                {
                    const unsigned char* text = sqlite3_column_text(statement, c);
                    row += (c ? "|" : "") + std::string(text ? reinterpret_cast<const char*>(text) : "NULL");
                }
                rows.push_back(row);
            }
        sqlite3_finalize(statement);
        DBManager::GetInstance().ReleaseHandler();
        return rows;
    }

    // Signs in to the first network through the front, to its end.
    msdk_Result facebookSignIn()
    {
        SocialConnection_CallConnect(MSDK_FACEBOOK);
        EXPECT_TRUE(socialPumpUntil([] { return SocialConnection_StatusConnect(MSDK_FACEBOOK) == MSDK_ENDED; }));
        const msdk_Result result = SocialConnection_ResultConnect(MSDK_FACEBOOK);
        SocialConnection_ReleaseConnect(MSDK_FACEBOOK);
        return result;
    }

    void initProfile()
    {
        UserProfileManager::Instance().CallInit();
        ASSERT_TRUE(socialPumpUntil([] { return UserProfile_IsInit(); }));
    }

    // A player signed in to Game Center; the connection request is given back.
    static void signInGameCenter()
    {
        GameCenter_CallConnection();
        ZOR::GameCenter::Authentication signedIn;
        signedIn.authenticated = true;
        ASSERT_TRUE(ZOR::GameCenter::fireAuthentication(signedIn));
        GameCenter_ReleaseConnection();
    }

    ZOR::Test::TempFolder m_folder{"msdksocial"};
    char* m_savedKey = nullptr;
    bool m_dbKeySet = false;
    bool m_preferencesSet = false;
};

const char* const s_meAnswer = R"({"id":"1001","name":"Ada","gender":"female","age_range":{"min":21,"max":300},)"
                               R"("picture":{"data":{"url":"https://pics.invalid/ada.png"}}})";

TEST_F(SocialFixture, FrontRegistersNetworksOnceAndAnswersForMissingOnes)
{
    SdkTest::setProductPreference(MSDK_SINA_WEIBO_ACTIVATION, "0");
    MSDK_Internal_Social_Init();
    EXPECT_NE(MobileSDKAPI::FindSocialNetwork(MSDK_FACEBOOK), nullptr);
    EXPECT_EQ(MobileSDKAPI::FindSocialNetwork(MSDK_SINA_WEIBO), nullptr);
    EXPECT_EQ(MobileSDKAPI::FindSocialNetwork(MSDK_GAME_CENTER), nullptr);
    // A second initialisation reads nothing again.
    SdkTest::setProductPreference(MSDK_SINA_WEIBO_ACTIVATION, "1");
    MSDK_Internal_Social_Init();
    EXPECT_EQ(MobileSDKAPI::FindSocialNetwork(MSDK_SINA_WEIBO), nullptr);
    EXPECT_TRUE(logs().contains("MSDK_Internal_Social_Init already init"));

    logs().clear();
    EXPECT_EQ(SocialConnection_StatusConnect(MSDK_GAME_CENTER), MSDK_NOT_ALLOCATED);
    EXPECT_TRUE(logs().contains(
        "SocialConnection_StatusConnect reach network [MSDK_GAME_CENTER] not available on that platform."));
    EXPECT_EQ(SocialConnection_ResultConnect(MSDK_SINA_WEIBO), MSDK_UNKNOW_ERROR);
    EXPECT_TRUE(logs().contains("Leave SocialConnection_ResultConnect: MSDK_UNKNOW_ERROR"));
    EXPECT_FALSE(SocialConnection_IsConnected(MSDK_SINA_WEIBO));
    EXPECT_EQ(SocialConnection_GetMyInfo(MSDK_GAME_CENTER), nullptr);
    // Without a sign-in job the network's own state answers.
    EXPECT_EQ(SocialConnection_ResultConnect(MSDK_FACEBOOK), MSDK_UNKNOW_ERROR);
    EXPECT_EQ(SocialConnection_StatusConnect(MSDK_FACEBOOK), MSDK_ENDED);
    EXPECT_EQ(UserProfileManager::Instance().ResultConnect(nullptr), MSDK_NOT_INITIALIZED);
    EXPECT_EQ(UserProfileManager::Instance().StatusConnect(nullptr), MSDK_NOT_ALLOCATED);
    // While the network's sign-in runs the result is not ended yet.
    SocialConnection_CallConnect(MSDK_FACEBOOK);
    EXPECT_EQ(SocialConnection_ResultConnect(MSDK_FACEBOOK), MSDK_REQUEST_NOT_ENDED);
    Login::LoginOutcome cancelled;
    cancelled.cancelled = true;
    Login::pushLoginOutcome(cancelled);
    ASSERT_TRUE(socialPumpUntil([] { return SocialConnection_StatusConnect(MSDK_FACEBOOK) == MSDK_ENDED; }));
    EXPECT_EQ(SocialConnection_ResultConnect(MSDK_FACEBOOK), MSDK_USER_CANCEL);
    SocialConnection_ReleaseConnect(MSDK_FACEBOOK);

    // The auto-connected flag ends with a pause.
    SocialConnection_CallAutoConnect();
    ASSERT_TRUE(socialPumpUntil([] { return SocialConnection_StatusAutoConnect() == MSDK_ENDED; }));
    EXPECT_TRUE(SocialConnection_IsAutoConnected());
    SocialConnection_ReleaseAutoConnect();
    MSDK_Internal_Social_OnPause();
    EXPECT_FALSE(SocialConnection_IsAutoConnected());
}

TEST_F(SocialFixture, InteractiveSignInStoresTheTokenAndFetchesTheUser)
{
    server().route("/me", 200, s_meAnswer);
    SdkTest::setProductPreference(MSDK_FACEBOOK_PERMISSIONS_READ, "user_friends,email");
    Login::LoginOutcome outcome;
    outcome.token = socialToken("fb-token-1", {"user_friends", "email"});
    Login::pushLoginOutcome(outcome);

    EXPECT_EQ(facebookSignIn(), MSDK_SUCCESS);
    const std::vector<Login::LoginRequest> requests = Login::loginRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_FALSE(requests[0].publish);
    EXPECT_EQ(requests[0].permissions, (std::vector<std::string>{"user_friends", "email"}));
    std::string stored;
    EXPECT_TRUE(MobileSDKAPI::Init::s_UserPreferences.GetValue(MSDK_FACEBOOK_ACCESS_TOKEN, stored));
    EXPECT_EQ(stored, "fb-token-1");
    EXPECT_TRUE(SocialConnection_IsConnected(MSDK_FACEBOOK));
    const msdk_UserInfo* me = SocialConnection_GetMyInfo(MSDK_FACEBOOK);
    ASSERT_NE(me, nullptr);
    EXPECT_STREQ(me->userId, "1001");
    EXPECT_STREQ(me->username, "Ada");
    EXPECT_EQ(me->gender, 1u);
    EXPECT_EQ(me->ageMin, 21);
    EXPECT_EQ(me->ageMax, 300 & 0xFF);
    EXPECT_STREQ(me->pictureUrl, "https://pics.invalid/ada.png");
    EXPECT_EQ(me->network, MSDK_FACEBOOK);
    // The graph request carried the token; the log never shows it.
    EXPECT_EQ(socialCountRequests(server(), "/me?fields=id,name,age_range,gender,picture&access_token=fb-token-1"), 1);
    EXPECT_FALSE(logs().containsText("fb-token-1"));
    // Not signed in before the profile manager is initialised.
    EXPECT_TRUE(logs().contains("UP NOT initialised at end of connect"));

    // Signing out clears the client's token only.
    SocialConnection_Logout(MSDK_FACEBOOK);
    ASSERT_TRUE(socialPumpUntil([] { return !Login::hasCurrentToken(); }));
    EXPECT_EQ(Login::getProfileClearCount(), 1u);
    EXPECT_NE(Facebook_GetMyInfo(), nullptr);
    msdk_PermissionList* permissions = Facebook_GetUserPermissions();
    ASSERT_NE(permissions, nullptr);
    EXPECT_EQ(permissions->count, 0u);
}

TEST_F(SocialFixture, SignInOutcomesEndTheRequest)
{
    server().route("/me", 200, R"({"id":"7","name":"Bo"})");
    struct Case
    {
        const char* name;
        bool scripted;
        bool cancelRead;
        bool publish;
        bool cancelPublish;
        msdk_Result result;
        bool tokenStored;
    };
    const Case cases[] = {
        {"read login cancelled", true, true, false, false, MSDK_USER_CANCEL, false},
        {"publish login cancelled", true, false, true, true, MSDK_USER_CANCEL, true},
        {"publish login granted", true, false, true, false, MSDK_SUCCESS, true},
        // A login nobody answers ends after the wait limit.
        {"login never answers", false, false, false, false, MSDK_TIMEOUT, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        resetSocial();
        // Only the unanswered login waits out the limit; the others fetch
        // the user from the local server, which a loaded machine may answer
        // slowly.
        MobileSDKAPI::Social::s_waitTimeoutMs = c.scripted ? 20000 : 300;
        Login::setGraphHost(("127.0.0.1:" + std::to_string(server().port())).c_str(),
                            LoopbackHttpServer::testAuthority().authorityCertificate.c_str());
        SdkTest::removeUserPreference(MSDK_FACEBOOK_ACCESS_TOKEN);
        if (c.publish)
            SdkTest::setProductPreference(MSDK_FACEBOOK_PERMISSIONS_PUBLISH, "publish_actions");
        else
            SdkTest::removeProductPreference(MSDK_FACEBOOK_PERMISSIONS_PUBLISH);
        if (c.scripted)
        {
            Login::LoginOutcome read;
            read.cancelled = c.cancelRead;
            read.token = socialToken("tok", {});
            Login::pushLoginOutcome(read);
            Login::LoginOutcome publish;
            publish.cancelled = c.cancelPublish;
            Login::pushLoginOutcome(publish);
        }
        Facebook_CallConnection();
        // A second call before the release only logs.
        Facebook_CallConnection();
        EXPECT_TRUE(logs().contains("[Facebook] Facebook_CallConnection failed, already connecting"));
        ASSERT_TRUE(socialPumpUntil([] { return Facebook_StatusConnection() == MSDK_ENDED; }));
        EXPECT_EQ(Facebook_ResultConnection(), c.result);
        std::string stored;
        EXPECT_EQ(MobileSDKAPI::Init::s_UserPreferences.GetValue(MSDK_FACEBOOK_ACCESS_TOKEN, stored), c.tokenStored);
        EXPECT_EQ(Facebook_GetMyInfo() != nullptr, c.tokenStored);
        Facebook_ReleaseConnection();
        EXPECT_EQ(Facebook_StatusConnection(), MSDK_NOT_ALLOCATED);
        socialPumpUntil([] { return MobileSDKAPI::Social::BackgroundRunning() == 0; });
    }

    // Guided access ends the sign-in at once; a silent sign-in without a
    // restored token ends with a network error.
    ZOR::GuidedAccess::setEnabled(true);
    Facebook_CallConnection();
    EXPECT_EQ(Facebook_StatusConnection(), MSDK_ENDED);
    EXPECT_EQ(Facebook_ResultConnection(), MSDK_UNKNOW_ERROR);
    Login::setCurrentToken(nullptr);
    Facebook_CallAutoConnection();
    ASSERT_TRUE(socialPumpUntil([] { return Facebook_StatusAutoConnection() == MSDK_ENDED; }));
    EXPECT_EQ(Facebook_ResultAutoConnection(), MSDK_NETWORK_ERROR);
}

TEST_F(SocialFixture, ReturningToTheForegroundEndsALongSignInAfterFiveSeconds)
{
    server().route("/me", 200, R"({"id":"7","name":"Bo"})");
    MobileSDKAPI::Social::s_waitTimeoutMs = 20000;
    Facebook_CallConnection();
    MobileSDKAPI::Init::RunResumeFunctions();
    ASSERT_TRUE(socialPumpUntil([] { return Facebook_StatusConnection() == MSDK_ENDED; }, 8000));
    EXPECT_EQ(Facebook_ResultConnection(), MSDK_UNKNOW_ERROR);
    EXPECT_FALSE(Login::hasCurrentToken());
    // The user answers late: the sign-in still stores its own outcome.
    Login::LoginOutcome outcome;
    outcome.token = socialToken("late", {});
    Login::pushLoginOutcome(outcome);
    ASSERT_TRUE(socialPumpUntil([] { return Facebook_ResultConnection() == MSDK_SUCCESS; }));
    EXPECT_EQ(Facebook_StatusConnection(), MSDK_ENDED);
    EXPECT_STREQ(Facebook_GetMyInfo()->username, "Bo");
    Facebook_ReleaseConnection();
}

// A login answered after the wait limit: the sign-in has already ended with
// MSDK_TIMEOUT, and the late answer leaves the network signed out, with no
// token stored and no user fetched.
TEST_F(SocialFixture, ALoginAnsweredAfterTheLimitChangesNothing)
{
    server().route("/me", 200, s_meAnswer);
    MobileSDKAPI::Social::s_waitTimeoutMs = 300;
    Facebook_CallConnection();
    ASSERT_TRUE(socialPumpUntil([] { return Facebook_StatusConnection() == MSDK_ENDED; }));
    EXPECT_EQ(Facebook_ResultConnection(), MSDK_TIMEOUT);
    Login::LoginOutcome outcome;
    outcome.token = socialToken("late", {});
    Login::pushLoginOutcome(outcome);
    socialPumpUntil([] { return Login::hasCurrentToken(); }, 1000);
    EXPECT_FALSE(Facebook_IsConnected());
    EXPECT_TRUE(logs().contains("[Facebook] the login answered after the sign-in gave up: the answer is ignored"));
    EXPECT_EQ(Facebook_GetMyInfo(), nullptr);
    std::string stored;
    EXPECT_FALSE(MobileSDKAPI::Init::s_UserPreferences.GetValue(MSDK_FACEBOOK_ACCESS_TOKEN, stored));
    EXPECT_EQ(Facebook_ResultConnection(), MSDK_TIMEOUT);
    Facebook_ReleaseConnection();
}

// An inbound URL reaches the client with its source application; one that
// carries app-link data also logs the link's target.
TEST_F(SocialFixture, OpenUrlForwardsTheUrlAndLogsAnAppLink)
{
    Login::setOpenUrlAnswer(true);
    const struct
    {
        const char* url;
        const char* appLinkLine;
    } cases[] = {
        {"fb4242://item?al_applink_data=%7B%22target_url%22%3A%22https%3A%2F%2Flkf.invalid%2Fitem%22%7D&ref=7",
         "App link received, need to be handle : https://lkf.invalid/item"},
        {"fb4242://item?al_applink_data=%7B%22version%22%3A%221.0%22%7D",
         "App link received, need to be handle : fb4242://item?al_applink_data=%7B%22version%22%3A%221.0%22%7D"},
        {"fb4242://authorize?code=7", nullptr},
        {"fb4242://item?al_applink_data=not%20json", nullptr},
    };
    const char* source = "com.example.source";
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.url);
        logs().clear();
        EXPECT_EQ(MobileSDKAPI::FacebookBinding::OpenURL(nullptr, reinterpret_cast<NSURL*>(const_cast<char*>(c.url)),
                                                         reinterpret_cast<NSString*>(const_cast<char*>(source)),
                                                         nullptr),
                  1);
        EXPECT_EQ(Login::getLastOpenUrl(), std::make_pair(std::string(c.url), std::string(source)));
        EXPECT_TRUE(logs().contains("Facebook OpenURL called"));
        EXPECT_EQ(logs().containsPrefix("App link received"), c.appLinkLine != nullptr);
        if (c.appLinkLine != nullptr)
        {
            EXPECT_TRUE(logs().contains(c.appLinkLine));
        }
    }
}

TEST_F(SocialFixture, PermissionTextsSplitAtEveryComma)
{
    using MobileSDKAPI::FacebookBinding::SplitPermissions;
    EXPECT_TRUE(SplitPermissions(nullptr).empty());
    EXPECT_TRUE(SplitPermissions("").empty());
    EXPECT_EQ(SplitPermissions("a,b"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(SplitPermissions(" a,,b"), (std::vector<std::string>{" a", "", "b"}));
    // No length limit on a name from the configuration.
    const std::string longName(600, 'p');
    EXPECT_EQ(SplitPermissions((longName + ",x").c_str()), (std::vector<std::string>{longName, "x"}));
}

TEST_F(SocialFixture, SignedInUserKeepsItsDefaultsForAbsentFields)
{
    const struct
    {
        const char* answer;
        uint32_t gender;
        unsigned ageMin;
        unsigned ageMax;
    } cases[] = {
        {R"({"id":"9","name":"N"})", 2, 255, 255},
        {R"({"id":"9","gender":"male","age_range":{"min":18}})", 0, 18, 255},
        {R"({"id":"9","gender":"other","age_range":{"min":13,"max":17}})", 0, 13, 17},
        {R"({"id":"9","gender":"female","age_range":{"max":21}})", 1, 255, 21},
    };
    for (const auto& c : cases)
    {
        msdk_UserInfo* me = MobileSDKAPI::SocialAnswers::FacebookMe(c.answer);
        ASSERT_NE(me, nullptr) << c.answer;
        EXPECT_STREQ(me->userId, "9");
        EXPECT_EQ(me->gender, c.gender) << c.answer;
        EXPECT_EQ(me->ageMin, c.ageMin) << c.answer;
        EXPECT_EQ(me->ageMax, c.ageMax) << c.answer;
        EXPECT_EQ(me->pictureUrl, nullptr);
        EXPECT_EQ(me->network, MSDK_FACEBOOK);
        UserInfo_Release(me);
    }
}

TEST_F(SocialFixture, FriendsComePlayingThenInvitableWithFederatedIds)
{
    server().route("/me", 200, s_meAnswer);
    server().route("/me/friends", 200,
                   R"({"data":[{"id":"11","name":"P1","gender":"male"},{"id":"12","name":"P2","gender":"female"},)"
                   R"({"name":"P3"}],"paging":{"next":"https://graph.invalid/next"}})");
    server().route("/me/invitable_friends", 200,
                   R"({"data":[{"id":"21","name":"I1","gender":"other"},{"id":"22","name":"I2"}]})");
    server().route("/profile?action=register_device", 200, R"({"federated_id":"F-DEV","viruzoz_access_token":"vt"})");
    server().route("/profile?action=playing_friends", 200,
                   R"([{"facebook":{"id":"12","name":"P2"},"federated_id":"F-12"},)"
                   R"({"federated_id":"F-11","gamecenter":{"id":"11","name":"x"}}, 5])");
    connectDatabase();
    initProfile();
    Login::setCurrentToken(nullptr);
    const Login::AccessToken token = socialToken("fb-token-2", {"user_friends"});
    Login::setCurrentToken(&token);
    MSDK_Internal_Social_Init();

    for (int run = 0; run < 2; ++run)
    {
        FriendList_CallFriendsList(MSDK_FACEBOOK);
        ASSERT_TRUE(socialPumpUntil([] { return FriendList_StatusFriendsList(MSDK_FACEBOOK) == MSDK_ENDED; }));
        const Array_msdk_UserInfo* friends = FriendList_ResultFriendsList(MSDK_FACEBOOK);
        ASSERT_NE(friends, nullptr);
        ASSERT_EQ(friends->count, 5u);
        const struct
        {
            const char* id;
            uint32_t type;
            uint32_t gender;
            const char* federated;
        } expected[] = {{"11", 0, 0, nullptr},
                        {"12", 0, 1, "F-12"},
                        {nullptr, 0, 2, nullptr},
                        {"21", 1, 1, nullptr},
                        {"22", 1, 2, nullptr}};
        for (uint32_t i = 0; i < 5; ++i)
        {
            const msdk_UserInfo& f = friends->values[i];
            SCOPED_TRACE(i);
            EXPECT_STREQ(f.userId, expected[i].id);
            EXPECT_EQ(f.friendType, expected[i].type);
            EXPECT_EQ(f.gender, expected[i].gender);
            EXPECT_STREQ(f.federatedId, expected[i].federated);
            EXPECT_EQ(f.network, MSDK_FACEBOOK);
            EXPECT_EQ(f.pictureUrl != nullptr, expected[i].id != nullptr);
        }
        EXPECT_EQ(std::string(friends->values[0].pictureUrl),
                  "https://127.0.0.1:" + std::to_string(server().port()) + "/11/picture");
        FriendList_ReleaseFriendsList(MSDK_FACEBOOK);
    }
    // The account service is asked once per run, with the profile's token.
    EXPECT_EQ(socialCountRequests(server(), "action=playing_friends"), 1);
    EXPECT_EQ(socialCountRequests(server(), "viruzoz_access_token=vt"), 1);
    EXPECT_EQ(socialCountRequests(server(), "/me/friends"), 2);
    // The profile's token is a credential: only its length is logged.
    EXPECT_TRUE(logs().contains("[UserProfile] VorToken: <2 characters>"));

    // Not registered: the status ends so pollers stop.
    EXPECT_EQ(FriendList_StatusFriendsList(MSDK_SINA_WEIBO == MSDK_SINA_WEIBO ? MSDK_GAME_CENTER : MSDK_FACEBOOK),
              MSDK_ENDED);
}

// The host's merge windows in the test: each answers as scripted.
struct SocialWindows
{
    static inline int merges = 0;
    static inline int selections = 0;
    static inline std::atomic<int> unregisters{0};
    static inline bool acceptMerge = true;
    static inline std::string choose;
    static inline std::string lastCurrent;
    static inline std::string lastNew;
    static void reset(bool accept, const char* chosen)
    {
        merges = selections = 0;
        acceptMerge = accept;
        choose = chosen;
    }
    static void selection(const msdk_ProfileSummary* current, const msdk_ProfileSummary* other)
    {
        ++selections;
        lastCurrent = current->fedId;
        lastNew = other->fedId;
        UserProfile_AnswerAccountSelection(choose.c_str());
    }
    static void merge(const msdk_ProfileSummary* current, const msdk_ProfileSummary* other)
    {
        ++merges;
        lastCurrent = current->fedId;
        lastNew = other->fedId;
        // Answered from another thread, as a host's interface would.
        std::thread([] { UserProfile_AnswerMerge(acceptMerge); }).detach();
    }
    static void unregister(const msdk_ProfileSummary*)
    {
        ++unregisters;
        UserProfile_AnswerUnRegister();
    }
};

TEST_F(SocialFixture, MergeFlowRunsThroughTheHostWindowsAndTheDatabase)
{
    server().route("/me", 200, s_meAnswer);
    server().route("/profile?action=register_device", 200, R"({"federated_id":"F-DEV","viruzoz_access_token":"t1"})");
    server().route("/profile?action=fb_auth", 200,
                   R"({"federated_id":"F-FB","viruzoz_access_token":"t2","sns":{"facebook":"1001"}})");
    server().route("/profile?action=merge", 200, R"({"federated_id":"F-FB"})");
    connectDatabase();
    const msdk_MergeInterface windows = {&SocialWindows::selection, &SocialWindows::merge, &SocialWindows::unregister};
    UserProfile_RegisterMergeInterface(&windows);
    SocialWindows::reset(true, "");
    initProfile();
    // First run: the device profile becomes active and stored.
    ASSERT_NE(MobileSDKAPI::MergeProfile::ActiveProfile(), nullptr);
    EXPECT_EQ(MobileSDKAPI::MergeProfile::ActiveProfile()->fedId, "F-DEV");

    Login::LoginOutcome outcome;
    outcome.token = socialToken("fb-token-3", {});
    Login::pushLoginOutcome(outcome);
    EXPECT_EQ(facebookSignIn(), MSDK_SUCCESS);
    EXPECT_EQ(SocialWindows::merges, 1);
    EXPECT_EQ(SocialWindows::lastCurrent, "F-DEV");
    EXPECT_EQ(SocialWindows::lastNew, "F-FB");
    // The merge kept the service's profile, which is active and stored.
    EXPECT_EQ(MobileSDKAPI::MergeProfile::ActiveProfile()->fedId, "F-FB");
    EXPECT_STREQ(UserProfile_GetVorToken(), "t2");
    std::string stored;
    EXPECT_TRUE(MobileSDKAPI::Init::s_UserPreferences.GetValue(MSDK_USER_PROFILE_LAST_ID, stored));
    EXPECT_EQ(stored, "F-FB");
    EXPECT_EQ(mergeRows(), (std::vector<std::string>{"Facebook|1001|1|NULL"}));
    EXPECT_EQ(socialCountRequests(server(), "action=merge&viruzoz_access_token1=t1&viruzoz_access_token2=t2"), 1);
    EXPECT_EQ(socialCountRequests(server(), "action=fb_auth&authtoken=fb-token-3"), 2);

    // Signing out of the profile's last account falls back to the device
    // profile after the unregister window.
    SocialWindows::unregisters = 0;
    SocialConnection_Logout(MSDK_FACEBOOK);
    ASSERT_TRUE(socialPumpUntil([] { return MobileSDKAPI::MergeProfile::ActiveProfile()->fedId == "F-DEV"; }));
    EXPECT_EQ(SocialWindows::unregisters.load(), 1);
    ASSERT_TRUE(socialPumpUntil([] { return !Login::hasCurrentToken(); }));
    EXPECT_TRUE(MobileSDKAPI::Init::s_UserPreferences.GetValue(MSDK_USER_PROFILE_LAST_ID, stored));
    EXPECT_EQ(stored, "F-DEV");
    UserProfile_RegisterMergeInterface(nullptr);
}

TEST_F(SocialFixture, RefusedMergeRecordsDeclinedLinksAndUnansweredWindowsEnd)
{
    server().route("/me", 200, s_meAnswer);
    server().route("/profile?action=register_device", 200, R"({"federated_id":"F-DEV","viruzoz_access_token":"t1"})");
    server().route("/profile?action=fb_auth", 200,
                   R"({"federated_id":"F-FB","viruzoz_access_token":"t2","sns":{"facebook":"1001"}})");
    connectDatabase();
    const msdk_MergeInterface windows = {&SocialWindows::selection, &SocialWindows::merge, &SocialWindows::unregister};
    UserProfile_RegisterMergeInterface(&windows);
    SocialWindows::reset(false, "F-DEV");
    initProfile();
    Login::LoginOutcome outcome;
    outcome.token = socialToken("fb-token-4", {});
    Login::pushLoginOutcome(outcome);
    EXPECT_EQ(facebookSignIn(), MSDK_SUCCESS);
    EXPECT_EQ(SocialWindows::merges, 1);
    EXPECT_EQ(SocialWindows::selections, 1);
    EXPECT_EQ(MobileSDKAPI::MergeProfile::ActiveProfile()->fedId, "F-DEV");
    EXPECT_EQ(mergeRows(), (std::vector<std::string>{"Facebook|1001|0|F-DEV"}));
    // The declined link opens no window again.
    Login::pushLoginOutcome(outcome);
    EXPECT_EQ(facebookSignIn(), MSDK_SUCCESS);
    MobileSDKAPI::MergeProfile::ResolveWithSocialNetwork();
    EXPECT_EQ(SocialWindows::merges, 1);

    // Without a registered window table the answers are taken at once: keep
    // the active profile, refuse the merge.
    UserProfile_RegisterMergeInterface(nullptr);
    MobileSDKAPI::Social::s_waitTimeoutMs = 60000;
    const auto start = std::chrono::steady_clock::now();
    MobileSDKAPI::MergeProfile::DisplayMergeWindow(MobileSDKAPI::MergeProfile::ActiveProfile(),
                                                   MobileSDKAPI::MergeProfile::ActiveProfile());
    MobileSDKAPI::MergeProfile::DisplayAccountSelectionWindow(MobileSDKAPI::MergeProfile::ActiveProfile(),
                                                              MobileSDKAPI::MergeProfile::ActiveProfile());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

std::atomic<int> s_jobStatus{MSDK_ENDED};
std::atomic<int> s_leaveHoldMs{0};

// The tagged log, held for a while on the silent sign-in job's last line:
// the job has then set its status 2 but still holds its record.
void holdingLeaveLog(const char* tag, int32_t level, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    DefaultLogTag_v(tag, level, format, arguments);
    va_end(arguments);
    if (std::strcmp(format, "Leave UserProfileManager::AutoConnectionThread") == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(s_leaveHoldMs.load()));
}

// A request made while the job of the previous one still holds the record:
// one that is just returning is waited for and a job of the new request runs;
// one still busy after that wait goes on and ends the new request itself.
TEST_F(SocialFixture, ProfileJobsWaitForTheirRecord)
{
    struct LogRestore
    {
        ~LogRestore() { Common_LogT = &DefaultLogTag; }
    } restore;
    Common_LogT = &holdingLeaveLog;
    // The first jobs' polls must outlast the two-second record waits of the
    // calls made behind them, however slowly the machine runs.
    MobileSDKAPI::Social::s_waitTimeoutMs = 60000;
    static msdk_ConnectionInterface connection{};
    connection.CallAutoConnection = [] {};
    connection.StatusAutoConnection = [] { return static_cast<msdk_Status>(s_jobStatus.load()); };
    connection.ReleaseAutoConnection = [] {};
    static msdk_FriendsInterface friends{};
    friends.CallFriendsList = [] {};
    friends.StatusFriendsList = [] { return static_cast<msdk_Status>(s_jobStatus.load()); };
    static msdk_SocialNetwork network{};
    network.connection = &connection;
    static MobileSDKAPI::SocialNetworkMap networks;
    networks = {{MSDK_FACEBOOK, &network}};
    UserProfileManager& manager = UserProfileManager::Instance();
    auto lines = [this](const char* line)
    {
        const std::string text = logs().text();
        int count = 0;
        for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
            ++count;
        return count;
    };
    auto jobs = [&] { return lines("Enter UserProfileManager::AutoConnectionThread"); };

    s_jobStatus = MSDK_ENDED;
    s_leaveHoldMs = 300;
    manager.CallAutoConnect(networks);
    ASSERT_TRUE(socialPumpUntil([&] { return manager.StatusAutoConnect() == MSDK_ENDED; }));
    manager.ReleaseAutoConnect(nullptr);
    manager.CallAutoConnect(networks);
    EXPECT_TRUE(socialPumpUntil([&] { return jobs() == 2 && manager.StatusAutoConnect() == MSDK_ENDED; }));
    s_leaveHoldMs = 0;
    ASSERT_TRUE(socialPumpUntil([&] { return logs().containsText("UP NOT initialised at end of autoconnect"); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));

    s_jobStatus = MSDK_IN_PROGRESS;
    manager.ReleaseAutoConnect(nullptr);
    manager.CallAutoConnect(networks);
    manager.CallAutoConnect(networks); // the first job still polls
    EXPECT_EQ(manager.StatusAutoConnect(), MSDK_IN_PROGRESS);
    manager.CallFriendsList(&friends);
    manager.ReleaseFriendsList(&friends);
    manager.CallFriendsList(&friends); // its first job still polls too
    EXPECT_EQ(manager.StatusFriendsList(&friends), MSDK_IN_PROGRESS);
    EXPECT_FALSE(logs().containsText("Can't create thread"));
    s_jobStatus = MSDK_ENDED;
    EXPECT_TRUE(socialPumpUntil([&] { return manager.StatusAutoConnect() == MSDK_ENDED; }));
    EXPECT_TRUE(socialPumpUntil([&] { return manager.StatusFriendsList(&friends) == MSDK_ENDED; }));
    // A job logs its last line after its status: the log goes back to the
    // default one only once every job has written it.
    EXPECT_TRUE(socialPumpUntil([&] { return lines("Leave UserProfileManager::AutoConnectionThread") == jobs(); }));
}

// A request whose job the system refuses to start (no memory for a thread
// here) ends at once: no running job would ever end it.
TEST_F(SocialFixture, RequestsWhoseJobCannotStartEnd)
{
    static msdk_ConnectionInterface connection{};
    connection.CallAutoConnection = [] {};
    static int s_signedOut = 0;
    s_signedOut = 0;
    connection.Logout = [] { ++s_signedOut; };
    static msdk_FriendsInterface friends{};
    friends.CallFriendsList = [] {};
    friends.StatusFriendsList = [] { return MSDK_ENDED; };
    static msdk_SocialNetwork network{};
    network.connection = &connection;
    static MobileSDKAPI::SocialNetworkMap networks;
    networks = {{MSDK_FACEBOOK, &network}};
    UserProfileManager& manager = UserProfileManager::Instance();
    msdk_UserInfo user = {};
    UserInfo_Init(&user);
    user.network = MSDK_SINA_WEIBO;
    msdk_Message* message = Message_Create(nullptr, "Refused", &user);
    ASSERT_NE(message, nullptr);
    initProfile();

    const msdk_AllocFunction saved = msdk_Alloc;
    msdk_Alloc = [](size_t) -> void* { return nullptr; };
    manager.CallAutoConnect(networks);
    manager.CallFriendsList(&friends);
    manager.Logout(&connection);
    MobileSDKAPI::SinaWeibo::CallFriendsList();
    MobileSDKAPI::SinaWeibo::PostWall(message);
    msdk_Alloc = saved;

    EXPECT_EQ(manager.StatusAutoConnect(), MSDK_ENDED);
    EXPECT_EQ(manager.StatusFriendsList(&friends), MSDK_ENDED);
    EXPECT_EQ(s_signedOut, 1) << "the network signs out without the job";
    EXPECT_EQ(MobileSDKAPI::SinaWeibo::StatusFriendsList(), MSDK_ENDED);
    EXPECT_EQ(MobileSDKAPI::SinaWeibo::StatusWall(), MSDK_ENDED);
    EXPECT_EQ(MobileSDKAPI::SinaWeibo::ResultWall(), MSDK_UNKNOW_ERROR);
    manager.ReleaseAutoConnect(nullptr);
    manager.ReleaseFriendsList(&friends);
    MobileSDKAPI::SinaWeibo::ReleaseFriendsList();
    MobileSDKAPI::SinaWeibo::ReleaseWall();
    Message_Release(message);
}

// A sign-out that starts while another still runs gets a job of its own: its
// account leaves the profile too, and nothing is logged about the other.
TEST_F(SocialFixture, SignOutsRunSideBySide)
{
    server().route("/profile?action=register_device", 200, R"({"federated_id":"F-DEV","viruzoz_access_token":"t1"})");
    connectDatabase();
    initProfile();
    static std::atomic<bool> s_firstInside{false};
    static std::atomic<bool> s_hold{true};
    static std::atomic<int> s_secondAsked{0};
    static std::atomic<int> s_secondOut{0};
    static std::thread::id s_secondThread;
    s_firstInside = false;
    s_hold = true;
    s_secondAsked = 0;
    s_secondOut = 0;
    msdk_ConnectionInterface first{};
    first.Logout = []
    {
        s_firstInside = true;
        for (int i = 0; i < 400 && s_hold; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    };
    msdk_ConnectionInterface second{};
    second.GetMyInfo = []() -> msdk_UserInfo*
    {
        ++s_secondAsked;
        return nullptr;
    };
    second.Logout = []
    {
        s_secondThread = std::this_thread::get_id();
        ++s_secondOut;
    };
    UserProfileManager::Instance().Logout(&first);
    ASSERT_TRUE(socialPumpUntil([] { return s_firstInside.load(); }));
    UserProfileManager::Instance().Logout(&second);
    EXPECT_TRUE(socialPumpUntil([] { return s_secondOut.load() == 1; }));
    s_hold = false;
    EXPECT_EQ(s_secondAsked.load(), 1);
    EXPECT_NE(s_secondThread, std::this_thread::get_id());
    EXPECT_FALSE(logs().containsText("a sign-out runs already"));
}

TEST_F(SocialFixture, ReconciliateWithoutAnyProfileAnswersNothingToDo)
{
    // No active profile and no answer from the service.
    msdk_UserInfo user = {};
    UserInfo_Init(&user);
    user.userId = const_cast<char*>("99");
    user.network = MSDK_FACEBOOK;
    server().route("/profile?action=fb_auth", 500, "");
    int decision = -1;
    std::thread(
        [&] {
            decision = MobileSDKAPI::MergeProfile::Reconciliate(MSDK_FACEBOOK, {&user, std::string("tok")});
        })
        .join();
    EXPECT_EQ(decision, 2);
    EXPECT_EQ(socialCountRequests(server(), "action=fb_auth&authtoken=tok"), 1);
    EXPECT_TRUE(logs().containsText("MergeProfile::Reconciliate Fed is NULL"));
}

TEST_F(SocialFixture, GameCenterTokenHasNoLengthLimitAndNeedsIdentityWhenAsked)
{
    server().route("/profile?action=gc_auth", 200, R"({"federated_id":"F-GC"})");
    SdkTest::setProductPreference("gc_identity_verification", "1");
    // Requests run on a worker, never on the main thread.
    auto registerOnWorker = []
    {
        MobileSDKAPI::MergeProfile::Profile profile;
        std::thread([&profile] { profile = MobileSDKAPI::MergeProfile::RegisterNetwork(MSDK_GAME_CENTER, "abc"); })
            .join();
        return profile;
    };
    EXPECT_EQ(registerOnWorker(), nullptr);
    EXPECT_EQ(socialCountRequests(server(), "gc_auth"), 0);
    UserProfile_SetGameCenterIdentitySource(
        [](msdk_GameCenterIdentity* identity)
        {
            identity->publicKeyUrl = "https://keys.invalid/k.cer";
            identity->signatureBase64 = "c2ln";
            identity->saltBase64 = "c2FsdA==";
            identity->timestamp = 1234;
            return true;
        });
    auto profile = registerOnWorker();
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->fedId, "F-GC");
    EXPECT_EQ(socialCountRequests(server(), "gcuid=abc&publickeyurl=https%3A%2F%2Fkeys.invalid%2Fk.cer&signature=c2ln&"
                                            "salt=c2FsdA%3D%3D&timestamp=1234"),
              1);
    UserProfile_SetGameCenterIdentitySource(nullptr);
    SdkTest::removeProductPreference("gc_identity_verification");
}

TEST_F(SocialFixture, WallPostsEndWithTheShareDialogsResult)
{
    MSDK_Internal_Social_Init();
    msdk_UserInfo user = {};
    UserInfo_Init(&user);
    user.network = MSDK_FACEBOOK;
    user.userId = const_cast<char*>("1001");
    struct Case
    {
        const char* name;
        bool link;
        bool canShow;
        int32_t dialogResult;
        msdk_Result result;
        bool direct = false;
        uint32_t shareType = MSDK_FACEBOOK_LINK;
    };
    const Case cases[] = {
        {"completed", true, true, 0, MSDK_SUCCESS},
        {"cancelled", true, true, 1, MSDK_USER_CANCEL},
        {"failed", true, true, 10, MSDK_UNKNOW_ERROR},
        {"no link", false, true, 0, MSDK_BAD_PARAMETER},
        // The dialog is shown without asking whether a share can be made.
        {"dialog shown regardless", true, false, 0, MSDK_SUCCESS},
        {"direct share refused", true, false, 0, MSDK_BAD_PARAMETER, true},
        {"direct photo refused", true, false, 0, MSDK_UNKNOW_ERROR, true, MSDK_FACEBOOK_PHOTO},
        {"direct share made", true, true, 0, MSDK_SUCCESS, true},
        {"dialog never answers", true, true, -1, MSDK_TIMEOUT},
    };
    const Login::AccessToken token = socialToken("fb-token-w", {});
    const std::string photo = ZOR::HomeFolders::getHome() + "/Documents/shot.png";
    std::ofstream(photo, std::ios::binary) << "png";
    MobileSDKAPI::Social::s_waitTimeoutMs = 300;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        logs().clear();
        msdk_Message* message = Message_Create("Title", "Text", &user);
        Message_AddShareType(message, c.shareType);
        if (c.direct)
        {
            Message_UseFacebookDialog(message, 0);
            Login::setCurrentToken(&token);
        }
        if (c.shareType == MSDK_FACEBOOK_PHOTO)
            Message_AddPicture(message, photo.c_str());
        if (c.link)
        {
            Message_AddLink(message, "https://lkf.invalid/item");
            Message_AddLinkFacebook(message, "Name", "Caption", nullptr);
        }
        Message_AddPicture(message, "a.png");
        Message_AddPicture(message, "b.png");
        Login::DialogOutcome outcome;
        outcome.canShow = c.canShow;
        outcome.result = c.dialogResult;
        outcome.results = {{"postId", "77"}};
        Login::pushDialogOutcome(outcome);
        const size_t shownBefore = Login::shownDialogs().size();
        Wall_CallPublish(message);
        // One post at a time.
        Wall_CallPublish(message);
        EXPECT_TRUE(logs().contains("Wall_CallPublish other Wall publish request on going. Please release it first !"));
        ASSERT_TRUE(socialPumpUntil([] { return Wall_StatusPublish() == MSDK_ENDED; }));
        EXPECT_EQ(Wall_ResultPublish(), c.result);
        // The delegate logs what the share answered when it completed or failed.
        const bool answered = c.link && (!c.direct || c.canShow) && (c.dialogResult == 0 || c.dialogResult == 10);
        EXPECT_EQ(logs().contains("[FacebookShareDelegate] Result: {postId = 77; }"), answered);
        const bool shown = c.link && c.shareType == MSDK_FACEBOOK_LINK && (!c.direct || c.canShow);
        if (shown)
        {
            ASSERT_EQ(Login::shownDialogs().size(), shownBefore + 1);
            EXPECT_EQ(Login::shownDialogs().back().direct, c.direct);
            const Login::DialogContent shown = Login::shownDialogs().back();
            EXPECT_EQ(shown.field("content_url"), "https://lkf.invalid/item");
            EXPECT_EQ(shown.field("title"), "Name");
            EXPECT_EQ(shown.field("description"), "Text");
            EXPECT_EQ(shown.field("image_url"), "a.png");
        }
        Wall_ReleasePublish();
        Message_Release(message);
        Login::reset();
    }
    Wall_ReleasePublish();
    EXPECT_TRUE(logs().contains("Wall_ResultPublish no on going request to release"));
    msdk_Message* anonymous = Message_Create(nullptr, "x", nullptr);
    Wall_CallPublish(anonymous);
    EXPECT_TRUE(logs().contains("Wall_CallPublish recipient is null !!"));
    Message_Release(anonymous);
}

TEST_F(SocialFixture, VideoPostsShareFromThePhotoAlbum)
{
    MSDK_Internal_Social_Init();
    msdk_UserInfo user = {};
    UserInfo_Init(&user);
    user.network = MSDK_FACEBOOK;
    user.userId = const_cast<char*>("1001");
    const std::string folder = ZOR::HomeFolders::getHome() + "/Documents";
    const std::string movie = folder + "/clip.mp4";
    std::ofstream(movie, std::ios::binary) << "not really a movie";
    std::ofstream(folder + "/notes.txt") << "text";
    struct Case
    {
        const char* name;
        std::string video;
        const char* refusal;
        msdk_Result result;
        bool shown;
    };
    const Case cases[] = {
        {"saved and shared", movie, nullptr, MSDK_SUCCESS, true},
        {"as a file URL", "file://" + movie, nullptr, MSDK_SUCCESS, true},
        {"the album refuses the write", movie, "the disk is full", MSDK_UNKNOW_ERROR, false},
        {"not a movie", folder + "/notes.txt", nullptr, MSDK_UNKNOW_ERROR, false},
        {"missing file", folder + "/missing.mov", nullptr, MSDK_UNKNOW_ERROR, false},
        {"no video", "", nullptr, MSDK_BAD_PARAMETER, false},
    };
    MobileSDKAPI::Social::s_waitTimeoutMs = 2000;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ZOR::PhotoAlbum::reset();
        ZOR::PhotoAlbum::refuseWrites(c.refusal);
        msdk_Message* message = Message_Create("Title", "Text", &user);
        Message_AddShareType(message, MSDK_FACEBOOK_VIDEO);
        if (!c.video.empty())
            Message_AddVideo(message, c.video.c_str());
        Login::DialogOutcome outcome;
        outcome.canShow = true;
        outcome.result = 0;
        Login::pushDialogOutcome(outcome);
        const size_t shownBefore = Login::shownDialogs().size();
        Wall_CallPublish(message);
        ASSERT_TRUE(socialPumpUntil([] { return Wall_StatusPublish() == MSDK_ENDED; }));
        EXPECT_EQ(Wall_ResultPublish(), c.result);
        EXPECT_EQ(Login::shownDialogs().size(), shownBefore + (c.shown ? 1 : 0));
        EXPECT_EQ(ZOR::PhotoAlbum::getSavedCount(), c.shown ? 1u : 0u);
        if (c.shown)
        {
            const Login::DialogContent shown = Login::shownDialogs().back();
            EXPECT_EQ(shown.kind, "video");
            EXPECT_EQ(shown.field("video_url").rfind("assets-library://asset/asset.mp4?id=", 0), 0u);
        }
        if (c.refusal)
        {
            EXPECT_TRUE(logs().contains("Error writing image with metadata to Video Library: the disk is full"));
        }
        Wall_ReleasePublish();
        Message_Release(message);
        Login::reset();
    }
    ZOR::PhotoAlbum::reset();
}

TEST_F(SocialFixture, WallOpenUsesTheAppWhenItCanOpenIt)
{
    ZOR::URLOpener::reset();
    EXPECT_EQ(Facebook_WallOpen("lkf.game"), 0);
    ZOR::URLOpener::setAppInstalled("fb", true);
    EXPECT_EQ(Facebook_WallOpen("12345/posts"), 0);
    ZOR::URLOpener::setAppInstalled("fb", false);
    EXPECT_EQ(Facebook_WallOpen("a b"), 0);
    ASSERT_EQ(ZOR::URLOpener::getOpenedCount(), 3u);
    EXPECT_STREQ(ZOR::URLOpener::getOpened(0), "https://www.facebook.com/lkf.game");
    EXPECT_STREQ(ZOR::URLOpener::getOpened(1), "fb://profile/12345/posts");
    EXPECT_STREQ(ZOR::URLOpener::getOpened(2), "https://www.facebook.com/a%20b");
    // Opening writes no log line.
    EXPECT_FALSE(logs().containsText("Facebook_WallOpen"));
    ZOR::URLOpener::reset();
}

TEST_F(SocialFixture, AppRequestsAreSentReadAndDeletedByEscapedId)
{
    MSDK_Internal_Social_Init();
    const Login::AccessToken token = socialToken("fb-token-5", {});
    Login::setCurrentToken(&token);
    SdkTest::setUserPreference(MSDK_FACEBOOK_ACCESS_TOKEN, "fb-token-5");
    server().route("/REQ1", 200, "true");
    server().route("/REQ2", 200, R"({"error":{"message":"gone"}})");
    server().route("/a%2Fb", 200, "true");
    // The third pair's key and value, 300 characters each, are read back
    // cut to 254.
    const std::string longKey(300, 'k');
    const std::string longValue(300, 'v');
    server().route("/me/apprequests", 200,
                   R"({"data":[{"id":"r1","message":"hi","from":{"id":"5","name":"Zed"},"action_type":"askfor",)"
                   R"("object":{"id":"o1","title":"Life"},"data":"k1:v1,k2:v2,)" +
                       longKey + ":" + longValue + R"("}]})");
    const struct
    {
        const char* id;
        msdk_Result result;
    } deletes[] = {{"REQ1", MSDK_SUCCESS}, {"REQ2", MSDK_NETWORK_ERROR}, {"a/b", MSDK_SUCCESS}};
    for (const auto& d : deletes)
    {
        const signed char slot = Facebook_CallDeleteRequest(d.id);
        ASSERT_GE(slot, 0);
        ASSERT_TRUE(socialPumpUntil([slot] { return Facebook_StatusDeleteRequest(slot) == MSDK_ENDED; }));
        EXPECT_EQ(Facebook_ResultDeleteRequest(slot), d.result) << d.id;
        Facebook_ReleaseDeleteRequest(slot);
    }
    EXPECT_EQ(socialCountRequests(server(), "GET /a%2Fb?access_token="), 1);
    // A delete started while the previous one still runs fails at once.
    server().route("/SLOW", 200, "true", true, true);
    const signed char slow = Facebook_CallDeleteRequest("SLOW");
    const signed char busy = Facebook_CallDeleteRequest("REQ1");
    EXPECT_EQ(Facebook_StatusDeleteRequest(busy), MSDK_ENDED);
    EXPECT_EQ(Facebook_ResultDeleteRequest(busy), MSDK_UNKNOW_ERROR);
    EXPECT_EQ(Facebook_StatusDeleteRequest(slow), MSDK_IN_PROGRESS);
    server().release();
    ASSERT_TRUE(socialPumpUntil([slow] { return Facebook_StatusDeleteRequest(slow) == MSDK_ENDED; }));
    Facebook_ReleaseDeleteRequest(slow);
    Facebook_ReleaseDeleteRequest(busy);
    EXPECT_FALSE(logs().containsText("fb-token-5"));

    // A game request with data pairs, read back by the app-request fetch.
    msdk_InvitationRequest* request = Invitation_CreateRequest(MSDK_FACEBOOK, "Title", "Play with me");
    msdk_UserInfo friendA = {};
    UserInfo_Init(&friendA);
    friendA.userId = const_cast<char*>("31");
    msdk_UserInfo nobody = {};
    UserInfo_Init(&nobody);
    Invitation_AddRecipient(request, &friendA);
    Invitation_AddRecipient(request, &nobody);
    Invitation_AddRecipient(request, nullptr);
    ASSERT_EQ((*request)->recipientCount, 2u);
    (*request)->data = static_cast<msdk_key_value*>(msdk_Alloc(sizeof(msdk_key_value) * 2));
    (*request)->dataCount = 2;
    (*request)->data[0] = {allocAndCopyStr("k1"), allocAndCopyStr("v1")};
    (*request)->data[1] = {allocAndCopyStr("k2"), allocAndCopyStr("v2")};
    Login::DialogOutcome answer;
    answer.results = {{"request", "REQ9"}, {"to[0]", "31"}};
    Login::pushDialogOutcome(answer);
    Invitation_CallSendRequest(request);
    ASSERT_TRUE(socialPumpUntil([] { return Invitation_StatusSendRequest() == MSDK_ENDED; }));
    const msdk_SendRequestResult* sent = Invitation_ResultSendRequest();
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->result, MSDK_SUCCESS);
    EXPECT_STREQ(sent->requestId, "REQ9");
    ASSERT_NE(sent->recipients, nullptr);
    ASSERT_EQ(sent->recipients->count, 1u);
    EXPECT_STREQ(sent->recipients->values[0]->userId, "31");
    const Login::DialogContent shown = Login::shownDialogs().back();
    EXPECT_EQ(shown.items, (std::vector<std::string>{"31"}));
    EXPECT_EQ(shown.field("data"), "k1:v1,k2:v2");
    Invitation_ReleaseSendRequest();
    EXPECT_EQ(Invitation_ResultSendRequest(), nullptr);

    // A dialog that cannot show ends the request with a failure.
    Login::DialogOutcome refused;
    refused.canShow = false;
    Login::pushDialogOutcome(refused);
    Invitation_CallSendRequest(request);
    ASSERT_TRUE(socialPumpUntil([] { return Invitation_StatusSendRequest() == MSDK_ENDED; }));
    ASSERT_NE(Invitation_ResultSendRequest(), nullptr);
    EXPECT_EQ(Invitation_ResultSendRequest()->result, MSDK_UNKNOW_ERROR);
    Invitation_ReleaseSendRequest();

    // A dialog that never answers ends the request once the wait runs out.
    Login::DialogOutcome silent;
    silent.result = -1;
    Login::pushDialogOutcome(silent);
    MobileSDKAPI::Social::s_waitTimeoutMs = 300;
    Invitation_CallSendRequest(request);
    ASSERT_TRUE(socialPumpUntil([] { return Invitation_StatusSendRequest() == MSDK_ENDED; }));
    ASSERT_NE(Invitation_ResultSendRequest(), nullptr);
    EXPECT_EQ(Invitation_ResultSendRequest()->result, MSDK_TIMEOUT);
    Invitation_ReleaseSendRequest();
    Invitation_ReleaseRequest(request);

    Facebook_CallGetRequests();
    ASSERT_TRUE(socialPumpUntil([] { return Facebook_StatusGetRequests() == MSDK_ENDED; }));
    const Array_msdk_AppRequest* list = Facebook_ResultGetRequests();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count, 1u);
    EXPECT_STREQ(list->values[0].requestId, "r1");
    EXPECT_EQ(list->values[0].actionType, 3u);
    EXPECT_STREQ(list->values[0].objectTitle, "Life");
    EXPECT_STREQ(list->values[0].sender->values[0]->username, "Zed");
    ASSERT_EQ(list->values[0].data.count, 3u);
    EXPECT_STREQ(list->values[0].data.values[1].key, "k2");
    EXPECT_STREQ(list->values[0].data.values[1].value, "v2");
    EXPECT_EQ(std::string(list->values[0].data.values[2].key), std::string(254, 'k'));
    EXPECT_EQ(std::string(list->values[0].data.values[2].value), std::string(254, 'v'));
    Facebook_ReleaseGetRequests();
    EXPECT_EQ(Facebook_ResultGetRequests(), nullptr);
}

// Runs the blocking user-information fetch on a worker, as the bindings do.
// (the main loop turns meanwhile: the graph request starts there).
void socialFetchMyInfo()
{
    std::atomic<bool> done{false};
    std::thread worker(
        [&done]
        {
            Facebook_RetrieveUserInfo();
            done = true;
        });
    EXPECT_TRUE(socialPumpUntil([&done] { return done.load(); }));
    worker.join();
}

TEST_F(SocialFixture, ScoresArePublishedAndListedWholeOrAroundThePlayer)
{
    MSDK_Internal_Social_Init();
    Login::ApplicationSettings settings;
    settings.appId = "app1";
    Login::setApplicationSettings(settings);
    server().route("/me", 200, R"({"id":"1001","name":"Ada"})");
    server().route("/me/scores", 200, R"({"success":true})");
    const Login::AccessToken token = socialToken("fb-token-6", {"publish_actions"});
    Login::setCurrentToken(&token);
    socialFetchMyInfo();

    const signed char published = Facebook_CallPublishScore("ignored", "4200");
    ASSERT_TRUE(socialPumpUntil([published] { return Facebook_StatusPublishScore(published) == MSDK_ENDED; }));
    EXPECT_EQ(Facebook_ResultPublishScore(published), MSDK_SUCCESS);
    EXPECT_NE(server().lastReceived().find("score=4200"), std::string::npos);
    Facebook_ReleasePublishScore(published);
    // Without the permission the dialog comes first; still missing after it:
    // not authorised.
    const Login::AccessToken plain = socialToken("fb-token-6", {});
    Login::setCurrentToken(&plain);
    Login::pushLoginOutcome(Login::LoginOutcome{});
    const signed char refused = Facebook_CallPublishScore(nullptr, "1");
    ASSERT_TRUE(socialPumpUntil([refused] { return Facebook_StatusPublishScore(refused) == MSDK_ENDED; }));
    EXPECT_EQ(Facebook_ResultPublishScore(refused), MSDK_NOT_AUTHORIZED);
    Facebook_ReleasePublishScore(refused);
    const signed char empty = Facebook_CallPublishScore(nullptr, nullptr);
    EXPECT_EQ(Facebook_ResultPublishScore(empty), MSDK_BAD_PARAMETER);
    Facebook_ReleasePublishScore(empty);

    // The whole list: a record of another application stays zero-filled.
    server().route("/app1/scores", 200,
                   R"({"data":[{"score":50,"application":{"id":"app1"},"user":{"id":"u1","name":"A"}},)"
                   R"({"score":40,"application":{"id":"other"},"user":{"id":"u2"}},)"
                   R"({"score":30,"application":{"id":"app1"},"user":{"id":"u/3?x#y"}},)"
                   R"({"score":20,"application":{"id":"app1"},"user":{"id":"u4"}}]})");
    Facebook_CallScoresList(MSDK_SCOPE_GLOBAL, nullptr, 0, 0, MSDK_TIME_ALL);
    ASSERT_TRUE(socialPumpUntil([] { return Facebook_StatusScoresList() == MSDK_ENDED; }));
    const Array_msdk_Score* whole = Facebook_ResultScoresList();
    ASSERT_NE(whole, nullptr);
    ASSERT_EQ(whole->count, 4u);
    EXPECT_EQ(whole->values[0].rank, 1);
    EXPECT_EQ(whole->values[0].value, 50);
    EXPECT_STREQ(whole->values[0].formattedValue, "50");
    EXPECT_STREQ(whole->values[0].player->username, "A");
    EXPECT_EQ(whole->values[1].rank, 0);
    EXPECT_EQ(whole->values[1].player, nullptr);
    EXPECT_EQ(whole->values[2].rank, 3);
    // An id from the answer stays one segment of its picture address.
    ASSERT_NE(whole->values[2].player->pictureUrl, nullptr);
    EXPECT_NE(std::string(whole->values[2].player->pictureUrl).find("/u%2F3%3Fx%23y/picture"), std::string::npos)
        << whole->values[2].player->pictureUrl;
    EXPECT_EQ(whole->values[3].rank, 4);
    Facebook_ReleaseScoresList();

    // A window of 5 around the player at positions 10, 1 and 18 of 20.
    for (const int position : {10, 1, 18})
    {
        std::string data = R"({"data":[)";
        for (int i = 0; i < 20; ++i)
            data += std::string(i ? "," : "") + R"({"score":)" + std::to_string(100 - i) +
                    R"(,"application":{"id":"app1"},"user":{"id":")" +
                    (i == position ? "1001" : "x" + std::to_string(i)) + R"("}})";
        server().route("/app1/scores", 200, data + "]}");
        Facebook_CallSurroundingScoresList(MSDK_SCOPE_GLOBAL, nullptr, 5, MSDK_TIME_ALL);
        ASSERT_TRUE(socialPumpUntil([] { return Facebook_StatusScoresList() == MSDK_ENDED; }));
        const Array_msdk_Score* window = Facebook_ResultScoresList();
        ASSERT_NE(window, nullptr);
        const int first = position == 10 ? 8 : (position == 1 ? 0 : 16);
        ASSERT_EQ(window->count, position == 18 ? 4u : 5u) << position;
        for (uint32_t k = 0; k < window->count; ++k)
            EXPECT_EQ(window->values[k].rank, first + static_cast<int>(k) + 1) << position;
        Facebook_ReleaseScoresList();
    }

    // The list's path starts with the application id as configured.
    settings.appId = "g/1";
    Login::setApplicationSettings(settings);
    server().route("/g/1/scores", 200, R"({"data":[]})");
    Facebook_CallScoresList(MSDK_SCOPE_GLOBAL, nullptr, 0, 0, MSDK_TIME_ALL);
    ASSERT_TRUE(socialPumpUntil([] { return Facebook_StatusScoresList() == MSDK_ENDED; }));
    EXPECT_EQ(socialCountRequests(server(), "GET /g/1/scores?"), 1);
    Facebook_ReleaseScoresList();
}

TEST_F(SocialFixture, ScoreWindowPacksTheEntriesOfTheApplication)
{
    MSDK_Internal_Social_Init();
    Login::ApplicationSettings settings;
    settings.appId = "app2";
    Login::setApplicationSettings(settings);
    server().route("/me", 200, R"({"id":"p3","name":"Ada"})");
    const Login::AccessToken token = socialToken("fb-token-7", {});
    Login::setCurrentToken(&token);
    socialFetchMyInfo();
    // Six entries, the player at position 3, a window of 4: positions 1 to 4.
    // Position 2 belongs to another application and is skipped, so the three
    // entries kept are packed from the first record and the fourth stays
    // zero-filled; position 4 has a name and an empty id.
    server().route("/app2/scores", 200,
                   R"({"data":[{"score":60,"application":{"id":"app2"},"user":{"id":"p0"}},)"
                   R"({"score":50,"application":{"id":"app2"},"user":{"id":"p1","name":"B"}},)"
                   R"({"score":40,"application":{"id":"app9"},"user":{"id":"p2"}},)"
                   R"({"score":30,"application":{"id":"app2"},"user":{"id":"p3"}},)"
                   R"({"score":20,"application":{"id":"app2"},"user":{"id":"","name":"E"}},)"
                   R"({"score":10,"application":{"id":"app2"},"user":{"id":"p5"}}]})");
    Facebook_CallSurroundingScoresList(MSDK_SCOPE_FRIENDS, "ignored", 4, MSDK_TIME_WEEK);
    // The window fetch does not mark itself in progress.
    EXPECT_EQ(Facebook_StatusScoresList(), MSDK_NOT_ALLOCATED);
    ASSERT_TRUE(socialPumpUntil([] { return Facebook_StatusScoresList() == MSDK_ENDED; }));
    const Array_msdk_Score* window = Facebook_ResultScoresList();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->count, 4u);
    const int ranks[] = {2, 4, 5, 0};
    const int values[] = {50, 30, 20, 0};
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_EQ(window->values[k].rank, ranks[k]) << k;
        EXPECT_EQ(window->values[k].value, values[k]) << k;
        EXPECT_EQ(window->values[k].network, k < 3 ? MSDK_FACEBOOK : 0) << k;
    }
    ASSERT_NE(window->values[0].player, nullptr);
    EXPECT_STREQ(window->values[0].player->userId, "p1");
    EXPECT_STREQ(window->values[0].player->username, "B");
    EXPECT_STREQ(window->values[1].formattedValue, "30");
    ASSERT_NE(window->values[2].player, nullptr);
    EXPECT_EQ(window->values[2].player->userId, nullptr);
    EXPECT_STREQ(window->values[2].player->username, "E");
    // An id that is there but empty still gives the picture address.
    ASSERT_NE(window->values[2].player->pictureUrl, nullptr);
    EXPECT_NE(std::string(window->values[2].player->pictureUrl).find("//picture"), std::string::npos);
    EXPECT_EQ(window->values[3].player, nullptr);
    Facebook_ReleaseScoresList();
    // The list outlives its release.
    EXPECT_EQ(Facebook_ResultScoresList(), window);
}

// A friends fetch or a post asked for again while the previous job still
// waits for its answer is left to that job, which ends it.
TEST_F(SocialFixture, SecondNetworkJobsStillRunningEndTheNextRequest)
{
    server().route("/2/account/get_uid.json", 200, R"({"uid":5150})");
    server().route("/2/users/show.json", 200, R"({"idstr":"5150","screen_name":"Wei"})");
    server().route("/2/friendships/friends/bilateral.json", 200, R"({"users":[]})", true, true);
    server().route("/2/statuses/update.json", 200, R"({"id":9})");
    MSDK_Internal_Social_Init();
    SdkTest::setUserPreference(MSDK_WEIBO_USER_TOKEN, "wb-token-4");
    SdkTest::setUserPreference(MSDK_WEIBO_USER_TOKEN_EXPIRATION, std::to_string(DeviceTimeEpoch() + 60000).c_str());
    MobileSDKAPI::SinaWeibo::CallAutoConnection();
    ASSERT_TRUE(socialPumpUntil([] { return MobileSDKAPI::SinaWeibo::StatusAutoConnection() == MSDK_ENDED; }));
    ASSERT_TRUE(SocialConnection_IsConnected(MSDK_SINA_WEIBO));

    msdk_UserInfo user = {};
    UserInfo_Init(&user);
    user.network = MSDK_SINA_WEIBO;
    msdk_Message* message = Message_Create(nullptr, "Held", &user);
    MobileSDKAPI::SinaWeibo::CallFriendsList();
    ASSERT_TRUE(socialPumpUntil(
        [this] { return socialCountRequests(server(), "/2/friendships/friends/bilateral.json") == 1; }));
    // The held answer holds the server, so the post waits behind it (posted
    // only now: a post reaching the server first would end before the
    // second one is asked).
    MobileSDKAPI::SinaWeibo::PostWall(message);
    MobileSDKAPI::SinaWeibo::ReleaseFriendsList();
    MobileSDKAPI::SinaWeibo::ReleaseWall();
    MobileSDKAPI::SinaWeibo::CallFriendsList();
    MobileSDKAPI::SinaWeibo::PostWall(message);
    EXPECT_EQ(MobileSDKAPI::SinaWeibo::StatusFriendsList(), MSDK_IN_PROGRESS);
    EXPECT_EQ(MobileSDKAPI::SinaWeibo::StatusWall(), MSDK_IN_PROGRESS);
    server().release();
    EXPECT_TRUE(socialPumpUntil([] { return MobileSDKAPI::SinaWeibo::StatusFriendsList() == MSDK_ENDED; }));
    EXPECT_TRUE(socialPumpUntil([] { return MobileSDKAPI::SinaWeibo::StatusWall() == MSDK_ENDED; }));
    EXPECT_EQ(MobileSDKAPI::SinaWeibo::ResultWall(), MSDK_SUCCESS);
    EXPECT_EQ(socialCountRequests(server(), "/2/statuses/update.json"), 1);
    MobileSDKAPI::SinaWeibo::ReleaseFriendsList();
    MobileSDKAPI::SinaWeibo::ReleaseWall();
    Message_Release(message);
}

TEST_F(SocialFixture, SecondNetworkListsMutualFriendsOfTheSignedInUser)
{
    // A member after the uid is not part of it.
    server().route("/2/account/get_uid.json", 200, R"({"uid":5150,"scope":"all"})");
    server().route("/2/users/show.json", 200, R"({"idstr":"5150","screen_name":"Wei"})");
    server().route("/2/friendships/friends/bilateral.json", 200,
                   R"({"users":[{"idstr":"71","screen_name":"Mei","profile_image_url":"https://p.invalid/m.png"},)"
                   R"({"idstr":"72","screen_name":"Jun","gender":"f"}],"total_number":2})");
    MSDK_Internal_Social_Init();
    // Not signed in: an empty array, no request.
    MobileSDKAPI::SinaWeibo::CallFriendsList();
    ASSERT_TRUE(socialPumpUntil([] { return MobileSDKAPI::SinaWeibo::StatusFriendsList() == MSDK_ENDED; }));
    ASSERT_NE(MobileSDKAPI::SinaWeibo::ResultFriendsList(), nullptr);
    EXPECT_EQ(MobileSDKAPI::SinaWeibo::ResultFriendsList()->count, 0u);
    EXPECT_EQ(socialCountRequests(server(), "/2/friendships/friends/bilateral.json"), 0);
    MobileSDKAPI::SinaWeibo::ReleaseFriendsList();
    EXPECT_EQ(MobileSDKAPI::SinaWeibo::ResultFriendsList(), nullptr);

    SdkTest::setUserPreference(MSDK_WEIBO_USER_TOKEN, "wb-token-3");
    SdkTest::setUserPreference(MSDK_WEIBO_USER_TOKEN_EXPIRATION, std::to_string(DeviceTimeEpoch() + 60000).c_str());
    MobileSDKAPI::SinaWeibo::CallAutoConnection();
    ASSERT_TRUE(socialPumpUntil([] { return MobileSDKAPI::SinaWeibo::StatusAutoConnection() == MSDK_ENDED; }));
    ASSERT_EQ(MobileSDKAPI::SinaWeibo::ResultAutoConnection(), MSDK_SUCCESS);
    EXPECT_EQ(socialCountRequests(server(), "/2/users/show.json?source=wb-app&access_token=wb-token-3&uid=5150"), 1);
    MobileSDKAPI::SinaWeibo::CallFriendsList();
    ASSERT_TRUE(socialPumpUntil([] { return MobileSDKAPI::SinaWeibo::StatusFriendsList() == MSDK_ENDED; }));
    EXPECT_EQ(socialCountRequests(server(),
                                  "/2/friendships/friends/bilateral.json?access_token=wb-token-3&count=200&uid=5150"),
              1);
    const Array_msdk_UserInfo* list = MobileSDKAPI::SinaWeibo::ResultFriendsList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count, 2u);
    EXPECT_STREQ(list->values[0].userId, "71");
    EXPECT_STREQ(list->values[0].username, "Mei");
    EXPECT_STREQ(list->values[0].pictureUrl, "https://p.invalid/m.png");
    EXPECT_STREQ(list->values[1].userId, "72");
    EXPECT_EQ(list->values[1].pictureUrl, nullptr);
    EXPECT_EQ(list->values[1].network, MSDK_SINA_WEIBO);
    // A second call while ended is ignored until the release.
    MobileSDKAPI::SinaWeibo::CallFriendsList();
    EXPECT_TRUE(logs().containsText("SinaWeibo::CallFriendsList call ignored"));
    MobileSDKAPI::SinaWeibo::ReleaseFriendsList();
}

TEST_F(SocialFixture, OnlyTheExactTextZeroSwitchesANetworkOff)
{
    struct Case
    {
        const char* value; // null: no preference
        bool registered;
    };
    for (const Case& c : {Case{"0", false}, Case{"00", true}, Case{"", true}, Case{"false", true}, Case{nullptr, true}})
    {
        MobileSDKAPI::SocialConnection::ResetForTests();
        if (c.value)
            SdkTest::setProductPreference(MSDK_GAME_CENTER_ACTIVATION, c.value);
        else
            SdkTest::removeProductPreference(MSDK_GAME_CENTER_ACTIVATION);
        MSDK_Internal_Social_Init();
        EXPECT_EQ(MobileSDKAPI::FindSocialNetwork(MSDK_GAME_CENTER) != nullptr, c.registered)
            << (c.value ? c.value : "(none)");
        EXPECT_NE(MobileSDKAPI::FindSocialNetwork(MSDK_FACEBOOK), nullptr);
    }
    SdkTest::setProductPreference(MSDK_GAME_CENTER_ACTIVATION, "0");
}

TEST_F(SocialFixture, AchievementListsLikesAndUpdatesOverTheGraph)
{
    MSDK_Internal_Social_Init();
    SdkTest::setProductPreference(MSDK_FACEBOOK_APP_ID, "app1");
    const Login::AccessToken token = socialToken("fb-token-7", {});
    Login::setCurrentToken(&token);
    server().route("/achievements", 200,
                   R"({"app1":{"data":[{"id":"a1","title":"First","url":"https://lkf.invalid/a1"},)"
                   R"({"id":"a2","title":null,"url":"https://lkf.invalid/a2"}]}})");
    // Two fetches without a release: the list holds the entries twice (the
    // status stays ended between them, so the test waits for the requests).
    for (int i = 1; i <= 2; ++i)
    {
        Achievement_CallGameAchievements(MSDK_FACEBOOK);
        ASSERT_TRUE(socialPumpUntil(
            [this, i]
            {
                return socialCountRequests(server(), "/achievements?") == i && Login::getGraphRequestsRunning() == 0 &&
                       Achievement_StatusAchievements(MSDK_FACEBOOK) == MSDK_ENDED;
            }));
    }
    const Array_msdk_UserAchievement* list = Achievement_ResultAchievements(MSDK_FACEBOOK);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count, 4u);
    EXPECT_STREQ(list->values[0].identifier, "a1");
    EXPECT_STREQ(list->values[0].title, "First");
    EXPECT_EQ(list->values[1].title, nullptr);
    EXPECT_STREQ(list->values[3].url, "https://lkf.invalid/a2");
    EXPECT_EQ(list->values[2].network, MSDK_FACEBOOK);
    EXPECT_EQ(socialCountRequests(server(), "/achievements?ids=[app1]&fields=data,url,title"), 2);
    Achievement_ReleaseAchievements(MSDK_FACEBOOK);
    logs().clear();
    EXPECT_EQ(Facebook_ResultAchievements(), nullptr);
    EXPECT_TRUE(logs().contains("No pending achievement request"));
    // A game without achievements answers an empty list, not a failed fetch.
    server().route("/achievements", 200, R"({"app1":{"data":[]}})");
    Achievement_CallGameAchievements(MSDK_FACEBOOK);
    ASSERT_TRUE(socialPumpUntil([] { return Achievement_StatusAchievements(MSDK_FACEBOOK) == MSDK_ENDED; }));
    list = Achievement_ResultAchievements(MSDK_FACEBOOK);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count, 0u);
    Achievement_ReleaseAchievements(MSDK_FACEBOOK);
    // Friends who do not play give an empty id list.
    msdk_UserInfo invitable = {};
    UserInfo_Init(&invitable);
    invitable.userId = const_cast<char*>("55");
    invitable.friendType = 1;
    const Array_msdk_UserInfo friends = {1, &invitable};
    Facebook_CallFriendsAchievements(&friends);
    ASSERT_TRUE(socialPumpUntil([] { return Facebook_StatusAchievements() == MSDK_ENDED; }));
    EXPECT_EQ(socialCountRequests(server(), "/achievements?ids=[]&"), 1);
    Facebook_ReleaseAchievements();
    // Ids from the network's answers stay inside the id list.
    msdk_UserInfo players[3] = {};
    const char* const playerIds[] = {"7", "f]&x=1", "56"};
    for (int i = 0; i < 3; ++i)
    {
        UserInfo_Init(&players[i]);
        players[i].userId = const_cast<char*>(playerIds[i]);
        players[i].friendType = i == 2 ? 1 : 0;
    }
    const Array_msdk_UserInfo playing = {3, players};
    Facebook_CallFriendsAchievements(&playing);
    ASSERT_TRUE(socialPumpUntil([] { return Facebook_StatusAchievements() == MSDK_ENDED; }));
    EXPECT_EQ(socialCountRequests(server(), "/achievements?ids=[7,f%5D%26x%3D1]&fields=data,url,title"), 1);
    Facebook_ReleaseAchievements();
    // The game's list asks for the application id as configured.
    SdkTest::setProductPreference(MSDK_FACEBOOK_APP_ID, "g/1");
    Achievement_CallGameAchievements(MSDK_FACEBOOK);
    ASSERT_TRUE(socialPumpUntil([] { return Achievement_StatusAchievements(MSDK_FACEBOOK) == MSDK_ENDED; }));
    EXPECT_EQ(socialCountRequests(server(), "/achievements?ids=[g/1]&fields=data,url,title"), 1);
    Achievement_ReleaseAchievements(MSDK_FACEBOOK);

    // Below 100 percent the achievement is withdrawn; at 100 the share
    // dialog's answer decides.
    server().route("/me/achievements", 200, "true");
    msdk_UserAchievement progress = {};
    progress.network = MSDK_FACEBOOK;
    progress.url = const_cast<char*>("https://lkf.invalid/a1");
    progress.percentComplete = 40;
    const signed char withdrawn = Achievement_CallUpdateAchievement(&progress);
    ASSERT_GE(withdrawn, 0);
    ASSERT_TRUE(socialPumpUntil([withdrawn] { return Achievement_StatusUpdateAchievement(withdrawn) == MSDK_ENDED; }));
    EXPECT_EQ(Achievement_ResultUpdateAchievement(withdrawn), MSDK_SUCCESS);
    EXPECT_EQ(socialCountRequests(server(), "DELETE /me/achievements?achievement=https%3A%2F%2Flkf.invalid%2Fa1"), 1);
    Achievement_ReleaseUpdateAchievement(withdrawn);
    Login::DialogOutcome cancel;
    cancel.result = 1;
    Login::pushDialogOutcome(cancel);
    progress.percentComplete = 100;
    const signed char shared = Achievement_CallUpdateAchievement(&progress);
    ASSERT_TRUE(socialPumpUntil([shared] { return Achievement_StatusUpdateAchievement(shared) == MSDK_ENDED; }));
    EXPECT_EQ(Achievement_ResultUpdateAchievement(shared), MSDK_USER_CANCEL);
    Achievement_ReleaseUpdateAchievement(shared);

    // The like check: two members or more mean liked.
    const struct
    {
        const char* answer;
        msdk_Result result;
    } likes[] = {{R"({"data":[]})", MSDK_NOT_LIKED}, {R"({"id":"1","created_time":"t"})", MSDK_LIKED}};
    for (const auto& like : likes)
    {
        server().route("/me/likes/page%201", 200, like.answer);
        Facebook_CallIsLiked("page 1");
        ASSERT_TRUE(socialPumpUntil([] { return Facebook_StatusIsLiked() == MSDK_ENDED; }));
        EXPECT_EQ(Facebook_ResultIsLiked(), like.result) << like.answer;
        Facebook_ReleaseIsLiked();
    }

    // Reading one request: the escaped object's string members become pairs.
    SdkTest::setUserPreference(MSDK_FACEBOOK_ACCESS_TOKEN, "fb-token-7");
    server().route("/REQ5", 200, R"({"data":"{\"a\":\"1\",\"b\":\"2\",\"n\":3}"})");
    const signed char read = Facebook_CallReadRequest("REQ5");
    ASSERT_TRUE(socialPumpUntil([read] { return Facebook_StatusReadRequest(read) == MSDK_ENDED; }));
    const Array_msdk_key_value* pairs = Facebook_ResultReadRequest(read);
    ASSERT_NE(pairs, nullptr);
    ASSERT_EQ(pairs->count, 3u);
    EXPECT_STREQ(pairs->values[0].key, "a");
    EXPECT_STREQ(pairs->values[1].value, "2");
    EXPECT_EQ(pairs->values[2].key, nullptr);
    Facebook_ReleaseReadRequest(read);
}

TEST_F(SocialFixture, AchievementFrontChecksItsPoolBeforeStartingARequest)
{
    static int started = 0;
    started = 0;
    msdk_SocialNetwork* fake = MobileSDKAPI::CreateSocialNetwork(false, false, true, false, false);
    fake->achievements->CallUpdateAchievement = [](const msdk_UserAchievement*) -> signed char
    { return static_cast<signed char>(started++); };
    fake->achievements->StatusUpdateAchievement = [](signed char) { return MSDK_IN_PROGRESS; };
    static std::string banners;
    banners.clear();
    fake->achievements->ShowCompletionBanner = [](char) { banners += "9"; };
    MSDK_Internal_Social_Init();
    MobileSDKAPI::s_networkInterfaces[MSDK_TARROW] = fake;
    msdk_UserAchievement achievement = {};
    achievement.network = MSDK_TARROW;
    std::vector<signed char> ids;
    for (int i = 0; i < 20; ++i)
        ids.push_back(Achievement_CallUpdateAchievement(&achievement));
    EXPECT_EQ(std::count(ids.begin(), ids.end(), -1), 0);
    EXPECT_EQ(Achievement_CallUpdateAchievement(&achievement), -1);
    EXPECT_EQ(started, 20);
    EXPECT_EQ(Achievement_StatusUpdateAchievement(ids[3]), MSDK_IN_PROGRESS);
    EXPECT_EQ(Achievement_StatusUpdateAchievement(-1), MSDK_ENDED);
    EXPECT_EQ(Achievement_ResultUpdateAchievement(-1), MSDK_UNKNOW_ERROR);
    for (signed char id : ids)
        Achievement_ReleaseUpdateAchievement(id);
    achievement.network = MSDK_XBOX_LIVE;
    EXPECT_EQ(Achievement_CallUpdateAchievement(&achievement), -1);
    EXPECT_TRUE(logs().containsText("Achievement_CallUpdateAchievement reach network [11] not available"));
    Achievement_ShowCompletionBanner(1);
    EXPECT_EQ(banners, "9");
}

TEST_F(SocialFixture, UserInfoCopyKeepsTargetTextsAndTakesNumbers)
{
    msdk_UserInfo* source = UserInfo_Create();
    msdk_UserInfo* target = UserInfo_Create();
    source->username = allocAndCopyStr("src");
    source->userId = allocAndCopyStr("id1");
    source->gender = 1;
    source->friendType = 0;
    source->network = MSDK_SINA_WEIBO;
    target->username = allocAndCopyStr("kept");
    UserInfo_CopyUserInfo(source, target);
    EXPECT_STREQ(target->username, "kept");
    EXPECT_STREQ(target->userId, "id1");
    EXPECT_NE(target->userId, source->userId);
    EXPECT_EQ(target->gender, 1u);
    EXPECT_EQ(target->friendType, 0u);
    EXPECT_EQ(target->network, MSDK_SINA_WEIBO);
    EXPECT_EQ(target->ageMin, 255);
    UserInfo_Release(source);
    UserInfo_Release(target);
    UserInfo_Release(nullptr);
}

TEST_F(SocialFixture, SecondNetworkSignsInSilentlyAndPostsAPictureAsAPart)
{
    server().route("/2/account/get_uid.json", 200, R"({"uid":1234})");
    server().route(
        "/2/users/show.json", 200,
        R"({"idstr":"1234","screen_name":"Wei","profile_image_url":"https://p.invalid/w.png","gender":"m"})");
    server().route("/2/statuses/upload.json", 200, R"({"id":77})");
    server().route("/2/statuses/upload_url_text.json", 200, R"({"id":78})");
    server().route("/2/statuses/update.json", 200, R"({"error":"expired"})");
    MSDK_Internal_Social_Init();
    ASSERT_NE(MobileSDKAPI::FindSocialNetwork(MSDK_SINA_WEIBO), nullptr);

    // A stored expiry equal to now (or earlier) is expired.
    SdkTest::setUserPreference(MSDK_WEIBO_USER_TOKEN, "wb-token");
    SdkTest::setUserPreference(MSDK_WEIBO_USER_TOKEN_EXPIRATION, std::to_string(DeviceTimeEpoch()).c_str());
    MobileSDKAPI::SinaWeibo::CallAutoConnection();
    EXPECT_EQ(MobileSDKAPI::SinaWeibo::StatusAutoConnection(), MSDK_ENDED);
    EXPECT_EQ(MobileSDKAPI::SinaWeibo::ResultAutoConnection(), MSDK_UNKNOW_ERROR);
    MobileSDKAPI::SinaWeibo::ResetForTests();

    SdkTest::setUserPreference(MSDK_WEIBO_USER_TOKEN_EXPIRATION, std::to_string(DeviceTimeEpoch() + 3600000).c_str());
    SocialConnection_CallAutoConnect();
    ASSERT_TRUE(socialPumpUntil([] { return SocialConnection_StatusAutoConnect() == MSDK_ENDED; }));
    EXPECT_EQ(MobileSDKAPI::SinaWeibo::ResultAutoConnection(), MSDK_SUCCESS);
    EXPECT_TRUE(SocialConnection_IsConnected(MSDK_SINA_WEIBO));
    const msdk_UserInfo* me = SocialConnection_GetMyInfo(MSDK_SINA_WEIBO);
    ASSERT_NE(me, nullptr);
    EXPECT_STREQ(me->userId, "1234");
    EXPECT_STREQ(me->username, "Wei");
    EXPECT_EQ(me->network, MSDK_SINA_WEIBO);
    EXPECT_EQ(socialCountRequests(server(), "/2/users/show.json?source=wb-app&access_token=wb-token&uid=1234"), 1);
    // Its release does nothing: a later silent sign-in is ignored.
    SocialConnection_ReleaseAutoConnect();
    MobileSDKAPI::SinaWeibo::CallAutoConnection();
    EXPECT_TRUE(
        logs().containsText("SinaWeibo::CallAutoConnection request ignored, autoconnection already in progress"));

    // A post with a picture goes to the upload endpoint as the part "pic".
    const std::string picture = m_folder.path() + "shot.png";
    {
        std::ofstream file(picture, std::ios::binary);
        file << "PNGDATA";
    }
    msdk_UserInfo user = {};
    UserInfo_Init(&user);
    user.network = MSDK_SINA_WEIBO;
    msdk_Message* message = Message_Create(nullptr, "Look ", &user);
    Message_AddLink(message, "https://lkf.invalid");
    Message_AddPicture(message, picture.c_str());
    Wall_CallPublish(message);
    ASSERT_TRUE(socialPumpUntil([] { return Wall_StatusPublish() == MSDK_ENDED; }));
    EXPECT_EQ(Wall_ResultPublish(), MSDK_SUCCESS);
    const std::string raw = server().lastReceived();
    EXPECT_EQ(SdkTest::requestLine(raw), "POST /2/statuses/upload.json HTTP/1.1");
    EXPECT_NE(raw.find("name=\"pic\""), std::string::npos);
    EXPECT_NE(raw.find("PNGDATA"), std::string::npos);
    // The link is glued to the text (form fields carry the encoded value).
    EXPECT_NE(raw.find("Look%20https%3A%2F%2Flkf.invalid"), std::string::npos);
    Wall_ReleasePublish();
    Message_Release(message);
    // A picture that cannot be read goes to the upload endpoint empty.
    msdk_Message* unreadable = Message_Create(nullptr, "Gone", &user);
    Message_AddPicture(unreadable, (m_folder.path() + "missing.png").c_str());
    Wall_CallPublish(unreadable);
    ASSERT_TRUE(socialPumpUntil([] { return Wall_StatusPublish() == MSDK_ENDED; }));
    EXPECT_EQ(SdkTest::requestLine(server().lastReceived()), "POST /2/statuses/upload.json HTTP/1.1");
    EXPECT_NE(server().lastReceived().find("name=\"pic\""), std::string::npos);
    EXPECT_FALSE(logs().containsText("cannot be read"));
    Wall_ReleasePublish();
    Message_Release(unreadable);
    // A picture address goes as "url" to its own endpoint, also an empty one.
    for (const char* address : {"https://p.invalid/s.png", ""})
    {
        SCOPED_TRACE(address);
        msdk_Message* linked = Message_Create(nullptr, "Seen", &user);
        linked->extras->pictureUrlCount = 1;
        linked->extras->pictureUrls = static_cast<char**>(msdk_Alloc(sizeof(char*)));
        linked->extras->pictureUrls[0] = allocAndCopyStr(address);
        Wall_CallPublish(linked);
        ASSERT_TRUE(socialPumpUntil([] { return Wall_StatusPublish() == MSDK_ENDED; }));
        const std::string sent = server().lastReceived();
        EXPECT_EQ(SdkTest::requestLine(sent), "POST /2/statuses/upload_url_text.json HTTP/1.1");
        EXPECT_NE(sent.find(*address ? "url=https%3A%2F%2Fp.invalid%2Fs.png" : "url=&"), std::string::npos) << sent;
        Wall_ReleasePublish();
        Message_Release(linked);
    }
    // Without a picture the API's error answer fails the post.
    msdk_Message* plain = Message_Create(nullptr, "Plain", &user);
    Wall_CallPublish(plain);
    ASSERT_TRUE(socialPumpUntil([] { return Wall_StatusPublish() == MSDK_ENDED; }));
    EXPECT_EQ(Wall_ResultPublish(), MSDK_NETWORK_ERROR);
    Wall_ReleasePublish();
    Message_Release(plain);

    // A profile answer that is not JSON leaves the new record as made: the
    // sign-in still succeeds.
    MobileSDKAPI::SinaWeibo::ResetForTests();
    server().route("/2/users/show.json", 200, "not json");
    MobileSDKAPI::SinaWeibo::CallAutoConnection();
    ASSERT_TRUE(socialPumpUntil([] { return MobileSDKAPI::SinaWeibo::StatusAutoConnection() == MSDK_ENDED; }));
    EXPECT_EQ(MobileSDKAPI::SinaWeibo::ResultAutoConnection(), MSDK_SUCCESS);
    ASSERT_NE(MobileSDKAPI::SinaWeibo::GetMyInfo(), nullptr);
    EXPECT_EQ(MobileSDKAPI::SinaWeibo::GetMyInfo()->network, MSDK_NOT_A_NETWORK);
    EXPECT_EQ(MobileSDKAPI::SinaWeibo::GetMyInfo()->userId, nullptr);
}

TEST_F(SocialFixture, SecondNetworkInteractiveSignInAndInvitations)
{
    server().route("/2/users/show.json", 200, R"({"idstr":"88","screen_name":"Lin"})");
    connectDatabase();
    MSDK_Internal_Social_Init();
    ZOR::WeiboClient::AuthorizeResponse response;
    response.accessToken = "wb-token-2";
    response.expirySeconds = 2000000000ULL;
    response.userId = "88";
    ZOR::WeiboClient::pushAuthorizeResponse(response);
    MobileSDKAPI::SinaWeibo::CallConnection();
    EXPECT_EQ(MobileSDKAPI::SinaWeibo::StatusConnection(), MSDK_IN_PROGRESS);
    // The response comes back through the open-URL path on the main thread;
    // the profile is read on a worker.
    EXPECT_EQ(msdk_HandleOpenURL(nullptr, nullptr, nullptr, nullptr), 1);
    ASSERT_TRUE(socialPumpUntil([] { return MobileSDKAPI::SinaWeibo::StatusConnection() == MSDK_ENDED; }));
    EXPECT_EQ(MobileSDKAPI::SinaWeibo::ResultConnection(), MSDK_SUCCESS);
    EXPECT_STREQ(MobileSDKAPI::SinaWeibo::GetMyInfo()->username, "Lin");
    std::string expiry;
    EXPECT_TRUE(MobileSDKAPI::Init::s_UserPreferences.GetValue(MSDK_WEIBO_USER_TOKEN_EXPIRATION, expiry));
    EXPECT_EQ(expiry, "2000000000000");
    // The token is a secret: its line tells only its length.
    EXPECT_TRUE(logs().containsText("[Weibo] Connection with token : <10 characters> expiring at : 2000000000000"));
    EXPECT_FALSE(logs().containsText("wb-token-2"));

    // Invitations: the message is a JSON-escaped text member; the last
    // answer decides.
    Array_msdk_UserInfo recipients = {};
    msdk_UserInfo people[3];
    for (msdk_UserInfo& p : people)
        UserInfo_Init(&p);
    people[0].userId = const_cast<char*>("1");
    people[1].userId = const_cast<char*>("2");
    people[2].userId = const_cast<char*>("3");
    recipients.count = 3;
    recipients.values = people;
    ZOR::WeiboClient::pushInviteAnswer(true);
    ZOR::WeiboClient::pushInviteAnswer(true);
    ZOR::WeiboClient::pushInviteAnswer(false);
    MobileSDKAPI::SinaWeibo::CallInvite("T", "say \"hi\"\n", &recipients, nullptr);
    ASSERT_TRUE(socialPumpUntil([] { return MobileSDKAPI::SinaWeibo::StatusInvite() == MSDK_ENDED; }));
    EXPECT_EQ(MobileSDKAPI::SinaWeibo::ResultInvite(), MSDK_NETWORK_ERROR);
    ASSERT_EQ(ZOR::WeiboClient::invites().size(), 3u);
    EXPECT_EQ(ZOR::WeiboClient::invites()[0].text, "{\"text\": \"say \\\"hi\\\"\\n\"}");
    MobileSDKAPI::SinaWeibo::ReleaseInvite();
    // Nothing to send ends the invitation at once.
    recipients.count = 0;
    MobileSDKAPI::SinaWeibo::CallInvite("T", "{\"raw\":1}", &recipients, nullptr);
    EXPECT_EQ(MobileSDKAPI::SinaWeibo::StatusInvite(), MSDK_ENDED);
    EXPECT_EQ(MobileSDKAPI::SinaWeibo::ResultInvite(), MSDK_UNKNOW_ERROR);
    MobileSDKAPI::SinaWeibo::ReleaseInvite();

    // The invitation front's entry: checked first, then sent as an
    // invitation; its result record is made on the first read.
    msdk_InvitationRequest* request = Invitation_CreateRequest(MSDK_SINA_WEIBO, "T", nullptr);
    Invitation_CallSendRequest(request);
    EXPECT_EQ(Invitation_StatusSendRequest(), MSDK_ENDED);
    ASSERT_NE(Invitation_ResultSendRequest(), nullptr);
    EXPECT_EQ(Invitation_ResultSendRequest()->result, MSDK_UNKNOW_ERROR);
    Invitation_ReleaseSendRequest();
    EXPECT_EQ(MobileSDKAPI::SinaWeibo::StatusInvite(), MSDK_NOT_ALLOCATED);
    Invitation_ReleaseRequest(request);
    // Without a read of the result, its release leaves the invitation ended.
    MobileSDKAPI::SinaWeibo::CallSendRequest(nullptr);
    MobileSDKAPI::SinaWeibo::ReleaseSendRequest();
    EXPECT_EQ(MobileSDKAPI::SinaWeibo::StatusInvite(), MSDK_ENDED);
    MobileSDKAPI::SinaWeibo::ReleaseInvite();

    // Signing out forgets the token: the next silent sign-in finds none.
    SdkTest::setUserPreference("unsaved", "1");
    MobileSDKAPI::SinaWeibo::Logout();
    EXPECT_EQ(ZOR::WeiboClient::getLogOutCount(), 1u);
    EXPECT_FALSE(SocialConnection_IsConnected(MSDK_SINA_WEIBO));
    EXPECT_EQ(MobileSDKAPI::SinaWeibo::GetMyInfo(), nullptr);
    MobileSDKAPI::SinaWeibo::CallAutoConnection();
    EXPECT_EQ(MobileSDKAPI::SinaWeibo::ResultAutoConnection(), MSDK_UNKNOW_ERROR);
    // The token leaves the database at once; the sign-out saves nothing else.
    MobileSDKAPI::Init::s_UserPreferences.Forget();
    ASSERT_TRUE(MobileSDKAPI::Init::s_UserPreferences.Load());
    std::string stored;
    EXPECT_FALSE(MobileSDKAPI::Init::s_UserPreferences.GetValue(MSDK_WEIBO_USER_TOKEN, stored)) << stored;
    EXPECT_TRUE(MobileSDKAPI::Init::s_UserPreferences.GetValue(MSDK_WEIBO_USER_TOKEN_EXPIRATION, stored));
    EXPECT_FALSE(MobileSDKAPI::Init::s_UserPreferences.GetValue("unsaved", stored));
    SdkTest::removeUserPreference("unsaved");
}
} // namespace

TEST_F(SocialFixture, GameCenterIdentityComesFromTheSignedInPlayersService)
{
    server().route("/profile?action=gc_auth", 200, R"({"federated_id":"F-GC2"})");
    SdkTest::setProductPreference("gc_identity_verification", "1");
    ZOR::GameCenter::reset();
    MobileSDKAPI::s_networkInterfaces[MSDK_GAME_CENTER] = GameCenter_CreateInstance();
    ZOR::GameCenter::IdentityVerification identity;
    identity.publicKeyUrl = "https://keys.invalid/gc.cer";
    identity.signature = {'s', 'i', 'g'};
    identity.salt = {'s', 'a', 'l', 't'};
    identity.timestamp = 99;
    ZOR::GameCenter::setIdentityVerification(identity);
    auto registerOnWorker = []
    {
        MobileSDKAPI::MergeProfile::Profile profile;
        std::thread([&profile] { profile = MobileSDKAPI::MergeProfile::RegisterNetwork(MSDK_GAME_CENTER, "g1"); })
            .join();
        return profile;
    };
    // Nobody signed in: no identity, no request.
    EXPECT_EQ(registerOnWorker(), nullptr);
    EXPECT_EQ(socialCountRequests(server(), "gc_auth"), 0);

    ASSERT_NO_FATAL_FAILURE(signInGameCenter());
    ASSERT_TRUE(GameCenter_IsConnected());
    auto profile = registerOnWorker();
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->fedId, "F-GC2");
    EXPECT_EQ(socialCountRequests(server(), "gcuid=g1&publickeyurl=https%3A%2F%2Fkeys.invalid%2Fgc.cer&signature=c2ln&"
                                            "salt=c2FsdA%3D%3D&timestamp=99"),
              1);
    SdkTest::removeProductPreference("gc_identity_verification");
}

// The untagged log, held for a while on the friends registration's last
// line, so that its record stays busy.
void holdingRegistrationLog(int32_t level, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    DefaultLog_v(level, format, arguments);
    va_end(arguments);
    if (std::strcmp(format, "[UserProfile] Register Game Center friends result : %s") == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

// A second friends answer while the registration of the first still runs
// registers nothing more.
TEST_F(SocialFixture, GameCenterFriendsAreRegisteredOnceWhileARegistrationRuns)
{
    server().route("/profile?action=register_device", 200, R"({"federated_id":"F-DEV","viruzoz_access_token":"t1"})");
    server().route("/profile?action=gc_register_friends", 200, R"({"ok":1})");
    connectDatabase();
    initProfile();
    ASSERT_NO_FATAL_FAILURE(signInGameCenter());
    SdkTest::setProductPreference(MSDK_GAME_CENTER_FRIEND_IMAGE_DOWNLOAD, "0");
    ZOR::GameCenter::setFriends({{"G:2", "Bo"}});
    struct LogRestore
    {
        ~LogRestore() { Common_Log = &DefaultLog; }
    } restore;
    Common_Log = &holdingRegistrationLog;
    ZOR::GameCenter::holdAnswers(ZOR::GameCenter::Answer::Friends, true);
    GameCenter_CallFriendsList();
    GameCenter_CallFriendsList();
    ZOR::GameCenter::holdAnswers(ZOR::GameCenter::Answer::Friends, false);
    ZOR::GameCenter::waitIdle();
    ASSERT_TRUE(socialPumpUntil(
        [] { return MobileSDKAPI::IsFinished(MobileSDKAPI::GameCenterBindings::registerFriendsThread); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(socialPumpUntil(
        [] { return MobileSDKAPI::IsFinished(MobileSDKAPI::GameCenterBindings::registerFriendsThread); }));
    EXPECT_EQ(socialCountRequests(server(), "action=gc_register_friends"), 1);
    SdkTest::removeProductPreference(MSDK_GAME_CENTER_FRIEND_IMAGE_DOWNLOAD);
}

TEST_F(SocialFixture, GameCenterFriendsAreRegisteredWithTheProfileToken)
{
    server().route("/profile?action=register_device", 200, R"({"federated_id":"F-DEV","viruzoz_access_token":"t1"})");
    server().route("/profile?action=gc_register_friends", 200, R"({"ok":1})");
    connectDatabase();
    initProfile();
    ASSERT_STREQ(UserProfile_GetVorToken(), "t1");

    ASSERT_NO_FATAL_FAILURE(signInGameCenter());
    SdkTest::setProductPreference(MSDK_GAME_CENTER_FRIEND_IMAGE_DOWNLOAD, "0");
    ZOR::GameCenter::setFriends({{"G:2", "Zoë \"Z\", & co"}, {"G:3", "Al"}});
    ZOR::GameCenter::holdAnswers(ZOR::GameCenter::Answer::Friends, true);
    GameCenter_CallFriendsList();
    EXPECT_EQ(GameCenter_StatusFriendsList(), MSDK_IN_PROGRESS);
    ZOR::GameCenter::holdAnswers(ZOR::GameCenter::Answer::Friends, false);
    ASSERT_TRUE(socialPumpUntil([&] { return socialCountRequests(server(), "action=gc_register_friends") == 1; }));
    ASSERT_TRUE(socialPumpUntil(
        [] { return MobileSDKAPI::IsFinished(MobileSDKAPI::GameCenterBindings::registerFriendsThread); }));
    EXPECT_EQ(GameCenter_StatusFriendsList(), MSDK_ENDED);

    std::string line;
    for (const std::string& raw : server().received())
        if (SdkTest::requestLine(raw).find("gc_register_friends") != std::string::npos)
            line = SdkTest::requestLine(raw);
    EXPECT_NE(line.find("viruzoz_access_token=t1"), std::string::npos) << line;
    // The friends parameter, decoded, is the escaped list in the service's order.
    const size_t start = line.find("friends=");
    ASSERT_NE(start, std::string::npos) << line;
    const std::string encoded = line.substr(start + 8, line.find_first_of("& ", start) - start - 8);
    std::string decoded;
    for (size_t i = 0; i < encoded.size(); ++i)
        if (encoded[i] == '%' && i + 2 < encoded.size())
        {
            decoded += static_cast<char>(std::stoi(encoded.substr(i + 1, 2), nullptr, 16));
            i += 2;
        }
        else
            decoded += encoded[i] == '+' ? ' ' : encoded[i];
    EXPECT_EQ(decoded, MobileSDKAPI::GameCenterBindings::FriendsJson(GameCenter_ResultFriendsList()));
    EXPECT_NE(decoded.find(R"({"gcuid":")"), std::string::npos) << decoded;
    EXPECT_NE(decoded.find(R"("name":"Zoë \"Z\", & co"},{)"), std::string::npos) << decoded;
    SdkTest::removeProductPreference(MSDK_GAME_CENTER_FRIEND_IMAGE_DOWNLOAD);
}

// ---------------------------------------------------------------------------
// The online modules over the SDK's first network: a plain root module stands
// in for the mobile SDK module, or the game's network services run them all
// over the scripted mobile SDK module; the modules are stepped frame by frame,
// and the share and social events they broadcast are recorded.

namespace
{
using ZOR::online::Error;
using ZOR::online::Module;

// The sharing and social events, one line each.
class SocialModuleEvents : public ZOR::IEventListener
{
public:
    void onEvent(ZOR::Event* event) override
    {
        using ZOR::IRTTIObject;
        if (const auto* share =
                IRTTIObject::SafeDynamicCast<ZOR::EventShare>(event, ZOR::EventShare::GetClassCRCStatic()))
            lines.push_back("share " + std::to_string(share->getPlatform()) + " " + std::to_string(share->getType()) +
                            " content " + std::to_string(share->getContent()) + " result " +
                            std::to_string(share->getResult()) + " id " + std::to_string(share->getSharingId()));
        else if (const auto* social =
                     IRTTIObject::SafeDynamicCast<ZOR::EventSocial>(event, ZOR::EventSocial::GetClassCRCStatic()))
            lines.push_back("social " + std::to_string(social->getPlatform()) + " " +
                            std::to_string(social->getAction()) + " gender " + std::to_string(social->getGender()) +
                            " ages " + std::to_string(social->getAgeMin()) + ".." +
                            std::to_string(social->getAgeMax()));
        else if (const auto* cursor = IRTTIObject::SafeDynamicCast<ZOR::EventDisablePadCursor>(
                     event, ZOR::EventDisablePadCursor::GetClassCRCStatic()))
            lines.push_back(std::string("cursor ") + (cursor->getDisable() ? "off" : "on"));
    }
    std::vector<std::string> lines;
};

std::string socialModuleError(const Error& error)
{
    return std::to_string(error.category) + "/" + std::to_string(error.code) + "/" + std::to_string(error.reason);
}

class SocialPostListener : public ZOR::online::FacebookModuleListener
{
public:
    void onFBPostMessageDone(ZOR::u32 id) override { answers.push_back("done " + std::to_string(id)); }
    void onFBPostMessageError(ZOR::u32 id, const Error& error) override
    {
        answers.push_back("error " + std::to_string(id) + " " + socialModuleError(error));
    }
    std::vector<std::string> answers;
};

// The SDK's first network ready for the online modules: its application id,
// the graph's answers for the player and the game's achievements, and the
// share, social and cursor events recorded. A fixture says what one frame
// steps.
class SocialOnlineFixture : public SocialFixture
{
protected:
    void SetUp() override
    {
        SocialFixture::SetUp();
        if (HasFatalFailure())
            return;
        ZOR::String8::createThreadsData();
        m_savedEvents = ZOR::Singletons::get().m_eventManager;
        ZOR::Singletons::get().m_eventManager = &m_eventManager;
        m_eventManager.setListening({ZOR::EventShare::GetClassCRCStatic(), ZOR::EventSocial::GetClassCRCStatic(),
                                     ZOR::EventDisablePadCursor::GetClassCRCStatic()},
                                    &events, true);
        MSDK_Internal_Social_Init();
        SdkTest::setProductPreference(MSDK_FACEBOOK_APP_ID, "app1");
        server().route("/me", 200, s_meAnswer);
        server().route("/achievements", 200,
                       R"({"app1":{"data":[{"id":"31","title":"First","url":"https://lkf.invalid/a1"},)"
                       R"({"id":"x","title":"Second","url":"https://lkf.invalid/a2"}]}})");
    }

    void TearDown() override
    {
        ZOR::Singletons::get().m_eventManager = m_savedEvents;
        ZOR::String8::deleteThreadsData();
        SocialFixture::TearDown();
    }

    // One frame: the main loop's hand-overs, then the modules.
    virtual void frame() = 0;
    // Frames until the condition holds (at most 10 s of them).
    bool framesUntil(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done())
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    void frames(int count)
    {
        for (int i = 0; i < count; ++i)
            frame();
    }

    ZOR::EventManager m_eventManager;
    ZOR::EventManager* m_savedEvents = nullptr;
    SocialModuleEvents events;
};

class SocialModuleFixture : public SocialOnlineFixture
{
protected:
    void SetUp() override
    {
        SocialOnlineFixture::SetUp();
        if (HasFatalFailure())
            return;
        root.init();
        facebook.init();
    }

    void TearDown() override
    {
        facebook.release();
        root.release();
        SocialOnlineFixture::TearDown();
    }

    // Each module in table order.
    void frame() override
    {
        ZOR::ShellRunLoop::main().runHandOvers();
        root.update();
        facebook.update();
    }

    // Signs in interactively and loads the achievements, to Connected.
    void connectFacebook()
    {
        Login::LoginOutcome outcome;
        outcome.token = socialToken("fb-token-9", {"publish_actions", "user_friends"});
        Login::pushLoginOutcome(outcome);
        frames(2); // the root connects
        facebook.connect(true);
        ASSERT_TRUE(framesUntil([this] { return facebook.isConnected(); }));
    }
    ZOR::online::FacebookMessage linkMessage(const char* text)
    {
        ZOR::online::FacebookMessage message(text);
        message.addLink("https://lkf.invalid/item");
        message.addLinkFacebook("Name", "Caption", "Description");
        return message;
    }

    // The online layer's table, as at start-up (the services fixture's
    // harness installs its own).
    ZOR::Test::InstalledHooksScope<ZOR::Test::EngineHooksScope, &ZOR::online::installEngineHooks> m_hooks;
    Module root;
    ZOR::online::FacebookModule facebook{&root};
};

// An interactive sign-in connects the module once the achievement list is
// loaded and announces the player; posts end with the share dialog's answer,
// reported to the listeners and as sharing events.
TEST_F(SocialModuleFixture, FacebookModuleSignsInLoadsAchievementsAndPosts)
{
    SocialPostListener listener;
    ASSERT_TRUE(listener.registerFacebookModuleEvent());
    // Not connected: a post fails in the frame it is taken, never waits.
    ZOR::online::FacebookMessage early("early");
    const ZOR::u32 refused = facebook.callFBPostMessage(early, nullptr);
    frame();
    EXPECT_EQ(listener.answers, std::vector<std::string>{"error " + std::to_string(refused) + " 1/2147483650/1"});
    EXPECT_EQ(events.lines, std::vector<std::string>{"share 3 3 content 0 result 3 id -1"});
    listener.answers.clear();
    events.lines.clear();

    connectFacebook();
    EXPECT_TRUE(facebook.hasSession());
    EXPECT_FALSE(facebook.isConnectRequested());
    ASSERT_EQ(facebook.getAchievements().size(), 2u);
    EXPECT_STREQ(facebook.getAchievements()[0].getRecord().title, "First");
    EXPECT_EQ(facebook.getAchievements()[0].getNumericId(), 31u);
    EXPECT_EQ(facebook.getAchievements()[1].getNumericId(), 0u);
    EXPECT_EQ(events.lines, std::vector<std::string>{"social 3 1 gender 2 ages 21..44"});
    events.lines.clear();

    struct Case
    {
        const char* name;
        ZOR::i32 dialogResult;
        std::string answer; // after the request id
        std::string share;
    };
    const Case cases[] = {
        {"posted", 0, "", "result 1 id 12"},
        {"cancelled", 1, " 10/1/9", "result 2 id 12"},
        {"failed", 10, " 10/10/1", "result 3 id 12"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Login::DialogOutcome outcome;
        outcome.result = c.dialogResult;
        Login::pushDialogOutcome(outcome);
        ZOR::online::FacebookMessage message = linkMessage("Text");
        ASSERT_NE(message.getMessage(), nullptr);
        message.shareContent = 2;
        message.shareId = 12;
        volatile ZOR::u32 stored = 0;
        const ZOR::u32 id = facebook.callFBPostMessage(message, &stored);
        EXPECT_EQ(stored, id);
        ASSERT_TRUE(framesUntil([&] { return !listener.answers.empty(); }));
        EXPECT_EQ(listener.answers[0], (c.answer.empty() ? "done " : "error ") + std::to_string(id) + c.answer);
        EXPECT_EQ(events.lines, std::vector<std::string>{"share 3 3 content 2 " + c.share});
        listener.answers.clear();
        events.lines.clear();
        Login::reset();
    }
    // The game's posts go through the module as it describes them: the
    // screenshot as a photo, an encyclopaedia entry as a link with its name
    // and description.
    ZOR::online::FacebookModuleEvents* front = ZOR::online::liveFacebook();
    ASSERT_EQ(front, &facebook);
    const std::string shot = m_folder.path() + "shot.jpg";
    std::ofstream(shot) << "jpeg";
    Login::DialogOutcome shared;
    Login::pushDialogOutcome(shared);
    ZOR::online::FacebookPost photo;
    photo.shareType = ZOR::online::FacebookPost::Share_Photo;
    photo.picture = shot.c_str();
    photo.linkName = "Shot";
    photo.linkCaption = "Caption";
    photo.linkDescription = "About";
    photo.useDialog = true;
    photo.shareContent = 1;
    const ZOR::u32 picture = front->postMessage(photo);
    ASSERT_TRUE(framesUntil([&] { return !listener.answers.empty(); }));
    EXPECT_EQ(listener.answers[0], "done " + std::to_string(picture));
    EXPECT_EQ(Login::shownDialogs().back().field("photo"), shot);
    EXPECT_EQ(events.lines, std::vector<std::string>{"share 3 3 content 1 result 1 id -1"});
    listener.answers.clear();
    events.lines.clear();
    Login::pushDialogOutcome(shared);
    ZOR::online::FacebookPost entry;
    entry.link = "https://pages.invalid/larkfall/wiki/wikis/eng/7.html";
    entry.linkName = "Title";
    entry.linkCaption = "Caption";
    entry.linkDescription = "Description";
    entry.useDialog = true;
    entry.shareContent = 2;
    entry.shareId = 7;
    const ZOR::u32 link = front->postMessage(entry);
    ASSERT_TRUE(framesUntil([&] { return !listener.answers.empty(); }));
    EXPECT_EQ(listener.answers[0], "done " + std::to_string(link));
    const Login::DialogContent shown = Login::shownDialogs().back();
    EXPECT_EQ(shown.field("content_url"), entry.link);
    EXPECT_EQ(shown.field("title"), "Title");
    EXPECT_EQ(shown.field("description"), "Description");
    EXPECT_EQ(events.lines, std::vector<std::string>{"share 3 3 content 2 result 1 id 7"});
    listener.unregisterFacebookModuleEvent();
}

// A return to the foreground freezes starts for ten steps, then cancels the
// post whose dialog was abandoned; a post queued meanwhile starts after it.
TEST_F(SocialModuleFixture, FacebookResumeCancelsTheAbandonedPost)
{
    connectFacebook();
    SocialPostListener listener;
    ASSERT_TRUE(listener.registerFacebookModuleEvent());
    Login::DialogOutcome never;
    never.result = -1;
    Login::pushDialogOutcome(never);
    ZOR::online::FacebookMessage abandoned = linkMessage("abandoned");
    const ZOR::u32 first = facebook.callFBPostMessage(abandoned, nullptr);
    frames(3);
    facebook.resume();
    Login::DialogOutcome posted;
    Login::pushDialogOutcome(posted);
    ZOR::online::FacebookMessage next = linkMessage("next");
    const ZOR::u32 second = facebook.callFBPostMessage(next, nullptr);
    frames(9);
    EXPECT_TRUE(listener.answers.empty());
    EXPECT_EQ(facebook.getRunningOperationCount(), 1u);
    frame(); // the tenth step cancels; the answer comes in the next frame
    frame();
    ASSERT_EQ(listener.answers.size(), 1u);
    EXPECT_EQ(listener.answers[0], "error " + std::to_string(first) + " 1/2147483649/1");
    ASSERT_TRUE(framesUntil([&] { return listener.answers.size() == 2; }));
    EXPECT_EQ(listener.answers[1], "done " + std::to_string(second));
}

// Cancelling a post gives back the SDK's post slot whether or not the post
// was started; with no post in flight the SDK only warns.
TEST_F(SocialModuleFixture, FacebookPostCancelledBeforeItStartsStillReleasesThePostSlot)
{
    ZOR::online::FacebookMessage message = linkMessage("never started");
    ZOR::online::FacebookFBPostMessage post(7, message);
    logs().clear();
    post.cancel();
    EXPECT_TRUE(logs().contains("Wall_ResultPublish no on going request to release"));
    EXPECT_EQ(post.getResult(), ZOR::online::Operation::Result_Cancelled);
    EXPECT_FALSE(post.isStarted());
}

// The player closes the sign-in dialog: Disconnected in one step, with the
// request cleared; a missing achievement list signs the player out again.
TEST_F(SocialModuleFixture, FacebookSignInFailuresLeaveTheModuleDisconnected)
{
    Login::LoginOutcome cancelled;
    cancelled.cancelled = true;
    Login::pushLoginOutcome(cancelled);
    frames(2);
    facebook.connect(true);
    ASSERT_TRUE(framesUntil([this] { return !facebook.isConnecting(); }));
    EXPECT_TRUE(facebook.isDisconnected());
    EXPECT_FALSE(facebook.isConnectRequested());
    EXPECT_FALSE(facebook.hasSession());

    server().route("/achievements", 500, "");
    Login::LoginOutcome outcome;
    outcome.token = socialToken("fb-token-10", {});
    Login::pushLoginOutcome(outcome);
    facebook.connect(true);
    ASSERT_TRUE(framesUntil([this] { return facebook.getState() == Module::State_Disconnecting; }));
    EXPECT_TRUE(facebook.hasSession());
    frame();
    EXPECT_TRUE(facebook.isDisconnected());
    EXPECT_FALSE(facebook.hasSession());
    EXPECT_TRUE(events.lines.empty());
}

// The game's network services over the SDK's first network: the mobile SDK
// module's automatic sign-in is scripted, each frame runs the main loop's
// hand-overs and the services' update.
class SocialSessionServicesFixture : public SocialOnlineFixture, protected ZOR::OnlineTest::OnlineServicesHarness
{
protected:
    void SetUp() override
    {
        SocialOnlineFixture::SetUp();
        if (HasFatalFailure())
            return;
        install();
    }
    void TearDown() override
    {
        uninstall();
        SocialOnlineFixture::TearDown();
    }
    void frame() override
    {
        ZOR::ShellRunLoop::main().runHandOvers();
        services.update();
    }
    ZOR::online::FacebookModule& facebook()
    {
        return *static_cast<ZOR::online::FacebookModule*>(module(&M::facebookModuleIndex));
    }
};

// The SDK's automatic sign-in finds the session it remembers: as the sign-in
// ends, the mobile SDK module hands it to the social-network module, which
// connects from it without a sign-in of its own, loading the game's
// achievement list from the graph first, and announces the player once
// Connected.
TEST_F(SocialSessionServicesFixture, AutomaticSignInHandsTheSessionToTheSocialNetworkModule)
{
    using ZOR::OnlineTest::ScriptedSdk;
    ZOR::OnlineTest::ScopedVariable key("ZOR_MSDK_DB_KEY", ZOR::OnlineTest::s_onlineTestKey);
    // The token of an earlier launch: the SDK's own automatic sign-in finds
    // the player over the graph.
    const Login::AccessToken token = socialToken("fb-token-11", {"user_friends"});
    Login::setCurrentToken(&token);
    SocialConnection_CallAutoConnect();
    ASSERT_TRUE(socialPumpUntil([] { return SocialConnection_StatusAutoConnect() == MSDK_ENDED; }));
    SocialConnection_ReleaseAutoConnect();
    ASSERT_TRUE(SocialConnection_IsConnected(MSDK_FACEBOOK));
    ScriptedSdk::facebookSession = true;
    start();
    ZOR::online::FacebookModule& social = facebook();
    EXPECT_EQ(state(&M::mobileSDKModuleIndex), Module::State_Connecting);

    struct Frame
    {
        Module::State sdk, social;
    };
    const Frame steps[] = {
        // The sign-in starts, runs for two polls...
        {Module::State_Connecting, Module::State_Disconnected},
        {Module::State_Connecting, Module::State_Disconnected},
        {Module::State_Connecting, Module::State_Disconnected},
        // ...and ends: the session handed over, the social-network module
        // Connecting in the same frame.
        {Module::State_Connected, Module::State_Connecting},
    };
    for (size_t i = 0; i < sizeof(steps) / sizeof(steps[0]); ++i)
    {
        SCOPED_TRACE(i);
        frame();
        EXPECT_EQ(state(&M::mobileSDKModuleIndex), steps[i].sdk);
        EXPECT_EQ(social.getState(), steps[i].social);
        EXPECT_EQ(social.hasSession(), steps[i].social == Module::State_Connecting);
    }
    EXPECT_EQ(ScriptedSdk::calls, (std::vector<std::string>{std::string("init ") + ZOR::OnlineTest::s_onlineTestKey,
                                                            "autoconnect", "release"}));
    EXPECT_FALSE(social.isConnectRequested());
    EXPECT_FALSE(social.areAchievementsLoaded());
    // Its first step, in that frame, asked for the list: the graph request
    // goes out with the main loop's next hand-overs, before any other step.
    ASSERT_TRUE(socialPumpUntil([this] { return socialCountRequests(server(), "/achievements?") == 1; }));

    // The list arrives from the graph; the module is Connected at its next
    // step and only then announces the player.
    ASSERT_TRUE(framesUntil([&] { return social.areAchievementsLoaded(); }));
    EXPECT_EQ(social.getState(), Module::State_Connecting);
    EXPECT_TRUE(events.lines.empty());
    frame();
    EXPECT_EQ(social.getState(), Module::State_Connected);
    EXPECT_EQ(events.lines, std::vector<std::string>{"social 3 1 gender 2 ages 21..44"});
    ASSERT_EQ(social.getAchievements().size(), 2u);
    EXPECT_STREQ(social.getAchievements()[0].getRecord().title, "First");
    EXPECT_EQ(social.getAchievements()[0].getNumericId(), 31u);
    EXPECT_STREQ(social.getAchievements()[1].getRecord().title, "Second");
    EXPECT_EQ(socialCountRequests(server(), "/achievements?ids=[app1]"), 1);
    // Connected from the session: no sign-in of its own, no dialog.
    EXPECT_TRUE(Login::loginRequests().empty());
    EXPECT_TRUE(social.hasSession());
    EXPECT_EQ(state(&M::gameCenterModuleIndex), Module::State_Disconnected);
}

using ZOR::online::FriendList;
using ZOR::online::SocialNetwork;

// Friend lists as "name:id:network:picture" lines.
std::vector<std::string> socialFriendLines(const FriendList& friends)
{
    std::vector<std::string> lines;
    for (const ZOR::online::Friend& f : friends)
    {
        const auto* info = dynamic_cast<const ZOR::online::FriendInfoMSDK*>(f.getInfo());
        lines.push_back(std::string(f.getName().cStr()) + ":" + f.getPlatformId().cStr() + ":" +
                        (info ? std::to_string(info->getSocialNetwork()) + ":" + info->getPictureUrl().cStr()
                              : std::string("none")));
    }
    return lines;
}

class SocialFriendsListener : public ZOR::online::FriendsMSDKModuleListener
{
public:
    SocialFriendsListener() : FriendsMSDKModuleListener(true) {}
    void onRequestFriendsDone(ZOR::u32 id, const FriendList& friends) override
    {
        answers.push_back("friends " + std::to_string(id));
        lastFriends = socialFriendLines(friends);
    }
    void onRequestFriendsError(ZOR::u32 id, const Error& error) override
    {
        answers.push_back("friends error " + std::to_string(id) + " " + socialModuleError(error));
    }
    void onSendInvitationToPlayGameDone(ZOR::u32 id) override { answers.push_back("invited " + std::to_string(id)); }
    void onSendInvitationToPlayGameError(ZOR::u32 id, const Error& error) override
    {
        answers.push_back("invitation error " + std::to_string(id) + " " + socialModuleError(error));
    }
    std::vector<std::string> answers;
    std::vector<std::string> lastFriends;
};

class SocialGenericFriendsListener : public ZOR::online::FriendsModuleListener
{
public:
    SocialGenericFriendsListener() : FriendsModuleListener(true) {}
    void onRequestFriendsDone(ZOR::u32 id, const FriendList& friends) override
    {
        answers.push_back("friends " + std::to_string(id));
        lastFriends = socialFriendLines(friends);
    }
    void onRequestFriendsError(ZOR::u32 id, const Error& error) override
    {
        answers.push_back("friends error " + std::to_string(id) + " " + socialModuleError(error));
    }
    std::vector<std::string> answers;
    std::vector<std::string> lastFriends;
};

class SocialFriendsFixture : public SocialModuleFixture
{
protected:
    void SetUp() override
    {
        SocialModuleFixture::SetUp();
        if (HasFatalFailure())
            return;
        server().route("/me/friends", 200,
                       R"({"data":[{"id":"11","name":"P1","gender":"male"},{"id":"12","name":"P2"}]})");
        server().route("/me/invitable_friends", 200, R"({"data":[{"id":"21","name":"I1"}]})");
        friends.init();
        friendsMsdk.init();
    }
    void TearDown() override
    {
        friendsMsdk.release();
        friends.release();
        SocialModuleFixture::TearDown();
    }
    void frame() override
    {
        SocialModuleFixture::frame();
        friends.update();
        friendsMsdk.update();
    }

    ZOR::online::FriendsModule friends;
    ZOR::online::FriendsMSDKModule friendsMsdk{&facebook, &friends};
};

// The SDK friends module follows the social-network module, lists the
// friends of the fake server (directly and as the generic front's source),
// and sends invitations whose outcome reaches the listeners and the sharing
// statistics.
TEST_F(SocialFriendsFixture, FriendsModulesListFriendsAndSendInvitations)
{
    SocialFriendsListener listener;
    SocialGenericFriendsListener generic;
    ASSERT_TRUE(listener.isRegistered());
    ASSERT_EQ(friends.getDelegates().size(), 1u);

    // Not connected: refused in the frame the request is taken.
    frames(2);
    EXPECT_TRUE(friendsMsdk.isDisconnected());
    const ZOR::u32 early = friendsMsdk.callRequestFriends(SocialNetwork::SocialNetwork_Facebook, nullptr);
    frame();
    EXPECT_EQ(listener.answers, std::vector<std::string>{"friends error " + std::to_string(early) + " 1/2147483650/1"});
    listener.answers.clear();

    connectFacebook();
    ASSERT_TRUE(framesUntil([this] { return friendsMsdk.isConnected(); }));
    const std::vector<std::string> expected = {
        "P1:11:2:https://127.0.0.1:" + std::to_string(server().port()) + "/11/picture",
        "P2:12:2:https://127.0.0.1:" + std::to_string(server().port()) + "/12/picture",
        "I1:21:2:https://127.0.0.1:" + std::to_string(server().port()) + "/21/picture"};
    const ZOR::u32 listed = friendsMsdk.callRequestFriends(SocialNetwork::SocialNetwork_Facebook, nullptr);
    ASSERT_TRUE(framesUntil([&] { return !listener.answers.empty(); }));
    EXPECT_EQ(listener.answers[0], "friends " + std::to_string(listed));
    EXPECT_EQ(listener.lastFriends, expected);
    listener.answers.clear();

    // A network the SDK front does not serve fails when it starts.
    const ZOR::u32 unserved = friendsMsdk.callRequestFriends(static_cast<SocialNetwork>(7), nullptr);
    frames(2); // it fails as it starts and is notified in the next frame
    EXPECT_EQ(listener.answers, std::vector<std::string>{"friends error " + std::to_string(unserved) + " 13/20/1"});
    listener.answers.clear();

    // The generic front asks its source; the source's answer fills it.
    const ZOR::u32 asked = friends.callRequestFriends(SocialNetwork::SocialNetwork_Facebook, nullptr);
    ASSERT_TRUE(framesUntil([&] { return !generic.answers.empty(); }));
    EXPECT_EQ(generic.answers[0], "friends " + std::to_string(asked));
    EXPECT_EQ(generic.lastFriends, expected);
    const ZOR::u32 none = friends.callRequestFriends(SocialNetwork::SocialNetwork_None, nullptr);
    ASSERT_TRUE(framesUntil([&] { return generic.answers.size() == 2; }));
    EXPECT_EQ(generic.answers[1], "friends error " + std::to_string(none) + " 13/20/1");
    listener.answers.clear();
    events.lines.clear();

    // Invitations: sent, then cancelled by the player.
    FriendList recipients;
    recipients.push_back(ZOR::online::Friend(ZOR::String8("P1"), ZOR::String8("11"), nullptr));
    Login::DialogOutcome sent;
    sent.results = {{"request", "REQ1"}, {"to[0]", "11"}};
    Login::pushDialogOutcome(sent);
    const ZOR::u32 invited =
        friendsMsdk.callSendInvitationToPlayGame(recipients, ZOR::String8("Title"), ZOR::String8("Play"), nullptr);
    recipients.clear(); // the operation keeps its own copies
    ASSERT_TRUE(framesUntil([&] { return !listener.answers.empty(); }));
    EXPECT_EQ(listener.answers[0], "invited " + std::to_string(invited));
    EXPECT_TRUE(friendsMsdk.isInvitationSent());
    EXPECT_EQ(Login::shownDialogs().back().items, std::vector<std::string>{"11"});
    EXPECT_EQ(events.lines, (std::vector<std::string>{"cursor on", "social 3 2 gender 2 ages 21..44",
                                                      "share 3 2 content 4 result 1 id -1"}));
    listener.answers.clear();
    events.lines.clear();

    Login::DialogOutcome cancelled;
    cancelled.result = 1;
    Login::pushDialogOutcome(cancelled);
    const ZOR::u32 declined =
        friendsMsdk.callSendInvitationToPlayGame(FriendList(), ZOR::String8("Title"), ZOR::String8("Play"), nullptr);
    ASSERT_TRUE(framesUntil([&] { return !listener.answers.empty(); }));
    EXPECT_EQ(listener.answers[0], "invitation error " + std::to_string(declined) + " 10/1/9");
    EXPECT_FALSE(friendsMsdk.isInvitationSent());
    EXPECT_EQ(events.lines, (std::vector<std::string>{"cursor on", "share 3 2 content 4 result 2 id -1"}));

    // The social-network module going down takes the friends module with it.
    facebook.initConnection();
    frames(2);
    EXPECT_TRUE(friendsMsdk.isDisconnected());
}
} // namespace
