#pragma once

#include "common/social/SocialTypes.h"

#include <map>
#include <memory>
#include <string>
#include <utility>

// The SDK's view of the player's federated profiles on the account service:
// the device's, the one stored at the last run and the active one, and the
// reconciliation of signed-in social accounts with them (merge or choice,
// through the host's windows). Runs on the profile manager's workers.

struct msdk_GameCenterIdentity;

namespace MobileSDKAPI
{
namespace MergeProfile
{
struct FedInfos
{
    FedInfos() = default;
    ~FedInfos();
    FedInfos(const FedInfos&) = delete;
    FedInfos& operator=(const FedInfos&) = delete;

    std::string fedId;
    bool hasToken = false;
    std::string accessToken;
    // Linked accounts, owned, at most one per network.
    std::map<msdk_Service, msdk_UserInfo*> accounts;

    // Replaces the network's account with a copy of the record.
    void setAccount(msdk_Service network, const msdk_UserInfo* info);
};
using Profile = std::shared_ptr<FedInfos>;

void InitDeviceFedId();
void InitStoredFedId();
Profile ParseFederateId(const char* json);
void OnAutoConnectionEnded();
void SetConnectedNetwork(msdk_Service network, const msdk_UserInfo* info, const char* token);
void ResolveNow();
void ResolveWithoutSocialNetwork();
void ResolveWithSocialNetwork();
// 0 merge possible, 1 the player must choose, 2 nothing to do.
int Reconciliate(msdk_Service network, const std::pair<const msdk_UserInfo*, std::string>& pair);
Profile RegisterNetwork(msdk_Service network, const char* token);
void UnRegisterNetwork(msdk_Service network);
void StoreFederatedId(const Profile& profile);
void DisplayMergeWindow(const Profile& current, const Profile& other);
void DisplayAccountSelectionWindow(const Profile& current, const Profile& other);
void DisplayUnRegisterWindow(const Profile& profile);

// The active profile's federated id and token (empty / false without one).
bool ActiveCredentials(std::string& fedId, std::string& token, bool& hasToken);
Profile ActiveProfile();
Profile DeviceProfile();
Profile StoredProfile();

// Window answers (any thread).
void AnswerMerge(bool accept);
void AnswerAccountSelection(const char* fedId);
void AnswerUnRegister();
// Whether a merge interface is registered (windows are then shown and awaited).
void SetWindowsRegistered(bool registered);

// Where "gc_auth" takes the game-centre player's identity-verification data.
void SetGameCenterIdentitySource(bool (*source)(msdk_GameCenterIdentity* identity));

// Forgets every profile and the signed-in networks (tests: a new launch).
void ResetForTests();
} // namespace MergeProfile
} // namespace MobileSDKAPI
