#pragma once

#include "common/social/SocialTypes.h"

// The invitation and achievement fronts: thin C functions that reach a
// registered network's communication and achievement tables.

msdk_InvitationRequest* Invitation_CreateRequest(msdk_Service network, const char* title, const char* message);
void Invitation_AddRecipient(msdk_InvitationRequest* request, const msdk_UserInfo* user);
void Invitation_CallSendRequest(msdk_InvitationRequest* request);
msdk_Status Invitation_StatusSendRequest();
msdk_SendRequestResult* Invitation_ResultSendRequest();
void Invitation_ReleaseSendRequest();
void Invitation_ReleaseRequest(msdk_InvitationRequest* request);

// The binding's own request id and its network, behind one front id.
struct msdk_SocialRequestParam
{
    signed char id;
    msdk_Service network;
};

signed char Achievement_CallUpdateAchievement(const msdk_UserAchievement* achievement);
msdk_Status Achievement_StatusUpdateAchievement(signed char id);
msdk_Result Achievement_ResultUpdateAchievement(signed char id);
void Achievement_ReleaseUpdateAchievement(signed char id);
void Achievement_CallGameAchievements(msdk_Service network);
msdk_Status Achievement_StatusAchievements(msdk_Service network);
Array_msdk_UserAchievement* Achievement_ResultAchievements(msdk_Service network);
void Achievement_ReleaseAchievements(msdk_Service network);
void Achievement_CallNativeInterface(msdk_Service network);
msdk_Status Achievement_StatusNativeInterface(msdk_Service network);
msdk_Result Achievement_ResultNativeInterface(msdk_Service network);
void Achievement_ReleaseNativeInterface(msdk_Service network);
void Achievement_ShowCompletionBanner(char flag);

// Zeroes the record; null gives null.
msdk_Score* msdk_Score_Init(msdk_Score* score);
