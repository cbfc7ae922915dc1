#include "common/social/FacebookBinding.h"
#include "common/social/SocialAnswers.h"
#include "common/social/SocialNetworkRecord.h"

#include "common/Init.h"
#include "common/MainThread.h"
#include "common/SDKHttpRequest.h"
#include "common/SDKLog.h"
#include "common/SDKMemory.h"
#include "common/SDKThread.h"
#include "common/social/SocialSupport.h"

#include <curl/curl.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

using ZOR::SocialLoginClient::AccessToken;
using ZOR::SocialLoginClient::LoginOutcome;
namespace SocialLoginClient = ZOR::SocialLoginClient;

namespace MobileSDKAPI
{
namespace FacebookBinding
{
std::atomic<msdk_Status> _connectionStatus{MSDK_NOT_ALLOCATED};
std::atomic<msdk_Result> _connectionResult{MSDK_NETWORK_ERROR};
std::atomic<msdk_Status> _autoConnectionStatus{MSDK_NOT_ALLOCATED};
std::atomic<msdk_Result> _autoConnectionResult{MSDK_NETWORK_ERROR};
std::atomic<bool> _callbackReached{false};
std::atomic<msdk_UserInfo*> _userInfos{nullptr};
msdk_PermissionList* _permissions = nullptr;

namespace
{
const char* const kFacebookTag = "Social";

std::atomic<msdk_Status> co_status{MSDK_IN_PROGRESS};
std::atomic<msdk_Result> co_result{MSDK_REQUEST_NOT_ENDED};
Social::Signal& infoRetrieved()
{
    static Social::Signal& signal = *new Social::Signal;
    return signal;
}
// Set when a sign-in completion was delivered: ends the resume watchdog.
Social::Signal& facebookCallbackSignal()
{
    static Social::Signal& signal = *new Social::Signal;
    return signal;
}
ThreadStruct& callbackThread()
{
    static ThreadStruct& thread = *new ThreadStruct;
    return thread;
}
// Serialises the replacement of the user information and the permissions.
std::mutex& facebookInfoMutex()
{
    static std::mutex& mutex = *new std::mutex;
    return mutex;
}

std::string facebookPreference(KeyValueTable& table, const char* key, bool* present = nullptr)
{
    std::string value;
    const bool found = table.GetValue(key, value);
    if (present)
        *present = found;
    return value;
}

// One login through the client: waits for its completion (never on the main
// thread) and answers its result; MSDK_TIMEOUT when no answer came in time.
// Waiting without a limit would keep the worker polling for ever when the
// client never answers; giving up also drops the late answer, which then
// neither signs the player in nor reaches the watchdog, so that the caller,
// told of the failure, finds the network as it was.
msdk_Result facebookLogin(bool publish, const std::vector<std::string>& permissions)
{
    struct Attempt
    {
        Social::Signal done;
        std::atomic<msdk_Result> result{MSDK_REQUEST_NOT_ENDED};
        // Taken once: by the completion, or by the worker giving up.
        std::atomic<bool> settled{false};
    };
    auto attempt = std::make_shared<Attempt>();
    Social::RunOnMainThread(
        [attempt, publish, permissions]
        {
            SocialLoginClient::logIn(
                publish, permissions,
                [attempt, publish](const LoginOutcome& outcome)
                {
                    Common_Log(MSDK_LOG_DEBUG, publish ? "Facebook CALLBACK 2" : "Facebook CALLBACK 1");
                    if (attempt->settled.exchange(true))
                    {
                        Common_LogT(kFacebookTag, MSDK_LOG_WARNING,
                                    "[Facebook] the login answered after the sign-in gave up: the answer is ignored");
                        return;
                    }
                    if (outcome.error)
                    {
                        Common_Log(MSDK_LOG_DEBUG, "Facebook return an error : %s", "login failed");
                        attempt->result = MSDK_BAD_PARAMETER;
                    }
                    else if (outcome.cancelled)
                    {
                        attempt->result = MSDK_USER_CANCEL;
                        Common_Log(MSDK_LOG_DEBUG, "Facebook USERCANCEL");
                    }
                    else
                    {
                        if (!publish)
                            SocialLoginClient::setCurrentToken(&outcome.token);
                        Common_Log(MSDK_LOG_DEBUG, "Facebook SUCCESS");
                        attempt->result = MSDK_SUCCESS;
                    }
                    _callbackReached = true;
                    facebookCallbackSignal().set();
                    attempt->done.set();
                });
        });
    if (!attempt->done.waitFor(Social::s_waitTimeoutMs.load()))
    {
        if (!attempt->settled.exchange(true))
        {
            Common_LogT(kFacebookTag, MSDK_LOG_WARNING, "[Facebook] the login did not answer in time");
            return MSDK_TIMEOUT;
        }
        // The answer came as the limit passed: it is being stored.
        while (!attempt->done.waitFor(200))
        {
        }
    }
    return attempt->result.load();
}

void facebookStoreToken()
{
    AccessToken token;
    if (SocialLoginClient::currentToken(token))
    {
        Init::s_UserPreferences.UpdateKey(MSDK_FACEBOOK_ACCESS_TOKEN, token.token.c_str());
        Init::s_UserPreferences.Persist();
    }
}

void facebookConnectionThread()
{
    co_status = MSDK_IN_PROGRESS;
    co_result = MSDK_REQUEST_NOT_ENDED;
    const SocialLoginClient::ApplicationSettings settings = SocialLoginClient::applicationSettings();
    if (settings.appId.empty())
        Common_Log(MSDK_LOG_DEBUG, "FacebookAppId field is not field in the Info.plist file");
    bool schemeFound = false;
    for (const std::string& scheme : settings.urlSchemes)
        if (scheme.size() >= 2 && scheme.substr(2) == settings.appId)
            schemeFound = true;
    if (!schemeFound)
        Common_Log(MSDK_LOG_DEBUG, "Facebook scheme is missing in the Info.plist file.");

    co_result = facebookLogin(
        false,
        SplitPermissions(facebookPreference(Init::s_ProductPreferences, MSDK_FACEBOOK_PERMISSIONS_READ).c_str()));
    co_status = MSDK_ENDED;
    if (co_result != MSDK_SUCCESS)
        Common_LogT(kFacebookTag, MSDK_LOG_DEBUG, "[Facebook] connect fail, returning");
    else
    {
        facebookStoreToken();
        bool publishSet = false;
        const std::string publish =
            facebookPreference(Init::s_ProductPreferences, MSDK_FACEBOOK_PERMISSIONS_PUBLISH, &publishSet);
        if (publishSet && !publish.empty())
        {
            // The publish login's result is the sign-in's result.
            co_result = facebookLogin(true, SplitPermissions(publish.c_str()));
            Common_LogT(kFacebookTag, MSDK_LOG_DEBUG, "[Facebook] connect success, getting info");
            Facebook_RetrieveUserInfo();
            msdk_UserInfo* info = _userInfos.load();
            if (info && info->username)
                Common_Log(MSDK_LOG_DEBUG, "Login Facebook Success : loged with : %s", info->username);
        }
        else
        {
            Common_LogT(kFacebookTag, MSDK_LOG_DEBUG, "[Facebook] connect success, getting info");
            Facebook_RetrieveUserInfo();
            Common_LogT(kFacebookTag, MSDK_LOG_DEBUG, "[Facebook] info got, returning");
        }
    }
    // The front sees the end only now.
    _connectionResult = co_result.load();
    _connectionStatus = co_status.load();
}

unsigned int facebookCallbackThread(void*)
{
    facebookCallbackSignal().waitFor(5000);
    if (!_callbackReached)
        _connectionStatus = MSDK_ENDED;
    Init::UnregisterResumeFunction(&FacebookBinding::ResumeCallback);
    return 0;
}

msdk_UserInfo* facebookParseMe(const json_value* root)
{
    msdk_UserInfo* info = UserInfo_Create();
    if (info == nullptr)
        return nullptr;
    info->userId = Social::CopyText(Social::JsonScalarText(Social::JsonMember(root, "id")));
    info->username = Social::JsonCopyText(Social::JsonMember(root, "name"));
    if (const json_value* gender = Social::JsonMember(root, "gender"))
    {
        const char* text = Social::JsonText(gender);
        info->gender = text && std::strcmp(text, "female") == 0 ? 1 : 0;
    }
    if (const json_value* range = Social::JsonMember(root, "age_range"))
    {
        const json_value* min = Social::JsonMember(range, "min");
        const json_value* max = Social::JsonMember(range, "max");
        if (min && min->type == json_integer)
            info->ageMin = static_cast<uint8_t>(min->u.integer);
        if (max && max->type == json_integer)
            info->ageMax = static_cast<uint8_t>(max->u.integer);
    }
    info->pictureUrl = Social::JsonCopyText(
        Social::JsonMember(Social::JsonMember(Social::JsonMember(root, "picture"), "data"), "url"));
    info->network = MSDK_FACEBOOK;
    return info;
}
// The text with its %XX escapes decoded (an empty text when it cannot be).
std::string facebookPercentDecoded(const std::string& text)
{
    int length = 0;
    char* decoded = curl_easy_unescape(nullptr, text.c_str(), static_cast<int>(text.size()), &length);
    if (decoded == nullptr)
        return std::string();
    std::string out(decoded, static_cast<size_t>(length));
    curl_free(decoded);
    return out;
}

// The app link an inbound URL carries: the JSON object of its
// "al_applink_data" query parameter. Answers whether there is one, with its
// target URL (the data's "target_url", else the inbound URL).
bool facebookAppLink(const char* url, std::string& target)
{
    const char* query = url != nullptr ? std::strchr(url, '?') : nullptr;
    if (query == nullptr)
        return false;
    std::string encoded;
    bool found = false;
    for (const char* p = query + 1; *p != '\0' && *p != '#';)
    {
        const char* end = p + std::strcspn(p, "&#");
        const char* equals = static_cast<const char*>(std::memchr(p, '=', static_cast<size_t>(end - p)));
        if (equals != nullptr && std::string(p, equals) == "al_applink_data")
        {
            encoded.assign(equals + 1, end);
            found = true;
            break;
        }
        p = *end == '&' ? end + 1 : end;
    }
    if (!found)
        return false;
    json_value* data = Social::ParseJson(facebookPercentDecoded(encoded).c_str());
    const bool isObject = data != nullptr && data->type == json_object;
    if (isObject)
    {
        const char* targetUrl = Social::JsonText(Social::JsonMember(data, "target_url"));
        target = targetUrl != nullptr ? targetUrl : url;
    }
    if (data != nullptr)
        json_value_free(data);
    return isObject;
}
} // namespace

void ResumeCallback()
{
    if (_callbackReached)
        return;
    facebookCallbackSignal().clear();
    StartThread(callbackThread(), &facebookCallbackThread, nullptr, 0, "MSDK thread");
}

bool IsConnected()
{
    return SocialLoginClient::hasCurrentToken();
}

signed char OpenURL(UIApplication*, NSURL* url, NSString* sourceApplication, void*)
{
    // The URL and source application objects stand for their texts.
    const char* urlText = reinterpret_cast<const char*>(url);
    const char* source = reinterpret_cast<const char*>(sourceApplication);
    std::string target;
    const bool appLink = facebookAppLink(urlText, target);
    Common_Log(MSDK_LOG_DEBUG, "Facebook OpenURL called");
    if (appLink)
        Common_Log(MSDK_LOG_DEBUG, "App link received, need to be handle : %s", msdk_RedactUrl(target.c_str()).c_str());
    return SocialLoginClient::openUrl(urlText, source) ? 1 : 0;
}

// Names are taken whole, without a fixed length cut: a cut name would ask
// for a permission nobody configured.
std::vector<std::string> SplitPermissions(const char* text)
{
    std::vector<std::string> names;
    if (text == nullptr || *text == '\0')
        return names;
    std::string current;
    for (const char* p = text;; ++p)
    {
        if (*p == ',' || *p == '\0')
        {
            names.push_back(current);
            current.clear();
            if (*p == '\0')
                break;
        }
        else
            current += *p;
    }
    return names;
}

std::string PictureUrl(const char* id)
{
    return "https://" + SocialLoginClient::graphHost() + "/" + Social::EscapeComponent(id) + "/picture";
}

void StartGraph(const std::string& path, const SocialLoginClient::GraphParameters& parameters, const char* method,
                std::function<void(const GraphAnswer&)> completion)
{
    const std::string verb = method ? method : "GET";
    Social::RunOnMainThread(
        [path, parameters, verb, completion]
        {
            SocialLoginClient::startGraphRequest(path.c_str(), parameters, verb.c_str(),
                                                 [completion](const SocialLoginClient::GraphResponse& response)
                                                 {
                                                     GraphAnswer answer;
                                                     answer.completed = true;
                                                     answer.error = response.error;
                                                     answer.body = response.body;
                                                     answer.errorText = response.errorText;
                                                     if (completion)
                                                         completion(answer);
                                                 });
        });
}

GraphAnswer RunGraph(const std::string& path, const SocialLoginClient::GraphParameters& parameters, const char* method)
{
    struct Wait
    {
        Social::Signal done;
        std::mutex mutex;
        GraphAnswer answer;
    };
    auto wait = std::make_shared<Wait>();
    StartGraph(path, parameters, method,
               [wait](const GraphAnswer& answer)
               {
                   {
                       std::lock_guard<std::mutex> lock(wait->mutex);
                       wait->answer = answer;
                   }
                   wait->done.set();
               });
    if (!wait->done.waitFor(Social::s_waitTimeoutMs.load()))
    {
        GraphAnswer late;
        late.errorText = "no answer in time";
        return late;
    }
    std::lock_guard<std::mutex> lock(wait->mutex);
    return wait->answer;
}

msdk_UserInfo* MyInfo()
{
    return _userInfos.load();
}

void ResetForTests()
{
    _connectionStatus = MSDK_NOT_ALLOCATED;
    _connectionResult = MSDK_NETWORK_ERROR;
    _autoConnectionStatus = MSDK_NOT_ALLOCATED;
    _autoConnectionResult = MSDK_NETWORK_ERROR;
    _callbackReached = false;
    std::lock_guard<std::mutex> lock(facebookInfoMutex());
    UserInfo_Release(_userInfos.exchange(nullptr));
    ResetRequestsForTests();
}
} // namespace FacebookBinding
} // namespace MobileSDKAPI

using namespace MobileSDKAPI;
using namespace MobileSDKAPI::FacebookBinding;

msdk_SocialNetwork* Facebook_CreateInstance()
{
    msdk_SocialNetwork* network = CreateSocialNetwork(true, true, true, false, true);
    if (network == nullptr || network->connection == nullptr || network->friends == nullptr ||
        network->achievements == nullptr || network->scores == nullptr)
        return network;
    msdk_ConnectionInterface& c = *network->connection;
    c.CallConnection = &Facebook_CallConnection;
    c.StatusConnection = &Facebook_StatusConnection;
    c.ResultConnection = &Facebook_ResultConnection;
    c.ReleaseConnection = &Facebook_ReleaseConnection;
    c.CallAutoConnection = &Facebook_CallAutoConnection;
    c.StatusAutoConnection = &Facebook_StatusAutoConnection;
    c.ResultAutoConnection = &Facebook_ResultAutoConnection;
    c.ReleaseAutoConnection = &Facebook_ReleaseAutoConnection;
    c.IsConnected = &Facebook_IsConnected;
    c.GetMyInfo = &Facebook_GetMyInfo;
    c.Logout = &Facebook_Logout;
    c.GetUserPermissions = &Facebook_GetUserPermissions;
    msdk_FriendsInterface& f = *network->friends;
    f.CallFriendsList = &Facebook_CallFriendsList;
    f.StatusFriendsList = &Facebook_StatusFriendsList;
    f.ResultFriendsList = &Facebook_ResultFriendsList;
    f.ReleaseFriendsList = &Facebook_ReleaseFriendsList;
    msdk_AchievementInterface& a = *network->achievements;
    a.CallUpdateAchievement = &Facebook_CallUpdateAchievement;
    a.StatusUpdateAchievement = &Facebook_StatusUpdateAchievement;
    a.ResultUpdateAchievement = &Facebook_ResultUpdateAchievement;
    a.ReleaseUpdateAchievement = &Facebook_ReleaseUpdateAchievement;
    a.CallUserAchievements = &Facebook_CallUserAchievements;
    a.CallGameAchievements = &Facebook_CallGameAchievements;
    a.CallFriendsAchievements = &Facebook_CallFriendsAchievements;
    a.StatusAchievements = &Facebook_StatusAchievements;
    a.ResultAchievements = &Facebook_ResultAchievements;
    a.ReleaseAchievements = &Facebook_ReleaseAchievements;
    a.ShowCompletionBanner = &Facebook_ShowCompletionBanner;
    network->communication = FacebookBinding::CreateCommunicationInstance();
    msdk_ScoreInterface& s = *network->scores;
    s.CallPublishScore = &Facebook_CallPublishScore;
    s.StatusPublishScore = &Facebook_StatusPublishScore;
    s.ResultPublishScore = &Facebook_ResultPublishScore;
    s.ReleasePublishScore = &Facebook_ReleasePublishScore;
    s.CallScoresList = &Facebook_CallScoresList;
    s.CallSurroundingScoresList = &Facebook_CallSurroundingScoresList;
    s.StatusScoresList = &Facebook_StatusScoresList;
    s.ResultScoresList = &Facebook_ResultScoresList;
    s.ReleaseScoresList = &Facebook_ReleaseScoresList;
    return network;
}

void Facebook_CallConnection()
{
    if (ZOR::GuidedAccess::isEnabled())
    {
        Common_LogT(kFacebookTag, MSDK_LOG_TRACE,
                    "[Facebook] guided access is enabled. Connection to Facebook impossible");
        _connectionResult = MSDK_UNKNOW_ERROR;
        _connectionStatus = MSDK_ENDED;
        return;
    }
    msdk_Status expected = MSDK_NOT_ALLOCATED;
    if (!_connectionStatus.compare_exchange_strong(expected, MSDK_IN_PROGRESS))
    {
        Common_LogT(kFacebookTag, MSDK_LOG_TRACE, "[Facebook] Facebook_CallConnection failed, already connecting");
        return;
    }
    _callbackReached = false;
    _connectionResult = MSDK_UNKNOW_ERROR;
    Init::RegisterResumeFunction(&FacebookBinding::ResumeCallback);
    Init::RegisterIosOpenUrlFunction(&FacebookBinding::OpenURL);
    Social::RunInBackground(&facebookConnectionThread);
}

msdk_Status Facebook_StatusConnection()
{
    return _connectionStatus;
}

msdk_Result Facebook_ResultConnection()
{
    return _connectionResult;
}

void Facebook_ReleaseConnection()
{
    _connectionStatus = MSDK_NOT_ALLOCATED;
    _connectionResult = MSDK_UNKNOW_ERROR;
}

void Facebook_RetrieveUserInfo()
{
    infoRetrieved().clear();
    Common_LogT(kFacebookTag, MSDK_LOG_DEBUG, "[Facebook] getting info");
    if (!SocialLoginClient::hasCurrentToken())
    {
        infoRetrieved().set();
        Common_LogT(kFacebookTag, MSDK_LOG_DEBUG, "[Facebook] access token is null");
        return;
    }
    Common_LogT(kFacebookTag, MSDK_LOG_DEBUG, "[Facebook] access token is not null");
    Common_LogT(kFacebookTag, MSDK_LOG_DEBUG, "[Facebook] infos, starting request");
    const GraphAnswer answer = RunGraph("/me?fields=id,name,age_range,gender,picture", {}, nullptr);
    msdk_UserInfo* info = answer.completed && !answer.error ? SocialAnswers::FacebookMe(answer.body) : nullptr;
    if (info == nullptr)
        Common_Log(MSDK_LOG_DEBUG, "An error occured during the retrieve of info : %s", answer.errorText.c_str());
    else
    {
        Common_Log(MSDK_LOG_DEBUG, "facebook co response %s", answer.body.c_str());
        std::lock_guard<std::mutex> lock(facebookInfoMutex());
        UserInfo_Release(_userInfos.exchange(info));
    }
    infoRetrieved().set();
}

void Facebook_CallAutoConnection()
{
    _autoConnectionStatus = MSDK_IN_PROGRESS;
    Social::RunInBackground(
        []
        {
            if (!SocialLoginClient::hasCurrentToken())
            {
                _autoConnectionResult = MSDK_NETWORK_ERROR;
                _autoConnectionStatus = MSDK_ENDED;
                return;
            }
            facebookStoreToken();
            Facebook_RetrieveUserInfo();
            msdk_UserInfo* info = _userInfos.load();
            if (info && info->username)
                Common_Log(MSDK_LOG_DEBUG, "AutoLogin Facebook Success : with : %s", info->username);
            _autoConnectionResult = info ? MSDK_SUCCESS : MSDK_NETWORK_ERROR;
            _autoConnectionStatus = MSDK_ENDED;
        });
}

msdk_Status Facebook_StatusAutoConnection()
{
    return _autoConnectionStatus;
}

msdk_Result Facebook_ResultAutoConnection()
{
    return _autoConnectionResult;
}

void Facebook_ReleaseAutoConnection()
{
    _autoConnectionStatus = MSDK_NOT_ALLOCATED;
}

bool Facebook_IsConnected()
{
    return FacebookBinding::IsConnected();
}

msdk_UserInfo* Facebook_GetMyInfo()
{
    return _userInfos.load();
}

void Facebook_Logout()
{
    Common_CallMainThreadFunction(
        [](void*)
        {
            if (SocialLoginClient::hasCurrentToken())
            {
                SocialLoginClient::setCurrentToken(nullptr);
                SocialLoginClient::clearCurrentProfile();
            }
        },
        nullptr);
}

msdk_PermissionList* Facebook_GetUserPermissions()
{
    AccessToken token;
    const bool signedIn = SocialLoginClient::currentToken(token);
    auto* list = static_cast<msdk_PermissionList*>(msdk_Alloc(sizeof(msdk_PermissionList)));
    if (list == nullptr)
        return nullptr;
    if (signedIn && !token.permissions.empty())
    {
        list->names = static_cast<char**>(msdk_Alloc(sizeof(char*) * token.permissions.size()));
        for (const std::string& name : token.permissions)
            if (list->names)
                list->names[list->count++] = Social::CopyText(name);
    }
    std::lock_guard<std::mutex> lock(facebookInfoMutex());
    // The previous list is freed: callers do not keep lists across calls.
    if (_permissions)
    {
        for (uint32_t i = 0; i < _permissions->count; ++i)
            msdk_Free(_permissions->names[i]);
        msdk_Free(_permissions->names);
        msdk_Free(_permissions);
    }
    _permissions = list;
    return list;
}

namespace MobileSDKAPI
{
msdk_UserInfo* SocialAnswers::FacebookMe(const std::string& body)
{
    json_value* root = Social::ParseJson(body.c_str());
    msdk_UserInfo* info =
        root != nullptr && root->type == json_object ? FacebookBinding::facebookParseMe(root) : nullptr;
    if (root)
        json_value_free(root);
    return info;
}
} // namespace MobileSDKAPI
