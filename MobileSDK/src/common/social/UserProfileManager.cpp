#include "common/social/UserProfileManager.h"
#include "common/social/SocialAnswers.h"

#include "common/Init.h"
#include "common/SDKHttpRequest.h"
#include "common/SDKLog.h"
#include "common/SDKMemory.h"
#include "common/SDKUtils.h"
#include "common/ios/Device.h"
#include "common/social/MergeProfile.h"
#include "common/social/SocialConnection.h"
#include "common/social/SocialSupport.h"

#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace MobileSDKAPI
{
std::map<msdk_ConnectionInterface*, std::shared_ptr<UserProfileManager::ConnectionParameters>>
    UserProfileManager::s_connectingInterfaces;
CriticalSectionStruct UserProfileManager::s_lock;
uint32_t UserProfileManager::s_friendCount = 0;
UserProfileManager::ServerFriend* UserProfileManager::s_friends = nullptr;

namespace
{
const char* const kProfileTag = "UP";

// Guards s_connectingInterfaces (the front's thread and the jobs).
std::mutex& profileJobsMutex()
{
    static std::mutex& mutex = *new std::mutex;
    return mutex;
}

// Each sign-out runs on a record of its own, so that one never waits for or
// turns away another. A record is taken again only once its job has ended.
std::mutex& profileLogoutMutex()
{
    static std::mutex& mutex = *new std::mutex;
    return mutex;
}

std::vector<std::unique_ptr<ThreadStruct>>& profileLogoutThreads()
{
    static std::vector<std::unique_ptr<ThreadStruct>>& threads = *new std::vector<std::unique_ptr<ThreadStruct>>;
    return threads;
}

ThreadStruct& profileFreeLogoutThread()
{
    std::lock_guard<std::mutex> lock(profileLogoutMutex());
    for (const std::unique_ptr<ThreadStruct>& thread : profileLogoutThreads())
        if (IsFinished(*thread))
            return *thread;
    profileLogoutThreads().push_back(std::make_unique<ThreadStruct>());
    return *profileLogoutThreads().back();
}

std::string profilePreference(KeyValueTable& table, const char* key)
{
    std::string value;
    table.GetValue(key, value);
    return value;
}

void profileFreeServerFriends()
{
    for (uint32_t i = 0; i < UserProfileManager::s_friendCount; ++i)
    {
        UserProfileManager::ServerFriend& server = UserProfileManager::s_friends[i];
        msdk_Free(server.federatedId);
        for (uint32_t k = 0; k < server.accountCount; ++k)
        {
            msdk_Free(server.accounts[k].userId);
            msdk_Free(server.accounts[k].username);
        }
        msdk_Free(server.accounts);
    }
    msdk_Free(UserProfileManager::s_friends);
    UserProfileManager::s_friends = nullptr;
    UserProfileManager::s_friendCount = 0;
}

// Waits until the status leaves "in progress", polling at the interval, at
// most the binding wait limit; false on time-out.
template <typename Poll>
bool profileWaitWhile(Poll stillRunning, unsigned int intervalMs, unsigned int limits = 1)
{
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(Social::s_waitTimeoutMs.load()) * limits;
    while (stillRunning())
    {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        MiliSleep(intervalMs);
    }
    return true;
}
} // namespace

UserProfileManager& UserProfileManager::Instance()
{
    static UserProfileManager& instance = *new UserProfileManager;
    return instance;
}

void UserProfileManager::CallInit()
{
    initStatus = MSDK_IN_PROGRESS;
    if (!StartThread(registerThread, &UserProfileManager::InitThread, this, 0, "MSDK thread"))
        Common_LogT(kProfileTag, MSDK_LOG_ERROR, "UserProfileManager::CallInit Can't create thread !!!");
}

unsigned int UserProfileManager::InitThread(void* param)
{
    auto* self = static_cast<UserProfileManager*>(param);
    Common_LogT(kProfileTag, MSDK_LOG_TRACE, "Enter UserProfileManager::InitThread(param)");
    MergeProfile::InitDeviceFedId();
    MergeProfile::InitStoredFedId();
    MergeProfile::ResolveWithoutSocialNetwork();
    if (SocialConnection_IsAutoConnected())
    {
        Common_LogT(kProfileTag, MSDK_LOG_INFO, "InitThread, autoconnect ended");
        MergeProfile::ResolveWithSocialNetwork();
    }
    else
        Common_LogT(kProfileTag, MSDK_LOG_WARNING, "InitThread, autoconnect NOT ended");
    self->isInit = true;
    self->initResult = MSDK_SUCCESS;
    self->initStatus = MSDK_ENDED;
    Common_LogT(kProfileTag, MSDK_LOG_TRACE, "Leave UserProfileManager::InitThread: 0");
    return 0;
}

void UserProfileManager::ReleaseInit()
{
    if (initStatus != MSDK_ENDED)
        Common_LogT(kProfileTag, MSDK_LOG_TRACE, "UserProfileManager::ReleaseInit init status not expected: %s",
                    msdk_Status_string(initStatus));
    initStatus = MSDK_NOT_ALLOCATED;
    initResult = MSDK_UNKNOW_ERROR;
}

const char* UserProfileManager::SendRequest(msdk_HttpRequest& request, bool retry)
{
    std::string fedId;
    std::string token;
    bool hasToken = false;
    MergeProfile::ActiveCredentials(fedId, token, hasToken);
    request.AddParameter("federated_id", fedId.c_str());
    if (hasToken)
    {
        Common_Log(MSDK_LOG_DEBUG, "[UserProfile] VorToken: %s", Social::RedactedToken(token.c_str()).c_str());
        request.AddParameter("viruzoz_access_token", token.c_str());
    }
    else
    {
        Common_Log(MSDK_LOG_DEBUG, "[UserProfile] VorTocken: error");
        request.AddParameter("deviceuid", DeviceUID() ? DeviceUID() : "");
    }
    request.Start();
    const char* response = request.GetResult();
    Common_Log(MSDK_LOG_DEBUG, "[UserProfile] Request result : %s", response ? response : "(null)");
    if (response == nullptr || !retry)
        return response;
    if (!SocialAnswers::ProfileTokenRefused(response, request.GetResultLength()))
    {
        Common_Log(MSDK_LOG_DEBUG, "UserProfile request succes");
        return response;
    }
    CallInit();
    profileWaitWhile([this] { return initStatus != MSDK_ENDED; }, 200);
    const msdk_Result result = initResult;
    ReleaseInit();
    if (result != MSDK_SUCCESS)
    {
        Common_Log(MSDK_LOG_DEBUG, "UserProfile retry init failed");
        return response;
    }
    // The request's parameters are sent again with the new credentials.
    request.Start();
    response = request.GetResult();
    Common_Log(MSDK_LOG_DEBUG, "[UserProfile] Request 2nd try result : %s", response ? response : "(null)");
    return response;
}

void UserProfileManager::RegisterNetwork(msdk_ConnectionInterface* connection)
{
    Common_LogT(kProfileTag, MSDK_LOG_TRACE, "Enter UserProfileManager::RegisterNetwork(p_interface)");
    msdk_UserInfo* info = connection && connection->GetMyInfo ? connection->GetMyInfo() : nullptr;
    if (info == nullptr || info->userId == nullptr)
    {
        Common_LogT(kProfileTag, MSDK_LOG_TRACE, "RegisterNetwork User is NULL !");
    }
    else
    {
        std::string token;
        bool known = true;
        switch (info->network)
        {
        case MSDK_FACEBOOK:
            token = profilePreference(Init::s_UserPreferences, MSDK_FACEBOOK_ACCESS_TOKEN);
            break;
        case MSDK_GAME_CENTER:
        {
            // Built in full: no length limit on the player id.
            char* digest = msdk_md5((std::string("GAMECENTER-") + info->userId).c_str());
            token = digest ? digest : "";
            msdk_Free(digest);
            break;
        }
        case MSDK_GAME_SERVICES:
            token = profilePreference(Init::s_UserPreferences, MSDK_GAME_SERVICES_ACCESS_TOKEN);
            break;
        case MSDK_SINA_WEIBO:
            token = profilePreference(Init::s_UserPreferences, MSDK_WEIBO_USER_TOKEN);
            break;
        default:
            known = false;
            break;
        }
        if (known)
            MergeProfile::SetConnectedNetwork(info->network, info, token.c_str());
    }
    Common_LogT(kProfileTag, MSDK_LOG_TRACE, "Leave UserProfileManager::RegisterNetwork(p_interface)");
}

void UserProfileManager::CallConnect(msdk_ConnectionInterface* connection)
{
    if (connection == nullptr)
        return;
    std::shared_ptr<ConnectionParameters> job;
    {
        std::lock_guard<std::mutex> lock(profileJobsMutex());
        if (s_connectingInterfaces.count(connection))
            return;
        job = std::make_shared<ConnectionParameters>();
        job->status = MSDK_IN_PROGRESS;
        s_connectingInterfaces[connection] = job;
    }
    connection->CallConnection();
    Social::RunInBackground([connection, job] { ConnectionThread(connection, job); });
}

void UserProfileManager::ConnectionThread(msdk_ConnectionInterface* connection,
                                          const std::shared_ptr<ConnectionParameters>& job)
{
    CriticalSectionLock section(job->section);
    UserProfileManager& self = Instance();
    const bool ended = profileWaitWhile(
        [connection]
        {
            const msdk_Status status = connection->StatusConnection();
            return status != MSDK_ENDED && status != MSDK_NOT_ALLOCATED;
        },
        50, 4);
    if (!ended)
        Common_LogT(kProfileTag, MSDK_LOG_WARNING, "CallConnect: the network's sign-in did not end in time");
    else if (connection->ResultConnection && connection->ResultConnection() == MSDK_SUCCESS)
    {
        self.RegisterNetwork(connection);
        if (self.resolveAfterConnect && self.isInit)
            MergeProfile::ResolveNow();
        else
            Common_LogT(kProfileTag, MSDK_LOG_INFO, "UP NOT initialised at end of connect");
    }
    Common_LogT(kProfileTag, MSDK_LOG_TRACE, "CallConnect status set to MSDK_ENDED");
    job->status = MSDK_ENDED;
}

msdk_Status UserProfileManager::StatusConnect(msdk_ConnectionInterface* connection)
{
    if (connection == nullptr)
    {
        Common_Log(MSDK_LOG_DEBUG, "[Social] Status connect interface NULL");
        return MSDK_NOT_ALLOCATED;
    }
    std::lock_guard<std::mutex> lock(profileJobsMutex());
    auto it = s_connectingInterfaces.find(connection);
    if (it == s_connectingInterfaces.end())
    {
        Common_Log(MSDK_LOG_DEBUG, "[Social] Status connect interface not found");
        return MSDK_ENDED;
    }
    return it->second->status;
}

msdk_Result UserProfileManager::ResultConnect(msdk_ConnectionInterface* connection)
{
    if (connection == nullptr)
        return MSDK_NOT_INITIALIZED;
    msdk_Status status = MSDK_NOT_ALLOCATED;
    bool known = false;
    {
        std::lock_guard<std::mutex> lock(profileJobsMutex());
        auto it = s_connectingInterfaces.find(connection);
        if (it != s_connectingInterfaces.end())
        {
            known = true;
            status = it->second->status;
        }
    }
    if (!known)
        return connection->IsConnected && connection->IsConnected() ? MSDK_SUCCESS : MSDK_UNKNOW_ERROR;
    if (status != MSDK_ENDED)
        return MSDK_REQUEST_NOT_ENDED;
    return connection->ResultConnection ? connection->ResultConnection() : MSDK_UNKNOW_ERROR;
}

void UserProfileManager::ReleaseConnect(msdk_ConnectionInterface* connection)
{
    std::shared_ptr<ConnectionParameters> job;
    {
        std::lock_guard<std::mutex> lock(profileJobsMutex());
        auto it = s_connectingInterfaces.find(connection);
        if (connection == nullptr || it == s_connectingInterfaces.end())
            return;
        job = it->second;
    }
    Common_LogT(kProfileTag, MSDK_LOG_TRACE, "Enter  UserProfileManager::ReleaseConnect");
    Common_LogT(kProfileTag, MSDK_LOG_TRACE, "Release connection");
    if (connection->ReleaseConnection)
        connection->ReleaseConnection();
    if (job->status != MSDK_ENDED)
        WaitForConnectionThread(connection);
    Common_LogT(kProfileTag, MSDK_LOG_TRACE, "Erase connect interface");
    std::lock_guard<std::mutex> lock(profileJobsMutex());
    s_connectingInterfaces.erase(connection);
}

void UserProfileManager::WaitForConnectionThread(msdk_ConnectionInterface* connection)
{
    std::shared_ptr<ConnectionParameters> job;
    {
        std::lock_guard<std::mutex> lock(profileJobsMutex());
        auto it = s_connectingInterfaces.find(connection);
        if (it == s_connectingInterfaces.end())
            return;
        job = it->second;
    }
    // The job holds its section while it runs; it may not have started yet.
    profileWaitWhile([&job] { return job->status != MSDK_ENDED; }, 10);
    CriticalSectionEnter(job->section);
    CriticalSectionLeave(job->section);
}

void UserProfileManager::CallAutoConnect(const SocialNetworkMap& networks)
{
    AutoConnectionStatus = MSDK_IN_PROGRESS;
    for (const auto& entry : networks)
    {
        msdk_ConnectionInterface* table = entry.second->connection;
        if (table && table->CallAutoConnection)
            table->CallAutoConnection();
        else
            Common_LogT(kProfileTag, MSDK_LOG_WARNING,
                        "SocialConnection_CallAutoConnect network [%s] doesn't support: CallAutoConnection",
                        msdk_NetworkId_string(entry.first));
    }
    if (!StartRequestJob(AutoConnectThread, &UserProfileManager::AutoConnectionThread,
                         const_cast<SocialNetworkMap*>(&networks)))
        AutoConnectionStatus = MSDK_ENDED;
}

unsigned int UserProfileManager::AutoConnectionThread(void* param)
{
    Common_LogT(kProfileTag, MSDK_LOG_TRACE, "Enter UserProfileManager::AutoConnectionThread(p_param)");
    UserProfileManager& self = Instance();
    const SocialNetworkMap networks = *static_cast<SocialNetworkMap*>(param);
    for (const auto& entry : networks)
    {
        msdk_ConnectionInterface* table = entry.second->connection;
        if (table == nullptr || table->StatusAutoConnection == nullptr)
        {
            Common_LogT(kProfileTag, MSDK_LOG_WARNING,
                        "SocialConnection_CallAutoConnect network [%s] doesn't support: StatusAutoConnection",
                        msdk_NetworkId_string(entry.first));
            continue;
        }
        if (!profileWaitWhile([table] { return table->StatusAutoConnection() != MSDK_ENDED; }, 200, 4))
            Common_LogT(kProfileTag, MSDK_LOG_WARNING, "AutoConnectionThread: network [%s] did not end in time",
                        msdk_NetworkId_string(entry.first));
        else if (table->IsConnected && table->IsConnected())
            self.RegisterNetwork(table);
        if (table->ReleaseAutoConnection)
            table->ReleaseAutoConnection();
    }
    MergeProfile::OnAutoConnectionEnded();
    if (self.isInit)
    {
        Common_LogT(kProfileTag, MSDK_LOG_INFO, "UP initialised at end of autoconnect, resolving fedID");
        MergeProfile::ResolveNow();
    }
    else
        Common_LogT(kProfileTag, MSDK_LOG_INFO, "UP NOT initialised at end of autoconnect");
    self.AutoConnectionStatus = MSDK_ENDED;
    Common_LogT(kProfileTag, MSDK_LOG_TRACE, "Leave UserProfileManager::AutoConnectionThread");
    return 0;
}

msdk_Status UserProfileManager::StatusAutoConnect()
{
    return AutoConnectionStatus;
}

void UserProfileManager::ReleaseAutoConnect(msdk_ConnectionInterface* connection)
{
    AutoConnectionStatus = MSDK_NOT_ALLOCATED;
    bool known = false;
    {
        std::lock_guard<std::mutex> lock(profileJobsMutex());
        known = connection && s_connectingInterfaces.count(connection);
    }
    if (known && connection->ReleaseAutoConnection)
        connection->ReleaseAutoConnection();
}

void UserProfileManager::Logout(msdk_ConnectionInterface* connection)
{
    if (connection == nullptr)
        return;
    if (!isInit)
    {
        if (connection->Logout)
            connection->Logout();
        return;
    }
    // A free record refuses only when the system makes no thread: the
    // network still signs out.
    if (!StartThread(profileFreeLogoutThread(), &UserProfileManager::LogoutThread, connection, 0, "MSDK thread") &&
        connection->Logout)
        connection->Logout();
}

unsigned int UserProfileManager::LogoutThread(void* param)
{
    auto* connection = static_cast<msdk_ConnectionInterface*>(param);
    msdk_UserInfo* info = connection->GetMyInfo ? connection->GetMyInfo() : nullptr;
    if (info != nullptr)
        MergeProfile::UnRegisterNetwork(info->network);
    if (connection->Logout)
        connection->Logout();
    return 0;
}

void UserProfileManager::CallFriends()
{
    if (m_friendsStatus != MSDK_NOT_ALLOCATED)
    {
        Common_LogT(kProfileTag, MSDK_LOG_WARNING,
                    "UserProfileManager::CallFriends: Another friend request is in progress, ingoring that one.");
        return;
    }
    if (s_friendCount != 0)
    {
        m_friendsStatus = MSDK_ENDED;
        return;
    }
    m_friendsStatus = MSDK_IN_PROGRESS;
    WaitUntilFinished(friendsThread, 2000);
    if (!StartThread(friendsThread, &UserProfileManager::FriendsThread, this, 0, "MSDK thread"))
        m_friendsStatus = MSDK_ENDED;
}

unsigned int UserProfileManager::FriendsThread(void* param)
{
    auto* self = static_cast<UserProfileManager*>(param);
    std::string fedId;
    std::string token;
    bool hasToken = false;
    if (!MergeProfile::ActiveCredentials(fedId, token, hasToken) || !hasToken)
    {
        Common_LogT(kProfileTag, MSDK_LOG_WARNING, "No valid federatedId or Access Token to get the friend list");
        self->m_friendsStatus = MSDK_ENDED;
        return 0;
    }
    const std::string url = profilePreference(Init::s_ProductPreferences, MSDK_USER_PROFILE_URL);
    for (int attempt = 0; attempt < 2 && !url.empty(); ++attempt)
    {
        msdk_HttpRequest request(MSDK_HTTP_GET, url.c_str());
        request.AddParameter("action", "playing_friends");
        request.AddParameter("productid", profilePreference(Init::s_ProductPreferences, MSDK_PRODUCT_ID).c_str());
        request.AddParameter("portal", profilePreference(Init::s_ProductPreferences, MSDK_PORTAL).c_str());
        const char* feed = self->SendRequest(request, true);
        Common_Log(MSDK_LOG_DEBUG, "[userProfile][Friends] feed : %s", feed ? feed : "(null)");
        if (feed != nullptr && SocialAnswers::ProfilePlayingFriends(feed, request.GetResultLength()))
            break;
    }
    self->m_friendsStatus = MSDK_ENDED;
    return 0;
}

void UserProfileManager::CallFriendsList(msdk_FriendsInterface* friends)
{
    if (friends == nullptr || friends->CallFriendsList == nullptr)
    {
        Common_LogT(kProfileTag, MSDK_LOG_WARNING,
                    "UserProfileManager::CallFriendsList This social network doesn't support friends !!");
        return;
    }
    if (friendsListStatus != MSDK_NOT_ALLOCATED)
    {
        Common_LogT(kProfileTag, MSDK_LOG_WARNING,
                    "UserProfileManager::CallFriendsList: Another Friend list request is in progress, this one is "
                    "ignored. [%s]",
                    msdk_Status_string(friendsListStatus));
        return;
    }
    friendsListStatus = MSDK_IN_PROGRESS;
    friends->CallFriendsList();
    if (!StartRequestJob(friendsListThread, &UserProfileManager::FriendsListThread, friends))
        friendsListStatus = MSDK_ENDED;
}

unsigned int UserProfileManager::FriendsListThread(void* param)
{
    auto* friends = static_cast<msdk_FriendsInterface*>(param);
    UserProfileManager& self = Instance();
    Common_Log(MSDK_LOG_DEBUG, "Enter msdk_internal_FriendsListThread");
    const bool initialised = UserProfile_IsInit();
    if (initialised)
    {
        if (self.m_friendsStatus == MSDK_NOT_ALLOCATED)
            self.CallFriends();
        profileWaitWhile([&self] { return self.m_friendsStatus != MSDK_ENDED; }, 400);
        Common_Log(MSDK_LOG_DEBUG, "msdk_internal_FriendsListThread Tarrow get friends ended");
    }
    if (friends->StatusFriendsList)
        profileWaitWhile([friends] { return friends->StatusFriendsList() != MSDK_ENDED; }, 400);
    Common_Log(MSDK_LOG_DEBUG, "msdk_internal_FriendsListThread social network get friends ended");
    Array_msdk_UserInfo* list = friends->ResultFriendsList ? friends->ResultFriendsList() : nullptr;
    self.friendsListResult = list;
    if (initialised && list != nullptr && list->count != 0 && s_friendCount != 0)
    {
        for (uint32_t i = 0; i < list->count; ++i)
        {
            msdk_UserInfo& mine = list->values[i];
            if (mine.userId == nullptr)
                continue;
            for (uint32_t s = 0; s < s_friendCount && mine.federatedId == nullptr; ++s)
                for (uint32_t a = 0; a < s_friends[s].accountCount; ++a)
                {
                    const msdk_UserInfo& theirs = s_friends[s].accounts[a];
                    if (theirs.network == mine.network && theirs.userId && std::strcmp(theirs.userId, mine.userId) == 0)
                    {
                        mine.federatedId = Social::CopyText(s_friends[s].federatedId);
                        break;
                    }
                }
        }
    }
    self.friendsListStatus = MSDK_ENDED;
    Common_Log(MSDK_LOG_DEBUG, "Leave msdk_internal_FriendsListThread");
    return 0;
}

msdk_Status UserProfileManager::StatusFriendsList(msdk_FriendsInterface* friends)
{
    return friends && friends->StatusFriendsList ? friendsListStatus.load() : MSDK_NOT_ALLOCATED;
}

Array_msdk_UserInfo* UserProfileManager::ResultFriendsList(msdk_FriendsInterface* friends)
{
    Common_LogT(kProfileTag, MSDK_LOG_TRACE, "Enter UserProfileManager::ResultFriendsList(%p)",
                static_cast<void*>(friends));
    if (friends == nullptr || friends->ResultFriendsList == nullptr)
    {
        Common_LogT(kProfileTag, MSDK_LOG_TRACE, "Leave UserProfileManager::ResultFriendsList: NULL");
        return nullptr;
    }
    Array_msdk_UserInfo* list = friendsListResult;
    if (list)
        Common_LogT(kProfileTag, MSDK_LOG_TRACE, "Leave UserProfileManager::ResultFriendsList: %p",
                    static_cast<void*>(list));
    return list;
}

void UserProfileManager::ReleaseFriendsList(msdk_FriendsInterface* friends)
{
    if (friendsListStatus != MSDK_ENDED)
        Common_LogT(kProfileTag, MSDK_LOG_WARNING,
                    "UserProfileManager::ReleaseFriendsList: The friend list request is in progress, please wait for "
                    "it to be ended before releasing it: %s",
                    msdk_Status_string(friendsListStatus));
    if (friends && friends->ReleaseFriendsList)
        friends->ReleaseFriendsList();
    friendsListResult = nullptr;
    friendsListStatus = MSDK_NOT_ALLOCATED;
}

void UserProfileManager::ResetForTests()
{
    for (ThreadStruct* thread : {&AutoConnectThread, &registerThread, &friendsThread, &friendsListThread})
        profileWaitWhile([thread] { return !IsFinished(*thread); }, 5);
    {
        std::lock_guard<std::mutex> lock(profileLogoutMutex());
        for (const std::unique_ptr<ThreadStruct>& thread : profileLogoutThreads())
            profileWaitWhile([&thread] { return !IsFinished(*thread); }, 5);
    }
    isInit = false;
    mergeInterface = nullptr;
    resolveAfterConnect = true;
    m_friendsStatus = MSDK_NOT_ALLOCATED;
    initStatus = MSDK_NOT_ALLOCATED;
    initResult = MSDK_UNKNOW_ERROR;
    AutoConnectionStatus = MSDK_NOT_ALLOCATED;
    friendsListStatus = MSDK_NOT_ALLOCATED;
    friendsListResult = nullptr;
    profileFreeServerFriends();
    {
        std::lock_guard<std::mutex> lock(profileJobsMutex());
        s_connectingInterfaces.clear();
    }
    MergeProfile::ResetForTests();
    MergeProfile::SetWindowsRegistered(false);
}
} // namespace MobileSDKAPI

using namespace MobileSDKAPI;

bool UserProfile_IsInit()
{
    return UserProfileManager::Instance().IsInit();
}

const char* UserProfile_GetVorToken()
{
    // The token lives in the active profile: a copy of the pointer is kept
    // with a reference to that profile until the next call.
    static thread_local MergeProfile::Profile held;
    held = MergeProfile::ActiveProfile();
    return held && held->hasToken ? held->accessToken.c_str() : nullptr;
}

void UserProfile_RegisterMergeInterface(const msdk_MergeInterface* windows)
{
    static msdk_MergeInterface& stored = *new msdk_MergeInterface{};
    if (windows)
    {
        stored = *windows;
        UserProfileManager::Instance().mergeInterface = &stored;
    }
    else
        UserProfileManager::Instance().mergeInterface = nullptr;
    MergeProfile::SetWindowsRegistered(windows != nullptr);
}

void UserProfile_AnswerMerge(bool accept)
{
    MergeProfile::AnswerMerge(accept);
}

void UserProfile_AnswerAccountSelection(const char* fedId)
{
    MergeProfile::AnswerAccountSelection(fedId);
}

void UserProfile_AnswerUnRegister()
{
    MergeProfile::AnswerUnRegister();
}

void UserProfile_SetGameCenterIdentitySource(msdk_GameCenterIdentitySource source)
{
    MergeProfile::SetGameCenterIdentitySource(source);
}

namespace MobileSDKAPI
{
bool SocialAnswers::ProfilePlayingFriends(const char* text, size_t length)
{
    json_value* root = Social::ParseJson(text, length);
    if (root == nullptr)
        return false;
    if (root->type == json_object)
    {
        for (unsigned int i = 0; i < root->u.object.length; ++i)
            if (std::strcmp(root->u.object.values[i].name, "reason") == 0)
            {
                const char* reason = Social::JsonText(root->u.object.values[i].value);
                if (reason)
                    Common_LogT(kProfileTag, MSDK_LOG_ERROR, "UserProfileManager::FriendsThread : ERROR %s", reason);
                else
                    Common_LogT(kProfileTag, MSDK_LOG_ERROR, "UserProfileManager::FriendsThread : ERROR");
            }
    }
    if (root->type != json_array)
    {
        json_value_free(root);
        return false;
    }
    profileFreeServerFriends();
    const unsigned int count = root->u.array.length;
    UserProfileManager::s_friends = static_cast<UserProfileManager::ServerFriend*>(
        msdk_Alloc(sizeof(UserProfileManager::ServerFriend) * (count ? count : 1)));
    UserProfileManager::s_friendCount = UserProfileManager::s_friends ? count : 0;
    for (unsigned int i = 0; i < UserProfileManager::s_friendCount; ++i)
    {
        const json_value* element = root->u.array.values[i];
        if (element->type != json_object)
            continue;
        UserProfileManager::ServerFriend& server = UserProfileManager::s_friends[i];
        for (unsigned int k = 0; k < element->u.object.length; ++k)
        {
            const char* name = element->u.object.values[k].name;
            const json_value* value = element->u.object.values[k].value;
            msdk_Service network = MSDK_NOT_A_NETWORK;
            if (std::strcmp(name, "federated_id") == 0)
            {
                msdk_Free(server.federatedId);
                server.federatedId = Social::JsonCopyText(value);
            }
            else if (std::strcmp(name, "facebook") == 0)
                network = MSDK_FACEBOOK;
            else if (std::strcmp(name, "gamecenter") == 0)
                network = MSDK_GAME_CENTER;
            if (network == MSDK_NOT_A_NETWORK || value->type != json_object)
                continue;
            auto* grown = static_cast<msdk_UserInfo*>(
                msdk_Realloc(server.accounts, sizeof(msdk_UserInfo) * (server.accountCount + 1)));
            if (grown == nullptr)
                continue;
            server.accounts = grown;
            msdk_UserInfo& account = server.accounts[server.accountCount++];
            UserInfo_Init(&account);
            account.network = network;
            account.userId = Social::CopyText(Social::JsonScalarText(Social::JsonMember(value, "id")));
            account.username = Social::JsonCopyText(Social::JsonMember(value, "name"));
        }
    }
    json_value_free(root);
    return true;
}

void SocialAnswers::FreeProfileFriends()
{
    profileFreeServerFriends();
}

bool SocialAnswers::ProfileTokenRefused(const char* text, size_t length)
{
    bool refused = false;
    if (json_value* root = Social::ParseJson(text, length))
    {
        const char* reason = Social::JsonText(Social::JsonMember(root, "reason"));
        refused = reason && (std::strstr(reason, "Vorrin Auth Token") || std::strstr(reason, "Vozovadev Access Token"));
        json_value_free(root);
    }
    return refused;
}
} // namespace MobileSDKAPI
