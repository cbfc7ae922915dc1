#include "platform/social/WeiboClient.h"

#include "core/log/Log.h"
#include "platform/shell/ShellRunLoop.h"

#include <deque>
#include <mutex>

namespace ZOR
{
namespace
{
struct WeiboClientState
{
    std::mutex mutex;
    bool debug = false;
    bool registerAnswer = true;
    std::deque<WeiboClient::AuthorizeResponse> responses;
    u32 authorizeRequests = 0;
    u32 pendingAuthorizations = 0;
    std::deque<bool> inviteAnswers;
    std::vector<WeiboClient::Invite> invites;
    u32 logOuts = 0;
};

WeiboClientState& weiboClientState()
{
    static WeiboClientState& state = *new WeiboClientState;
    return state;
}
} // namespace

void WeiboClient::setDebugMode(bool enabled)
{
    std::lock_guard<std::mutex> lock(weiboClientState().mutex);
    weiboClientState().debug = enabled;
}

bool WeiboClient::registerApp(const char* appId)
{
    std::lock_guard<std::mutex> lock(weiboClientState().mutex);
    return appId != nullptr && weiboClientState().registerAnswer;
}

void WeiboClient::setRegisterAnswer(bool answer)
{
    std::lock_guard<std::mutex> lock(weiboClientState().mutex);
    weiboClientState().registerAnswer = answer;
}

void WeiboClient::pushAuthorizeResponse(const AuthorizeResponse& response)
{
    std::lock_guard<std::mutex> lock(weiboClientState().mutex);
    weiboClientState().responses.push_back(response);
}

void WeiboClient::sendAuthorizeRequest(const char*, const char*)
{
    std::lock_guard<std::mutex> lock(weiboClientState().mutex);
    ++weiboClientState().authorizeRequests;
    ++weiboClientState().pendingAuthorizations;
}

u32 WeiboClient::getAuthorizeRequestCount()
{
    std::lock_guard<std::mutex> lock(weiboClientState().mutex);
    return weiboClientState().authorizeRequests;
}

bool WeiboClient::handleOpenUrl(const char*, const AuthorizeHandler& handler)
{
    AuthorizeResponse response;
    {
        std::lock_guard<std::mutex> lock(weiboClientState().mutex);
        WeiboClientState& state = weiboClientState();
        if (state.pendingAuthorizations == 0 || state.responses.empty())
            return false;
        --state.pendingAuthorizations;
        response = state.responses.front();
        state.responses.pop_front();
    }
    if (handler)
        handler(response);
    return true;
}

void WeiboClient::pushInviteAnswer(bool answered)
{
    std::lock_guard<std::mutex> lock(weiboClientState().mutex);
    weiboClientState().inviteAnswers.push_back(answered);
}

void WeiboClient::inviteFriend(const char* text, const char* userId, const char*, const char* tag,
                               InviteHandler handler)
{
    bool answered = false;
    {
        std::lock_guard<std::mutex> lock(weiboClientState().mutex);
        WeiboClientState& state = weiboClientState();
        state.invites.push_back(Invite{text ? text : "", userId ? userId : "", tag ? tag : ""});
        if (state.inviteAnswers.empty())
            return;
        answered = state.inviteAnswers.front();
        state.inviteAnswers.pop_front();
    }
    auto* job = new std::function<void()>(
        [handler, answered]
        {
            if (handler)
                handler(answered, answered ? std::string() : std::string("invitation refused"));
        });
    ShellRunLoop::main().handOver(
        [](void* param)
        {
            auto* call = static_cast<std::function<void()>*>(param);
            (*call)();
            delete call;
        },
        job);
}

std::vector<WeiboClient::Invite> WeiboClient::invites()
{
    std::lock_guard<std::mutex> lock(weiboClientState().mutex);
    return weiboClientState().invites;
}

void WeiboClient::logOut(const char*, const char*)
{
    std::lock_guard<std::mutex> lock(weiboClientState().mutex);
    ++weiboClientState().logOuts;
}

u32 WeiboClient::getLogOutCount()
{
    std::lock_guard<std::mutex> lock(weiboClientState().mutex);
    return weiboClientState().logOuts;
}

void WeiboClient::reset()
{
    std::lock_guard<std::mutex> lock(weiboClientState().mutex);
    WeiboClientState& state = weiboClientState();
    state.debug = false;
    state.registerAnswer = true;
    state.responses.clear();
    state.authorizeRequests = 0;
    state.pendingAuthorizations = 0;
    state.inviteAnswers.clear();
    state.invites.clear();
    state.logOuts = 0;
}
} // namespace ZOR
