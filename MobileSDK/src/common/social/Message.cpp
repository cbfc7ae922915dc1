#include "common/social/Message.h"

#include "common/SDKLog.h"
#include "common/SDKMemory.h"
#include "common/social/SocialConnection.h"
#include "common/social/SocialSupport.h"

#include <atomic>

using MobileSDKAPI::Social::CopyText;

namespace
{
std::atomic<msdk_Service> WallPostNetwork{MSDK_NOT_A_NETWORK};

template <typename T>
bool messageAppend(T**& array, uint32_t& count, T* value)
{
    auto* grown = static_cast<T**>(msdk_Realloc(array, sizeof(T*) * (count + 1)));
    if (grown == nullptr)
        return false;
    array = grown;
    array[count++] = value;
    return true;
}

void messageFreeTexts(char** texts, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
        msdk_Free(texts[i]);
    msdk_Free(texts);
}
} // namespace

msdk_Message* Message_Create(const char* title, const char* text, const msdk_UserInfo* user)
{
    Common_Log(MSDK_LOG_DEBUG, "Enter Message_Create(p_message, %p)", static_cast<const void*>(user));
    auto* message = static_cast<msdk_Message*>(msdk_Alloc(sizeof(msdk_Message)));
    if (message == nullptr)
        return nullptr;
    if (text)
    {
        Common_Log(MSDK_LOG_DEBUG, "[Message][Create] message is %s", text);
        message->text = CopyText(text);
    }
    if (title)
    {
        Common_Log(MSDK_LOG_DEBUG, "[Message][Create] title is %s", title);
        message->title = CopyText(title);
    }
    if (user)
    {
        Common_Log(MSDK_LOG_DEBUG, "[Message][Create] Copy userInfo");
        message->userInfo = UserInfo_Create();
        Common_Log(MSDK_LOG_DEBUG, "[Message][Create] Copy userInfo, userId : ");
        Common_Log(MSDK_LOG_DEBUG, "[Message][Create] Copy userInfo, username : ");
        Common_Log(MSDK_LOG_DEBUG, "[Message][Create] Copy userInfo, federatedId : ");
        UserInfo_CopyUserInfo(user, message->userInfo);
        Common_Log(MSDK_LOG_DEBUG, "[Message][Create] userInfo copied");
    }
    InitExtras(message);
    message->shareType = MSDK_FACEBOOK_LINK;
    Common_Log(MSDK_LOG_DEBUG, "Leave Message_Create: %p", static_cast<void*>(message));
    return message;
}

void InitExtras(msdk_Message* message)
{
    if (message == nullptr || message->extras != nullptr)
        return;
    message->extras = static_cast<msdk_MessageExtras*>(msdk_Alloc(sizeof(msdk_MessageExtras)));
    if (message->extras)
        message->extras->useDialog = 1;
}

void Message_AddLink(msdk_Message* message, const char* url)
{
    Common_Log(MSDK_LOG_DEBUG, "Enter Message_AddLink(p_message, %s)", url ? url : "NULL");
    if (message == nullptr)
    {
        Common_Log(MSDK_LOG_ERROR, "Your message is NULL");
        return;
    }
    InitExtras(message);
    auto* link = static_cast<msdk_MessageLink*>(msdk_Alloc(sizeof(msdk_MessageLink)));
    if (link == nullptr || message->extras == nullptr)
    {
        msdk_Free(link);
        return;
    }
    if (url)
        link->url = CopyText(url);
    else
        Common_Log(MSDK_LOG_ERROR, "Your link is NULL");
    if (!messageAppend(message->extras->links, message->extras->linkCount, link))
        msdk_Free(link);
    Common_Log(MSDK_LOG_DEBUG, "Leave Message_AddLink");
}

void Message_AddLinkFacebook(msdk_Message* message, const char* name, const char* caption, const char* description)
{
    Common_Log(MSDK_LOG_DEBUG, "Enter Message_AddLinkFacebook(p_message, %s, p_linkCaption, p_linkDescription)",
               name ? name : "NULL");
    if (message == nullptr)
        Common_Log(MSDK_LOG_ERROR, "Your message is NULL");
    else if (message->extras == nullptr || message->extras->linkCount == 0)
        Common_Log(MSDK_LOG_ERROR, "You need to call AddLink before calling AddLinkFacebook.");
    else
    {
        msdk_MessageLink* link = message->extras->links[message->extras->linkCount - 1];
        if (name)
        {
            msdk_Free(link->name);
            link->name = CopyText(name);
        }
        if (caption)
        {
            msdk_Free(link->caption);
            link->caption = CopyText(caption);
        }
        if (description)
        {
            msdk_Free(link->description);
            link->description = CopyText(description);
        }
    }
    Common_Log(MSDK_LOG_DEBUG, "Leave Message_AddLinkFacebook");
}

void Message_AddPicture(msdk_Message* message, const char* path)
{
    Common_Log(MSDK_LOG_DEBUG, "Enter Message_AddPicture(p_message, %s)", path ? path : "NULL");
    if (message && path)
    {
        InitExtras(message);
        char* copy = CopyText(path);
        if (message->extras && copy && messageAppend(message->extras->pictures, message->extras->pictureCount, copy))
            Common_Log(MSDK_LOG_TRACE, "[Message] Picture path is : %s", path);
        else
            msdk_Free(copy);
    }
    Common_Log(MSDK_LOG_DEBUG, "Leave Message_AddPicture");
}

void Message_AddVideo(msdk_Message* message, const char* location)
{
    if (message == nullptr || location == nullptr)
        return;
    InitExtras(message);
    char* copy = CopyText(location);
    if (message->extras == nullptr || copy == nullptr ||
        !messageAppend(message->extras->videos, message->extras->videoCount, copy))
        msdk_Free(copy);
}

void Message_AddShareType(msdk_Message* message, uint32_t type)
{
    if (message)
        message->shareType = type;
}

void Message_UseFacebookDialog(msdk_Message* message, int32_t flag)
{
    if (message == nullptr)
        return;
    InitExtras(message);
    if (message->extras)
        message->extras->useDialog = static_cast<uint32_t>(flag);
}

void Message_Release(msdk_Message* message)
{
    if (message == nullptr)
        return;
    msdk_Free(message->text);
    msdk_Free(message->title);
    UserInfo_Release(message->userInfo);
    if (msdk_MessageExtras* extras = message->extras)
    {
        for (uint32_t i = 0; i < extras->linkCount; ++i)
        {
            msdk_Free(extras->links[i]->url);
            msdk_Free(extras->links[i]->name);
            msdk_Free(extras->links[i]->caption);
            msdk_Free(extras->links[i]->description);
            msdk_Free(extras->links[i]);
        }
        msdk_Free(extras->links);
        for (uint32_t i = 0; i < extras->peopleCount; ++i)
            UserInfo_Release(extras->peopleIds[i]);
        msdk_Free(extras->peopleIds);
        messageFreeTexts(extras->pictures, extras->pictureCount);
        messageFreeTexts(extras->pictureUrls, extras->pictureUrlCount);
        messageFreeTexts(extras->videos, extras->videoCount);
        if (extras->openGraph)
        {
            msdk_Free(extras->openGraph->action);
            msdk_Free(extras->openGraph->object);
            msdk_Free(extras->openGraph);
        }
        msdk_Free(extras);
    }
    msdk_Free(message);
}

void Wall_CallPublish(msdk_Message* message)
{
    Common_Log(MSDK_LOG_TRACE, "Enter Wall_CallPublish(%p)", static_cast<void*>(message));
    MSDK_Internal_Social_Init();
    if (message == nullptr || WallPostNetwork != MSDK_NOT_A_NETWORK)
        Common_Log(MSDK_LOG_WARNING, "Wall_CallPublish other Wall publish request on going. Please release it first !");
    else if (message->userInfo == nullptr)
        Common_Log(MSDK_LOG_WARNING, "Wall_CallPublish recipient is null !!");
    else
    {
        WallPostNetwork = message->userInfo->network;
        msdk_SocialNetwork* network = MobileSDKAPI::FindSocialNetwork(WallPostNetwork);
        if (network == nullptr)
            Common_Log(MSDK_LOG_WARNING, "Wall_CallPublish network not supported on this network %s",
                       msdk_NetworkId_string(WallPostNetwork));
        else if (network->communication == nullptr || network->communication->PostWall == nullptr)
            Common_Log(MSDK_LOG_WARNING, "Wall_CallPublish network  not supported on this network");
        else
            network->communication->PostWall(message);
    }
    Common_Log(MSDK_LOG_TRACE, "Leave Wall_CallPublish");
}

msdk_Status Wall_StatusPublish()
{
    msdk_SocialNetwork* network = MobileSDKAPI::FindSocialNetwork(WallPostNetwork);
    if (network == nullptr)
    {
        Common_Log(MSDK_LOG_WARNING, "Wall_CallPublish network not supported on this network: %s",
                   msdk_NetworkId_string(WallPostNetwork));
        return MSDK_ENDED;
    }
    if (network->communication == nullptr || network->communication->StatusWall == nullptr)
    {
        Common_Log(MSDK_LOG_WARNING, "Wall_CallPublish network not supported on this network");
        return MSDK_ENDED;
    }
    return network->communication->StatusWall();
}

msdk_Result Wall_ResultPublish()
{
    msdk_Result result = MSDK_UNKNOW_ERROR;
    msdk_SocialNetwork* network = MobileSDKAPI::FindSocialNetwork(WallPostNetwork);
    if (network && network->communication && network->communication->ResultWall)
        result = network->communication->ResultWall();
    else if (network)
        Common_Log(MSDK_LOG_WARNING, "Wall_ResultPublish network  not supported on this network");
    Common_LogT("Social", MSDK_LOG_INFO, "[WallPost] Result is : %s", msdk_Result_string(result));
    return result;
}

void Wall_ReleasePublish()
{
    if (WallPostNetwork == MSDK_NOT_A_NETWORK)
    {
        Common_Log(MSDK_LOG_WARNING, "Wall_ResultPublish no on going request to release");
        return;
    }
    msdk_SocialNetwork* network = MobileSDKAPI::FindSocialNetwork(WallPostNetwork);
    if (network && network->communication && network->communication->ReleaseWall)
        network->communication->ReleaseWall();
    else if (network)
        Common_Log(MSDK_LOG_WARNING, "Wall_ReleasePublish network  not supported on this network");
    WallPostNetwork = MSDK_NOT_A_NETWORK;
}
