#include "platform/social/SocialLoginClient.h"

#include "core/log/Log.h"
#include "platform/shell/ShellRunLoop.h"

#include <curl/curl.h>

#include <atomic>
#include <deque>
#include <mutex>
#include <thread>

namespace ZOR
{
namespace
{
struct SocialLoginClientState
{
    std::mutex mutex;
    bool hasToken = false;
    SocialLoginClient::AccessToken token;
    u32 profileClears = 0;
    bool openUrlAnswer = false;
    u32 openUrlCalls = 0;
    std::pair<std::string, std::string> lastOpenUrl;
    std::deque<SocialLoginClient::LoginOutcome> logins;
    // Logins shown with no answer scripted yet: the next scripted answer goes
    // to the oldest.
    std::deque<SocialLoginClient::LoginCompletion> pendingLogins;
    std::vector<SocialLoginClient::LoginRequest> loginRequests;
    std::string graphHost;
    std::string authorityFile;
    std::deque<SocialLoginClient::DialogOutcome> dialogs;
    std::vector<SocialLoginClient::DialogContent> shown;
    SocialLoginClient::ApplicationSettings settings;
};

SocialLoginClientState& socialLoginState()
{
    // Lives as long as the process: graph workers may finish while it ends.
    static SocialLoginClientState& state = *new SocialLoginClientState;
    return state;
}

std::atomic<u32> g_socialGraphRunning{0};
std::atomic<bool> g_socialGuidedAccess{false};

// Runs a function object at the next turn of the main loop.
void socialLoginHandOver(std::function<void()> work)
{
    auto* job = new std::function<void()>(std::move(work));
    ShellRunLoop::main().handOver(
        [](void* param)
        {
            auto* call = static_cast<std::function<void()>*>(param);
            (*call)();
            delete call;
        },
        job);
}

std::string socialLoginEscape(CURL* curl, const std::string& text)
{
    char* escaped = curl_easy_escape(curl, text.c_str(), static_cast<int>(text.size()));
    std::string out = escaped ? escaped : "";
    curl_free(escaped);
    return out;
}

size_t socialLoginWrite(char* data, size_t size, size_t count, void* user)
{
    auto* body = static_cast<std::string*>(user);
    const size_t bytes = size * count;
    // Graph answers are small; a runaway answer fails the transfer.
    if (body->size() + bytes > 4u * 1024u * 1024u)
        return 0;
    body->append(data, bytes);
    return bytes;
}
} // namespace

std::string SocialLoginClient::DialogContent::field(const char* name) const
{
    for (const auto& entry : fields)
        if (entry.first == name)
            return entry.second;
    return std::string();
}

bool SocialLoginClient::hasCurrentToken()
{
    std::lock_guard<std::mutex> lock(socialLoginState().mutex);
    return socialLoginState().hasToken;
}

bool SocialLoginClient::currentToken(AccessToken& out)
{
    std::lock_guard<std::mutex> lock(socialLoginState().mutex);
    if (!socialLoginState().hasToken)
        return false;
    out = socialLoginState().token;
    return true;
}

bool SocialLoginClient::tokenHasPermission(const char* permission)
{
    std::lock_guard<std::mutex> lock(socialLoginState().mutex);
    return permission != nullptr && socialLoginState().hasToken &&
           socialLoginState().token.permissions.count(permission) != 0;
}

void SocialLoginClient::setCurrentToken(const AccessToken* token)
{
    std::lock_guard<std::mutex> lock(socialLoginState().mutex);
    socialLoginState().hasToken = token != nullptr;
    socialLoginState().token = token ? *token : AccessToken();
}

void SocialLoginClient::clearCurrentProfile()
{
    std::lock_guard<std::mutex> lock(socialLoginState().mutex);
    ++socialLoginState().profileClears;
}

u32 SocialLoginClient::getProfileClearCount()
{
    std::lock_guard<std::mutex> lock(socialLoginState().mutex);
    return socialLoginState().profileClears;
}

SocialLoginClient::ApplicationSettings SocialLoginClient::applicationSettings()
{
    std::lock_guard<std::mutex> lock(socialLoginState().mutex);
    return socialLoginState().settings;
}

void SocialLoginClient::setApplicationSettings(const ApplicationSettings& settings)
{
    std::lock_guard<std::mutex> lock(socialLoginState().mutex);
    socialLoginState().settings = settings;
}

bool SocialLoginClient::finishLaunching()
{
    ZOR_LOG_INFO("social login client: launch finished");
    return true;
}

bool SocialLoginClient::openUrl(const char* url, const char* sourceApplication)
{
    std::lock_guard<std::mutex> lock(socialLoginState().mutex);
    ++socialLoginState().openUrlCalls;
    socialLoginState().lastOpenUrl = {url != nullptr ? url : "", sourceApplication != nullptr ? sourceApplication : ""};
    return socialLoginState().openUrlAnswer;
}

void SocialLoginClient::setOpenUrlAnswer(bool answer)
{
    std::lock_guard<std::mutex> lock(socialLoginState().mutex);
    socialLoginState().openUrlAnswer = answer;
}

u32 SocialLoginClient::getOpenUrlCount()
{
    std::lock_guard<std::mutex> lock(socialLoginState().mutex);
    return socialLoginState().openUrlCalls;
}

std::pair<std::string, std::string> SocialLoginClient::getLastOpenUrl()
{
    std::lock_guard<std::mutex> lock(socialLoginState().mutex);
    return socialLoginState().lastOpenUrl;
}

void SocialLoginClient::pushLoginOutcome(const LoginOutcome& outcome)
{
    LoginCompletion pending;
    {
        std::lock_guard<std::mutex> lock(socialLoginState().mutex);
        if (socialLoginState().pendingLogins.empty())
        {
            socialLoginState().logins.push_back(outcome);
            return;
        }
        pending = std::move(socialLoginState().pendingLogins.front());
        socialLoginState().pendingLogins.pop_front();
    }
    socialLoginHandOver(
        [pending, outcome]
        {
            if (pending)
                pending(outcome);
        });
}

void SocialLoginClient::logIn(bool publish, const std::vector<std::string>& permissions, LoginCompletion completion)
{
    LoginOutcome outcome;
    {
        std::lock_guard<std::mutex> lock(socialLoginState().mutex);
        socialLoginState().loginRequests.push_back(LoginRequest{publish, permissions});
        if (socialLoginState().logins.empty())
        {
            socialLoginState().pendingLogins.push_back(std::move(completion));
            return;
        }
        outcome = socialLoginState().logins.front();
        socialLoginState().logins.pop_front();
    }
    socialLoginHandOver(
        [completion, outcome]
        {
            if (completion)
                completion(outcome);
        });
}

std::vector<SocialLoginClient::LoginRequest> SocialLoginClient::loginRequests()
{
    std::lock_guard<std::mutex> lock(socialLoginState().mutex);
    return socialLoginState().loginRequests;
}

void SocialLoginClient::setGraphHost(const char* host, const char* authorityFile)
{
    std::lock_guard<std::mutex> lock(socialLoginState().mutex);
    socialLoginState().graphHost = host ? host : "";
    socialLoginState().authorityFile = authorityFile ? authorityFile : "";
}

std::string SocialLoginClient::graphHost()
{
    std::lock_guard<std::mutex> lock(socialLoginState().mutex);
    return socialLoginState().graphHost;
}

void SocialLoginClient::startGraphRequest(const char* path, const GraphParameters& parameters, const char* method,
                                          GraphCompletion completion)
{
    std::string host;
    std::string authority;
    AccessToken token;
    bool signedIn = false;
    {
        std::lock_guard<std::mutex> lock(socialLoginState().mutex);
        host = socialLoginState().graphHost;
        authority = socialLoginState().authorityFile;
        signedIn = socialLoginState().hasToken;
        token = socialLoginState().token;
    }
    const std::string verb = method ? method : "GET";
    // The path always starts with a slash: one is put before a path without.
    const char* given = path != nullptr ? path : "";
    std::string target = given[0] == '/' ? std::string() : std::string(1, '/');
    target.append(given);
    GraphParameters all = parameters;
    if (signedIn)
        all.emplace_back("access_token", token.token);
    ++g_socialGraphRunning;
    std::thread(
        [host, authority, verb, target, all, completion]
        {
            GraphResponse response;
            CURL* curl = curl_easy_init();
            if (host.empty() || curl == nullptr)
            {
                response.error = true;
                response.errorText = "no graph host";
            }
            else
            {
                std::string encoded;
                for (const auto& parameter : all)
                {
                    if (!encoded.empty())
                        encoded += '&';
                    encoded +=
                        socialLoginEscape(curl, parameter.first) + "=" + socialLoginEscape(curl, parameter.second);
                }
                std::string url = "https://" + host + target;
                if (verb != "POST" && !encoded.empty())
                    url += (target.find('?') == std::string::npos ? "?" : "&") + encoded;
                curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
                curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
                curl_easy_setopt(curl, CURLOPT_TIMEOUT, 30L);
                curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
                curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
                curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
                if (!authority.empty())
                    curl_easy_setopt(curl, CURLOPT_CAINFO, authority.c_str());
                if (verb == "POST")
                    curl_easy_setopt(curl, CURLOPT_COPYPOSTFIELDS, encoded.c_str());
                else if (verb != "GET")
                    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, verb.c_str());
                curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &socialLoginWrite);
                curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response.body);
                const CURLcode code = curl_easy_perform(curl);
                curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.httpStatus);
                if (code != CURLE_OK)
                {
                    response.error = true;
                    response.errorText = curl_easy_strerror(code);
                }
                else if (response.httpStatus >= 400)
                {
                    response.error = true;
                    response.errorText = "HTTP status " + std::to_string(response.httpStatus);
                }
            }
            if (curl)
                curl_easy_cleanup(curl);
            socialLoginHandOver(
                [completion, response]
                {
                    if (completion)
                        completion(response);
                });
            --g_socialGraphRunning;
        })
        .detach();
}

u32 SocialLoginClient::getGraphRequestsRunning()
{
    return g_socialGraphRunning.load();
}

void SocialLoginClient::pushDialogOutcome(const DialogOutcome& outcome)
{
    std::lock_guard<std::mutex> lock(socialLoginState().mutex);
    socialLoginState().dialogs.push_back(outcome);
}

bool SocialLoginClient::canShowDialog()
{
    std::lock_guard<std::mutex> lock(socialLoginState().mutex);
    auto& dialogs = socialLoginState().dialogs;
    if (dialogs.empty() || dialogs.front().canShow)
        return true;
    dialogs.pop_front();
    return false;
}

std::string SocialLoginClient::validateDialog()
{
    return "the dialog's content cannot be shown on this device";
}

void SocialLoginClient::showDialog(const DialogContent& content, DialogCompletion completion)
{
    DialogOutcome outcome;
    {
        std::lock_guard<std::mutex> lock(socialLoginState().mutex);
        socialLoginState().shown.push_back(content);
        if (socialLoginState().dialogs.empty())
            return;
        outcome = socialLoginState().dialogs.front();
        socialLoginState().dialogs.pop_front();
    }
    if (outcome.result < 0)
        return;
    socialLoginHandOver(
        [completion, outcome]
        {
            if (completion)
                completion(outcome.result, outcome.results);
        });
}

std::vector<SocialLoginClient::DialogContent> SocialLoginClient::shownDialogs()
{
    std::lock_guard<std::mutex> lock(socialLoginState().mutex);
    return socialLoginState().shown;
}

void SocialLoginClient::reset()
{
    std::lock_guard<std::mutex> lock(socialLoginState().mutex);
    SocialLoginClientState& state = socialLoginState();
    state.hasToken = false;
    state.token = AccessToken();
    state.profileClears = 0;
    state.openUrlAnswer = false;
    state.openUrlCalls = 0;
    state.lastOpenUrl = {};
    state.logins.clear();
    state.pendingLogins.clear();
    state.loginRequests.clear();
    state.graphHost.clear();
    state.authorityFile.clear();
    state.dialogs.clear();
    state.shown.clear();
    state.settings = ApplicationSettings();
}

bool GuidedAccess::isEnabled()
{
    return g_socialGuidedAccess.load();
}

void GuidedAccess::setEnabled(bool enabled)
{
    g_socialGuidedAccess = enabled;
}
} // namespace ZOR
