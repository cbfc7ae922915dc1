#pragma once

#include "common/social/SocialTypes.h"

#include "platform/social/SocialLoginClient.h"

#include <functional>
#include <string>

// The first social network's binding: its record of five operation tables,
// sign-in (interactive and silent), the signed-in user's information,
// friends, achievements, likes, requests, scores and wall posts, over the
// platform's social-login client.

struct _json_value;
struct UIApplication;
struct NSURL;
struct NSString;

msdk_SocialNetwork* Facebook_CreateInstance();

void Facebook_CallConnection();
msdk_Status Facebook_StatusConnection();
msdk_Result Facebook_ResultConnection();
void Facebook_ReleaseConnection();
void Facebook_CallAutoConnection();
msdk_Status Facebook_StatusAutoConnection();
msdk_Result Facebook_ResultAutoConnection();
void Facebook_ReleaseAutoConnection();
bool Facebook_IsConnected();
msdk_UserInfo* Facebook_GetMyInfo();
void Facebook_Logout();
msdk_PermissionList* Facebook_GetUserPermissions();
// Blocks until the signed-in user's information has been fetched (or the
// wait limit); never on the main thread.
void Facebook_RetrieveUserInfo();

void Facebook_CallFriendsList();
msdk_Status Facebook_StatusFriendsList();
Array_msdk_UserInfo* Facebook_ResultFriendsList();
void Facebook_ReleaseFriendsList();

signed char Facebook_CallUpdateAchievement(const msdk_UserAchievement* achievement);
msdk_Status Facebook_StatusUpdateAchievement(signed char id);
msdk_Result Facebook_ResultUpdateAchievement(signed char id);
void Facebook_ReleaseUpdateAchievement(signed char id);
void Facebook_CallUserAchievements();
void Facebook_CallGameAchievements();
void Facebook_CallFriendsAchievements(const Array_msdk_UserInfo* friends);
msdk_Status Facebook_StatusAchievements();
Array_msdk_UserAchievement* Facebook_ResultAchievements();
void Facebook_ReleaseAchievements();
void Facebook_ShowCompletionBanner(char show);

void Facebook_PostWall(msdk_Message* message);
msdk_Status Facebook_StatusWall();
msdk_Result Facebook_ResultWall();
void Facebook_ReleaseWall();
void Facebook_EndCommunication();
int Facebook_WallOpen(const char* path);
void Facebook_CallIsLiked(const char* pageId);
msdk_Status Facebook_StatusIsLiked();
msdk_Result Facebook_ResultIsLiked();
void Facebook_ReleaseIsLiked();
void Facebook_CallInvite(const char* title, const char* message, Array_msdk_UserInfo* recipients,
                         Array_msdk_key_value* extras);
msdk_Status Facebook_StatusInvite();
msdk_Result Facebook_ResultInvite();
void Facebook_ReleaseInvite();
void Facebook_CallSendRequest(msdk_InvitationRequest* request);
msdk_Status Facebook_StatusSendRequest();
msdk_SendRequestResult* Facebook_ResultSendRequest();
void Facebook_ReleaseSendRequest();
void Facebook_CallGetRequests();
msdk_Status Facebook_StatusGetRequests();
Array_msdk_AppRequest* Facebook_ResultGetRequests();
void Facebook_ReleaseGetRequests();
signed char Facebook_CallDeleteRequest(const char* requestId);
msdk_Status Facebook_StatusDeleteRequest(signed char id);
msdk_Result Facebook_ResultDeleteRequest(signed char id);
void Facebook_ReleaseDeleteRequest(signed char id);
signed char Facebook_CallReadRequest(const char* requestId);
msdk_Status Facebook_StatusReadRequest(signed char id);
Array_msdk_key_value* Facebook_ResultReadRequest(signed char id);
void Facebook_ReleaseReadRequest(signed char id);

signed char Facebook_CallPublishScore(const char* leaderboardId, const char* score);
msdk_Status Facebook_StatusPublishScore(signed char id);
msdk_Result Facebook_ResultPublishScore(signed char id);
void Facebook_ReleasePublishScore(signed char id);
void Facebook_CallScoresList(msdk_RequestScope scope, const char* leaderboardId, unsigned int first, unsigned int count,
                             msdk_TimeScope time);
void Facebook_CallSurroundingScoresList(msdk_RequestScope scope, const char* leaderboardId, unsigned int count,
                                        msdk_TimeScope time);
msdk_Status Facebook_StatusScoresList();
Array_msdk_Score* Facebook_ResultScoresList();
void Facebook_ReleaseScoresList();

// The friends-list front, over the profile manager.
void FriendList_CallFriendsList(msdk_Service service);
msdk_Status FriendList_StatusFriendsList(msdk_Service service);
Array_msdk_UserInfo* FriendList_ResultFriendsList(msdk_Service service);
void FriendList_ReleaseFriendsList(msdk_Service service);

namespace MobileSDKAPI
{
namespace FacebookBinding
{
msdk_CommunicationInterface* CreateCommunicationInstance();
signed char OpenURL(UIApplication* application, NSURL* url, NSString* sourceApplication, void* annotation);
bool IsConnected();
// Run when the application returns to the foreground during a sign-in.
void ResumeCallback();

// A graph answer as the binding reads it.
struct GraphAnswer
{
    bool completed = false; // false: no answer within the wait limit
    bool error = false;
    std::string body;
    std::string errorText;
};
// Starts the request on the main thread; the completion runs there.
void StartGraph(const std::string& path, const ZOR::SocialLoginClient::GraphParameters& parameters, const char* method,
                std::function<void(const GraphAnswer&)> completion);
// Starts the request on the main thread and waits for its answer (never on
// the main thread).
GraphAnswer RunGraph(const std::string& path, const ZOR::SocialLoginClient::GraphParameters& parameters,
                     const char* method);
// "https://" graph host "/" id "/picture", the id percent-encoded.
std::string PictureUrl(const char* id);
// The names of a comma-separated permission text, unchanged, in order.
std::vector<std::string> SplitPermissions(const char* text);
// The friends list and the signed-in user (for the achievement owners and
// the score window).
Array_msdk_UserInfo* Friends();
msdk_UserInfo* MyInfo();
// Turns a graph answer into the achievement list of the kind (1 game, 2
// user, 3 friends).
void Facebook_CallAchievements_parseResult(const _json_value* response, int kind);
// The share photo of a local file (isFile) or a URL; empty when none.
std::string msdk_FacebookImage_getSharePhoto(const char* location, bool isFile);
// Forgets the binding's state (tests: a new launch).
void ResetForTests();
void ResetRequestsForTests();
} // namespace FacebookBinding
} // namespace MobileSDKAPI
