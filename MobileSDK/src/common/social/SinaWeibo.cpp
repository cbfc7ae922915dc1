#include "common/social/SinaWeibo.h"
#include "common/social/SocialAnswers.h"
#include <cstring>

#include "common/Init.h"
#include "common/SDKHttpRequest.h"
#include "common/SDKLog.h"
#include "common/SDKMemory.h"
#include "common/SDKThread.h"
#include "common/SDKUtils.h"
#include "common/ios/Device.h"
#include "common/social/Message.h"
#include "common/social/SocialConnection.h"
#include "common/social/SocialSupport.h"

#include "platform/social/SocialLoginClient.h"
#include "platform/social/WeiboClient.h"

#include <atomic>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>

namespace WeiboClient = ZOR::WeiboClient;

namespace MobileSDKAPI
{
namespace SinaWeibo
{
namespace
{
const char* const kWeiboTag = "Social";

struct WeiboState
{
    std::atomic<msdk_Status> statusConnection{MSDK_NOT_ALLOCATED};
    std::atomic<msdk_Result> resultConnection{MSDK_UNKNOW_ERROR};
    std::atomic<msdk_Status> statusAutoConnection{MSDK_NOT_ALLOCATED};
    std::atomic<msdk_Result> resultAutoConnection{MSDK_UNKNOW_ERROR};
    std::atomic<msdk_Status> friendStatus{MSDK_NOT_ALLOCATED};
    std::atomic<msdk_Status> inviteStatus{MSDK_NOT_ALLOCATED};
    std::atomic<msdk_Result> inviteResult{MSDK_UNKNOW_ERROR};
    std::atomic<msdk_Status> wallPublishStatus{MSDK_NOT_ALLOCATED};
    std::atomic<msdk_Result> wallPublishResult{MSDK_UNKNOW_ERROR};
    std::atomic<bool> connected{false};
    std::atomic<msdk_UserInfo*> myInfo{nullptr};
    std::atomic<Array_msdk_UserInfo*> friends{nullptr};
    std::atomic<msdk_SendRequestResult*> requestResult{nullptr};
    std::atomic<bool> initialised{false};
    ThreadStruct friendThread;
    ThreadStruct autoConnectionThread;
    ThreadStruct thread;
    std::mutex hostMutex;
    std::string apiHost = "https://api.weibo.com";
};

WeiboState& weiboState()
{
    static WeiboState& state = *new WeiboState;
    return state;
}

// Counts the answers of one invitation.
struct WeiboInvitationDelegate
{
    std::atomic<int32_t> invitationCount{0};
    std::atomic<int32_t> invitationIndex{0};

    void answer(bool answered, const std::string& error)
    {
        if (answered)
            Common_Log(MSDK_LOG_DEBUG, "Invitation response");
        else
            Common_Log(MSDK_LOG_DEBUG, "Invitation failed with error : %s", error.c_str());
        if (++invitationIndex == invitationCount)
        {
            weiboState().inviteResult = answered ? MSDK_SUCCESS : MSDK_NETWORK_ERROR;
            weiboState().inviteStatus = MSDK_ENDED;
        }
    }
};

std::string weiboPreference(KeyValueTable& table, const char* key, bool* present = nullptr)
{
    std::string value;
    const bool found = table.GetValue(key, value);
    if (present)
        *present = found;
    return value;
}

// A GET on the API; false without an answer.
bool weiboGet(const char* path, const std::vector<std::pair<std::string, std::string>>& parameters, std::string& answer)
{
    const std::string url = ApiHost() + path;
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

// Reads the profile of the user into a new myInfo.
void weiboFetchMyInfo(const std::string& token, const std::string& uid, bool& answered)
{
    std::string answer;
    answered = weiboGet("/2/users/show.json",
                        {{"source", weiboPreference(Init::s_ProductPreferences, MSDK_WEIBO_APP_ID)},
                         {"access_token", token},
                         {"uid", uid}},
                        answer);
    msdk_UserInfo* info = UserInfo_Create();
    if (answered)
    {
        Common_Log(MSDK_LOG_DEBUG, "my infos : %s", answer.c_str());
        if (json_value* root = Social::ParseJson(answer.c_str(), answer.size()))
        {
            ParseUserInfo(root, info);
            json_value_free(root);
        }
    }
    UserInfo_Release(weiboState().myInfo.exchange(info));
}

void weiboEndAutoConnection()
{
    weiboState().connected = false;
    weiboState().resultAutoConnection = MSDK_UNKNOW_ERROR;
    weiboState().statusAutoConnection = MSDK_ENDED;
}

unsigned int weiboThreadAutoConnection(void*)
{
    Common_LogT(kWeiboTag, MSDK_LOG_TRACE, "[Weibo] ThreadAutoConnection launched");
    const std::string token = weiboPreference(Init::s_UserPreferences, MSDK_WEIBO_USER_TOKEN);
    std::string answer;
    if (!weiboGet("/2/account/get_uid.json",
                  {{"source", weiboPreference(Init::s_ProductPreferences, MSDK_WEIBO_APP_ID)}, {"access_token", token}},
                  answer))
    {
        weiboEndAutoConnection();
        return 0;
    }
    Common_Log(MSDK_LOG_DEBUG, "[Weibo][AutoConnect] uid result : %s", answer.c_str());
    const std::string uid = SocialAnswers::WeiboUid(answer);
    if (uid.empty())
    {
        weiboEndAutoConnection();
        return 0;
    }
    Common_Log(MSDK_LOG_DEBUG, "%s", uid.c_str());
    bool answered = false;
    weiboFetchMyInfo(token, uid, answered);
    weiboState().connected = true;
    weiboState().resultAutoConnection = MSDK_SUCCESS;
    weiboState().statusAutoConnection = MSDK_ENDED;
    return 0;
}

unsigned int weiboFriendThread(void*)
{
    Array_msdk_UserInfo* list = GetFriends();
    Array_msdk_UserInfo* previous = weiboState().friends.exchange(list);
    if (previous && previous != list)
    {
        for (uint32_t i = 0; i < previous->count; ++i)
        {
            msdk_Free(previous->values[i].pictureUrl);
            msdk_Free(previous->values[i].userId);
            msdk_Free(previous->values[i].username);
            msdk_Free(previous->values[i].federatedId);
        }
        msdk_Free(previous->values);
        msdk_Free(previous);
    }
    weiboState().friendStatus = MSDK_ENDED;
    return 0;
}

unsigned int weiboPostThread(void* param)
{
    auto* message = static_cast<msdk_Message*>(param);
    const std::string token = weiboPreference(Init::s_UserPreferences, MSDK_WEIBO_USER_TOKEN);
    std::string path = "/2/statuses/update.json";
    // The status text: the message and the first link, glued.
    std::string status = message->text ? message->text : "";
    msdk_MessageExtras* extras = message->extras;
    if (extras && extras->linkCount > 0 && extras->links[0] && extras->links[0]->url)
        status += extras->links[0]->url;
    std::string picture;
    bool hasPicture = false;
    if (extras && extras->pictureCount > 0)
    {
        // A file that cannot be read is uploaded empty: the API then refuses
        // the post, rather than the text going out without its picture.
        if (extras->pictures[0] != nullptr)
        {
            std::ifstream file(extras->pictures[0], std::ios::binary);
            picture.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        }
        hasPicture = true;
        path = "/2/statuses/upload.json";
    }
    const char* pictureUrl = nullptr;
    if (extras && extras->pictureUrlCount > 0 && extras->pictureUrls[0])
    {
        pictureUrl = extras->pictureUrls[0];
        path = "/2/statuses/upload_url_text.json";
    }
    const std::string url = ApiHost() + path;
    msdk_HttpRequest request(MSDK_HTTP_POST, url.c_str());
    request.AddParameter("long", "0.0");
    request.AddParameter("lat", "0.0");
    request.AddParameter("access_token", token.c_str());
    if (hasPicture)
        request.UploadBuffer(picture.data(), static_cast<unsigned int>(picture.size()), "pic");
    if (pictureUrl != nullptr)
        request.AddParameter("url", pictureUrl);
    request.AddParameter("status", status.c_str());
    request.Start();
    msdk_Result result = MSDK_NETWORK_ERROR;
    if (const char* answer = request.GetResult())
    {
        Common_Log(MSDK_LOG_DEBUG, "Result %s", answer);
        result = SocialAnswers::WeiboPostResult(answer, request.GetResultLength());
    }
    weiboState().wallPublishResult = result;
    weiboState().wallPublishStatus = MSDK_ENDED;
    return 0;
}

// The authorize response at the client's delegate.
void weiboOnAuthorizeResponse(const WeiboClient::AuthorizeResponse& response)
{
    WeiboState& state = weiboState();
    if (response.statusCode != 0)
    {
        state.connected = false;
        state.resultConnection = MSDK_UNKNOW_ERROR;
        state.statusConnection = MSDK_ENDED;
        return;
    }
    const unsigned long long expiry = static_cast<unsigned long long>(response.expirySeconds) * 1000ULL;
    const std::string expiryText = std::to_string(expiry);
    Common_Log(MSDK_LOG_DEBUG, "[Weibo] Connection with token : %s expiring at : %s",
               Social::RedactedToken(response.accessToken.c_str()).c_str(), expiryText.c_str());
    Init::s_UserPreferences.UpdateKey(MSDK_WEIBO_USER_TOKEN, response.accessToken.c_str());
    Init::s_UserPreferences.UpdateKey(MSDK_WEIBO_USER_TOKEN_EXPIRATION, expiryText.c_str());
    Init::s_UserPreferences.Persist();
    // The profile is read on a worker: the delivering thread is the main
    // thread, which must stay free (the proxy look-up needs it).
    const std::string token = response.accessToken;
    const std::string uid = response.userId;
    Social::RunInBackground(
        [token, uid]
        {
            bool answered = false;
            weiboFetchMyInfo(token, uid, answered);
            if (answered)
            {
                weiboState().connected = true;
                weiboState().resultConnection = MSDK_SUCCESS;
            }
            else
                weiboState().resultConnection = MSDK_NETWORK_ERROR;
            weiboState().statusConnection = MSDK_ENDED;
        });
}
} // namespace

void SetApiHost(const char* root)
{
    std::lock_guard<std::mutex> lock(weiboState().hostMutex);
    weiboState().apiHost = root ? root : "";
}

std::string ApiHost()
{
    std::lock_guard<std::mutex> lock(weiboState().hostMutex);
    return weiboState().apiHost;
}

msdk_SocialNetwork* CreateInstance()
{
    msdk_SocialNetwork* network = CreateSocialNetwork(true, true, false, true, false);
    if (network == nullptr || network->connection == nullptr || network->friends == nullptr ||
        network->communication == nullptr)
        return network;
    msdk_ConnectionInterface& c = *network->connection;
    c.CallConnection = &CallConnection;
    c.StatusConnection = &StatusConnection;
    c.ResultConnection = &ResultConnection;
    c.ReleaseConnection = &ReleaseConnection;
    c.CallAutoConnection = &CallAutoConnection;
    c.StatusAutoConnection = &StatusAutoConnection;
    c.ResultAutoConnection = &ResultAutoConnection;
    c.ReleaseAutoConnection = &ReleaseAutoConnection;
    c.IsConnected = &IsConnected;
    c.GetMyInfo = &GetMyInfo;
    c.Logout = &Logout;
    msdk_FriendsInterface& f = *network->friends;
    f.CallFriendsList = &CallFriendsList;
    f.StatusFriendsList = &StatusFriendsList;
    f.ResultFriendsList = &ResultFriendsList;
    f.ReleaseFriendsList = &ReleaseFriendsList;
    msdk_CommunicationInterface& m = *network->communication;
    m.PostWall = &PostWall;
    m.StatusWall = &StatusWall;
    m.ResultWall = &ResultWall;
    m.ReleaseWall = &ReleaseWall;
    m.CallInvite = &CallInvite;
    m.StatusInvite = &StatusInvite;
    m.ResultInvite = &ResultInvite;
    m.ReleaseInvite = &ReleaseInvite;
    m.CallSendRequest = &CallSendRequest;
    m.StatusSendRequest = &StatusInvite;
    m.ResultSendRequest = &ResultSendRequest;
    m.ReleaseSendRequest = &ReleaseSendRequest;
    return network;
}

bool msdk_internal_InitSinaWeibo()
{
    if (weiboState().initialised.exchange(true))
    {
        Common_LogT(kWeiboTag, MSDK_LOG_INFO, "msdk_internal_InitSinaWeibo already init !");
        return true;
    }
    WeiboClient::setDebugMode(true);
    bool present = false;
    const std::string appId = weiboPreference(Init::s_ProductPreferences, MSDK_WEIBO_APP_ID, &present);
    if (!present)
    {
        Common_LogT(kWeiboTag, MSDK_LOG_WARNING,
                    "msdk_internal_InitSinaWeibo trying to init weibo without \"Weibo App Id\" in the msdk database");
        weiboState().resultConnection = MSDK_MISSING_TARROW_PRODUCT_KEY;
        weiboState().statusConnection = MSDK_ENDED;
        return false;
    }
    if (WeiboClient::registerApp(appId.c_str()))
        Common_LogT(kWeiboTag, MSDK_LOG_INFO, "SinaWeibo registration success !");
    else
        Common_LogT(kWeiboTag, MSDK_LOG_WARNING, "SinaWeibo registration fail !");
    Init::RegisterIosOpenUrlFunction(&openUrlCallback);
    return true;
}

signed char openUrlCallback(UIApplication*, NSURL*, NSString*, void*)
{
    return WeiboClient::handleOpenUrl(nullptr, &weiboOnAuthorizeResponse) ? 1 : 0;
}

void ParseUserInfo(const _json_value* json, msdk_UserInfo* info)
{
    if (info == nullptr)
        return;
    UserInfo_Init(info);
    info->network = MSDK_SINA_WEIBO;
    if (json == nullptr || json->type != json_object)
    {
        Common_LogT(kWeiboTag, MSDK_LOG_ERROR, "SinaWeibo::ParseUserInfo p_json type : %d", json ? json->type : -1);
        return;
    }
    if (const char* id = Social::JsonText(Social::JsonMember(json, "idstr")))
    {
        Common_Log(MSDK_LOG_TRACE, "SinaWeibo::ParseUserInfo: id: %s", id);
        info->userId = Social::CopyText(id);
    }
    if (const char* name = Social::JsonText(Social::JsonMember(json, "screen_name")))
    {
        Common_Log(MSDK_LOG_TRACE, "SinaWeibo::ParseUserInfo: username: %s", name);
        info->username = Social::CopyText(name);
    }
    if (const char* picture = Social::JsonText(Social::JsonMember(json, "profile_image_url")))
    {
        Common_Log(MSDK_LOG_TRACE, "SinaWeibo::ParseUserInfo: pictureUrl: %s", picture);
        info->pictureUrl = Social::CopyText(picture);
    }
    if (const char* gender = Social::JsonText(Social::JsonMember(json, "gender")))
    {
        Common_Log(MSDK_LOG_TRACE, "SinaWeibo::ParseUserInfo: gender: %s", gender);
        // The record's coding: "m" male, "f" female, anything else unknown.
        info->gender = std::string(gender) == "m" ? 0 : (std::string(gender) == "f" ? 1 : 2);
    }
}

void CallConnection()
{
    Common_LogT(kWeiboTag, MSDK_LOG_TRACE, "Enter SinaWeibo::CallConnection()");
    WeiboState& state = weiboState();
    msdk_Status expected = MSDK_NOT_ALLOCATED;
    if (!state.statusConnection.compare_exchange_strong(expected, MSDK_IN_PROGRESS))
        Common_LogT(kWeiboTag, MSDK_LOG_TRACE, "SinaWeibo::CallConnection call ignored");
    else if (ZOR::GuidedAccess::isEnabled())
    {
        Common_LogT(kWeiboTag, MSDK_LOG_TRACE, "[Weibo] guided access is enabled. Connection impossible");
        state.resultConnection = MSDK_UNKNOW_ERROR;
        state.statusConnection = MSDK_ENDED;
    }
    else if (msdk_internal_InitSinaWeibo())
    {
        bool present = false;
        const std::string redirect = weiboPreference(Init::s_ProductPreferences, MSDK_WEIBO_REDIRECT_URI, &present);
        if (!present)
        {
            Common_LogT(
                kWeiboTag, MSDK_LOG_WARNING,
                "[Weibo] CallConnection trying to init weibo without \"Weibo Redirect Uri\" in the msdk database");
            state.resultConnection = MSDK_MISSING_TARROW_PRODUCT_KEY;
            state.statusConnection = MSDK_ENDED;
        }
        else
            WeiboClient::sendAuthorizeRequest(redirect.c_str(), "all");
    }
    Common_LogT(kWeiboTag, MSDK_LOG_TRACE, "Leave SinaWeibo::CallConnection");
}

msdk_Status StatusConnection()
{
    return weiboState().statusConnection;
}

msdk_Result ResultConnection()
{
    return weiboState().resultConnection;
}

void ReleaseConnection()
{
    weiboState().statusConnection = MSDK_NOT_ALLOCATED;
    weiboState().resultConnection = MSDK_UNKNOW_ERROR;
}

void CallAutoConnection()
{
    WeiboState& state = weiboState();
    msdk_Status expected = MSDK_NOT_ALLOCATED;
    if (!state.statusAutoConnection.compare_exchange_strong(expected, MSDK_IN_PROGRESS))
    {
        Common_LogT(kWeiboTag, MSDK_LOG_TRACE,
                    "SinaWeibo::CallAutoConnection request ignored, autoconnection already in progress");
        return;
    }
    bool present = false;
    weiboPreference(Init::s_UserPreferences, MSDK_WEIBO_USER_TOKEN, &present);
    if (!present)
    {
        Common_LogT(kWeiboTag, MSDK_LOG_TRACE, "[Weibo] Access token is NULL. Not connected");
        weiboEndAutoConnection();
        return;
    }
    Common_LogT(kWeiboTag, MSDK_LOG_TRACE, "[Weibo] Access token is not NULL.");
    const unsigned long long expiry =
        msdk_atoull(weiboPreference(Init::s_UserPreferences, MSDK_WEIBO_USER_TOKEN_EXPIRATION).c_str());
    const unsigned long long now = DeviceTimeEpoch();
    if (expiry <= now)
    {
        Common_LogT(kWeiboTag, MSDK_LOG_TRACE,
                    "[Weibo] Access token is invalid. ToeknExpiration = %llu DeviceDate = %llu. Not connected", expiry,
                    now);
        weiboEndAutoConnection();
        return;
    }
    Common_LogT(kWeiboTag, MSDK_LOG_TRACE, "[Weibo] Token seems valid. Getting user info");
    WaitUntilFinished(state.autoConnectionThread, 2000);
    if (!StartThread(state.autoConnectionThread, &weiboThreadAutoConnection, nullptr, 0, "MSDK thread"))
    {
        Common_Log(MSDK_LOG_ERROR, "SinaWeibo::CallAutoConnection: Can't create thread");
        weiboEndAutoConnection();
    }
}

msdk_Status StatusAutoConnection()
{
    return weiboState().statusAutoConnection;
}

msdk_Result ResultAutoConnection()
{
    return weiboState().resultAutoConnection;
}

void ReleaseAutoConnection()
{
    // Kept as the binding has always done: the first silent sign-in's
    // outcome stays, later ones are ignored.
}

bool IsConnected()
{
    return weiboState().connected;
}

msdk_UserInfo* GetMyInfo()
{
    return weiboState().myInfo.load();
}

void Logout()
{
    bool present = false;
    const std::string token = weiboPreference(Init::s_UserPreferences, MSDK_WEIBO_USER_TOKEN, &present);
    if (!present)
        return;
    WeiboClient::logOut(token.c_str(), "logout");
    weiboState().connected = false;
    UserInfo_Release(weiboState().myInfo.exchange(nullptr));
    // The removal reaches the database at once.
    Init::s_UserPreferences.DeleteKey(MSDK_WEIBO_USER_TOKEN);
}

void CallFriendsList()
{
    WeiboState& state = weiboState();
    msdk_Status expected = MSDK_NOT_ALLOCATED;
    if (!state.friendStatus.compare_exchange_strong(expected, MSDK_IN_PROGRESS))
    {
        Common_LogT(kWeiboTag, MSDK_LOG_TRACE, "SinaWeibo::CallFriendsList call ignored");
        return;
    }
    if (!StartRequestJob(state.friendThread, &weiboFriendThread, nullptr))
        state.friendStatus = MSDK_ENDED;
}

msdk_Status StatusFriendsList()
{
    return weiboState().friendStatus;
}

Array_msdk_UserInfo* ResultFriendsList()
{
    return weiboState().friends.load();
}

void ReleaseFriendsList()
{
    weiboState().friendStatus = MSDK_NOT_ALLOCATED;
    if (Array_msdk_UserInfo* list = weiboState().friends.exchange(nullptr))
    {
        for (uint32_t i = 0; i < list->count; ++i)
        {
            msdk_Free(list->values[i].pictureUrl);
            msdk_Free(list->values[i].userId);
            msdk_Free(list->values[i].username);
            msdk_Free(list->values[i].federatedId);
        }
        msdk_Free(list->values);
        msdk_Free(list);
    }
}

Array_msdk_UserInfo* GetFriends()
{
    auto* list = static_cast<Array_msdk_UserInfo*>(msdk_Alloc(sizeof(Array_msdk_UserInfo)));
    if (list == nullptr)
        return nullptr;
    if (!SocialConnection_IsConnected(MSDK_SINA_WEIBO))
    {
        Common_LogT(kWeiboTag, MSDK_LOG_TRACE, "[Weibo] Trying to get friends while not connected");
        return list;
    }
    msdk_UserInfo* me = SocialConnection_GetMyInfo(MSDK_SINA_WEIBO);
    std::string answer;
    const bool answered = weiboGet("/2/friendships/friends/bilateral.json",
                                   {{"access_token", weiboPreference(Init::s_UserPreferences, MSDK_WEIBO_USER_TOKEN)},
                                    {"count", "200"},
                                    {"uid", me && me->userId ? me->userId : ""}},
                                   answer);
    if (!answered)
    {
        Common_Log(MSDK_LOG_DEBUG, "[Weibo] Friends feed is NULL");
        return list;
    }
    Common_Log(MSDK_LOG_DEBUG, "[Weibo] Friends feed is : %s", answer.c_str());
    SocialAnswers::WeiboFriends(answer, list);
    return list;
}

void CallInvite(const char* title, const char* message, Array_msdk_UserInfo* recipients, Array_msdk_key_value*)
{
    WeiboState& state = weiboState();
    msdk_Status expected = MSDK_NOT_ALLOCATED;
    if (!state.inviteStatus.compare_exchange_strong(expected, MSDK_IN_PROGRESS))
    {
        Common_LogT(kWeiboTag, MSDK_LOG_TRACE, "SinaWeibo::CallInvite call ignored");
        return;
    }
    std::string text;
    if (message && message[0] == '{')
        text = message;
    else
    {
        // The message as a JSON string: quotes and controls escaped.
        text = "{\"text\": ";
        msdk_AppendJsonString(text, message ? message : "", message ? std::strlen(message) : 0);
        text += "}";
    }
    bool present = false;
    const std::string token = weiboPreference(Init::s_UserPreferences, MSDK_WEIBO_USER_TOKEN, &present);
    if (!present || recipients == nullptr || recipients->count == 0 || recipients->values == nullptr)
    {
        // Nothing can be sent: the invitation ends at once.
        Common_LogT(kWeiboTag, MSDK_LOG_WARNING, "SinaWeibo::CallInvite: no token or no recipient, nothing sent");
        state.inviteResult = MSDK_UNKNOW_ERROR;
        state.inviteStatus = MSDK_ENDED;
        return;
    }
    auto delegate = std::make_shared<WeiboInvitationDelegate>();
    delegate->invitationCount = static_cast<int32_t>(recipients->count);
    for (uint32_t i = 0; i < recipients->count; ++i)
        WeiboClient::inviteFriend(text.c_str(), recipients->values[i].userId, token.c_str(), title,
                                  [delegate](bool answered, const std::string& error)
                                  { delegate->answer(answered, error); });
}

msdk_Status StatusInvite()
{
    return weiboState().inviteStatus;
}

msdk_Result ResultInvite()
{
    return weiboState().inviteResult;
}

void ReleaseInvite()
{
    weiboState().inviteStatus = MSDK_NOT_ALLOCATED;
    weiboState().inviteResult = MSDK_UNKNOW_ERROR;
}

void CallSendRequest(msdk_InvitationRequest* handle)
{
    msdk_InvitationRecord* request = handle ? *handle : nullptr;
    const char* failure = nullptr;
    if (request == nullptr)
        failure = "[SinaWeibo][SendRequest] request is NULL";
    else if (request->title == nullptr || request->message == nullptr)
        failure = "[SinaWeibo][SendRequest] missing message or/and title";
    else if (request->recipientCount == 0)
        failure = "[SinaWeibo][SendRequest] No recipient specified. You at least need one";
    if (failure)
    {
        Common_Log(MSDK_LOG_DEBUG, "%s", failure);
        weiboState().inviteResult = MSDK_UNKNOW_ERROR;
        weiboState().inviteStatus = MSDK_ENDED;
        return;
    }
    Array_msdk_UserInfo copy = {};
    copy.values = static_cast<msdk_UserInfo*>(msdk_Alloc(sizeof(msdk_UserInfo) * request->recipientCount));
    if (copy.values)
        for (uint32_t i = 0; i < request->recipientCount; ++i)
        {
            UserInfo_Init(&copy.values[copy.count]);
            UserInfo_CopyUserInfo(request->recipients[i], &copy.values[copy.count]);
            ++copy.count;
        }
    CallInvite(request->title, request->message, &copy, nullptr);
    for (uint32_t i = 0; i < copy.count; ++i)
        UserInfo_FreeTexts(&copy.values[i]);
    msdk_Free(copy.values);
}

msdk_SendRequestResult* ResultSendRequest()
{
    msdk_SendRequestResult* result = weiboState().requestResult.load();
    if (result == nullptr)
    {
        result = static_cast<msdk_SendRequestResult*>(msdk_Alloc(sizeof(msdk_SendRequestResult)));
        if (result)
            result->result = weiboState().inviteResult;
        msdk_SendRequestResult* expected = nullptr;
        if (!weiboState().requestResult.compare_exchange_strong(expected, result))
        {
            msdk_Free(result);
            result = expected;
        }
    }
    return result;
}

void ReleaseSendRequest()
{
    if (msdk_SendRequestResult* result = weiboState().requestResult.exchange(nullptr))
    {
        msdk_Free(result);
        weiboState().inviteStatus = MSDK_NOT_ALLOCATED;
        weiboState().inviteResult = MSDK_UNKNOW_ERROR;
    }
}

void PostWall(msdk_Message* message)
{
    WeiboState& state = weiboState();
    msdk_Status expected = MSDK_NOT_ALLOCATED;
    if (!state.wallPublishStatus.compare_exchange_strong(expected, MSDK_IN_PROGRESS))
    {
        Common_LogT(kWeiboTag, MSDK_LOG_TRACE, "SinaWeibo::PostWall call ignored");
        return;
    }
    if (message == nullptr || !StartRequestJob(state.thread, &weiboPostThread, message))
    {
        state.wallPublishResult = MSDK_UNKNOW_ERROR;
        state.wallPublishStatus = MSDK_ENDED;
    }
}

msdk_Status StatusWall()
{
    return weiboState().wallPublishStatus;
}

msdk_Result ResultWall()
{
    return weiboState().wallPublishResult;
}

void ReleaseWall()
{
    weiboState().wallPublishResult = MSDK_UNKNOW_ERROR;
    weiboState().wallPublishStatus = MSDK_NOT_ALLOCATED;
}

void ResetForTests()
{
    WeiboState& state = weiboState();
    // The binding's workers end first (bounded).
    for (ThreadStruct* worker : {&state.friendThread, &state.autoConnectionThread, &state.thread})
        WaitUntilFinished(*worker, 10000);
    state.statusConnection = MSDK_NOT_ALLOCATED;
    state.resultConnection = MSDK_UNKNOW_ERROR;
    state.statusAutoConnection = MSDK_NOT_ALLOCATED;
    state.resultAutoConnection = MSDK_UNKNOW_ERROR;
    state.inviteStatus = MSDK_NOT_ALLOCATED;
    state.inviteResult = MSDK_UNKNOW_ERROR;
    state.wallPublishStatus = MSDK_NOT_ALLOCATED;
    state.wallPublishResult = MSDK_UNKNOW_ERROR;
    state.connected = false;
    state.initialised = false;
    UserInfo_Release(state.myInfo.exchange(nullptr));
    ReleaseFriendsList();
    msdk_Free(state.requestResult.exchange(nullptr));
}
} // namespace SinaWeibo
} // namespace MobileSDKAPI

namespace MobileSDKAPI
{
// The answer is read as JSON rather than by cutting the text after "uid":
// a cut keeps the quotes of a string uid and every member that follows it
// ("1234,\"x\":1"), which the profile request would then send as the uid.
std::string SocialAnswers::WeiboUid(const std::string& body)
{
    json_value* root = Social::ParseJson(body.c_str(), body.size());
    const std::string uid = Social::JsonScalarText(Social::JsonMember(root, "uid"));
    if (root)
        json_value_free(root);
    return uid;
}

msdk_Result SocialAnswers::WeiboPostResult(const char* text, size_t length)
{
    msdk_Result result = MSDK_NETWORK_ERROR;
    if (json_value* root = Social::ParseJson(text, length))
    {
        if (!(root->type == json_object && Social::JsonMember(root, "error")))
            result = MSDK_SUCCESS;
        json_value_free(root);
    }
    return result;
}

void SocialAnswers::WeiboFriends(const std::string& body, Array_msdk_UserInfo* list)
{
    if (list == nullptr)
        return;
    json_value* root = Social::ParseJson(body.c_str(), body.size());
    const json_value* users = Social::JsonMember(root, "users");
    if (users && users->type == json_array && users->u.array.length > 0)
    {
        list->values = static_cast<msdk_UserInfo*>(msdk_Alloc(sizeof(msdk_UserInfo) * users->u.array.length));
        if (list->values)
        {
            list->count = users->u.array.length;
            for (uint32_t i = 0; i < list->count; ++i)
                SinaWeibo::ParseUserInfo(users->u.array.values[i], &list->values[i]);
        }
    }
    if (root)
        json_value_free(root);
}
} // namespace MobileSDKAPI
