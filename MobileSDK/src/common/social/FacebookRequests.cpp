#include "common/Init.h"
#include "common/RequestPool.h"
#include "common/SDKHttpRequest.h"
#include "common/SDKLog.h"
#include "common/SDKMemory.h"
#include "common/SDKThread.h"
#include "common/social/FacebookBinding.h"
#include "common/social/SocialAnswers.h"
#include "common/social/SocialSupport.h"

#include <atomic>
#include <cstring>
#include <mutex>

namespace SocialLoginClient = ZOR::SocialLoginClient;

namespace MobileSDKAPI
{
namespace FacebookBinding
{
std::atomic<msdk_Status> likeStatus{MSDK_NOT_ALLOCATED};
std::atomic<msdk_Result> likeResult{MSDK_UNKNOW_ERROR};
std::atomic<msdk_Status> invitationStatus{MSDK_NOT_ALLOCATED};
std::atomic<msdk_Result> invitationResult{MSDK_UNKNOW_ERROR};
std::atomic<msdk_Status> requestStatus{MSDK_NOT_ALLOCATED};
std::atomic<msdk_SendRequestResult*> requestResult{nullptr};
std::atomic<msdk_Status> getRequestsStatus{MSDK_NOT_ALLOCATED};
std::atomic<Array_msdk_AppRequest*> getRequestsResult{nullptr};
RequestPool<msdk_Result, (msdk_RequestType)26>& deleteRequestPool =
    *new RequestPool<msdk_Result, (msdk_RequestType)26>(30);
RequestPool<Array_msdk_key_value*, (msdk_RequestType)26>& readRequestPool =
    *new RequestPool<Array_msdk_key_value*, (msdk_RequestType)26>(30);

namespace
{
// The longest key or value of an app request's data text.
constexpr size_t DataTextMaxLength = 254;

// Set from a request's start until its worker has answered. A worker that
// has answered may still be winding down: the next request waits for that
// end instead of being refused as busy.
std::atomic<bool> g_deleteBusy{false};
std::atomic<bool> g_readBusy{false};

ThreadStruct& facebookDeleteThread()
{
    static ThreadStruct& thread = *new ThreadStruct;
    return thread;
}
ThreadStruct& facebookReadThread()
{
    static ThreadStruct& thread = *new ThreadStruct;
    return thread;
}

struct FacebookRequestJob
{
    std::string requestId;
    signed char slot;
};

// A dialog's delegate: its result (18 while pending), the request id and
// the recipients it reported.
struct FacebookRequestDelegate
{
    Social::Signal answered;
    std::mutex mutex;
    int32_t result = MSDK_REQUEST_NOT_ENDED;
    std::string requestId;
    bool hasRequestId = false;
    std::vector<std::string> recipientsId;

    void complete(int32_t value, const std::vector<std::pair<std::string, std::string>>& results)
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (value == 0)
            {
                Common_Log(MSDK_LOG_DEBUG, "[FacebookRequestDelegate] didCompleteWithResults");
                for (const auto& entry : results)
                {
                    Common_Log(MSDK_LOG_DEBUG, "key %s", entry.first.c_str());
                    if (entry.first == "request")
                    {
                        requestId = entry.second;
                        hasRequestId = true;
                    }
                    else
                        recipientsId.push_back(entry.second);
                }
            }
            else if (value == 1)
                Common_Log(MSDK_LOG_DEBUG, "[FacebookRequestDelegate] sharerDidCancel");
            else
                Common_Log(MSDK_LOG_ERROR, "[FacebookRequestDelegate] didFailWithError");
            result = value == 0 || value == 1 ? value : MSDK_UNKNOW_ERROR;
        }
        answered.set();
    }
};

// The pair text "key:value,key:value" of an app request, read back. Keys and
// values hold at most 254 characters each: the rest of a longer one, up to
// its colon or comma, is skipped, so the pairs after it are read as sent.
void facebookParseDataText(const char* text, Array_msdk_key_value& pairs)
{
    if (text == nullptr || *text == '\0')
        return;
    std::vector<std::pair<std::string, std::string>> parsed;
    std::string key;
    std::string value;
    bool inValue = false;
    for (const char* p = text;; ++p)
    {
        if (*p == ',' || *p == '\0')
        {
            parsed.emplace_back(key, value);
            key.clear();
            value.clear();
            inValue = false;
            if (*p == '\0')
                break;
        }
        else if (*p == ':')
            inValue = true;
        else
        {
            std::string& target = inValue ? value : key;
            if (target.size() < DataTextMaxLength)
                target += *p;
        }
    }
    pairs.values = static_cast<msdk_key_value*>(msdk_Alloc(sizeof(msdk_key_value) * parsed.size()));
    if (pairs.values == nullptr)
        return;
    for (const auto& entry : parsed)
    {
        pairs.values[pairs.count].key = Social::CopyText(entry.first);
        pairs.values[pairs.count].value = Social::CopyText(entry.second);
        ++pairs.count;
    }
}

void facebookFreePairs(Array_msdk_key_value& pairs)
{
    for (uint32_t i = 0; i < pairs.count; ++i)
    {
        msdk_Free(pairs.values[i].key);
        msdk_Free(pairs.values[i].value);
    }
    msdk_Free(pairs.values);
    pairs.values = nullptr;
    pairs.count = 0;
}

void facebookFreeRecipients(msdk_RecipientList* list)
{
    if (list == nullptr)
        return;
    for (uint32_t i = 0; i < list->count; ++i)
        UserInfo_Release(list->values[i]);
    msdk_Free(list->values);
    msdk_Free(list);
}

void facebookFreeAppRequests(Array_msdk_AppRequest* list)
{
    if (list == nullptr)
        return;
    for (uint32_t i = 0; i < list->count; ++i)
    {
        msdk_AppRequest& record = list->values[i];
        msdk_Free(record.requestId);
        msdk_Free(record.message);
        msdk_Free(record.objectId);
        msdk_Free(record.objectTitle);
        facebookFreeRecipients(record.sender);
        facebookFreePairs(record.data);
    }
    msdk_Free(list->values);
    msdk_Free(list);
}

void facebookFreeSendResult(msdk_SendRequestResult* outcome)
{
    if (outcome == nullptr)
        return;
    msdk_Free(outcome->requestId);
    facebookFreeRecipients(outcome->recipients);
    msdk_Free(outcome);
}

// The request's URL on the graph host, its id percent-encoded.
std::string facebookRequestUrl(const std::string& requestId)
{
    return "https://" + SocialLoginClient::graphHost() + "/" + Social::EscapeComponent(requestId.c_str());
}

unsigned int facebookDeleteRequestThread(void* param)
{
    auto* job = static_cast<FacebookRequestJob*>(param);
    std::string token;
    Init::s_UserPreferences.GetValue(MSDK_FACEBOOK_ACCESS_TOKEN, token);
    const std::string url = facebookRequestUrl(job->requestId);
    msdk_HttpRequest request(MSDK_HTTP_GET, url.c_str());
    request.AddParameter("access_token", token.c_str());
    request.AddParameter("method", "DELETE");
    request.Start();
    const char* text = request.GetResult();
    msdk_Result result = MSDK_NETWORK_ERROR;
    if (text != nullptr && std::strcmp(text, "true") == 0)
        result = MSDK_SUCCESS;
    else if (text != nullptr)
        Common_Log(MSDK_LOG_DEBUG, "[Facebook] An error occured while deleting the request %s : %s",
                   job->requestId.c_str(), text);
    deleteRequestPool.SetRequestResult(job->slot, result);
    g_deleteBusy = false;
    deleteRequestPool.SetRequestState(job->slot, MSDK_ENDED);
    delete job;
    return 0;
}

unsigned int facebookReadRequestThread(void* param)
{
    auto* job = static_cast<FacebookRequestJob*>(param);
    std::string token;
    Init::s_UserPreferences.GetValue(MSDK_FACEBOOK_ACCESS_TOKEN, token);
    const std::string url = facebookRequestUrl(job->requestId);
    msdk_HttpRequest request(MSDK_HTTP_GET, url.c_str());
    request.AddParameter("access_token", token.c_str());
    request.Start();
    const char* text = request.GetResult();
    if (text == nullptr)
        Common_Log(MSDK_LOG_DEBUG, "[Facebook][ReadRequest] The http request failed. The result was NULL");
    else
    {
        Common_Log(MSDK_LOG_DEBUG, "[Facebook][ReadRequest] Read Request Result is : %s", text);
        // Built apart, then handed to the slot under the pool's lock.
        Array_msdk_key_value read{};
        SocialAnswers::FacebookRequestData(text, request.GetResultLength(), read);
        readRequestPool.UpdateRequestResult(job->slot,
                                            [&](Array_msdk_key_value* pairs)
                                            {
                                                if (pairs != nullptr && pairs->values == nullptr)
                                                {
                                                    *pairs = read;
                                                    read = Array_msdk_key_value{};
                                                }
                                            });
        facebookFreePairs(read);
    }
    g_readBusy = false;
    readRequestPool.SetRequestState(job->slot, MSDK_ENDED);
    delete job;
    return 0;
}

// False while the previous request of that worker has not answered yet.
bool startFacebookWorker(ThreadStruct& thread, std::atomic<bool>& busy, unsigned int (*body)(void*), void* job)
{
    bool idle = false;
    if (!busy.compare_exchange_strong(idle, true))
        return false;
    // The previous worker has answered; give it up to two seconds to end.
    WaitUntilFinished(thread, 2000);
    if (StartThread(thread, body, job, 0, "MSDK thread"))
        return true;
    busy = false;
    return false;
}

void facebookSendGameRequest(msdk_InvitationRecord* request, msdk_SendRequestResult* outcome)
{
    SocialLoginClient::DialogContent content;
    content.kind = "gamerequest";
    if (request->message)
        content.fields.emplace_back("message", request->message);
    if (request->title)
        content.fields.emplace_back("title", request->title);
    for (uint32_t i = 0; i < request->recipientCount; ++i)
        if (request->recipients && request->recipients[i] && request->recipients[i]->userId)
            content.items.emplace_back(request->recipients[i]->userId);
    if (request->dataCount > 0 && request->data)
    {
        std::string data;
        for (uint32_t i = 0; i < request->dataCount; ++i)
        {
            if (request->data[i].key == nullptr || request->data[i].value == nullptr)
                continue;
            if (!data.empty())
                data += ',';
            data += std::string(request->data[i].key) + ":" + request->data[i].value;
        }
        content.fields.emplace_back("data", data);
    }
    switch (request->actionType)
    {
    case 1:
    case 3:
        if (request->objectId == nullptr)
        {
            requestStatus = MSDK_ENDED;
            Common_Log(MSDK_LOG_ERROR, "Send : object missing");
            return;
        }
        content.fields.emplace_back("action_type", request->actionType == 1 ? "send" : "askfor");
        content.fields.emplace_back("object_id", request->objectId);
        break;
    case 2:
        content.fields.emplace_back("action_type", "turn");
        if (request->objectId)
            Common_Log(MSDK_LOG_ERROR, "Request type Turn doesn t send object");
        break;
    default:
        break;
    }
    if (request->filters == 1)
        content.fields.emplace_back("filters", "app_users");
    else if (request->filters == 2)
        content.fields.emplace_back("filters", "app_non_users");
    auto delegate = std::make_shared<FacebookRequestDelegate>();
    auto canShow = std::make_shared<std::atomic<int>>(-1);
    Social::RunOnMainThread(
        [content, delegate, canShow]
        {
            if (!SocialLoginClient::canShowDialog())
            {
                Common_Log(MSDK_LOG_ERROR, "Error : %s", SocialLoginClient::validateDialog().c_str());
                delegate->complete(MSDK_UNKNOW_ERROR, {});
                return;
            }
            SocialLoginClient::showDialog(content, [delegate](int32_t result, const auto& results)
                                          { delegate->complete(result, results); });
            Common_Log(MSDK_LOG_DEBUG, "Request sended, waiting for result...");
        });
    // A dialog that never answers (dropped by the platform without a
    // callback) would hold this thread polling for ever and leave the
    // request in progress: after the wait (120 s) it ends with MSDK_TIMEOUT.
    int32_t result = MSDK_TIMEOUT;
    if (delegate->answered.waitFor(Social::s_waitTimeoutMs.load()))
    {
        std::lock_guard<std::mutex> lock(delegate->mutex);
        result = delegate->result;
        if (result == 0)
        {
            if (!delegate->recipientsId.empty())
            {
                auto* list = static_cast<msdk_RecipientList*>(msdk_Alloc(sizeof(msdk_RecipientList)));
                if (list)
                {
                    list->values = static_cast<msdk_UserInfo**>(
                        msdk_Alloc(sizeof(msdk_UserInfo*) * delegate->recipientsId.size()));
                    for (const std::string& id : delegate->recipientsId)
                        if (list->values)
                        {
                            msdk_UserInfo* info = UserInfo_Create();
                            if (info == nullptr)
                                continue;
                            info->network = MSDK_FACEBOOK;
                            info->userId = Social::CopyText(id);
                            list->values[list->count++] = info;
                        }
                }
                outcome->recipients = list;
            }
            if (delegate->hasRequestId)
                outcome->requestId = Social::CopyText(delegate->requestId);
        }
        else
            Common_Log(MSDK_LOG_ERROR, "Error sending request");
    }
    else
        Common_Log(MSDK_LOG_ERROR, "Error sending request: the dialog did not answer in time");
    outcome->result = static_cast<msdk_Result>(result);
    requestStatus = MSDK_ENDED;
}

void facebookSendAppInvite(msdk_InvitationRecord* request, msdk_SendRequestResult* outcome)
{
    if (request->appLinkUrl == nullptr)
    {
        outcome->result = MSDK_USER_CANCEL;
        requestStatus = MSDK_ENDED;
        Common_Log(MSDK_LOG_ERROR, "AppLink cannot be null");
        return;
    }
    SocialLoginClient::DialogContent content;
    content.kind = "appinvite";
    content.fields.emplace_back("app_link_url", request->appLinkUrl);
    if (request->previewImageUrl)
        content.fields.emplace_back("preview_image_url", request->previewImageUrl);
    auto delegate = std::make_shared<FacebookRequestDelegate>();
    Social::RunOnMainThread(
        [content, delegate]
        {
            if (!SocialLoginClient::canShowDialog())
            {
                delegate->complete(MSDK_UNKNOW_ERROR, {});
                return;
            }
            SocialLoginClient::showDialog(content, [delegate](int32_t result, const auto& results)
                                          { delegate->complete(result, results); });
        });
    Common_Log(MSDK_LOG_DEBUG, "AppInivte sended, waiting for result...");
    int32_t result = MSDK_TIMEOUT;
    if (delegate->answered.waitFor(Social::s_waitTimeoutMs.load()))
    {
        std::lock_guard<std::mutex> lock(delegate->mutex);
        result = delegate->result;
    }
    Common_Log(MSDK_LOG_DEBUG, "AppInivte result received");
    outcome->result = static_cast<msdk_Result>(result);
    requestStatus = MSDK_ENDED;
}
} // namespace

msdk_CommunicationInterface* CreateCommunicationInstance()
{
    auto* table = static_cast<msdk_CommunicationInterface*>(msdk_Alloc(sizeof(msdk_CommunicationInterface)));
    if (table == nullptr)
        return nullptr;
    table->PostWall = &Facebook_PostWall;
    table->StatusWall = &Facebook_StatusWall;
    table->ResultWall = &Facebook_ResultWall;
    table->ReleaseWall = &Facebook_ReleaseWall;
    table->EndCommunication = &Facebook_EndCommunication;
    table->WallOpen = &Facebook_WallOpen;
    table->CallIsLiked = &Facebook_CallIsLiked;
    table->StatusIsLiked = &Facebook_StatusIsLiked;
    table->ResultIsLiked = &Facebook_ResultIsLiked;
    table->ReleaseIsLiked = &Facebook_ReleaseIsLiked;
    table->CallInvite = &Facebook_CallInvite;
    table->StatusInvite = &Facebook_StatusInvite;
    table->ResultInvite = &Facebook_ResultInvite;
    table->ReleaseInvite = &Facebook_ReleaseInvite;
    table->CallSendRequest = &Facebook_CallSendRequest;
    table->StatusSendRequest = &Facebook_StatusSendRequest;
    table->ResultSendRequest = &Facebook_ResultSendRequest;
    table->ReleaseSendRequest = &Facebook_ReleaseSendRequest;
    table->CallGetRequests = &Facebook_CallGetRequests;
    table->StatusGetRequests = &Facebook_StatusGetRequests;
    table->ResultGetRequests = &Facebook_ResultGetRequests;
    table->ReleaseGetRequests = &Facebook_ReleaseGetRequests;
    table->CallDeleteRequest = &Facebook_CallDeleteRequest;
    table->StatusDeleteRequest = &Facebook_StatusDeleteRequest;
    table->ResultDeleteRequest = &Facebook_ResultDeleteRequest;
    table->ReleaseDeleteRequest = &Facebook_ReleaseDeleteRequest;
    table->CallReadRequest = &Facebook_CallReadRequest;
    table->StatusReadRequest = &Facebook_StatusReadRequest;
    table->ResultReadRequest = &Facebook_ResultReadRequest;
    table->ReleaseReadRequest = &Facebook_ReleaseReadRequest;
    return table;
}

void ResetRequestsForTests()
{
    for (ThreadStruct* worker : {&facebookDeleteThread(), &facebookReadThread()})
        for (int i = 0; i < 1000 && !IsFinished(*worker); ++i)
            MiliSleep(10);
    likeStatus = MSDK_NOT_ALLOCATED;
    likeResult = MSDK_UNKNOW_ERROR;
    requestStatus = MSDK_NOT_ALLOCATED;
    facebookFreeSendResult(requestResult.exchange(nullptr));
    getRequestsStatus = MSDK_NOT_ALLOCATED;
    facebookFreeAppRequests(getRequestsResult.exchange(nullptr));
}
} // namespace FacebookBinding
} // namespace MobileSDKAPI

using namespace MobileSDKAPI;
using namespace MobileSDKAPI::FacebookBinding;

void Facebook_CallIsLiked(const char* pageId)
{
    const std::string page = pageId ? pageId : "";
    Social::RunInBackground(
        [page]
        {
            if (!FacebookBinding::IsConnected())
            {
                likeResult = MSDK_NOT_LIKED;
                likeStatus = MSDK_ENDED;
                return;
            }
            likeStatus = MSDK_IN_PROGRESS;
            StartGraph("/me/likes/" + Social::EscapeComponent(page.c_str()) + "?fields=id", {}, nullptr,
                       [](const GraphAnswer& answer)
                       {
                           likeResult = answer.error ? MSDK_NOT_LIKED : SocialAnswers::FacebookLike(answer.body);
                           likeStatus = MSDK_ENDED;
                       });
        });
}

msdk_Status Facebook_StatusIsLiked()
{
    return likeStatus;
}

msdk_Result Facebook_ResultIsLiked()
{
    return likeResult;
}

void Facebook_ReleaseIsLiked()
{
    likeStatus = MSDK_NOT_ALLOCATED;
    likeResult = MSDK_UNKNOW_ERROR;
}

void Facebook_CallInvite(const char*, const char*, Array_msdk_UserInfo*, Array_msdk_key_value*)
{
    Common_Log(MSDK_LOG_ERROR, "Facebook_CallInvite is obsolete, please use request with isAppInvite");
}

msdk_Status Facebook_StatusInvite()
{
    return invitationStatus;
}

msdk_Result Facebook_ResultInvite()
{
    return invitationResult;
}

void Facebook_ReleaseInvite()
{
    invitationStatus = MSDK_NOT_ALLOCATED;
}

void Facebook_CallSendRequest(msdk_InvitationRequest* handle)
{
    msdk_InvitationRecord* request = handle ? *handle : nullptr;
    // In progress from the call on, so that a poll before the job runs does
    // not read the previous request's released slot.
    requestStatus = MSDK_IN_PROGRESS;
    Social::RunInBackground(
        [request]
        {
            if (!SocialLoginClient::hasCurrentToken())
            {
                requestStatus = MSDK_ENDED;
                Common_Log(MSDK_LOG_ERROR, "User not connected");
                return;
            }
            auto* outcome = static_cast<msdk_SendRequestResult*>(msdk_Alloc(sizeof(msdk_SendRequestResult)));
            if (outcome == nullptr || request == nullptr)
            {
                msdk_Free(outcome);
                requestStatus = MSDK_ENDED;
                return;
            }
            outcome->result = MSDK_REQUEST_NOT_ENDED;
            facebookFreeSendResult(requestResult.exchange(outcome));
            requestStatus = MSDK_IN_PROGRESS;
            if (request->isAppInvite)
                facebookSendAppInvite(request, outcome);
            else
                facebookSendGameRequest(request, outcome);
        });
}

msdk_Status Facebook_StatusSendRequest()
{
    return requestStatus;
}

msdk_SendRequestResult* Facebook_ResultSendRequest()
{
    return requestResult.load();
}

void Facebook_ReleaseSendRequest()
{
    requestStatus = MSDK_NOT_ALLOCATED;
    facebookFreeSendResult(requestResult.exchange(nullptr));
}

void Facebook_CallGetRequests()
{
    Social::RunInBackground(
        []
        {
            getRequestsStatus = MSDK_IN_PROGRESS;
            auto* list = static_cast<Array_msdk_AppRequest*>(msdk_Alloc(sizeof(Array_msdk_AppRequest)));
            facebookFreeAppRequests(getRequestsResult.exchange(list));
            if (!FacebookBinding::IsConnected())
            {
                getRequestsStatus = MSDK_ENDED;
                Common_Log(MSDK_LOG_ERROR, "Error : No user connected");
                return;
            }
            const GraphAnswer answer =
                RunGraph("/me/apprequests?fields=data,id,from,message,object,action_type", {}, nullptr);
            if (!answer.completed || answer.error)
            {
                Common_Log(MSDK_LOG_ERROR, "Error : %s", answer.errorText.c_str());
                getRequestsStatus = MSDK_ENDED;
                return;
            }
            if (!SocialAnswers::FacebookAppRequests(answer.body, list))
                Common_Log(MSDK_LOG_ERROR, "Error : Result is NULL");
            getRequestsStatus = MSDK_ENDED;
        });
}

msdk_Status Facebook_StatusGetRequests()
{
    return getRequestsStatus;
}

Array_msdk_AppRequest* Facebook_ResultGetRequests()
{
    return getRequestsResult.load();
}

void Facebook_ReleaseGetRequests()
{
    facebookFreeAppRequests(getRequestsResult.exchange(nullptr));
    getRequestsStatus = MSDK_NOT_ALLOCATED;
}

signed char Facebook_CallDeleteRequest(const char* requestId)
{
    const signed char slot = deleteRequestPool.AddRequest();
    deleteRequestPool.SetRequestState(slot, MSDK_IN_PROGRESS);
    deleteRequestPool.SetRequestResult(slot, MSDK_UNKNOW_ERROR);
    if (!FacebookBinding::IsConnected())
    {
        deleteRequestPool.SetRequestResult(slot, MSDK_NETWORK_ERROR);
        deleteRequestPool.SetRequestState(slot, MSDK_ENDED);
        return slot;
    }
    auto* job = new FacebookRequestJob{requestId ? requestId : "", slot};
    if (!startFacebookWorker(facebookDeleteThread(), g_deleteBusy, &facebookDeleteRequestThread, job))
    {
        // Another delete still runs: this one fails at once.
        Common_Log(MSDK_LOG_WARNING, "[Facebook] a request deletion runs already; this one is refused");
        delete job;
        deleteRequestPool.SetRequestResult(slot, MSDK_UNKNOW_ERROR);
        deleteRequestPool.SetRequestState(slot, MSDK_ENDED);
    }
    return slot;
}

msdk_Status Facebook_StatusDeleteRequest(signed char id)
{
    return deleteRequestPool.GetRequestState(id);
}

msdk_Result Facebook_ResultDeleteRequest(signed char id)
{
    return deleteRequestPool.GetRequestResult(id);
}

void Facebook_ReleaseDeleteRequest(signed char id)
{
    deleteRequestPool.ReleaseRequest(id);
}

signed char Facebook_CallReadRequest(const char* requestId)
{
    auto* pairs = static_cast<Array_msdk_key_value*>(msdk_Alloc(sizeof(Array_msdk_key_value)));
    const signed char slot = readRequestPool.AddRequest();
    if (slot < 0)
    {
        msdk_Free(pairs);
        return slot;
    }
    readRequestPool.SetRequestState(slot, MSDK_IN_PROGRESS);
    readRequestPool.SetRequestResult(slot, pairs);
    if (!FacebookBinding::IsConnected())
    {
        readRequestPool.SetRequestState(slot, MSDK_ENDED);
        return slot;
    }
    auto* job = new FacebookRequestJob{requestId ? requestId : "", slot};
    if (!startFacebookWorker(facebookReadThread(), g_readBusy, &facebookReadRequestThread, job))
    {
        Common_Log(MSDK_LOG_WARNING, "[Facebook] a request read runs already; this one is refused");
        delete job;
        readRequestPool.SetRequestState(slot, MSDK_ENDED);
    }
    return slot;
}

msdk_Status Facebook_StatusReadRequest(signed char id)
{
    return readRequestPool.GetRequestState(id);
}

Array_msdk_key_value* Facebook_ResultReadRequest(signed char id)
{
    return readRequestPool.GetRequestResult(id);
}

void Facebook_ReleaseReadRequest(signed char id)
{
    if (!readRequestPool.IsRequestIDValid(id))
        return;
    Array_msdk_key_value* pairs = readRequestPool.GetRequestResult(id);
    if (pairs)
    {
        facebookFreePairs(*pairs);
        msdk_Free(pairs);
    }
    readRequestPool.SetRequestResult(id, nullptr);
    readRequestPool.ReleaseRequest(id);
}

namespace MobileSDKAPI
{
msdk_Result SocialAnswers::FacebookLike(const std::string& body)
{
    msdk_Result result = MSDK_NOT_LIKED;
    json_value* root = Social::ParseJson(body.c_str());
    if (root && root->type == json_object && root->u.object.length >= 2)
        result = MSDK_LIKED;
    if (root)
        json_value_free(root);
    return result;
}

bool SocialAnswers::FacebookAppRequests(const std::string& body, Array_msdk_AppRequest* list)
{
    json_value* root = Social::ParseJson(body.c_str());
    if (root == nullptr)
        return false;
    const json_value* data = Social::JsonMember(root, "data");
    if (list && data && data->type == json_array && data->u.array.length > 0)
    {
        list->values = static_cast<msdk_AppRequest*>(msdk_Alloc(sizeof(msdk_AppRequest) * data->u.array.length));
        if (list->values)
            list->count = data->u.array.length;
        for (uint32_t i = 0; i < list->count; ++i)
        {
            const json_value* entry = data->u.array.values[i];
            msdk_AppRequest& record = list->values[i];
            record.requestId = Social::CopyText(Social::JsonScalarText(Social::JsonMember(entry, "id")));
            record.message = Social::JsonCopyText(Social::JsonMember(entry, "message"));
            const json_value* from = Social::JsonMember(entry, "from");
            record.sender = static_cast<msdk_RecipientList*>(msdk_Alloc(sizeof(msdk_RecipientList)));
            if (record.sender)
            {
                record.sender->values = static_cast<msdk_UserInfo**>(msdk_Alloc(sizeof(msdk_UserInfo*)));
                msdk_UserInfo* sender = UserInfo_Create();
                if (record.sender->values && sender)
                {
                    if (const json_value* senderId = Social::JsonMember(from, "id"))
                        sender->userId = Social::CopyText(Social::JsonScalarText(senderId));
                    sender->username = Social::JsonCopyText(Social::JsonMember(from, "name"));
                    record.sender->values[0] = sender;
                    record.sender->count = 1;
                }
                else
                    UserInfo_Release(sender);
            }
            const char* action = Social::JsonText(Social::JsonMember(entry, "action_type"));
            record.actionType = !action                              ? 0
                                : std::strcmp(action, "send") == 0   ? 1
                                : std::strcmp(action, "turn") == 0   ? 2
                                : std::strcmp(action, "askfor") == 0 ? 3
                                                                     : 0;
            const json_value* object = Social::JsonMember(entry, "object");
            if (const json_value* objectId = Social::JsonMember(object, "id"))
                record.objectId = Social::CopyText(Social::JsonScalarText(objectId));
            record.objectTitle = Social::JsonCopyText(Social::JsonMember(object, "title"));
            FacebookBinding::facebookParseDataText(Social::JsonText(Social::JsonMember(entry, "data")), record.data);
        }
    }
    json_value_free(root);
    return true;
}

void SocialAnswers::FacebookRequestData(const char* text, size_t length, Array_msdk_key_value& pairs)
{
    json_value* root = Social::ParseJson(text, length);
    if (const char* data = Social::JsonText(Social::JsonMember(root, "data")))
    {
        std::string unescaped;
        for (const char* p = data; *p; ++p)
            if (*p != '\\')
                unescaped += *p;
        json_value* inner = Social::ParseJson(unescaped.c_str(), unescaped.size());
        if (inner && inner->type == json_object && inner->u.object.length > 0)
        {
            pairs.values = static_cast<msdk_key_value*>(msdk_Alloc(sizeof(msdk_key_value) * inner->u.object.length));
            if (pairs.values)
            {
                pairs.count = inner->u.object.length;
                for (unsigned int k = 0; k < pairs.count; ++k)
                    if (const char* value = Social::JsonText(inner->u.object.values[k].value))
                    {
                        pairs.values[k].key = Social::CopyText(inner->u.object.values[k].name);
                        pairs.values[k].value = Social::CopyText(value);
                    }
            }
        }
        if (inner)
            json_value_free(inner);
    }
    if (root)
        json_value_free(root);
}

void SocialAnswers::FreePairs(Array_msdk_key_value& pairs)
{
    FacebookBinding::facebookFreePairs(pairs);
}

void SocialAnswers::FreeAppRequests(Array_msdk_AppRequest* list)
{
    FacebookBinding::facebookFreeAppRequests(list);
}
} // namespace MobileSDKAPI
