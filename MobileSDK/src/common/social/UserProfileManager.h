#pragma once

#include "common/SDKThread.h"
#include "common/social/SocialNetworkRecord.h"
#include "common/social/SocialTypes.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>

class msdk_HttpRequest;

// A federated profile as the merge windows show it.
struct msdk_ProfileSummary
{
    const char* fedId;
    uint32_t accountCount;
    const msdk_UserInfo** accounts; // ascending network order
};

// The host's merge windows. Each answer is given with the matching
// UserProfile_Answer function; the summaries stay valid until then.
struct msdk_MergeInterface
{
    void (*DisplayAccountSelectionWindow)(const msdk_ProfileSummary* current, const msdk_ProfileSummary* newProfile);
    void (*DisplayMergeWindow)(const msdk_ProfileSummary* current, const msdk_ProfileSummary* newProfile);
    void (*DisplayUnRegisterWindow)(const msdk_ProfileSummary* profile);
};

// Identity-verification data of the signed-in game-centre player, sent with
// "gc_auth" when the product preference "gc_identity_verification" is "1".
struct msdk_GameCenterIdentity
{
    const char* publicKeyUrl;
    const char* signatureBase64;
    const char* saltBase64;
    unsigned long long timestamp;
};
using msdk_GameCenterIdentitySource = bool (*)(msdk_GameCenterIdentity* identity);

bool UserProfile_IsInit();
// New copy-free pointer to the active profile's token, or null.
const char* UserProfile_GetVorToken();
// Registers (or, with null, removes) the host's merge windows; the table is
// copied.
void UserProfile_RegisterMergeInterface(const msdk_MergeInterface* windows);
// The merge window's answer: true merges the two profiles.
void UserProfile_AnswerMerge(bool accept);
// The account-selection window's answer: the federated id of the profile the
// player keeps (another text keeps the current one).
void UserProfile_AnswerAccountSelection(const char* fedId);
// The unregister window was closed.
void UserProfile_AnswerUnRegister();
// Where "gc_auth" takes the identity-verification data from.
void UserProfile_SetGameCenterIdentitySource(msdk_GameCenterIdentitySource source);

namespace MobileSDKAPI
{
class UserProfileManager
{
public:
    struct ConnectionParameters
    {
        ThreadStruct thread;
        std::atomic<msdk_Status> status{MSDK_NOT_ALLOCATED};
        CriticalSectionStruct section;
    };
    struct ServerFriend
    {
        char* federatedId = nullptr;
        uint32_t accountCount = 0;
        msdk_UserInfo* accounts = nullptr;
    };

    static UserProfileManager& Instance();

    void CallInit();
    void ReleaseInit();
    bool IsInit() const { return isInit; }
    msdk_Status InitStatus() const { return initStatus; }

    // Adds the profile's credentials, sends the request and returns its
    // response text (owned by the request) or null.
    const char* SendRequest(msdk_HttpRequest& request, bool retry);

    void RegisterNetwork(msdk_ConnectionInterface* connection);
    void CallConnect(msdk_ConnectionInterface* connection);
    msdk_Status StatusConnect(msdk_ConnectionInterface* connection);
    msdk_Result ResultConnect(msdk_ConnectionInterface* connection);
    void ReleaseConnect(msdk_ConnectionInterface* connection);
    void WaitForConnectionThread(msdk_ConnectionInterface* connection);

    void CallAutoConnect(const SocialNetworkMap& networks);
    msdk_Status StatusAutoConnect();
    void ReleaseAutoConnect(msdk_ConnectionInterface* connection);
    void Logout(msdk_ConnectionInterface* connection);

    void CallFriends();
    msdk_Status FriendsStatus() const { return m_friendsStatus; }
    void CallFriendsList(msdk_FriendsInterface* friends);
    msdk_Status StatusFriendsList(msdk_FriendsInterface* friends);
    Array_msdk_UserInfo* ResultFriendsList(msdk_FriendsInterface* friends);
    void ReleaseFriendsList(msdk_FriendsInterface* friends);

    // Back to a new launch (tests): no profile, no friends, not initialised.
    // Waits (bounded) for the manager's workers first.
    void ResetForTests();

    std::atomic<bool> isInit{false};
    // The host's windows (null: none registered); read by the profile's
    // workers.
    std::atomic<msdk_MergeInterface*> mergeInterface{nullptr};
    std::atomic<bool> resolveAfterConnect{true};

    static std::map<msdk_ConnectionInterface*, std::shared_ptr<ConnectionParameters>> s_connectingInterfaces;
    static CriticalSectionStruct s_lock;
    static uint32_t s_friendCount;
    static ServerFriend* s_friends;

private:
    UserProfileManager() = default;
    static unsigned int InitThread(void*);
    static unsigned int AutoConnectionThread(void*);
    static unsigned int FriendsThread(void*);
    static unsigned int FriendsListThread(void*);
    static unsigned int LogoutThread(void*);
    static void ConnectionThread(msdk_ConnectionInterface* connection,
                                 const std::shared_ptr<ConnectionParameters>& job);

    std::atomic<msdk_Status> m_friendsStatus{MSDK_NOT_ALLOCATED};
    std::atomic<msdk_Status> initStatus{MSDK_NOT_ALLOCATED};
    std::atomic<msdk_Result> initResult{MSDK_UNKNOW_ERROR};
    std::atomic<msdk_Status> AutoConnectionStatus{MSDK_NOT_ALLOCATED};
    std::atomic<msdk_Status> friendsListStatus{MSDK_NOT_ALLOCATED};
    std::atomic<Array_msdk_UserInfo*> friendsListResult{nullptr};
    ThreadStruct AutoConnectThread;
    ThreadStruct registerThread;
    ThreadStruct friendsThread;
    ThreadStruct friendsListThread;
};
} // namespace MobileSDKAPI
