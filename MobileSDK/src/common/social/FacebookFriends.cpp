#include "common/IdManager.h"
#include "common/Init.h"
#include "common/SDKLog.h"
#include "common/SDKMemory.h"
#include "common/SDKThread.h"
#include "common/social/FacebookBinding.h"
#include "common/social/SocialAnswers.h"
#include "common/social/SocialConnection.h"
#include "common/social/SocialSupport.h"
#include "common/social/UserProfileManager.h"

#include <atomic>
#include <cstring>
#include <map>
#include <mutex>

namespace SocialLoginClient = ZOR::SocialLoginClient;

namespace MobileSDKAPI
{
namespace FacebookBinding
{
std::atomic<msdk_Status> _friendsStatus{MSDK_NOT_ALLOCATED};
std::atomic<Array_msdk_UserInfo*> _friends{nullptr};
// One friends fetch at a time: a newer one replaces (and frees) the list the
// previous one is still filling.
std::mutex _friendsFetchMutex;
std::atomic<msdk_Status> _achievementStatus{MSDK_NOT_ALLOCATED};
Array_msdk_UserAchievement* _gameAchievements = nullptr;
Array_msdk_UserAchievement* _userAchievements = nullptr;
Array_msdk_UserAchievement* _friendAchievements = nullptr;
Array_msdk_UserAchievement* _currentAchievements = nullptr;
int32_t _currentAchievementRetrieve = 0;
IdManager& _idManager = *new IdManager;
std::map<signed char, msdk_Status> _updateAchievementStatus;
std::map<signed char, msdk_Result> _updateAchievementResult;

// Guards the achievement lists and the update maps.
std::mutex& FacebookAchievementMutex()
{
    static std::mutex& mutex = *new std::mutex;
    return mutex;
}

namespace
{
void facebookFriendsFree(Array_msdk_UserInfo* list)
{
    SocialAnswers::FreeFriends(list);
}

// Appends the answer's first "data" page to the list.
void facebookFriendsAppend(Array_msdk_UserInfo* list, const std::string& body, uint32_t friendType)
{
    SocialAnswers::FacebookFriends(list, body, friendType);
}

void facebookAchievementsFree(Array_msdk_UserAchievement* list)
{
    if (list == nullptr)
        return;
    for (uint32_t i = 0; i < list->count; ++i)
    {
        msdk_UserAchievement& entry = list->values[i];
        UserAchievement_FreeTexts(&entry);
        UserInfo_Release(entry.owner);
    }
    msdk_Free(list->values);
    msdk_Free(list);
}

Array_msdk_UserAchievement*& facebookAchievementsOfKind(int kind)
{
    static Array_msdk_UserAchievement* none = nullptr;
    none = nullptr;
    switch (kind)
    {
    case 1:
        return _gameAchievements;
    case 2:
        return _userAchievements;
    case 3:
        return _friendAchievements;
    default:
        return none;
    }
}

void facebookFetchAchievements(const std::string& ids, int kind, const char* errorFormat)
{
    StartGraph("/achievements?ids=[" + ids + "]&fields=data,url,title", {}, nullptr,
               [kind, errorFormat](const GraphAnswer& answer)
               {
                   if (answer.error || !answer.completed)
                   {
                       Common_Log(MSDK_LOG_ERROR, errorFormat, answer.errorText.c_str());
                       _achievementStatus = MSDK_ENDED;
                       return;
                   }
                   json_value* root = Social::ParseJson(answer.body.c_str());
                   Facebook_CallAchievements_parseResult(root, kind);
                   if (root)
                       json_value_free(root);
               });
}

void facebookSetUpdate(signed char id, msdk_Status status, msdk_Result result)
{
    std::lock_guard<std::mutex> lock(FacebookAchievementMutex());
    _updateAchievementResult[id] = result;
    _updateAchievementStatus[id] = status;
}
} // namespace

Array_msdk_UserInfo* Friends()
{
    return _friends.load();
}

void Facebook_CallAchievements_parseResult(const json_value* response, int kind)
{
    std::lock_guard<std::mutex> lock(FacebookAchievementMutex());
    Array_msdk_UserAchievement*& target = facebookAchievementsOfKind(kind);
    if (kind < 1 || kind > 3)
        Common_Log(MSDK_LOG_ERROR, "Error in parse Facebook_CallAchievements_parseResult");
    _currentAchievements = target;
    _currentAchievementRetrieve = kind;
    if (response && response->type == json_object && kind >= 1 && kind <= 3)
    {
        for (unsigned int k = 0; k < response->u.object.length; ++k)
        {
            const char* key = response->u.object.values[k].name;
            const json_value* data = Social::JsonMember(response->u.object.values[k].value, "data");
            std::vector<const json_value*> entries;
            for (unsigned int i = 0; data && data->type == json_array && i < data->u.array.length; ++i)
            {
                const json_value* element = data->u.array.values[i];
                // An element without its achievement object would give a
                // record with nothing in it: it is skipped.
                if (kind == 1)
                    entries.push_back(element);
                else if (const json_value* achievement =
                             Social::JsonMember(Social::JsonMember(element, "data"), "achievement"))
                    entries.push_back(achievement);
            }
            // An answered id makes the list even without entries: a game
            // without achievements reads an empty list, not a failed fetch.
            if (_currentAchievements == nullptr)
                _currentAchievements =
                    static_cast<Array_msdk_UserAchievement*>(msdk_Alloc(sizeof(Array_msdk_UserAchievement)));
            if (_currentAchievements == nullptr)
                break;
            if (entries.empty())
                continue;
            auto* grown = static_cast<msdk_UserAchievement*>(
                msdk_Realloc(_currentAchievements->values,
                             sizeof(msdk_UserAchievement) * (_currentAchievements->count + entries.size())));
            if (grown == nullptr)
                break;
            _currentAchievements->values = grown;
            for (const json_value* entry : entries)
            {
                msdk_UserAchievement& record = _currentAchievements->values[_currentAchievements->count++];
                std::memset(&record, 0, sizeof record);
                record.identifier = Social::JsonCopyText(Social::JsonMember(entry, "id"));
                record.title = Social::JsonCopyText(Social::JsonMember(entry, "title"));
                record.url = Social::JsonCopyText(Social::JsonMember(entry, "url"));
                record.network = MSDK_FACEBOOK;
                if (kind == 3)
                {
                    record.owner = UserInfo_Create();
                    if (record.owner)
                    {
                        record.owner->userId = Social::CopyText(key);
                        if (Array_msdk_UserInfo* friends = _friends.load())
                            for (uint32_t f = 0; f < friends->count; ++f)
                                if (friends->values[f].userId && std::strcmp(friends->values[f].userId, key) == 0)
                                    UserInfo_CopyUserInfo(&friends->values[f], record.owner);
                    }
                }
            }
        }
    }
    target = _currentAchievements;
    _achievementStatus = MSDK_ENDED;
}
} // namespace FacebookBinding
} // namespace MobileSDKAPI

using namespace MobileSDKAPI;
using namespace MobileSDKAPI::FacebookBinding;

void Facebook_CallFriendsList()
{
    Common_Log(MSDK_LOG_DEBUG, "[Facebook] Enter Facebook_CallFriendsList");
    // In progress from the call on: a caller polling at once never reads the
    // previous fetch's end.
    _friendsStatus = MSDK_IN_PROGRESS;
    Social::RunInBackground(
        []
        {
            std::lock_guard<std::mutex> fetching(_friendsFetchMutex);
            if (!SocialLoginClient::hasCurrentToken())
            {
                _friendsStatus = MSDK_ENDED;
                Common_Log(MSDK_LOG_DEBUG, "Facebook user not connected");
                return;
            }
            _friendsStatus = MSDK_IN_PROGRESS;
            if (!SocialLoginClient::tokenHasPermission("user_friends"))
            {
                _friendsStatus = MSDK_ENDED;
                Common_Log(MSDK_LOG_DEBUG, "Facebook missing user_friends permission");
                return;
            }
            auto* list = static_cast<Array_msdk_UserInfo*>(msdk_Alloc(sizeof(Array_msdk_UserInfo)));
            facebookFriendsFree(_friends.exchange(list));
            Common_Log(MSDK_LOG_DEBUG, "[Facebook][Friends] Before sending request");
            const GraphAnswer playing = RunGraph("/me/friends?fields=id,name,birthday,email,gender", {}, nullptr);
            Common_Log(MSDK_LOG_DEBUG, "Friends : CALLBACK retrieved");
            if (!playing.completed || playing.error)
            {
                Common_Log(MSDK_LOG_DEBUG, "Friends : CALLBACK error");
                Common_Log(MSDK_LOG_ERROR, "Facebook error retieving friends : %s", playing.errorText.c_str());
                _friendsStatus = MSDK_ENDED;
                return;
            }
            Common_Log(MSDK_LOG_DEBUG, "Friends : CALLBACK no error");
            facebookFriendsAppend(list, playing.body, 0);
            Common_Log(MSDK_LOG_DEBUG, "[Facebook][Friends] Playing friends got");
            Common_Log(MSDK_LOG_DEBUG, "[Facebook][Friends] Get invitable friends");
            const GraphAnswer invitable =
                RunGraph("/me/invitable_friends?fields=id,name,birthday,email,gender", {}, nullptr);
            Common_Log(MSDK_LOG_DEBUG, "Friends invitable : CALLBACK retrieved");
            if (invitable.completed && !invitable.error)
                facebookFriendsAppend(list, invitable.body, 1);
            else
                Common_Log(MSDK_LOG_ERROR, "Facebook error retieving friends : %s", invitable.errorText.c_str());
            _friendsStatus = MSDK_ENDED;
            Common_Log(MSDK_LOG_DEBUG, "[Facebook][Friends] Get friends : request ended");
        });
}

msdk_Status Facebook_StatusFriendsList()
{
    return _friendsStatus;
}

Array_msdk_UserInfo* Facebook_ResultFriendsList()
{
    return _friends.load();
}

void Facebook_ReleaseFriendsList()
{
    _friendsStatus = MSDK_NOT_ALLOCATED;
}

signed char Facebook_CallUpdateAchievement(const msdk_UserAchievement* achievement)
{
    const signed char id = _idManager.GetNextId();
    if (!SocialLoginClient::hasCurrentToken())
    {
        Common_Log(MSDK_LOG_ERROR, "Error : user not connected");
        facebookSetUpdate(id, MSDK_ENDED, MSDK_NETWORK_NOT_CONNECTED);
        return id;
    }
    if (achievement == nullptr)
    {
        Common_Log(MSDK_LOG_ERROR, "Error : no ach to update");
        facebookSetUpdate(id, MSDK_ENDED, MSDK_BAD_PARAMETER);
        return id;
    }
    facebookSetUpdate(id, MSDK_IN_PROGRESS, MSDK_REQUEST_NOT_ENDED);
    const std::string url = achievement->url ? achievement->url : "";
    if (achievement->percentComplete == 100)
    {
        // The dialog is shown from the main thread; its answer ends the
        // request there, so nothing waits on the caller's thread.
        Social::RunOnMainThread(
            [id, url]
            {
                SocialLoginClient::DialogContent content;
                content.kind = "opengraph";
                content.fields = {{"action_type", "games.achieves"}, {"achievement", url}, {"preview", "achievement"}};
                if (!SocialLoginClient::canShowDialog())
                {
                    Common_Log(MSDK_LOG_ERROR, "Error : %s", SocialLoginClient::validateDialog().c_str());
                    facebookSetUpdate(id, MSDK_ENDED, MSDK_UNKNOW_ERROR);
                    return;
                }
                SocialLoginClient::showDialog(
                    content,
                    [id](int32_t result, const auto&)
                    {
                        facebookSetUpdate(id, MSDK_ENDED,
                                          result == 0 ? MSDK_SUCCESS
                                                      : (result == 1 ? MSDK_USER_CANCEL : MSDK_UNKNOW_ERROR));
                    });
            });
        // A dialog nobody answers ends the request after the wait limit.
        Social::RunInBackground(
            [id]
            {
                const unsigned int limit = Social::s_waitTimeoutMs.load();
                for (unsigned int waited = 0; waited < limit; waited += 20)
                {
                    if (Facebook_StatusUpdateAchievement(id) != MSDK_IN_PROGRESS)
                        return;
                    MiliSleep(20);
                }
                std::lock_guard<std::mutex> lock(FacebookAchievementMutex());
                auto it = _updateAchievementStatus.find(id);
                if (it != _updateAchievementStatus.end() && it->second == MSDK_IN_PROGRESS)
                {
                    _updateAchievementResult[id] = MSDK_TIMEOUT;
                    it->second = MSDK_ENDED;
                }
            });
        return id;
    }
    StartGraph("/me/achievements", {{"achievement", url}}, "DELETE",
               [id](const GraphAnswer& answer)
               {
                   if (answer.error)
                   {
                       Common_Log(MSDK_LOG_ERROR, "error : %s", answer.errorText.c_str());
                       facebookSetUpdate(id, MSDK_ENDED, MSDK_UNKNOW_ERROR);
                   }
                   else
                       facebookSetUpdate(id, MSDK_ENDED, MSDK_SUCCESS);
               });
    return id;
}

msdk_Status Facebook_StatusUpdateAchievement(signed char id)
{
    std::lock_guard<std::mutex> lock(FacebookAchievementMutex());
    return _updateAchievementStatus[id];
}

msdk_Result Facebook_ResultUpdateAchievement(signed char id)
{
    std::lock_guard<std::mutex> lock(FacebookAchievementMutex());
    return _updateAchievementResult[id];
}

void Facebook_ReleaseUpdateAchievement(signed char id)
{
    {
        std::lock_guard<std::mutex> lock(FacebookAchievementMutex());
        _updateAchievementStatus.erase(id);
        _updateAchievementResult.erase(id);
    }
    _idManager.FreeId(id);
}

void Facebook_CallGameAchievements()
{
    std::string appId;
    Init::s_ProductPreferences.GetValue(MSDK_FACEBOOK_APP_ID, appId);
    facebookFetchAchievements(appId, 1, "msdk_facebookAchievement_getImpl : ERROR : %s");
}

void Facebook_CallUserAchievements()
{
    msdk_UserInfo* me = MyInfo();
    facebookFetchAchievements(Social::EscapeComponent(me && me->userId ? me->userId : ""), 2,
                              "Facebook_CallUserAchievements : ERROR : %s");
}

void Facebook_CallFriendsAchievements(const Array_msdk_UserInfo* friends)
{
    if (friends == nullptr || friends->count == 0 || friends->values == nullptr)
    {
        Common_Log(MSDK_LOG_ERROR, "msdk_facebookAchievement_getImpl : ERROR : bad parameters : missing friends");
        _achievementStatus = MSDK_ENDED;
        return;
    }
    std::string ids;
    for (uint32_t i = 0; i < friends->count; ++i)
    {
        if (friends->values[i].friendType != 0)
            continue;
        if (!ids.empty())
            ids += ',';
        ids += Social::EscapeComponent(friends->values[i].userId);
    }
    facebookFetchAchievements(ids, 3, "msdk_facebookAchievement_getImpl : ERROR : %s");
}

msdk_Status Facebook_StatusAchievements()
{
    return _achievementStatus;
}

Array_msdk_UserAchievement* Facebook_ResultAchievements()
{
    std::lock_guard<std::mutex> lock(FacebookAchievementMutex());
    Array_msdk_UserAchievement* list = facebookAchievementsOfKind(_currentAchievementRetrieve);
    if (list == nullptr)
        Common_Log(MSDK_LOG_ERROR, "No pending achievement request");
    return list;
}

void Facebook_ReleaseAchievements()
{
    std::lock_guard<std::mutex> lock(FacebookAchievementMutex());
    Array_msdk_UserAchievement*& list = facebookAchievementsOfKind(_currentAchievementRetrieve);
    facebookAchievementsFree(list);
    list = nullptr;
    _currentAchievements = nullptr;
    _achievementStatus = MSDK_NOT_ALLOCATED;
    _currentAchievementRetrieve = 0;
}

void Facebook_ShowCompletionBanner(char) {}

// --- Friends-list front ---

void FriendList_CallFriendsList(msdk_Service service)
{
    Common_Log(MSDK_LOG_TRACE, "Enter FriendList_CallFriendsList(%s)", msdk_NetworkId_string(service));
    msdk_SocialNetwork* network = FindSocialNetwork(service);
    if (network == nullptr)
        Common_Log(MSDK_LOG_ERROR, "FriendList_CallFriendsList reach network [%d] not available on that platform.",
                   static_cast<int>(service));
    else if (network->friends == nullptr || network->friends->CallFriendsList == nullptr)
        Common_Log(MSDK_LOG_WARNING, "FriendList_CallFriendsList network [%d] doesn't support: CallConnection",
                   static_cast<int>(service));
    else
        UserProfileManager::Instance().CallFriendsList(network->friends);
    Common_Log(MSDK_LOG_TRACE, "Leave FriendList_CallFriendsList");
}

msdk_Status FriendList_StatusFriendsList(msdk_Service service)
{
    msdk_SocialNetwork* network = FindSocialNetwork(service);
    if (network == nullptr || network->friends == nullptr || network->friends->StatusFriendsList == nullptr)
    {
        Common_Log(MSDK_LOG_ERROR, "FriendList_StatusFriendsList reach network [%d] not available on that platform.",
                   static_cast<int>(service));
        return MSDK_ENDED;
    }
    return UserProfileManager::Instance().StatusFriendsList(network->friends);
}

Array_msdk_UserInfo* FriendList_ResultFriendsList(msdk_Service service)
{
    msdk_SocialNetwork* network = FindSocialNetwork(service);
    if (network == nullptr || network->friends == nullptr || network->friends->ResultFriendsList == nullptr)
    {
        Common_Log(MSDK_LOG_ERROR, "FriendList_ResultFriendsList reach network [%d] not available on that platform.",
                   static_cast<int>(service));
        return nullptr;
    }
    return UserProfileManager::Instance().ResultFriendsList(network->friends);
}

void FriendList_ReleaseFriendsList(msdk_Service service)
{
    msdk_SocialNetwork* network = FindSocialNetwork(service);
    if (network == nullptr || network->friends == nullptr)
        Common_Log(MSDK_LOG_ERROR, "FriendList_ReleaseFriendsList reach network [%d] not available on that platform.",
                   static_cast<int>(service));
    else
        UserProfileManager::Instance().ReleaseFriendsList(network->friends);
    Common_Log(MSDK_LOG_TRACE, "Leave FriendList_ReleaseFriendsList");
}

namespace MobileSDKAPI
{
void SocialAnswers::FreeFriends(Array_msdk_UserInfo* list)
{
    if (list == nullptr)
        return;
    for (uint32_t i = 0; i < list->count; ++i)
        UserInfo_FreeTexts(&list->values[i]);
    msdk_Free(list->values);
    msdk_Free(list);
}

void SocialAnswers::FacebookFriends(Array_msdk_UserInfo* list, const std::string& body, uint32_t friendType)
{
    json_value* root = Social::ParseJson(body.c_str());
    const json_value* data = Social::JsonMember(root, "data");
    if (data && data->type == json_array && data->u.array.length > 0 && list)
    {
        const uint32_t added = data->u.array.length;
        auto* grown =
            static_cast<msdk_UserInfo*>(msdk_Realloc(list->values, sizeof(msdk_UserInfo) * (list->count + added)));
        if (grown != nullptr)
        {
            list->values = grown;
            for (uint32_t i = 0; i < added; ++i)
            {
                const json_value* entry = data->u.array.values[i];
                msdk_UserInfo& info = list->values[list->count + i];
                UserInfo_Init(&info);
                const json_value* id = Social::JsonMember(entry, "id");
                if (id)
                {
                    info.userId = Social::CopyText(Social::JsonScalarText(id));
                    info.pictureUrl = Social::CopyText(FacebookBinding::PictureUrl(info.userId));
                }
                info.username = Social::JsonCopyText(Social::JsonMember(entry, "name"));
                info.email = Social::JsonCopyText(Social::JsonMember(entry, "email"));
                info.birthday = Social::JsonCopyText(Social::JsonMember(entry, "birthday"));
                const json_value* gender = Social::JsonMember(entry, "gender");
                const char* genderText = Social::JsonText(gender);
                info.gender = gender == nullptr ? 2 : (genderText && std::strcmp(genderText, "male") == 0 ? 0 : 1);
                info.friendType = friendType;
                info.network = MSDK_FACEBOOK;
                info.ageMin = 0;
                info.ageMax = 100;
            }
            list->count += added;
        }
    }
    if (root)
        json_value_free(root);
}
} // namespace MobileSDKAPI
