// Reads arbitrary bytes as the answers of the social services: the account
// service's profile answer, a second-network user record, and an achievement
// list answer of each kind. Linked accounts always carry an id and one of the
// known networks; a list's records are all filled and freed.
#include "FuzzSupport.h"
#include "common/SDKLog.h"
#include "common/social/FacebookBinding.h"
#include "common/social/MergeProfile.h"
#include "common/social/SinaWeibo.h"
#include "common/social/SocialSupport.h"

#include <cstddef>
#include <cstdint>
#include <string>

using ZOR::Fuzz::check;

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
    if (root)
        json_value_free(root);
    return 0;
}
