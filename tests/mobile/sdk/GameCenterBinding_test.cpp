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
#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <limits>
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
    GC::setFriends({{"G:2", "Bob \"the\" \\Builder\n"}, {"G:3", "Cy"}, {"G:4", "Di"}});
    GC::setPhoto("G:3", {1, 2});
    // A photo that cannot be saved (a folder holds its name) leaves the
    // address empty, silently.
    GC::setPhoto("G:4", {3});
    ASSERT_EQ(::mkdir(GCB::PhotoPath("G:4").c_str(), 0755), 0);
    Common_SetMinimalLogLvl(MSDK_LOG_DEBUG);
    ZOR::PlatformLog::startCapture();
    GameCenter_CallFriendsList();
    ASSERT_TRUE(gcWaitFor([] { return GameCenter_StatusFriendsList() == MSDK_ENDED; }));
    GC::waitIdle();
    EXPECT_EQ(ZOR::PlatformLog::captured().find("photo"), std::string::npos) << ZOR::PlatformLog::captured();
    ZOR::PlatformLog::stopCapture();
    Common_SetMinimalLogLvl(MSDK_LOG_ERROR);
    Array_msdk_UserInfo* list = GameCenter_ResultFriendsList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count, 3u);
    EXPECT_STREQ(list->values[0].userId, "G:2");
    EXPECT_EQ(list->values[0].network, MSDK_GAME_CENTER);
    EXPECT_EQ(list->values[0].pictureUrl, nullptr); // no photo, still finished
    ASSERT_NE(list->values[1].pictureUrl, nullptr);
    EXPECT_EQ(list->values[1].pictureUrl, GCB::PhotoPath("G:3"));
    EXPECT_EQ(list->values[2].pictureUrl, nullptr);

    // Fetched once: a second request answers the same array at once.
    GameCenter_ReleaseFriendsList();
    GameCenter_CallFriendsList();
    EXPECT_EQ(GameCenter_StatusFriendsList(), MSDK_ENDED);
    EXPECT_EQ(GameCenter_ResultFriendsList(), list);

    const std::string text = GCB::FriendsJson(list);
    cJSON* parsed = cJSON_Parse(text.c_str());
    ASSERT_NE(parsed, nullptr) << text;
    ASSERT_EQ(cJSON_GetArraySize(parsed), 3);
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
    // Plain aliases: the exact text, in list order, with no blank and no
    // trailing comma.
    msdk_UserInfo plain[2] = {};
    plain[0].userId = const_cast<char*>("G:2");
    plain[0].username = const_cast<char*>("Ann");
    plain[1].userId = const_cast<char*>("G:3");
    plain[1].username = const_cast<char*>("Bo");
    const Array_msdk_UserInfo two = {2, plain};
    EXPECT_EQ(GCB::FriendsJson(&two), "[{\"gcuid\":\"37dfc8aa57539fb12dff0c8c194f0b74\",\"name\":\"Ann\"},"
                                      "{\"gcuid\":\"656179a619f514595f679f4587bcc38f\",\"name\":\"Bo\"}]");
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

std::vector<GC::AchievementDescription> gcDescriptions()
{
    GC::AchievementDescription first;
    first.identifier = "a.first";
    first.title = "First";
    first.achievedDescription = "Done first";
    first.unachievedDescription = "Do first";
    first.image = {9, 9};
    GC::AchievementDescription second;
    second.identifier = "a.second";
    second.title = "Second";
    second.achievedDescription = "Done second";
    second.hidden = true;
    return {first, second};
}

msdk_UserAchievement gcAchievement(const char* identifier, uint16_t percent)
{
    msdk_UserAchievement achievement = {};
    achievement.identifier = const_cast<char*>(identifier);
    achievement.percentComplete = percent;
    return achievement;
}

TEST_F(GameCenterBindingTest, WithoutASignedInPlayerEveryCallEndsAtOnce)
{
    const msdk_UserAchievement achievement = gcAchievement("a.first", 100);
    const signed char update = GameCenter_CallUpdateAchievement(&achievement);
    EXPECT_EQ(GameCenter_StatusUpdateAchievement(update), MSDK_ENDED);
    EXPECT_EQ(GameCenter_ResultUpdateAchievement(update), MSDK_UNKNOW_ERROR);
    GameCenter_ReleaseUpdateAchievement(update);
    const signed char publish = GameCenter_CallPublishScore("lb", "12");
    EXPECT_EQ(GameCenter_StatusPublishScore(publish), MSDK_ENDED);
    EXPECT_EQ(GameCenter_ResultPublishScore(publish), MSDK_UNKNOW_ERROR);
    GameCenter_ReleasePublishScore(publish);
    GameCenter_CallGameAchievements();
    EXPECT_EQ(GameCenter_StatusAchievements(), MSDK_ENDED);
    EXPECT_EQ(GameCenter_ResultAchievements(), nullptr);
    GameCenter_CallShowAchievementInterface();
    EXPECT_EQ(GameCenter_StatusShowAchievementInterface(), MSDK_ENDED);
    EXPECT_FALSE(GC::isServiceScreenShown());
    GameCenter_CallScoresList(MSDK_SCOPE_GLOBAL, "lb", 1, 10, MSDK_TIME_ALL);
    EXPECT_EQ(GameCenter_StatusScoresList(), MSDK_ENDED);
    GC::waitIdle();
    EXPECT_TRUE(GC::getReports().empty());
    EXPECT_TRUE(GC::getReportedScores().empty());
    // An id never handed out reads 0.
    EXPECT_EQ(GameCenter_StatusUpdateAchievement(100), static_cast<msdk_Status>(0));
}

TEST_F(GameCenterBindingTest, CompletionBannersFollowTheSystemVersionAndTheFlagAtReportTime)
{
    const struct
    {
        const char* version;
        char flag;
        bool switchOnBeforeAnswer;
        bool serviceBanner;
        size_t ownBanners;
    } cases[] = {
        {"7.1", 1, false, false, 1}, {"8.1", 1, false, true, 0},
        {"10.3", 1, false, true, 0}, // a two-digit major is not 1
        {"70.1", 1, false, true, 0}, // nor 7
        {"7.0", 0, true, false, 0},  {"8.1", 0, true, false, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.version) + " flag " + std::to_string(c.flag));
        GCB::ResetForTests();
        GC::reset();
        GC::setSystemVersion(c.version);
        GC::setAchievementDescriptions(gcDescriptions());
        signIn();
        GameCenter_CallGameAchievements();
        ASSERT_TRUE(gcWaitFor([] { return GameCenter_StatusAchievements() == MSDK_ENDED; }));
        GameCenter_ShowCompletionBanner(c.flag);
        GC::holdAnswers(GC::Answer::Reports, true);
        const msdk_UserAchievement achievement = gcAchievement("a.second", 100);
        const signed char id = GameCenter_CallUpdateAchievement(&achievement);
        EXPECT_EQ(GameCenter_StatusUpdateAchievement(id), MSDK_IN_PROGRESS);
        if (c.switchOnBeforeAnswer)
            GameCenter_ShowCompletionBanner(1);
        GC::holdAnswers(GC::Answer::Reports, false);
        ASSERT_TRUE(gcWaitFor([id] { return GameCenter_StatusUpdateAchievement(id) == MSDK_ENDED; }));
        GC::waitIdle();
        EXPECT_EQ(GameCenter_ResultUpdateAchievement(id), MSDK_SUCCESS);
        const std::vector<GC::Report> reports = GC::getReports();
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].identifier, "a.second");
        EXPECT_EQ(reports[0].percentComplete, 100.0);
        EXPECT_EQ(reports[0].showsCompletionBanner, c.serviceBanner);
        const auto banners = GC::getBanners();
        ASSERT_EQ(banners.size(), c.ownBanners);
        if (c.ownBanners)
        {
            EXPECT_EQ(banners[0].first, "Second");
            EXPECT_EQ(banners[0].second, "Done second");
        }
        GameCenter_ReleaseUpdateAchievement(id);
    }
    // A refused report gives the unknown error.
    GC::setReportError(4);
    const msdk_UserAchievement achievement = gcAchievement("a.first", 50);
    const signed char id = GameCenter_CallUpdateAchievement(&achievement);
    ASSERT_TRUE(gcWaitFor([id] { return GameCenter_StatusUpdateAchievement(id) == MSDK_ENDED; }));
    EXPECT_EQ(GameCenter_ResultUpdateAchievement(id), MSDK_UNKNOW_ERROR);
    GameCenter_ReleaseUpdateAchievement(id);
}

TEST_F(GameCenterBindingTest, ProgressWaitsForTheDescriptionsAndTakesTheirTitles)
{
    GC::setAchievementDescriptions(gcDescriptions());
    GC::setAchievements({{"a.second", 42.9}, {"a.first", 100.0}});
    GC::setLocalPlayer({"G:5", "Eve"});
    signIn();
    GC::holdAnswers(GC::Answer::Descriptions, true);
    // The images come after the list: held here, so that the first progress
    // list is made before they arrive.
    GC::holdAnswers(GC::Answer::Photos, true);
    GameCenter_CallUserAchievements();
    EXPECT_EQ(GameCenter_StatusAchievements(), MSDK_IN_PROGRESS);
    // The progress answer arrives first and waits for the descriptions.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_EQ(GCB::userAchievementStatus, MSDK_IN_PROGRESS);
    // A release of the description fetch meanwhile does not end the wait:
    // the descriptions have not come yet.
    GCB::fetchingGameAchievement = true;
    GameCenter_ReleaseAchievements();
    GCB::fetchingGameAchievement = false;
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_EQ(GCB::userAchievementStatus, MSDK_IN_PROGRESS);
    GC::holdAnswers(GC::Answer::Descriptions, false);
    ASSERT_TRUE(gcWaitFor([] { return GameCenter_StatusAchievements() == MSDK_ENDED; }));
    Array_msdk_UserAchievement* progress = GameCenter_ResultAchievements();
    ASSERT_NE(progress, nullptr);
    ASSERT_EQ(progress->count, 2u);
    EXPECT_STREQ(progress->values[0].identifier, "a.second");
    EXPECT_STREQ(progress->values[0].title, "Second");
    EXPECT_EQ(progress->values[0].percentComplete, 42);
    EXPECT_FALSE(progress->values[0].hidden); // the flag is not taken over
    EXPECT_STREQ(progress->values[1].title, "First");
    EXPECT_EQ(progress->values[1].image, nullptr); // not loaded yet
    ASSERT_NE(progress->values[1].owner, nullptr);
    EXPECT_STREQ(progress->values[1].owner->userId, "G:5");
    EXPECT_STREQ(progress->values[1].owner->username, "Eve");

    // The shared entries speak of the list last asked for.
    GameCenter_CallGameAchievements();
    EXPECT_EQ(GameCenter_StatusAchievements(), MSDK_ENDED);
    Array_msdk_UserAchievement* descriptions = GameCenter_ResultAchievements();
    ASSERT_NE(descriptions, nullptr);
    EXPECT_TRUE(descriptions->values[1].hidden);
    GameCenter_ReleaseAchievements(); // descriptions stay
    EXPECT_EQ(GameCenter_ResultAchievements(), descriptions);
    EXPECT_EQ(GameCenter_StatusAchievements(), MSDK_NOT_ALLOCATED);
    // Once loaded, the image is the description's own, shared by a later list.
    GC::holdAnswers(GC::Answer::Photos, false);
    GC::waitIdle();
    EXPECT_EQ(descriptions->values[1].image, nullptr); // described without an image
    ASSERT_NE(descriptions->values[0].image, nullptr);
    GameCenter_CallUserAchievements();
    ASSERT_TRUE(gcWaitFor([] { return GameCenter_StatusAchievements() == MSDK_ENDED; }));
    progress = GameCenter_ResultAchievements();
    ASSERT_NE(progress, nullptr);
    ASSERT_EQ(progress->count, 2u);
    EXPECT_EQ(progress->values[1].image, descriptions->values[0].image);
    GameCenter_ReleaseAchievements();
    EXPECT_EQ(GameCenter_ResultAchievements(), nullptr);
    EXPECT_EQ(GameCenter_StatusAchievements(), MSDK_NOT_ALLOCATED);

    GameCenter_ResetAchievements();
    GC::waitIdle();
    EXPECT_EQ(GC::getResetCount(), 1u);
}

// The service's percentages become whole numbers of 0 to 65535: truncated,
// held at the ends, 0 for NaN.
TEST_F(GameCenterBindingTest, ProgressPercentagesAreHeldInTheirField)
{
    GC::setAchievementDescriptions(gcDescriptions());
    GC::setAchievements({{"a.nan", std::numeric_limits<double>::quiet_NaN()},
                         {"a.huge", 1e30},
                         {"a.negative", -3e9},
                         {"a.top", 65535.9},
                         {"a.some", 42.9}});
    GC::setLocalPlayer({"G:5", "Eve"});
    signIn();
    GameCenter_CallUserAchievements();
    ASSERT_TRUE(gcWaitFor([] { return GameCenter_StatusAchievements() == MSDK_ENDED; }));
    Array_msdk_UserAchievement* progress = GameCenter_ResultAchievements();
    ASSERT_NE(progress, nullptr);
    std::vector<uint16_t> percents;
    for (uint32_t i = 0; i < progress->count; ++i)
        percents.push_back(progress->values[i].percentComplete);
    EXPECT_EQ(percents, (std::vector<uint16_t>{0, 65535, 0, 65535, 42}));
    GameCenter_ReleaseAchievements();
}

TEST_F(GameCenterBindingTest, ClosingTheServiceScreenEndsTheScreenRequest)
{
    signIn();
    GameCenter_CallShowAchievementInterface();
    EXPECT_EQ(GameCenter_StatusShowAchievementInterface(), MSDK_IN_PROGRESS);
    EXPECT_EQ(GC::getServiceScreenViewState(), 1);
    ASSERT_TRUE(GC::closeServiceScreen());
    EXPECT_EQ(GameCenter_StatusShowAchievementInterface(), MSDK_ENDED);
    EXPECT_EQ(GameCenter_ResultShowAchievementInterface(), MSDK_USER_CLOSE);
    GameCenter_ReleaseShowAchievementInterface();
    EXPECT_EQ(GameCenter_StatusShowAchievementInterface(), MSDK_NOT_ALLOCATED);
    EXPECT_EQ(GameCenter_ResultShowAchievementInterface(), MSDK_UNKNOW_ERROR);

    GameCenter_ShowLeaderboardInterface("lb.main");
    EXPECT_EQ(GC::getServiceScreenViewState(), 0);
    EXPECT_EQ(GC::getServiceScreenLeaderboard(), "lb.main");
    ASSERT_TRUE(GC::closeServiceScreen());
    EXPECT_EQ(GameCenter_StatusShowAchievementInterface(), MSDK_ENDED);
    EXPECT_EQ(GameCenter_ResultShowAchievementInterface(), MSDK_USER_CLOSE);
}

TEST_F(GameCenterBindingTest, ScoresArePublishedWholeAndListedTruncatedWithPlayerNames)
{
    signIn();
    const signed char published = GameCenter_CallPublishScore("lb.main", "5000000000");
    ASSERT_TRUE(gcWaitFor([published] { return GameCenter_StatusPublishScore(published) == MSDK_ENDED; }));
    EXPECT_EQ(GameCenter_ResultPublishScore(published), MSDK_SUCCESS);
    GameCenter_ReleasePublishScore(published);
    ASSERT_EQ(GC::getReportedScores().size(), 1u);
    EXPECT_EQ(GC::getReportedScores()[0].second, 5000000000LL);
    GC::setScoreError(3);
    const signed char refused = GameCenter_CallPublishScore("lb.main", "7");
    ASSERT_TRUE(gcWaitFor([refused] { return GameCenter_StatusPublishScore(refused) == MSDK_ENDED; }));
    EXPECT_EQ(GameCenter_ResultPublishScore(refused), MSDK_NETWORK_ERROR);
    GameCenter_ReleasePublishScore(refused);

    GC::setLeaderboard("lb.main", "Main", {{"G:8", 5000000000LL, "5G", 1}, {"G:9", 12, "12", 2}, {"G:7", 3, "3", 3}});
    GC::setPlayers({{"G:8", "Hal"}, {"G:9", "Ivy"}});
    const struct
    {
        const char* version;
        bool byCategory;
    } versions[] = {{"6.1", true}, {"10.3", false}};
    for (const auto& v : versions)
    {
        SCOPED_TRACE(v.version);
        GC::setSystemVersion(v.version);
        GameCenter_CallScoresList(static_cast<msdk_RequestScope>(2), "lb.main", 1, 2, static_cast<msdk_TimeScope>(1));
        ASSERT_TRUE(gcWaitFor([] { return GameCenter_StatusScoresList() == MSDK_ENDED; }));
        const GC::LeaderboardQuery query = GC::getScoreQueries().back();
        EXPECT_EQ(query.category, v.byCategory ? "lb.main" : "");
        EXPECT_EQ(query.identifier, v.byCategory ? "" : "lb.main");
        EXPECT_TRUE(query.friendsOnly);
        EXPECT_EQ(query.timeScope, 0);
        Array_msdk_Score* scores = GameCenter_ResultScoresList();
        ASSERT_NE(scores, nullptr);
        ASSERT_EQ(scores->count, 2u);
        EXPECT_EQ(scores->values[0].value, static_cast<int32_t>(5000000000LL & 0xFFFFFFFF));
        EXPECT_STREQ(scores->values[0].leaderboardTitle, "Main");
        EXPECT_STREQ(scores->values[0].formattedValue, "5G");
        EXPECT_STREQ(scores->values[0].player->username, "Hal");
        EXPECT_STREQ(scores->values[1].player->username, "Ivy");
        // The player carries the network; the record keeps the initialiser's 0.
        EXPECT_EQ(scores->values[0].player->network, MSDK_GAME_CENTER);
        EXPECT_EQ(scores->values[0].network, MSDK_NOT_A_NETWORK);
        EXPECT_EQ(scores->values[1].rank, 2);
        GameCenter_ReleaseScoresList();
        EXPECT_EQ(GameCenter_ResultScoresList(), nullptr);
    }

    // Around the player: an empty leaderboard ends with an empty array.
    GC::setLeaderboard("lb.empty", "Empty", {});
    GameCenter_CallSurroundingScoresList(MSDK_SCOPE_GLOBAL, "lb.empty", 5, MSDK_TIME_ALL);
    ASSERT_TRUE(gcWaitFor([] { return GameCenter_StatusScoresList() == MSDK_ENDED; }));
    ASSERT_NE(GameCenter_ResultScoresList(), nullptr);
    EXPECT_EQ(GameCenter_ResultScoresList()->count, 0u);
    GameCenter_ReleaseScoresList();
    GameCenter_CallSurroundingScoresList(MSDK_SCOPE_GLOBAL, "lb.main", 4, MSDK_TIME_ALL);
    ASSERT_TRUE(gcWaitFor([] { return GameCenter_StatusScoresList() == MSDK_ENDED; }));
    ASSERT_NE(GameCenter_ResultScoresList(), nullptr);
    EXPECT_EQ(GameCenter_ResultScoresList()->count, 3u);
    EXPECT_EQ(GC::getScoreQueries().back().first, 1u);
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
