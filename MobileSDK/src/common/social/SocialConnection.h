#pragma once

#include "common/social/SocialNetworkRecord.h"
#include "common/social/SocialTypes.h"

// The social connection front: the registered social networks, each one
// record of five operation tables, kept in one map by network id and created
// once; sign-in, silent sign-in, sign-out and the signed-in user of each.

namespace MobileSDKAPI
{
// The registered networks (empty until the first initialisation).
extern SocialNetworkMap& s_networkInterfaces;
// The network's record, or null.
msdk_SocialNetwork* FindSocialNetwork(msdk_Service service);
namespace SocialConnection
{
// Empties the map and forgets the initialisation (tests: a new launch).
void ResetForTests();
} // namespace SocialConnection
} // namespace MobileSDKAPI

void MSDK_Internal_Social_Init();
void MSDK_Internal_Social_OnPause();

void SocialConnection_CallConnect(msdk_Service service);
msdk_Status SocialConnection_StatusConnect(msdk_Service service);
msdk_Result SocialConnection_ResultConnect(msdk_Service service);
void SocialConnection_ReleaseConnect(msdk_Service service);
void SocialConnection_CallAutoConnect();
msdk_Status SocialConnection_StatusAutoConnect();
void SocialConnection_ReleaseAutoConnect();
bool SocialConnection_IsAutoConnected();
bool SocialConnection_IsConnected(msdk_Service service);
msdk_UserInfo* SocialConnection_GetMyInfo(msdk_Service service);
void SocialConnection_Logout(msdk_Service service);
