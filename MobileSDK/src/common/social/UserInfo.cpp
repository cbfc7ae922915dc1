#include "common/SDKLog.h"
#include "common/SDKMemory.h"
#include "common/social/SocialSupport.h"
#include "common/social/SocialTypes.h"

msdk_UserInfo* UserInfo_Create()
{
    auto* info = static_cast<msdk_UserInfo*>(msdk_Alloc(sizeof(msdk_UserInfo)));
    if (info == nullptr)
    {
        Common_Log(MSDK_LOG_ERROR, "please create before init userinfo");
        return nullptr;
    }
    UserInfo_Init(info);
    return info;
}

void UserInfo_Init(msdk_UserInfo* info)
{
    if (info == nullptr)
    {
        Common_Log(MSDK_LOG_ERROR, "please create before init userinfo");
        return;
    }
    info->userId = nullptr;
    info->network = MSDK_NOT_A_NETWORK;
    info->username = nullptr;
    info->pictureUrl = nullptr;
    info->ageMin = 255;
    info->ageMax = 255;
    info->gender = 2;
    info->friendType = 2;
    info->birthday = nullptr;
    info->federatedId = nullptr;
    info->email = nullptr;
}

void UserInfo_FreeTexts(msdk_UserInfo* info)
{
    if (info == nullptr)
        return;
    msdk_Free(info->userId);
    msdk_Free(info->username);
    msdk_Free(info->pictureUrl);
    msdk_Free(info->birthday);
    msdk_Free(info->federatedId);
    msdk_Free(info->email);
}

void UserInfo_Release(msdk_UserInfo* info)
{
    if (info == nullptr)
        return;
    UserInfo_FreeTexts(info);
    msdk_Free(info);
}

void UserAchievement_FreeTexts(msdk_UserAchievement* achievement)
{
    if (achievement == nullptr)
        return;
    for (char** text : {&achievement->identifier, &achievement->title, &achievement->achievedDescription,
                        &achievement->unachievedDescription, &achievement->extraText, &achievement->url})
    {
        msdk_Free(*text);
        *text = nullptr;
    }
}

void UserInfo_CopyUserInfo(const msdk_UserInfo* source, msdk_UserInfo* target)
{
    using MobileSDKAPI::Social::CopyText;
    if (source == nullptr || target == nullptr)
        return;
    if (target->userId == nullptr)
        target->userId = CopyText(source->userId);
    if (target->username == nullptr)
        target->username = CopyText(source->username);
    if (target->pictureUrl == nullptr)
        target->pictureUrl = CopyText(source->pictureUrl);
    if (target->birthday == nullptr)
        target->birthday = CopyText(source->birthday);
    if (target->federatedId == nullptr)
        target->federatedId = CopyText(source->federatedId);
    if (target->email == nullptr)
        target->email = CopyText(source->email);
    target->network = source->network;
    target->ageMin = source->ageMin;
    target->ageMax = source->ageMax;
    target->gender = source->gender;
    target->friendType = source->friendType;
}
