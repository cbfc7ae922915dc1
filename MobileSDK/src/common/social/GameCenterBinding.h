#pragma once

#include "common/IdManager.h"
#include "common/SDKThread.h"
#include "common/social/SocialTypes.h"

#include <atomic>
#include <map>
#include <mutex>
#include <string>

// The game-centre network's binding over the platform's game service: the
// local player's interactive and silent sign-in (outcomes that arrive while
// nobody waits are parked for the next request), the player's friends with
// their photos and their registration with the user-profile server,
// achievements, scores and the service's own screens. The platform answers
// on its own workers; Status entries are polled from any thread.

namespace MobileSDKAPI
{
namespace GameCenterBindings
{
// The delegate of the service's screens: closing one ends the screen request.
struct GameCenterDelegate
{
    void gameCenterViewControllerDidFinish();
};

extern std::atomic<msdk_Status> connectionStatus;
extern std::atomic<msdk_Result> connectionResult;
extern std::atomic<msdk_Status> autoConnectionStatus;
extern std::atomic<msdk_Result> autoConnectionResult;
extern std::atomic<bool> isConnected;
extern std::atomic<bool> autoLogged;
extern std::atomic<msdk_Result> autoLogResult;
extern std::atomic<bool> firstConnectCall;
extern std::atomic<bool> displayingPopup;
// A sign-in view handed over while nobody asked for it (0 none).
extern std::atomic<unsigned int> loginView;
extern std::atomic<msdk_UserInfo*> userInfos;
extern std::atomic<GameCenterDelegate*> gameCenterDelegate;
extern std::atomic<Array_msdk_UserInfo*> friends;
extern std::atomic<msdk_Status> friendsStatus;
extern ThreadStruct registerFriendsThread;
extern IdManager idManager;

// Achievements and scores.
extern std::mutex requestsMutex;
extern std::map<signed char, msdk_Status> updateAchievementStatus;
extern std::map<signed char, msdk_Result> updateAchievementResult;
extern std::atomic<Array_msdk_UserAchievement*> gameAchievements;
extern std::atomic<msdk_Status> achievementStatus;
extern std::atomic<Array_msdk_UserAchievement*> userAchievements;
extern std::atomic<msdk_Status> userAchievementStatus;
extern std::atomic<bool> fetchingGameAchievement;
extern std::atomic<bool> completionBanner;
extern std::map<signed char, msdk_Status> publishScoreStatus;
extern std::map<signed char, msdk_Result> publishScoreResult;
extern std::atomic<Array_msdk_Score*> userScores;
extern std::atomic<msdk_Status> scoresStatus;

// The path of a player's photo: the private user-data folder and the MD5
// digest of the player id (never the id itself, which comes from outside).
std::string PhotoPath(const char* playerId);
// The "friends" parameter of the registration: a JSON array of objects
// {"gcuid": MD5 of "GAMECENTER-" and the id, "name": the alias}.
std::string FriendsJson(const Array_msdk_UserInfo* list);
// The major number of a system version text ("10.3" gives 10; 0 when none).
int MajorSystemVersion(const std::string& version);

// Forgets the binding's state and frees its records (tests: a new launch).
void ResetForTests();
void ResetAchievementsAndScoresForTests();
} // namespace GameCenterBindings
} // namespace MobileSDKAPI

extern std::atomic<msdk_Status> statusShowAchievementInterface;
extern std::atomic<msdk_Result> resultShowAchievementInterface;

msdk_SocialNetwork* GameCenter_CreateInstance();

void GameCenter_CallConnection();
msdk_Status GameCenter_StatusConnection();
msdk_Result GameCenter_ResultConnection();
void GameCenter_ReleaseConnection();
void GameCenter_CallAutoConnection();
msdk_Status GameCenter_StatusAutoConnection();
msdk_Result GameCenter_ResultAutoConnection();
void GameCenter_ReleaseAutoConnection();
bool GameCenter_IsConnected();
msdk_UserInfo* GameCenter_GetMyInfo();
void GameCenter_Logout();
void GameCenter_OnResume();

void GameCenter_CallFriendsList();
msdk_Status GameCenter_StatusFriendsList();
Array_msdk_UserInfo* GameCenter_ResultFriendsList();
void GameCenter_ReleaseFriendsList();
unsigned int GameCenter_RegisterFriends(void* unused);

signed char GameCenter_CallUpdateAchievement(const msdk_UserAchievement* achievement);
msdk_Status GameCenter_StatusUpdateAchievement(signed char id);
msdk_Result GameCenter_ResultUpdateAchievement(signed char id);
void GameCenter_ReleaseUpdateAchievement(signed char id);
void GameCenter_CallUserAchievements();
void GameCenter_CallGameAchievements();
msdk_Status GameCenter_StatusAchievements();
Array_msdk_UserAchievement* GameCenter_ResultAchievements();
void GameCenter_ReleaseAchievements();
void GameCenter_CallShowAchievementInterface();
msdk_Status GameCenter_StatusShowAchievementInterface();
msdk_Result GameCenter_ResultShowAchievementInterface();
void GameCenter_ReleaseShowAchievementInterface();
void GameCenter_ShowCompletionBanner(char flag);
void GameCenter_ResetAchievements();

signed char GameCenter_CallPublishScore(const char* leaderboardId, const char* score);
msdk_Status GameCenter_StatusPublishScore(signed char id);
msdk_Result GameCenter_ResultPublishScore(signed char id);
void GameCenter_ReleasePublishScore(signed char id);
void GameCenter_CallScoresList(msdk_RequestScope scope, const char* leaderboardId, unsigned int first,
                               unsigned int count, msdk_TimeScope time);
void GameCenter_CallSurroundingScoresList(msdk_RequestScope scope, const char* leaderboardId, unsigned int count,
                                          msdk_TimeScope time);
msdk_Status GameCenter_StatusScoresList();
Array_msdk_Score* GameCenter_ResultScoresList();
void GameCenter_ReleaseScoresList();
void GameCenter_ShowLeaderboardInterface(const char* leaderboardId);
