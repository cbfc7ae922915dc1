#pragma once

#include "core/types.h"

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

// The social network's login and sharing client on a Linux host. The login
// manager and the dialogs answer with results that a test (or the host)
// scripted, oldest first; with nothing scripted a dialog stays open (a login
// is answered by the next scripted outcome, a dialog never). Graph requests really run, over libcurl,
// against a configurable host (HTTPS, peers verified against the configured
// authority file, or the system's store). Every completion and dialog answer
// is handed over to the main run loop (ShellRunLoop::main), never run inside
// the call that started it. Any thread may call in.

namespace ZOR
{
namespace SocialLoginClient
{
struct AccessToken
{
    std::string token;
    std::set<std::string> permissions;
};

// The current access token ("signed in" means there is one).
bool hasCurrentToken();
// Copies the current token; false when there is none.
bool currentToken(AccessToken& out);
bool tokenHasPermission(const char* permission);
// Null signs out.
void setCurrentToken(const AccessToken* token);
// Forgets the current profile (counted for tests).
void clearCurrentProfile();
u32 getProfileClearCount();

// The application's settings for the client ("FacebookAppID" and the first
// URL type's schemes); empty at start.
struct ApplicationSettings
{
    std::string appId;
    std::vector<std::string> urlSchemes;
};
ApplicationSettings applicationSettings();
void setApplicationSettings(const ApplicationSettings& settings);

// Application hooks: both count their calls and answer the scripted value
// (false at start).
bool finishLaunching();
bool openUrl(const char* url, const char* sourceApplication);
void setOpenUrlAnswer(bool answer);
u32 getOpenUrlCount();
// The URL and source application of the last open-URL call ("" for null).
std::pair<std::string, std::string> getLastOpenUrl();

// --- Login manager ---
struct LoginOutcome
{
    bool error = false;
    bool cancelled = false;
    AccessToken token; // the result's token when neither error nor cancelled
};
using LoginCompletion = std::function<void(const LoginOutcome& outcome)>;
// Answers the oldest login still shown, or waits for the next login.
void pushLoginOutcome(const LoginOutcome& outcome);
// Takes the next scripted outcome and hands the completion over to the main
// loop with it; without one the login stays shown until an outcome is pushed
// (the user answers late) or the client is reset.
void logIn(bool publish, const std::vector<std::string>& permissions, LoginCompletion completion);
struct LoginRequest
{
    bool publish = false;
    std::vector<std::string> permissions;
};
std::vector<LoginRequest> loginRequests();

// --- Graph requests ---
struct GraphResponse
{
    bool error = false; // transport failure or an HTTP status of 400 or more
    long httpStatus = 0;
    std::string body; // the answer's text (JSON), also on an HTTP error
    std::string errorText;
};
using GraphParameters = std::vector<std::pair<std::string, std::string>>;
using GraphCompletion = std::function<void(const GraphResponse& response)>;
// "host[:port]" of the graph service, and the authority file that verifies
// it (empty: the system's store).
void setGraphHost(const char* host, const char* authorityFile);
std::string graphHost();
// Runs the request on a worker thread: path (with or without a leading '/',
// may hold a query), parameters (percent-encoded; in the query for GET and
// DELETE, in a form body for POST) and the current token as "access_token";
// method null means GET. Then hands the completion over to the main loop.
void startGraphRequest(const char* path, const GraphParameters& parameters, const char* method,
                       GraphCompletion completion);
// Graph requests whose transfer has not ended yet.
u32 getGraphRequestsRunning();

// --- Dialogs (share, game request, app invite, direct share) ---
struct DialogContent
{
    std::string kind; // "link", "photo", "video", "opengraph", "gamerequest", "appinvite"
    std::vector<std::pair<std::string, std::string>> fields;
    std::vector<std::string> items; // recipients or people
    bool direct = false;            // shared without a dialog
    std::string field(const char* name) const;
};
struct DialogOutcome
{
    bool canShow = true;
    // 0 completed, 1 cancelled, 10 failed, negative: never answers.
    i32 result = 0;
    // The completed dialog's result pairs, in order.
    std::vector<std::pair<std::string, std::string>> results;
};
using DialogCompletion =
    std::function<void(i32 result, const std::vector<std::pair<std::string, std::string>>& results)>;
void pushDialogOutcome(const DialogOutcome& outcome);
// Whether the next dialog can show (true with nothing scripted). A dialog
// that cannot show takes its scripted outcome away.
bool canShowDialog();
// Why the dialog that could not show is invalid.
std::string validateDialog();
// Records the content, takes the next outcome and hands its answer to the
// main loop; without one (or with a negative result) nothing ever answers.
void showDialog(const DialogContent& content, DialogCompletion completion);
std::vector<DialogContent> shownDialogs();

// Back to the start: no token, nothing scripted or recorded, no graph host.
void reset();
} // namespace SocialLoginClient

namespace GuidedAccess
{
// Whether the device is locked to this application (false at start).
bool isEnabled();
void setEnabled(bool enabled);
} // namespace GuidedAccess
} // namespace ZOR
