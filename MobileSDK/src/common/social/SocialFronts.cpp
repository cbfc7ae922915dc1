#include "common/social/SocialFronts.h"

#include "common/RequestPool.h"
#include "common/SDKLog.h"
#include "common/SDKMemory.h"
#include "common/social/SocialConnection.h"
#include "common/social/SocialSupport.h"

#include <atomic>

namespace MobileSDKAPI
{
namespace Invitation
{
std::atomic<msdk_InvitationRequest*> currentRequest{nullptr};
}
namespace Achievement
{
RequestPool<msdk_SocialRequestParam, (msdk_RequestType)7>& updateAchievementPool =
    *new RequestPool<msdk_SocialRequestParam, (msdk_RequestType)7>(20);
}
} // namespace MobileSDKAPI

using namespace MobileSDKAPI;

namespace
{
msdk_CommunicationInterface* frontsCommunication(msdk_Service network, const char* function, const char* entry,
                                                 bool present(const msdk_CommunicationInterface*))
{
    msdk_SocialNetwork* record = FindSocialNetwork(network);
    if (record == nullptr)
    {
        Common_Log(MSDK_LOG_ERROR, "%s reach network [%s] not available on that platform.", function,
                   msdk_NetworkId_string(network));
        return nullptr;
    }
    if (record->communication == nullptr || !present(record->communication))
    {
        Common_Log(MSDK_LOG_WARNING, "%s network [%s] doesn't support: %s", function, msdk_NetworkId_string(network),
                   entry);
        return nullptr;
    }
    return record->communication;
}

msdk_AchievementInterface* frontsAchievements(msdk_Service network)
{
    msdk_SocialNetwork* record = FindSocialNetwork(network);
    return record ? record->achievements : nullptr;
}
} // namespace

msdk_InvitationRequest* Invitation_CreateRequest(msdk_Service network, const char* title, const char* message)
{
    auto* handle = static_cast<msdk_InvitationRequest*>(msdk_Alloc(sizeof(msdk_InvitationRequest)));
    if (handle == nullptr)
        return nullptr;
    *handle = static_cast<msdk_InvitationRecord*>(msdk_Alloc(sizeof(msdk_InvitationRecord)));
    if (*handle == nullptr)
    {
        msdk_Free(handle);
        return nullptr;
    }
    (*handle)->network = network;
    (*handle)->title = Social::CopyText(title);
    (*handle)->message = Social::CopyText(message);
    return handle;
}

void Invitation_AddRecipient(msdk_InvitationRequest* request, const msdk_UserInfo* user)
{
    if (request == nullptr || *request == nullptr || user == nullptr)
        return;
    msdk_InvitationRecord* record = *request;
    auto* grown = static_cast<msdk_UserInfo**>(
        msdk_Realloc(record->recipients, sizeof(msdk_UserInfo*) * (record->recipientCount + 1)));
    if (grown == nullptr)
        return;
    record->recipients = grown;
    msdk_UserInfo* copy = UserInfo_Create();
    UserInfo_CopyUserInfo(user, copy);
    record->recipients[record->recipientCount++] = copy;
}

void Invitation_CallSendRequest(msdk_InvitationRequest* request)
{
    Invitation::currentRequest = request;
    Common_Log(MSDK_LOG_TRACE, "Enter Invitation_CallSendRequest");
    if (request != nullptr && *request != nullptr)
    {
        const msdk_Service network = (*request)->network;
        if (FindSocialNetwork(network) == nullptr)
            Common_Log(MSDK_LOG_ERROR, "Invitation_CallSendRequestreach network [%s] not available on that platform.",
                       msdk_NetworkId_string(network));
        else if (msdk_CommunicationInterface* table = frontsCommunication(
                     network, "Invitation_CallSendRequest", "CallSendRequest",
                     [](const msdk_CommunicationInterface* t) { return t->CallSendRequest != nullptr; }))
            table->CallSendRequest(request);
    }
    Common_Log(MSDK_LOG_TRACE, "Leave Invitation_CallSendRequest");
}

msdk_Status Invitation_StatusSendRequest()
{
    msdk_InvitationRequest* request = Invitation::currentRequest;
    if (request == nullptr || *request == nullptr)
        return MSDK_ENDED;
    msdk_CommunicationInterface* table =
        frontsCommunication((*request)->network, "Invitation_StatusSendRequest", "StatusSendRequest",
                            [](const msdk_CommunicationInterface* t) { return t->StatusSendRequest != nullptr; });
    return table ? table->StatusSendRequest() : MSDK_ENDED;
}

msdk_SendRequestResult* Invitation_ResultSendRequest()
{
    msdk_InvitationRequest* request = Invitation::currentRequest;
    if (request == nullptr || *request == nullptr)
        return nullptr;
    msdk_CommunicationInterface* table =
        frontsCommunication((*request)->network, "Invitation_ResultSendRequest", "ResultSendRequest",
                            [](const msdk_CommunicationInterface* t) { return t->ResultSendRequest != nullptr; });
    return table ? table->ResultSendRequest() : nullptr;
}

void Invitation_ReleaseSendRequest()
{
    msdk_InvitationRequest* request = Invitation::currentRequest;
    if (request == nullptr || *request == nullptr)
        return;
    if (msdk_CommunicationInterface* table =
            frontsCommunication((*request)->network, "Invitation_ReleaseSendRequest", "ReleaseSendRequest",
                                [](const msdk_CommunicationInterface* t) { return t->ReleaseSendRequest != nullptr; }))
        table->ReleaseSendRequest();
}

void Invitation_ReleaseRequest(msdk_InvitationRequest* request)
{
    if (request == nullptr)
        return;
    if (msdk_InvitationRecord* record = *request)
    {
        msdk_Free(record->message);
        msdk_Free(record->objectId);
        msdk_Free(record->title);
        msdk_Free(record->appLinkUrl);
        msdk_Free(record->previewImageUrl);
        for (uint32_t i = 0; i < record->dataCount; ++i)
        {
            msdk_Free(record->data[i].key);
            msdk_Free(record->data[i].value);
        }
        msdk_Free(record->data);
        for (uint32_t i = 0; i < record->recipientCount; ++i)
            UserInfo_Release(record->recipients[i]);
        msdk_Free(record->recipients);
        msdk_Free(record);
    }
    // The freed request must not stay current: the pollers would read it.
    msdk_InvitationRequest* expected = request;
    Invitation::currentRequest.compare_exchange_strong(expected, nullptr);
    msdk_Free(request);
}

signed char Achievement_CallUpdateAchievement(const msdk_UserAchievement* achievement)
{
    Common_Log(MSDK_LOG_TRACE, "Enter Achievement_CallUpdateAchievement(p_achievement)");
    signed char front = -1;
    const msdk_Service network = achievement ? achievement->network : MSDK_NOT_A_NETWORK;
    msdk_SocialNetwork* record = FindSocialNetwork(network);
    if (record == nullptr)
        Common_Log(MSDK_LOG_ERROR,
                   "Achievement_CallUpdateAchievement reach network [%d] not available on that platform.",
                   static_cast<int>(network));
    else if (record->achievements == nullptr || record->achievements->CallUpdateAchievement == nullptr)
        Common_Log(MSDK_LOG_ERROR,
                   "Achievement_CallUpdateAchievement reach network [%s] not available on that platform.",
                   msdk_Service_string(network));
    else
    {
        // A slot first: a full pool must not leave a started request behind.
        front = Achievement::updateAchievementPool.AddRequest();
        if (front < 0)
            Common_Log(MSDK_LOG_ERROR, "Achievement_CallUpdateAchievement: too many updates outstanding");
        else
        {
            const signed char own = record->achievements->CallUpdateAchievement(achievement);
            if (own < 0)
            {
                Achievement::updateAchievementPool.ReleaseRequest(front);
                front = -1;
            }
            else
            {
                Achievement::updateAchievementPool.SetRequestState(front, MSDK_IN_PROGRESS);
                Achievement::updateAchievementPool.SetRequestResult(front, msdk_SocialRequestParam{own, network});
            }
        }
    }
    Common_Log(MSDK_LOG_TRACE, "Leave Achievement_CallUpdateAchievement");
    return front;
}

msdk_Status Achievement_StatusUpdateAchievement(signed char id)
{
    if (id == -1)
        return MSDK_ENDED;
    const msdk_SocialRequestParam param = Achievement::updateAchievementPool.GetRequestResult(id);
    msdk_SocialNetwork* record = FindSocialNetwork(param.network);
    if (record == nullptr)
        return MSDK_NOT_ALLOCATED;
    if (record->achievements == nullptr || record->achievements->StatusUpdateAchievement == nullptr)
        return MSDK_ENDED;
    return record->achievements->StatusUpdateAchievement(param.id);
}

msdk_Result Achievement_ResultUpdateAchievement(signed char id)
{
    if (id == -1)
        return MSDK_UNKNOW_ERROR;
    const msdk_SocialRequestParam param = Achievement::updateAchievementPool.GetRequestResult(id);
    msdk_AchievementInterface* table = frontsAchievements(param.network);
    if (table == nullptr || table->ResultUpdateAchievement == nullptr)
        return MSDK_UNKNOW_ERROR;
    return table->ResultUpdateAchievement(param.id);
}

void Achievement_ReleaseUpdateAchievement(signed char id)
{
    // A slot that is not taken holds no (binding id, network) of its own: a
    // stale pair would release another update of the binding.
    if (id == -1 || !Achievement::updateAchievementPool.IsRequestIDValid(id))
        return;
    const msdk_SocialRequestParam param = Achievement::updateAchievementPool.GetRequestResult(id);
    msdk_AchievementInterface* table = frontsAchievements(param.network);
    if (table && table->ReleaseUpdateAchievement)
        table->ReleaseUpdateAchievement(param.id);
    Achievement::updateAchievementPool.ReleaseRequest(id);
}

void Achievement_CallGameAchievements(msdk_Service network)
{
    Common_Log(MSDK_LOG_TRACE, "Enter Achievement_CallGameAchievements(%d)", static_cast<int>(network));
    msdk_SocialNetwork* record = FindSocialNetwork(network);
    if (record == nullptr)
        Common_Log(MSDK_LOG_ERROR,
                   "Achievement_CallUserAchievements reach network [%d] not available on that platform.",
                   static_cast<int>(network));
    else if (record->achievements == nullptr || record->achievements->CallGameAchievements == nullptr)
        Common_Log(MSDK_LOG_WARNING, "Achievement_CallGameAchievements network [%d] doesn't support: CallConnection",
                   static_cast<int>(network));
    else
        record->achievements->CallGameAchievements();
    Common_Log(MSDK_LOG_TRACE, "Leave Achievement_CallGameAchievements");
}

msdk_Status Achievement_StatusAchievements(msdk_Service network)
{
    msdk_AchievementInterface* table = frontsAchievements(network);
    return table && table->StatusAchievements ? table->StatusAchievements() : MSDK_ENDED;
}

Array_msdk_UserAchievement* Achievement_ResultAchievements(msdk_Service network)
{
    Common_Log(MSDK_LOG_TRACE, "Enter Achievement_ResultAchievements(%d)", static_cast<int>(network));
    Array_msdk_UserAchievement* list = nullptr;
    msdk_AchievementInterface* table = frontsAchievements(network);
    if (table == nullptr || table->ResultAchievements == nullptr)
        Common_Log(MSDK_LOG_ERROR, "Achievement_ResultAchievements reach network [%d] not available on that platform.",
                   static_cast<int>(network));
    else
        list = table->ResultAchievements();
    Common_Log(MSDK_LOG_TRACE, "Leave Achievement_ResultAchievements: %p", static_cast<void*>(list));
    return list;
}

void Achievement_ReleaseAchievements(msdk_Service network)
{
    msdk_AchievementInterface* table = frontsAchievements(network);
    if (table && table->ReleaseAchievements)
        table->ReleaseAchievements();
}

void Achievement_CallNativeInterface(msdk_Service network)
{
    msdk_AchievementInterface* table = frontsAchievements(network);
    if (table && table->CallShowAchievementInterface)
        table->CallShowAchievementInterface();
    else
        Common_Log(MSDK_LOG_ERROR, "Achievement_CallNativeInterface reach network [%d] not available on that platform.",
                   static_cast<int>(network));
}

msdk_Status Achievement_StatusNativeInterface(msdk_Service network)
{
    msdk_AchievementInterface* table = frontsAchievements(network);
    if (table && table->StatusShowAchievementInterface)
        return table->StatusShowAchievementInterface();
    Common_Log(MSDK_LOG_ERROR, "Achievement_StatusNativeInterface reach network [%d] not available on that platform.",
               static_cast<int>(network));
    return MSDK_NOT_ALLOCATED;
}

msdk_Result Achievement_ResultNativeInterface(msdk_Service network)
{
    msdk_AchievementInterface* table = frontsAchievements(network);
    if (table && table->ResultShowAchievementInterface)
        return table->ResultShowAchievementInterface();
    Common_Log(MSDK_LOG_ERROR, "Achievement_ResultNativeInterface reach network [%d] not available on that platform.",
               static_cast<int>(network));
    return MSDK_UNKNOW_ERROR;
}

void Achievement_ReleaseNativeInterface(msdk_Service network)
{
    msdk_AchievementInterface* table = frontsAchievements(network);
    if (table && table->ReleaseShowAchievementInterface)
        table->ReleaseShowAchievementInterface();
    else
        Common_Log(MSDK_LOG_ERROR,
                   "Achievement_ReleaseNativeInterface reach network [%d] not available on that platform.",
                   static_cast<int>(network));
}

void Achievement_ShowCompletionBanner(char flag)
{
    for (auto& entry : s_networkInterfaces)
        if (entry.second->achievements && entry.second->achievements->ShowCompletionBanner)
            entry.second->achievements->ShowCompletionBanner(flag);
}

msdk_Score* msdk_Score_Init(msdk_Score* score)
{
    if (score == nullptr)
        return nullptr;
    score->leaderboardTitle = nullptr;
    score->player = nullptr;
    score->formattedValue = nullptr;
    score->rank = 0;
    score->value = 0;
    score->network = MSDK_NOT_A_NETWORK;
    return score;
}
