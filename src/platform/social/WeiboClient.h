#pragma once

#include "core/types.h"

#include <functional>
#include <string>
#include <vector>

// The second social network's client on a Linux host: application
// registration, the authorize request whose response comes back through the
// application's open-URL path, log-out and invite-friend calls. Responses are
// scripted by a test (or the host), oldest first; with nothing scripted they
// never come. Invite answers are handed over to the main run loop.

namespace ZOR
{
namespace WeiboClient
{
struct AuthorizeResponse
{
    i32 statusCode = 0; // 0 success
    std::string accessToken;
    u64 expirySeconds = 0; // seconds since 1970
    std::string userId;
};
using AuthorizeHandler = std::function<void(const AuthorizeResponse& response)>;
// true: the invitation was answered; false: it failed with an error.
using InviteHandler = std::function<void(bool answered, const std::string& errorText)>;

void setDebugMode(bool enabled);
// Registers the application id; the answer is scripted (true at start).
bool registerApp(const char* appId);
void setRegisterAnswer(bool answer);

void pushAuthorizeResponse(const AuthorizeResponse& response);
// Starts an authorization; its scripted response waits for the application
// to be opened with the client's URL.
void sendAuthorizeRequest(const char* redirectUri, const char* scope);
u32 getAuthorizeRequestCount();
// The open-URL hand-over: delivers the response of a pending authorization
// to the handler (on the calling thread); false when none is pending.
bool handleOpenUrl(const char* url, const AuthorizeHandler& handler);

struct Invite
{
    std::string text;
    std::string userId;
    std::string tag;
};
// An invite answer to come: true answered, false failed.
void pushInviteAnswer(bool answered);
void inviteFriend(const char* text, const char* userId, const char* accessToken, const char* tag,
                  InviteHandler handler);
std::vector<Invite> invites();

void logOut(const char* accessToken, const char* tag);
u32 getLogOutCount();

void reset();
} // namespace WeiboClient
} // namespace ZOR
