#pragma once

#include "common/social/SocialTypes.h"

#include <string>

// The second social network's binding: sign-in through the platform client,
// profile, mutual friends and status posts over its open web API, and
// invitations through the client.

struct UIApplication;
struct NSURL;
struct NSString;
struct _json_value;

namespace MobileSDKAPI
{
namespace SinaWeibo
{
// The open API's root ("https://host[:port]", no trailing '/').
void SetApiHost(const char* root);
std::string ApiHost();

msdk_SocialNetwork* CreateInstance();
bool msdk_internal_InitSinaWeibo();
signed char openUrlCallback(UIApplication* application, NSURL* url, NSString* sourceApplication, void* annotation);
void ParseUserInfo(const _json_value* json, msdk_UserInfo* info);

void CallConnection();
msdk_Status StatusConnection();
msdk_Result ResultConnection();
void ReleaseConnection();
void CallAutoConnection();
msdk_Status StatusAutoConnection();
msdk_Result ResultAutoConnection();
void ReleaseAutoConnection();
bool IsConnected();
msdk_UserInfo* GetMyInfo();
void Logout();

void CallFriendsList();
msdk_Status StatusFriendsList();
Array_msdk_UserInfo* ResultFriendsList();
void ReleaseFriendsList();
Array_msdk_UserInfo* GetFriends();

void CallInvite(const char* title, const char* message, Array_msdk_UserInfo* recipients, Array_msdk_key_value* extras);
msdk_Status StatusInvite();
msdk_Result ResultInvite();
void ReleaseInvite();
void CallSendRequest(msdk_InvitationRequest* request);
msdk_SendRequestResult* ResultSendRequest();
void ReleaseSendRequest();

void PostWall(msdk_Message* message);
msdk_Status StatusWall();
msdk_Result ResultWall();
void ReleaseWall();

// Forgets the binding's state (tests: a new launch).
void ResetForTests();
} // namespace SinaWeibo
} // namespace MobileSDKAPI
