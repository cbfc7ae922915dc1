// Reads arbitrary bytes as the answers of the social services: the account
// service's profile answer, its token refusal and its playing friends, the Facebook friends,
// "me", like, app-request, request-data, score and achievement answers, and
// the Sina Weibo user, uid, post and friends answers. Linked accounts always
// carry an id and one of the known networks; every list's records are
// filled within its count and freed.
#include "FuzzSupport.h"
#include "common/SDKLog.h"
#include "common/SDKMemory.h"
#include "common/social/FacebookBinding.h"
#include "common/social/MergeProfile.h"
#include "common/social/SinaWeibo.h"
#include "common/social/SocialAnswers.h"
#include "common/social/SocialSupport.h"
#include "common/social/UserProfileManager.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

using ZOR::Fuzz::check;
namespace Answers = MobileSDKAPI::SocialAnswers;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ZOR::Fuzz::quietLog();
    Common_SetMinimalLogLvl(MSDK_LOG_NONE);
    if (size > (1u << 20))
        return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const MobileSDKAPI::MergeProfile::Profile profile = MobileSDKAPI::MergeProfile::ParseFederateId(text.c_str());
    if (profile)
        for (const auto& account : profile->accounts)
        {
            check(account.second != nullptr && account.second->userId != nullptr);
            check(account.first == MSDK_FACEBOOK || account.first == MSDK_GAME_CENTER ||
                  account.first == MSDK_GAME_SERVICES);
        }
    (void)Answers::ProfileTokenRefused(text.data(), text.size());
    if (Answers::ProfilePlayingFriends(text.data(), text.size()))
        for (uint32_t i = 0; i < MobileSDKAPI::UserProfileManager::s_friendCount; ++i)
        {
            const auto& server = MobileSDKAPI::UserProfileManager::s_friends[i];
            for (uint32_t k = 0; k < server.accountCount; ++k)
                check(server.accounts[k].network == MSDK_FACEBOOK || server.accounts[k].network == MSDK_GAME_CENTER);
        }
    Answers::FreeProfileFriends();

    json_value* root = MobileSDKAPI::Social::ParseJson(text.data(), text.size());
    msdk_UserInfo* info = UserInfo_Create();
    MobileSDKAPI::SinaWeibo::ParseUserInfo(root, info);
    check(info->network == MSDK_SINA_WEIBO);
    UserInfo_Release(info);
    for (int kind = 1; kind <= 3; ++kind)
    {
        MobileSDKAPI::FacebookBinding::Facebook_CallAchievements_parseResult(root, kind);
        if (const Array_msdk_UserAchievement* list = Facebook_ResultAchievements())
            for (uint32_t i = 0; i < list->count; ++i)
                check(list->values[i].network == MSDK_FACEBOOK && (kind != 3 || list->values[i].owner != nullptr));
        Facebook_ReleaseAchievements();
    }
    // Scores: the whole list, then the window around the player "7".
    for (const bool window : {false, true})
    {
        auto* list = static_cast<Array_msdk_Score*>(msdk_Alloc(sizeof(Array_msdk_Score)));
        check(list != nullptr);
        Answers::FacebookScores(root, window, 5, "app", "7", list);
        check(!window || list->count <= 5);
        Answers::FreeScores(list);
    }
    if (root)
        json_value_free(root);

    // Friends, appended twice to one list.
    auto* friends = static_cast<Array_msdk_UserInfo*>(msdk_Alloc(sizeof(Array_msdk_UserInfo)));
    check(friends != nullptr);
    Answers::FacebookFriends(friends, text, 1);
    const uint32_t once = friends->count;
    Answers::FacebookFriends(friends, text, 2);
    check(friends->count == 2 * once);
    for (uint32_t i = 0; i < friends->count; ++i)
        check(friends->values[i].network == MSDK_FACEBOOK && friends->values[i].friendType == (i < once ? 1u : 2u));
    Answers::FreeFriends(friends);

    if (msdk_UserInfo* me = Answers::FacebookMe(text))
    {
        check(me->network == MSDK_FACEBOOK);
        UserInfo_Release(me);
    }
    const msdk_Result liked = Answers::FacebookLike(text);
    check(liked == MSDK_LIKED || liked == MSDK_NOT_LIKED);

    auto* requests = static_cast<Array_msdk_AppRequest*>(msdk_Alloc(sizeof(Array_msdk_AppRequest)));
    check(requests != nullptr);
    Answers::FacebookAppRequests(text, requests);
    for (uint32_t i = 0; i < requests->count; ++i)
        check(requests->values[i].actionType <= 3);
    Answers::FreeAppRequests(requests);

    Array_msdk_key_value pairs{};
    Answers::FacebookRequestData(text.data(), text.size(), pairs);
    check(pairs.count == 0 || pairs.values != nullptr);
    Answers::FreePairs(pairs);

    (void)Answers::WeiboUid(text);
    const msdk_Result posted = Answers::WeiboPostResult(text.data(), text.size());
    check(posted == MSDK_SUCCESS || posted == MSDK_NETWORK_ERROR);
    auto* weiboFriends = static_cast<Array_msdk_UserInfo*>(msdk_Alloc(sizeof(Array_msdk_UserInfo)));
    check(weiboFriends != nullptr);
    Answers::WeiboFriends(text, weiboFriends);
    for (uint32_t i = 0; i < weiboFriends->count; ++i)
        check(weiboFriends->values[i].network == MSDK_SINA_WEIBO);
    Answers::FreeFriends(weiboFriends);
    return 0;
}
