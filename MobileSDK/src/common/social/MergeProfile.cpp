#include "common/social/MergeProfile.h"

#include "common/Init.h"
#include "common/SDKHttpRequest.h"
#include "common/SDKLog.h"
#include "common/SDKMemory.h"
#include "common/SDKNotification.h"
#include "common/SDKThread.h"
#include "common/SDKUtils.h"
#include "common/db/MergeEntry.h"
#include "common/ios/Device.h"
#include "common/social/SocialSupport.h"
#include "common/social/UserProfileManager.h"
#include "platform/system/LocalNotifications.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <vector>

namespace MobileSDKAPI
{
namespace MergeProfile
{
namespace
{
const char* const kMergeTag = "UP";

struct MergeProfileState
{
    CriticalSectionStruct lock;
    Profile deviceFedId;
    Profile storedFedId;
    Profile activeFedId;
    Profile pendingFedId1;
    Profile pendingFedId2;
    // Window answers, written by the host's thread.
    std::mutex answerMutex;
    std::condition_variable answered;
    bool mergeInProgress = false;
    bool accountSelectionInProgress = false;
    bool unregisterAccountInProgress = false;
    bool mergeResult = false;
    Profile accountSelectionresult;
    bool windowsRegistered = false;
    Social::Signal autoConnected;
    // Networks signed in this run: a copy of the user and the token.
    std::mutex networksMutex;
    std::map<msdk_Service, std::pair<msdk_UserInfo*, std::string>> connectedSocialNetworks;
};

MergeProfileState& mergeState()
{
    static MergeProfileState& state = *new MergeProfileState;
    return state;
}

using MergeParameters = std::vector<std::pair<std::string, std::string>>;

std::string mergePreference(const char* key)
{
    std::string value;
    Init::s_ProductPreferences.GetValue(key, value);
    return value;
}

// Sends a GET to the account service; false without an answer.
bool mergeSend(const MergeParameters& parameters, std::string& answer)
{
    const std::string url = mergePreference(MSDK_USER_PROFILE_URL);
    if (url.empty())
    {
        Common_LogT(kMergeTag, MSDK_LOG_ERROR, "[Userprofile] profile url not found in the local database");
        return false;
    }
    msdk_HttpRequest request(MSDK_HTTP_GET, url.c_str());
    for (const auto& parameter : parameters)
        request.AddParameter(parameter.first.c_str(), parameter.second.c_str());
    request.Start();
    const char* result = request.GetResult();
    if (result == nullptr)
        return false;
    answer.assign(result, request.GetResultLength());
    return true;
}

// The key of an account in MergeEntry and the account service: the md5 of
// "GAMECENTER-" and the player id for the game centre, the user id otherwise.
std::string mergeAccountKey(msdk_Service network, const msdk_UserInfo* info)
{
    const char* userId = info && info->userId ? info->userId : "";
    if (network != MSDK_GAME_CENTER)
        return userId;
    char* digest = msdk_md5((std::string("GAMECENTER-") + userId).c_str());
    std::string key = digest ? digest : "";
    msdk_Free(digest);
    return key;
}

void mergePersistRow(const char* networkName, const char* userId, const char* excluded, MergeEntry::EntryType type)
{
    MergeEntry row;
    row.SetNetworkId(networkName ? networkName : "");
    row.SetLastUserId(userId ? userId : "");
    row.SetDate(DeviceDateTime());
    row.SetExcludedForFedId(excluded);
    row.SetEntryType(type);
    row.Persist();
}

// Every account of the profile declined for the other federated id.
void mergeDeclineAll(const Profile& profile, const std::string& excludedFor)
{
    if (!profile)
        return;
    for (const auto& account : profile->accounts)
        mergePersistRow(msdk_NetworkIdToStr(account.first), account.second ? account.second->userId : nullptr,
                        excludedFor.c_str(), MergeEntry::DECLINED);
}

msdk_ProfileSummary* mergeSummary(const Profile& profile)
{
    auto* summary = static_cast<msdk_ProfileSummary*>(msdk_Alloc(sizeof(msdk_ProfileSummary)));
    if (summary == nullptr || !profile)
        return summary;
    summary->fedId = profile->fedId.c_str();
    summary->accountCount = static_cast<uint32_t>(profile->accounts.size());
    summary->accounts =
        static_cast<const msdk_UserInfo**>(msdk_Alloc(sizeof(msdk_UserInfo*) * (profile->accounts.size() + 1)));
    uint32_t i = 0;
    for (const auto& account : profile->accounts)
        if (summary->accounts)
            summary->accounts[i++] = account.second;
    return summary;
}

void mergeFreeSummary(msdk_ProfileSummary* summary)
{
    if (summary)
        msdk_Free(summary->accounts);
    msdk_Free(summary);
}

void mergeLogSummary(const char* label, const Profile& profile)
{
    if (!profile)
        return;
    Common_Log(MSDK_LOG_DEBUG, "[UserProfile] %s fedId is : %s", label, profile->fedId.c_str());
    int i = 0;
    for (const auto& account : profile->accounts)
    {
        Common_Log(MSDK_LOG_DEBUG, "[UserProfile] %s account %d; network is : %s", label, i,
                   msdk_NetworkIdToStr(account.first));
        if (account.second && account.second->username)
            Common_Log(MSDK_LOG_DEBUG, "[UserProfile] %s account %d; username is : %s", label, i,
                       account.second->username);
        if (account.second && account.second->userId)
            Common_Log(MSDK_LOG_DEBUG, "[UserProfile] %s account %d; userid is : %s", label, i, account.second->userId);
        ++i;
    }
}

// Waits until the window's flag is cleared by its answer, at most the
// binding wait limit; a window nobody answers is closed with no answer.
void mergeAwait(bool MergeProfileState::*flag, const char* window)
{
    MergeProfileState& state = mergeState();
    std::unique_lock<std::mutex> lock(state.answerMutex);
    const bool answered = state.answered.wait_for(lock, std::chrono::milliseconds(Social::s_waitTimeoutMs.load()),
                                                  [&] { return !(state.*flag); });
    if (!answered)
    {
        Common_LogT(kMergeTag, MSDK_LOG_WARNING, "MergeProfile: no answer from the %s window, closing it", window);
        state.*flag = false;
    }
}

void mergeSetFlag(bool MergeProfileState::*flag, bool value)
{
    std::lock_guard<std::mutex> lock(mergeState().answerMutex);
    mergeState().*flag = value;
}

std::atomic<msdk_GameCenterIdentitySource> g_mergeIdentitySource{nullptr};

// The signed-in game-centre player's identity-verification data.
bool mergeGameCenterIdentity(std::string& publicKeyUrl, std::string& signature, std::string& salt,
                             std::string& timestamp)
{
    msdk_GameCenterIdentitySource source = g_mergeIdentitySource.load();
    msdk_GameCenterIdentity identity = {};
    if (source == nullptr || !source(&identity) || identity.publicKeyUrl == nullptr ||
        identity.signatureBase64 == nullptr || identity.saltBase64 == nullptr)
        return false;
    publicKeyUrl = identity.publicKeyUrl;
    signature = identity.signatureBase64;
    salt = identity.saltBase64;
    timestamp = std::to_string(identity.timestamp);
    return true;
}

std::map<msdk_Service, std::pair<msdk_UserInfo*, std::string>> mergeConnectedCopy()
{
    std::lock_guard<std::mutex> lock(mergeState().networksMutex);
    return mergeState().connectedSocialNetworks;
}
} // namespace

FedInfos::~FedInfos()
{
    for (auto& account : accounts)
        UserInfo_Release(account.second);
}

void FedInfos::setAccount(msdk_Service network, const msdk_UserInfo* info)
{
    msdk_UserInfo* copy = UserInfo_Create();
    if (copy == nullptr)
        return;
    UserInfo_CopyUserInfo(info, copy);
    copy->network = network;
    auto it = accounts.find(network);
    if (it != accounts.end())
    {
        UserInfo_Release(it->second);
        it->second = copy;
    }
    else
        accounts[network] = copy;
}

Profile ParseFederateId(const char* json)
{
    Common_LogT(kMergeTag, MSDK_LOG_TRACE, "Leave MergeProfile::ParseFederateId(p_json)");
    Profile profile;
    if (json == nullptr)
    {
        Common_LogT(kMergeTag, MSDK_LOG_DEBUG, "Unable to reach Tarrow for federateId");
        return profile;
    }
    json_value* root = Social::ParseJson(json);
    if (root == nullptr)
    {
        Common_LogT(kMergeTag, MSDK_LOG_WARNING, "MergeProfile::ParseFederateId root == NULL");
        return profile;
    }
    if (root->type == json_object)
    {
        for (unsigned int i = 0; i < root->u.object.length; ++i)
        {
            const char* name = root->u.object.values[i].name;
            const json_value* value = root->u.object.values[i].value;
            if (std::strcmp(name, "federated_id") == 0 || std::strcmp(name, "viruzoz_access_token") == 0 ||
                std::strcmp(name, "sns") == 0)
            {
                if (!profile)
                    profile = std::make_shared<FedInfos>();
            }
            if (std::strcmp(name, "federated_id") == 0 && Social::JsonText(value))
                profile->fedId = Social::JsonText(value);
            else if (std::strcmp(name, "viruzoz_access_token") == 0 && Social::JsonText(value))
            {
                profile->hasToken = true;
                profile->accessToken = Social::JsonText(value);
            }
            else if (std::strcmp(name, "sns") == 0 && value->type == json_object)
            {
                for (unsigned int k = 0; k < value->u.object.length; ++k)
                {
                    const char* key = value->u.object.values[k].name;
                    const char* id = Social::JsonText(value->u.object.values[k].value);
                    msdk_Service network = MSDK_NOT_A_NETWORK;
                    if (std::strcmp(key, "facebook") == 0)
                        network = MSDK_FACEBOOK;
                    else if (std::strcmp(key, "gamecenter") == 0)
                        network = MSDK_GAME_CENTER;
                    else if (std::strcmp(key, "googleplus") == 0)
                        network = MSDK_GAME_SERVICES;
                    if (network == MSDK_NOT_A_NETWORK || id == nullptr || profile->accounts.count(network))
                        continue;
                    Common_LogT(kMergeTag, MSDK_LOG_INFO, "MergeProfile::ParseFederateId %s id [%s]", key, id);
                    msdk_UserInfo account = {};
                    UserInfo_Init(&account);
                    account.network = network;
                    account.userId = const_cast<char*>(id);
                    profile->setAccount(network, &account);
                }
            }
            else if ((std::strcmp(name, "error") == 0 || std::strcmp(name, "reason") == 0) && Social::JsonText(value))
                Common_LogT(kMergeTag, MSDK_LOG_DEBUG,
                            "MergeProfile::ParseFederateId: An error occured while retreiving federateId : %s",
                            Social::JsonText(value));
        }
    }
    json_value_free(root);
    Common_LogT(kMergeTag, MSDK_LOG_TRACE, "Leave MergeProfile::ParseFederateId: %lld",
                static_cast<long long>(reinterpret_cast<intptr_t>(profile.get())));
    return profile;
}

void InitDeviceFedId()
{
    Common_LogT(kMergeTag, MSDK_LOG_TRACE, "Enter MergeProfile::InitDeviceFedId()");
    MergeProfileState& state = mergeState();
    CriticalSectionLock lock(state.lock);
    if (!state.deviceFedId)
    {
        MergeParameters parameters = {{"action", "register_device"},
                                      {"productid", mergePreference(MSDK_PRODUCT_ID)},
                                      {"appversion", DeviceGameVersion() ? DeviceGameVersion() : ""},
                                      {"deviceuid", DeviceUID() ? DeviceUID() : ""},
                                      {"lang", DeviceLanguage() ? DeviceLanguage() : ""},
                                      {"timezone", DeviceTimezone() ? DeviceTimezone() : ""}};
        if (char* token = Notification_GetToken())
        {
            char* osVersion = DeviceOsVersion();
            const std::string badge = std::to_string(ZOR::LocalNotifications::getApplicationBadgeNumber());
            parameters.insert(parameters.end(), {{"devicetype", "apple"},
                                                 {"pushcount", badge},
                                                 {"devicetoken", token},
                                                 {"devicemodel", DeviceModel() ? DeviceModel() : ""},
                                                 {"deviceversion", osVersion ? osVersion : ""},
                                                 {"pushbadge", "enabled"},
                                                 {"pushalert", "enabled"},
                                                 {"pushsound", "enabled"},
                                                 {"lang", DeviceLanguage() ? DeviceLanguage() : ""}});
            msdk_Free(osVersion);
            msdk_Free(token);
        }
        std::string answer;
        if (mergeSend(parameters, answer))
            state.deviceFedId = ParseFederateId(answer.c_str());
        else
            ParseFederateId(nullptr);
    }
    Common_LogT(kMergeTag, MSDK_LOG_TRACE, "Leave MergeProfile::InitDeviceFedId");
}

void InitStoredFedId()
{
    MergeProfileState& state = mergeState();
    std::string stored;
    if (!Init::s_UserPreferences.GetValue(MSDK_USER_PROFILE_LAST_ID, stored))
        return;
    auto profile = std::make_shared<FedInfos>();
    profile->fedId = stored;
    for (MergeEntry* row : MergeEntry::GetLastConnected())
    {
        msdk_UserInfo account = {};
        UserInfo_Init(&account);
        account.network = msdk_StrToNetworkId(row->networkId);
        account.userId = row->lastUserId;
        profile->setAccount(account.network, &account);
        delete row;
    }
    CriticalSectionLock lock(state.lock);
    state.storedFedId = profile;
}

void OnAutoConnectionEnded()
{
    mergeState().autoConnected.set();
}

void SetConnectedNetwork(msdk_Service network, const msdk_UserInfo* info, const char* token)
{
    Common_LogT(kMergeTag, MSDK_LOG_TRACE, "Enter SetConnectedNetwork(%s, p_userInfo, p_token)",
                msdk_NetworkId_string(network));
    std::lock_guard<std::mutex> lock(mergeState().networksMutex);
    auto& networks = mergeState().connectedSocialNetworks;
    if (networks.find(network) == networks.end())
    {
        msdk_UserInfo* copy = UserInfo_Create();
        UserInfo_CopyUserInfo(info, copy);
        networks[network] = std::make_pair(copy, std::string(token ? token : ""));
    }
    Common_LogT(kMergeTag, MSDK_LOG_TRACE, "Leave SetConnectedNetwork");
}

void ResolveNow()
{
    bool empty = false;
    {
        std::lock_guard<std::mutex> lock(mergeState().networksMutex);
        empty = mergeState().connectedSocialNetworks.empty();
    }
    if (empty)
        ResolveWithoutSocialNetwork();
    else
        ResolveWithSocialNetwork();
}

void StoreFederatedId(const Profile& profile)
{
    if (!profile || profile->fedId.empty())
        return;
    Init::s_UserPreferences.UpdateKey(MSDK_USER_PROFILE_LAST_ID, profile->fedId.c_str());
    Init::s_UserPreferences.Persist();
    for (const auto& account : profile->accounts)
        mergePersistRow(msdk_NetworkIdToStr(account.first), account.second ? account.second->userId : nullptr, nullptr,
                        MergeEntry::LAST_CONNECTED);
}

Profile RegisterNetwork(msdk_Service network, const char* token)
{
    Common_LogT(kMergeTag, MSDK_LOG_TRACE, "Leave MergeProfile::RegisterNetwork(%s, %s)",
                msdk_NetworkId_string(network), token ? "token" : "NULL");
    const char* action = nullptr;
    switch (network)
    {
    case MSDK_FACEBOOK:
        action = "fb_auth";
        break;
    case MSDK_GAME_CENTER:
        action = "gc_auth";
        break;
    case MSDK_GAME_SERVICES:
        action = "gp_auth";
        break;
    case MSDK_SINA_WEIBO:
        action = "sw_auth";
        break;
    default:
        return Profile();
    }
    MergeParameters parameters = {{"action", action}};
    parameters.emplace_back(network == MSDK_GAME_CENTER ? "gcuid" : "authtoken", token ? token : "");
    if (network == MSDK_GAME_CENTER && mergePreference("gc_identity_verification") == "1")
    {
        std::string publicKeyUrl, signature, salt, timestamp;
        if (!mergeGameCenterIdentity(publicKeyUrl, signature, salt, timestamp))
        {
            Common_LogT(kMergeTag, MSDK_LOG_ERROR,
                        "MergeProfile::RegisterNetwork: no identity verification for the game centre player");
            return Profile();
        }
        parameters.insert(
            parameters.end(),
            {{"publickeyurl", publicKeyUrl}, {"signature", signature}, {"salt", salt}, {"timestamp", timestamp}});
    }
    parameters.insert(parameters.end(), {{"deviceuid", DeviceUID() ? DeviceUID() : ""},
                                         {"productid", mergePreference(MSDK_PRODUCT_ID)},
                                         {"portal", mergePreference(MSDK_PORTAL)}});
    std::string answer;
    return mergeSend(parameters, answer) ? ParseFederateId(answer.c_str()) : ParseFederateId(nullptr);
}

void ResolveWithoutSocialNetwork()
{
    MergeProfileState& state = mergeState();
    CriticalSectionLock lock(state.lock);
    Common_LogT(kMergeTag, MSDK_LOG_TRACE, "Enter ResolveWithoutSocialNetwork()");
    if (!state.storedFedId && !state.deviceFedId)
    {
        state.activeFedId = std::make_shared<FedInfos>();
        state.activeFedId->fedId = "default_fed_id";
    }
    else if (state.storedFedId && !state.deviceFedId)
        state.activeFedId = state.storedFedId;
    else if (!state.storedFedId)
    {
        StoreFederatedId(state.deviceFedId);
        state.activeFedId = state.deviceFedId;
    }
    else if (state.storedFedId->fedId == state.deviceFedId->fedId)
        state.activeFedId = state.deviceFedId;
    else
    {
        if (!state.autoConnected.waitFor(Social::s_waitTimeoutMs.load()))
            Common_LogT(kMergeTag, MSDK_LOG_WARNING, "ResolveWithoutSocialNetwork: the auto-connect did not end");
        state.activeFedId = state.deviceFedId;
        const auto networks = mergeConnectedCopy();
        if (!networks.empty())
        {
            std::vector<MergeEntry*> rows = MergeEntry::GetLastConnected();
            for (const auto& entry : networks)
            {
                const std::string key = mergeAccountKey(entry.first, entry.second.first);
                for (MergeEntry* row : rows)
                {
                    if (entry.first == MSDK_GAME_CENTER)
                        Common_LogT(kMergeTag, MSDK_LOG_DEBUG, "LAST_CONNECTED row %s at %s",
                                    row->lastUserId ? row->lastUserId : "", row->date ? row->date : "");
                    if (row->lastUserId == nullptr || key != row->lastUserId)
                        continue;
                    Profile answer = RegisterNetwork(
                        entry.first, entry.first == MSDK_GAME_CENTER ? key.c_str() : entry.second.second.c_str());
                    if (answer)
                    {
                        StoreFederatedId(answer);
                        state.storedFedId = answer;
                        state.activeFedId = answer;
                    }
                    break;
                }
            }
            for (MergeEntry* row : rows)
                delete row;
        }
    }
    if (state.activeFedId)
        Common_LogT(kMergeTag, MSDK_LOG_TRACE, "UserProfileManager::RegisterDeviceThread: FedId defined: %s",
                    state.activeFedId->fedId.c_str());
    else
        Common_LogT(kMergeTag, MSDK_LOG_TRACE, "UserProfileManager::RegisterDeviceThread: FedId defined: NULL");
    Common_LogT(kMergeTag, MSDK_LOG_TRACE, "Leave ResolveWithoutSocialNetwork");
}

int Reconciliate(msdk_Service network, const std::pair<const msdk_UserInfo*, std::string>& pair)
{
    MergeProfileState& state = mergeState();
    CriticalSectionLock lock(state.lock);
    Common_LogT(kMergeTag, MSDK_LOG_TRACE, "Enter MergeProfile::Reconciliate(%s, p_pair)",
                msdk_NetworkId_string(network));
    const std::string key = mergeAccountKey(network, pair.first);
    if (!state.activeFedId)
    {
        Profile answer = RegisterNetwork(network, pair.second.c_str());
        if (!answer)
        {
            // Nothing to compare with: nothing to do.
            Common_LogT(kMergeTag, MSDK_LOG_WARNING, "MergeProfile::Reconciliate Fed is NULL");
            return 2;
        }
        if (state.storedFedId && state.storedFedId->fedId == answer->fedId)
        {
            state.activeFedId = answer;
            return 2;
        }
        return 1;
    }
    const Profile active = state.activeFedId;
    auto linked = active->accounts.find(network);
    if (linked == active->accounts.end())
    {
        if (MergeEntry* declined = MergeEntry::GetDeclinedByUserId(key.c_str(), active->fedId.c_str()))
        {
            delete declined;
            return 2;
        }
        Profile answer = RegisterNetwork(network, pair.second.c_str());
        if (!answer)
        {
            Common_LogT(kMergeTag, MSDK_LOG_WARNING, "MergeProfile::Reconciliate Fed is NULL");
            return 2;
        }
        if (answer->fedId == active->fedId)
        {
            state.activeFedId = answer;
            return 2;
        }
        for (const auto& account : answer->accounts)
            if (active->accounts.count(account.first))
                return 1;
        return 0;
    }
    const char* linkedId = linked->second ? linked->second->userId : nullptr;
    Common_LogT(kMergeTag, MSDK_LOG_DEBUG, "MergeProfile::Reconciliate linked id %s", linkedId ? linkedId : "");
    const std::string own = network == MSDK_GAME_CENTER
                                ? pair.second
                                : std::string(pair.first && pair.first->userId ? pair.first->userId : "");
    if (linkedId != nullptr && own == linkedId)
        return 2;
    // A link the player declined for the active profile.
    if (MergeEntry* declined = MergeEntry::GetDeclinedByUserId(key.c_str(), active->fedId.c_str()))
    {
        delete declined;
        return 2;
    }
    return 1;
}

void ResolveWithSocialNetwork()
{
    MergeProfileState& state = mergeState();
    CriticalSectionLock lock(state.lock);
    Common_LogT(kMergeTag, MSDK_LOG_TRACE, "Enter MergeProfile::ResolveWithSocialNetwork()");
    for (const auto& entry : mergeConnectedCopy())
    {
        const msdk_Service network = entry.first;
        const msdk_UserInfo* user = entry.second.first;
        const std::string& token = entry.second.second;
        const int decision = Reconciliate(network, std::make_pair(user, token));
        if (decision == 2)
            continue;
        const std::string key = mergeAccountKey(network, user);
        Profile other = RegisterNetwork(network, network == MSDK_GAME_CENTER ? key.c_str() : token.c_str());
        if (!other)
        {
            Common_LogT(kMergeTag, MSDK_LOG_WARNING, "Unable to register the network: %s",
                        msdk_NetworkId_string(network));
            continue;
        }
        {
            auto account = other->accounts.find(network);
            if (account != other->accounts.end() && account->second && user && user->username &&
                account->second->username == nullptr)
                account->second->username = Social::CopyText(user->username);
        }
        Profile active = state.activeFedId;
        if (decision == 1)
        {
            DisplayAccountSelectionWindow(active, other);
            mergeAwait(&MergeProfileState::accountSelectionInProgress, "account selection");
            Profile chosen;
            {
                std::lock_guard<std::mutex> answerLock(state.answerMutex);
                chosen = state.accountSelectionresult;
                state.accountSelectionresult.reset();
            }
            if (chosen != other)
            {
                auto account = other->accounts.find(network);
                mergePersistRow(msdk_NetworkIdToStr(network),
                                account != other->accounts.end() && account->second ? account->second->userId : nullptr,
                                active ? active->fedId.c_str() : nullptr, MergeEntry::DECLINED);
                StoreFederatedId(active);
            }
            else
            {
                mergeDeclineAll(active, other->fedId);
                state.activeFedId = other;
                StoreFederatedId(other);
                break;
            }
            continue;
        }
        // Merge possible.
        DisplayMergeWindow(active, other);
        mergeAwait(&MergeProfileState::mergeInProgress, "merge");
        bool accepted = false;
        {
            std::lock_guard<std::mutex> answerLock(state.answerMutex);
            accepted = state.mergeResult;
            state.mergeResult = false;
        }
        if (!accepted)
        {
            DisplayAccountSelectionWindow(active, other);
            mergeAwait(&MergeProfileState::accountSelectionInProgress, "account selection");
            Profile chosen;
            {
                std::lock_guard<std::mutex> answerLock(state.answerMutex);
                chosen = state.accountSelectionresult;
                state.accountSelectionresult.reset();
            }
            if (chosen != other)
                chosen = active;
            const Profile dropped = chosen == other ? active : other;
            state.activeFedId = chosen;
            if (chosen)
                mergeDeclineAll(dropped, chosen->fedId);
            StoreFederatedId(state.activeFedId);
            continue;
        }
        if (mergePreference(MSDK_USER_PROFILE_URL).empty())
        {
            Common_LogT(kMergeTag, MSDK_LOG_ERROR, "[Userprofile] profile url not found in the local database");
            continue;
        }
        std::string answer;
        if (!mergeSend({{"action", "merge"},
                        {"viruzoz_access_token1", active && active->hasToken ? active->accessToken : ""},
                        {"viruzoz_access_token2", other->hasToken ? other->accessToken : ""}},
                       answer))
        {
            Common_LogT(kMergeTag, MSDK_LOG_TRACE,
                        "[UserProfile] Unable to merge, no internet connection. Accounts will be merged later");
            continue;
        }
        json_value* root = Social::ParseJson(answer.c_str());
        if (root == nullptr || root->type != json_object)
        {
            Common_LogT(kMergeTag, MSDK_LOG_ERROR, "[USserProfile] Merge failed. Error while parsing json result");
            if (root)
                json_value_free(root);
            continue;
        }
        if (const char* survivor = Social::JsonText(Social::JsonMember(root, "federated_id")))
        {
            const Profile keep = active && active->fedId == survivor ? active : other;
            const Profile gone = keep == active ? other : active;
            if (gone)
                for (const auto& account : gone->accounts)
                    keep->setAccount(account.first, account.second);
            state.activeFedId = keep;
            StoreFederatedId(keep);
        }
        if (const char* error = Social::JsonText(Social::JsonMember(root, "error")))
            Common_LogT(kMergeTag, MSDK_LOG_ERROR, "[UserProfile] Error while merging accounts : %s", error);
        if (const char* reason = Social::JsonText(Social::JsonMember(root, "reason")))
            Common_LogT(kMergeTag, MSDK_LOG_ERROR, "[UserProfile] Error while merging accounts, reason : %s", reason);
        json_value_free(root);
    }
    Common_LogT(kMergeTag, MSDK_LOG_TRACE, "Leave MergeProfile::ResolveWithSocialNetwork");
}

void UnRegisterNetwork(msdk_Service network)
{
    MergeProfileState& state = mergeState();
    CriticalSectionLock lock(state.lock);
    Common_LogT(kMergeTag, MSDK_LOG_TRACE, "Enter MergeProfile::UnRegisterNetwork(%s)", msdk_NetworkId_string(network));
    Profile active = state.activeFedId;
    if (active && active->accounts.count(network))
    {
        if (active->accounts.size() == 1)
        {
            if (state.deviceFedId && !state.deviceFedId->fedId.empty())
            {
                Common_LogT(kMergeTag, MSDK_LOG_DEBUG, "[UserProfile] devicefedId : %s",
                            state.deviceFedId->fedId.c_str());
                Common_LogT(kMergeTag, MSDK_LOG_DEBUG, "[UserProfile] activefedId : %s", active->fedId.c_str());
                if (state.deviceFedId->fedId != active->fedId)
                {
                    DisplayUnRegisterWindow(active);
                    mergeAwait(&MergeProfileState::unregisterAccountInProgress, "unregister");
                    state.activeFedId = state.deviceFedId;
                    StoreFederatedId(state.activeFedId);
                }
            }
        }
        else
        {
            UserInfo_Release(active->accounts[network]);
            active->accounts.erase(network);
            StoreFederatedId(active);
        }
    }
    Common_LogT(kMergeTag, MSDK_LOG_TRACE, "Leave MergeProfile::UnRegisterNetwork");
}

namespace
{
// Keeps the summaries of the open window alive until the next one opens.
std::vector<msdk_ProfileSummary*>& mergeOpenSummaries()
{
    static std::vector<msdk_ProfileSummary*>& summaries = *new std::vector<msdk_ProfileSummary*>;
    return summaries;
}

void mergeReplaceSummaries(std::initializer_list<msdk_ProfileSummary*> next)
{
    for (msdk_ProfileSummary* summary : mergeOpenSummaries())
        mergeFreeSummary(summary);
    mergeOpenSummaries().assign(next);
}

// With no window table registered nothing is shown: the answer is taken at
// once as "keep the active profile, refuse the merge".
bool mergeWindowsShown()
{
    std::lock_guard<std::mutex> lock(mergeState().answerMutex);
    return mergeState().windowsRegistered;
}
} // namespace

void DisplayMergeWindow(const Profile& current, const Profile& other)
{
    mergeLogSummary("currentProfile", current);
    mergeLogSummary("newProfile", other);
    msdk_MergeInterface* windows = UserProfileManager::Instance().mergeInterface.load();
    if (!mergeWindowsShown() || windows == nullptr || windows->DisplayMergeWindow == nullptr)
    {
        std::lock_guard<std::mutex> lock(mergeState().answerMutex);
        mergeState().mergeResult = false;
        mergeState().mergeInProgress = false;
        return;
    }
    mergeSetFlag(&MergeProfileState::mergeInProgress, true);
    msdk_ProfileSummary* first = mergeSummary(current);
    msdk_ProfileSummary* second = mergeSummary(other);
    mergeReplaceSummaries({first, second});
    windows->DisplayMergeWindow(first, second);
}

void DisplayAccountSelectionWindow(const Profile& current, const Profile& other)
{
    Common_LogT(kMergeTag, MSDK_LOG_TRACE, "Enter MergeProfile::DisplayAccountSelectionWindow(fed1, fed2)");
    MergeProfileState& state = mergeState();
    state.pendingFedId1 = current;
    state.pendingFedId2 = other;
    mergeLogSummary("currentProfile", current);
    mergeLogSummary("newProfile", other);
    msdk_MergeInterface* windows = UserProfileManager::Instance().mergeInterface.load();
    if (!mergeWindowsShown() || windows == nullptr || windows->DisplayAccountSelectionWindow == nullptr)
    {
        std::lock_guard<std::mutex> lock(state.answerMutex);
        state.accountSelectionresult = current;
        state.accountSelectionInProgress = false;
    }
    else
    {
        mergeSetFlag(&MergeProfileState::accountSelectionInProgress, true);
        msdk_ProfileSummary* first = mergeSummary(current);
        msdk_ProfileSummary* second = mergeSummary(other);
        mergeReplaceSummaries({first, second});
        windows->DisplayAccountSelectionWindow(first, second);
    }
    Common_LogT(kMergeTag, MSDK_LOG_TRACE, "Leave MergeProfile::DisplayAccountSelectionWindow");
}

void DisplayUnRegisterWindow(const Profile& profile)
{
    msdk_MergeInterface* windows = UserProfileManager::Instance().mergeInterface.load();
    if (!mergeWindowsShown() || windows == nullptr || windows->DisplayUnRegisterWindow == nullptr)
    {
        mergeSetFlag(&MergeProfileState::unregisterAccountInProgress, false);
        return;
    }
    mergeSetFlag(&MergeProfileState::unregisterAccountInProgress, true);
    msdk_ProfileSummary* summary = mergeSummary(profile);
    mergeReplaceSummaries({summary});
    windows->DisplayUnRegisterWindow(summary);
}

bool ActiveCredentials(std::string& fedId, std::string& token, bool& hasToken)
{
    Profile active = ActiveProfile();
    fedId = active ? active->fedId : std::string();
    hasToken = active && active->hasToken;
    token = hasToken ? active->accessToken : std::string();
    return active != nullptr;
}

Profile ActiveProfile()
{
    CriticalSectionLock lock(mergeState().lock);
    return mergeState().activeFedId;
}

Profile DeviceProfile()
{
    CriticalSectionLock lock(mergeState().lock);
    return mergeState().deviceFedId;
}

Profile StoredProfile()
{
    CriticalSectionLock lock(mergeState().lock);
    return mergeState().storedFedId;
}

void AnswerMerge(bool accept)
{
    {
        std::lock_guard<std::mutex> lock(mergeState().answerMutex);
        mergeState().mergeResult = accept;
        mergeState().mergeInProgress = false;
    }
    mergeState().answered.notify_all();
}

void AnswerAccountSelection(const char* fedId)
{
    MergeProfileState& state = mergeState();
    {
        std::lock_guard<std::mutex> lock(state.answerMutex);
        state.accountSelectionresult = state.pendingFedId1;
        if (fedId && state.pendingFedId2 && state.pendingFedId2->fedId == fedId)
            state.accountSelectionresult = state.pendingFedId2;
        state.accountSelectionInProgress = false;
    }
    state.answered.notify_all();
}

void AnswerUnRegister()
{
    mergeSetFlag(&MergeProfileState::unregisterAccountInProgress, false);
    mergeState().answered.notify_all();
}

void SetGameCenterIdentitySource(msdk_GameCenterIdentitySource source)
{
    g_mergeIdentitySource = source;
}

void SetWindowsRegistered(bool registered)
{
    std::lock_guard<std::mutex> lock(mergeState().answerMutex);
    mergeState().windowsRegistered = registered;
}

void ResetForTests()
{
    MergeProfileState& state = mergeState();
    {
        CriticalSectionLock lock(state.lock);
        state.deviceFedId.reset();
        state.storedFedId.reset();
        state.activeFedId.reset();
        state.pendingFedId1.reset();
        state.pendingFedId2.reset();
    }
    {
        std::lock_guard<std::mutex> lock(state.answerMutex);
        state.mergeInProgress = state.accountSelectionInProgress = state.unregisterAccountInProgress = false;
        state.mergeResult = false;
        state.accountSelectionresult.reset();
    }
    state.autoConnected.clear();
    std::lock_guard<std::mutex> lock(state.networksMutex);
    for (auto& entry : state.connectedSocialNetworks)
        UserInfo_Release(entry.second.first);
    state.connectedSocialNetworks.clear();
}
} // namespace MergeProfile
} // namespace MobileSDKAPI
