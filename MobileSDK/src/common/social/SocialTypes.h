#pragma once

#include "common/SDKAnalytics.h"
#include "common/SDKTypes.h"

#include <cstdint>

// The records the social networks' bindings exchange with their callers, and
// the five operation tables through which the social fronts reach a network.
// Texts are NUL-terminated, allocated with msdk_Alloc and owned by their
// record.

// One social account.
struct msdk_UserInfo
{
    char* userId;
    msdk_Service network;
    char* username;
    char* pictureUrl;
    uint8_t ageMin;      // 255 unknown
    uint8_t ageMax;      // 255 unknown
    uint32_t gender;     // 0 male, 1 female, 2 unknown
    uint32_t friendType; // 0 plays the game, 1 invitable, 2 unknown
    char* birthday;
    char* federatedId;
    char* email;
};

struct Array_msdk_UserInfo
{
    uint32_t count;
    msdk_UserInfo* values;
};

struct Array_msdk_key_value
{
    uint32_t count;
    msdk_key_value* values;
};

// Granted permissions of the current access token.
struct msdk_PermissionList
{
    uint32_t count;
    char** names;
};

// Accounts held by pointer (request recipients, an app request's sender).
struct msdk_RecipientList
{
    uint32_t count;
    msdk_UserInfo** values;
};

// Outcome of a request sent to friends.
struct msdk_SendRequestResult
{
    msdk_Result result;
    char* requestId;
    msdk_RecipientList* recipients;
};

// One pending app request of the player.
struct msdk_AppRequest
{
    uint32_t reserved;
    char* requestId;
    char* message;
    msdk_RecipientList* sender;
    Array_msdk_key_value data;
    char* objectId;
    char* objectTitle;
    uint32_t actionType; // 0 none, 1 send, 2 turn, 3 ask for
};

struct Array_msdk_AppRequest
{
    uint32_t count;
    msdk_AppRequest* values;
};

struct msdk_UserAchievement
{
    char* identifier;
    char* title;
    char* achievedDescription;
    char* unachievedDescription;
    char* extraText;
    msdk_UserInfo* owner;
    void* image;
    char* url;
    msdk_Service network;
    uint16_t percentComplete;
    uint16_t extraValue;
    bool hidden;
};

struct Array_msdk_UserAchievement
{
    uint32_t count;
    msdk_UserAchievement* values;
};

struct msdk_Score
{
    char* leaderboardTitle;
    msdk_UserInfo* player;
    char* formattedValue;
    int32_t rank;
    int32_t value;
    msdk_Service network;
};

struct Array_msdk_Score
{
    uint32_t count;
    msdk_Score* values;
};

// An invitation request; the C functions pass a pointer to its handle.
struct msdk_InvitationRecord
{
    msdk_Service network;
    char* title;
    char* message;
    char* objectId;
    char* appLinkUrl;
    char* previewImageUrl;
    uint32_t recipientCount;
    msdk_UserInfo** recipients;
    uint32_t dataCount;
    msdk_key_value* data;
    uint32_t filters; // 0 none, 1 players, 2 non-players
    bool isAppInvite;
    uint32_t actionType; // 0 none, 1 send, 2 turn, 3 ask for
};
using msdk_InvitationRequest = msdk_InvitationRecord*;

enum msdk_RequestScope : int32_t
{
    MSDK_SCOPE_GLOBAL = 0,
    MSDK_SCOPE_FRIENDS = 1,
};

enum msdk_TimeScope : int32_t
{
    MSDK_TIME_TODAY = 0,
    MSDK_TIME_WEEK = 1,
    MSDK_TIME_ALL = 2,
};

struct msdk_Message;

struct msdk_ConnectionInterface
{
    void (*CallConnection)();
    msdk_Status (*StatusConnection)();
    msdk_Result (*ResultConnection)();
    void (*ReleaseConnection)();
    void (*CallAutoConnection)();
    msdk_Status (*StatusAutoConnection)();
    msdk_Result (*ResultAutoConnection)();
    void (*ReleaseAutoConnection)();
    bool (*IsConnected)();
    msdk_UserInfo* (*GetMyInfo)();
    void (*Logout)();
    msdk_PermissionList* (*GetUserPermissions)();
};

struct msdk_FriendsInterface
{
    void (*CallFriendsList)();
    msdk_Status (*StatusFriendsList)();
    Array_msdk_UserInfo* (*ResultFriendsList)();
    void (*ReleaseFriendsList)();
};

struct msdk_AchievementInterface
{
    signed char (*CallUpdateAchievement)(const msdk_UserAchievement* achievement);
    msdk_Status (*StatusUpdateAchievement)(signed char id);
    msdk_Result (*ResultUpdateAchievement)(signed char id);
    void (*ReleaseUpdateAchievement)(signed char id);
    void (*CallUserAchievements)();
    void (*CallGameAchievements)();
    void (*CallFriendsAchievements)(const Array_msdk_UserInfo* friends);
    msdk_Status (*StatusAchievements)();
    Array_msdk_UserAchievement* (*ResultAchievements)();
    void (*ReleaseAchievements)();
    void (*CallShowAchievementInterface)();
    msdk_Status (*StatusShowAchievementInterface)();
    msdk_Result (*ResultShowAchievementInterface)();
    void (*ReleaseShowAchievementInterface)();
    void (*ShowCompletionBanner)(char show);
    void (*ResetAchievements)();
};

struct msdk_CommunicationInterface
{
    void (*PostWall)(msdk_Message* message);
    msdk_Status (*StatusWall)();
    msdk_Result (*ResultWall)();
    void (*ReleaseWall)();
    void (*EndCommunication)();
    int (*WallOpen)(const char* path);
    void (*CallIsLiked)(const char* pageId);
    msdk_Status (*StatusIsLiked)();
    msdk_Result (*ResultIsLiked)();
    void (*ReleaseIsLiked)();
    void (*CallInvite)(const char* title, const char* message, Array_msdk_UserInfo* recipients,
                       Array_msdk_key_value* extras);
    msdk_Status (*StatusInvite)();
    msdk_Result (*ResultInvite)();
    void (*ReleaseInvite)();
    void (*CallSendRequest)(msdk_InvitationRequest* request);
    msdk_Status (*StatusSendRequest)();
    msdk_SendRequestResult* (*ResultSendRequest)();
    void (*ReleaseSendRequest)();
    void (*CallGetRequests)();
    msdk_Status (*StatusGetRequests)();
    Array_msdk_AppRequest* (*ResultGetRequests)();
    void (*ReleaseGetRequests)();
    signed char (*CallDeleteRequest)(const char* requestId);
    msdk_Status (*StatusDeleteRequest)(signed char id);
    msdk_Result (*ResultDeleteRequest)(signed char id);
    void (*ReleaseDeleteRequest)(signed char id);
    signed char (*CallReadRequest)(const char* requestId);
    msdk_Status (*StatusReadRequest)(signed char id);
    Array_msdk_key_value* (*ResultReadRequest)(signed char id);
    void (*ReleaseReadRequest)(signed char id);
};

struct msdk_ScoreInterface
{
    signed char (*CallPublishScore)(const char* leaderboardId, const char* score);
    msdk_Status (*StatusPublishScore)(signed char id);
    msdk_Result (*ResultPublishScore)(signed char id);
    void (*ReleasePublishScore)(signed char id);
    void (*CallScoresList)(msdk_RequestScope scope, const char* leaderboardId, unsigned int first, unsigned int count,
                           msdk_TimeScope time);
    void (*CallSurroundingScoresList)(msdk_RequestScope scope, const char* leaderboardId, unsigned int count,
                                      msdk_TimeScope time);
    msdk_Status (*StatusScoresList)();
    Array_msdk_Score* (*ResultScoresList)();
    void (*ReleaseScoresList)();
    void (*ShowLeaderboardInterface)(const char* leaderboardId);
};

struct msdk_SocialNetwork
{
    msdk_ConnectionInterface* connection;
    msdk_FriendsInterface* friends;
    msdk_AchievementInterface* achievements;
    msdk_CommunicationInterface* communication;
    msdk_ScoreInterface* scores;
};

// --- The account record's functions ---
// New record with the defaults, or null (logged) when the allocator fails.
msdk_UserInfo* UserInfo_Create();
// Writes the defaults without freeing the texts it held.
void UserInfo_Init(msdk_UserInfo* info);
// Frees the record's texts (not the record); null is ignored.
void UserInfo_FreeTexts(msdk_UserInfo* info);
// Frees the texts and the record; null is ignored.
void UserInfo_Release(msdk_UserInfo* info);
// Copies each text only where the target's is still null, then the numbers.
void UserInfo_CopyUserInfo(const msdk_UserInfo* source, msdk_UserInfo* target);

// --- The achievement record's functions ---
// Frees the record's texts and clears them; the owner and the image are the
// caller's. Null is ignored.
void UserAchievement_FreeTexts(msdk_UserAchievement* achievement);
