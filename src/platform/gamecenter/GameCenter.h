#pragma once

#include "core/types.h"

#include <functional>
#include <string>
#include <vector>

// The game service of the device on a Linux host: a local player who is
// signed in (tests may sign them out), the achievements reported to the
// service, kept in order with a log line each, and the service's answers
// (authentication, friends, photos, achievements, leaderboards, identity
// verification) scripted by a test or the host. Calls may come from any
// thread. Answers to the asynchronous requests are delivered on worker
// threads, never on the main run loop; a kind of answer can be held back
// and released later.

namespace ZOR
{
namespace GameCenter
{
// Whether the local player is signed in to the service (true at start).
bool isAuthenticated();
void setAuthenticated(bool authenticated);
// The achievements reported since the last reset, oldest first.
u32 getReportedCount();
// The identifier of a report, or null past the end.
const char* getReportedIdentifier(u32 index);
// Shows the service's achievements screen to the signed-in player: false,
// nothing shown, when nobody is signed in.
bool showAchievements();
// How often the achievements screen was shown since the last reset.
u32 getAchievementsShownCount();
// Forgets the reports, the screens shown and everything scripted, joins the
// answers still running, and signs the player in again.
void reset();

struct Player
{
    std::string playerId;
    std::string alias;
};
// The local player ("G:1", "Player" at start).
void setLocalPlayer(const Player& player);
Player getLocalPlayer();

// What the service tells the authentication handler: a sign-in view to show
// (non-zero), or the authenticated player, or an error (code 2: the player
// cancelled).
struct Authentication
{
    u32 view = 0;
    bool authenticated = false;
    i32 errorCode = 0;
    std::string errorText;
};
using AuthenticationHandler = std::function<void(const Authentication& outcome)>;
// Installs the local player's authentication handler (replacing any other).
void setAuthenticateHandler(AuthenticationHandler handler);
u32 getAuthenticateHandlerInstallCount();
// The service calls the installed handler with the outcome on a worker and
// returns when it has run; an authenticated outcome signs the player in, an
// error signs them out. False when no handler is installed.
bool fireAuthentication(const Authentication& outcome);

// The view on top of the key window's root view (0 none), presented and
// dismissed by the service's callers.
void presentView(u32 view);
void dismissPresentedView();
u32 getPresentedView();
u32 getPresentCount();

// Photos by player id (PNG data); a player without one answers an error.
void setPhoto(const std::string& playerId, const std::vector<u8>& png);
using PhotoHandler = std::function<void(const std::vector<u8>* png, i32 errorCode)>;
void loadPhoto(const std::string& playerId, PhotoHandler handler);

using PlayersHandler = std::function<void(const std::vector<Player>* players, i32 errorCode)>;
// The local player's friends (errorCode non-zero: the load fails).
void setFriends(const std::vector<Player>& friends, i32 errorCode = 0);
void loadFriends(PlayersHandler handler);
// Players known to the service, looked up by id (unknown ids are left out).
void setPlayers(const std::vector<Player>& players);
void loadPlayers(const std::vector<std::string>& playerIds, PlayersHandler handler);

struct AchievementDescription
{
    std::string identifier;
    std::string title;
    std::string achievedDescription;
    std::string unachievedDescription;
    bool hidden = false;
    std::vector<u8> image; // empty: the image load fails
};
struct Achievement
{
    std::string identifier;
    f64 percentComplete = 0.0;
};
using DescriptionsHandler = std::function<void(const std::vector<AchievementDescription>* list, i32 errorCode)>;
using AchievementsHandler = std::function<void(const std::vector<Achievement>* list, i32 errorCode)>;
using ErrorHandler = std::function<void(i32 errorCode)>;
void setAchievementDescriptions(const std::vector<AchievementDescription>& list, i32 errorCode = 0);
void loadAchievementDescriptions(DescriptionsHandler handler);
void loadAchievementImage(const std::string& identifier, PhotoHandler handler);
// The player's progress.
void setAchievements(const std::vector<Achievement>& list, i32 errorCode = 0);
void loadAchievements(AchievementsHandler handler);
// Whether the service shows its own banner when a reported achievement
// completes (recorded with each report).
void setShowsCompletionBanner(bool shows);
struct Report
{
    std::string identifier;
    f64 percentComplete = 0.0;
    bool showsCompletionBanner = false;
};
// Reports the achievements (errorCode of setReportError answers).
void reportAchievements(const std::vector<Achievement>& list, ErrorHandler handler);
void setReportError(i32 errorCode);
std::vector<Report> getReports();
void resetAchievements(ErrorHandler handler);
u32 getResetCount();
// A banner shown by a caller over the game.
void showNotificationBanner(const std::string& title, const std::string& message);
std::vector<std::pair<std::string, std::string>> getBanners();

// The service's own screen (view state 1 achievements, 0 leaderboards), with
// the function run when the player closes it.
void presentServiceScreen(i32 viewState, const std::string& leaderboardId, std::function<void()> onFinished);
bool isServiceScreenShown();
i32 getServiceScreenViewState();
std::string getServiceScreenLeaderboard();
// The player closes the screen: its function runs on a worker and the call
// returns once it has run; false when no screen is shown.
bool closeServiceScreen();

struct Score
{
    std::string playerId;
    i64 value = 0;
    std::string formattedValue;
    i32 rank = 0;
};
struct LeaderboardQuery
{
    std::string identifier;
    std::string category;
    bool friendsOnly = false;
    i32 timeScope = 0; // 0 today, 1 week, 2 all time
    u32 first = 1;
    u32 count = 25;
};
using ScoresHandler = std::function<void(const std::vector<Score>* scores, const std::string& title, i32 errorCode)>;
// A leaderboard's title and scores (ranks from 1, in order).
void setLeaderboard(const std::string& identifier, const std::string& title, const std::vector<Score>& scores,
                    i32 errorCode = 0);
// The scores of ranks first to first + count - 1 of the leaderboard named by
// the identifier, or by the category when the identifier is empty.
void loadScores(const LeaderboardQuery& query, ScoresHandler handler);
std::vector<LeaderboardQuery> getScoreQueries();
void reportScore(const std::string& leaderboardId, i64 value, ErrorHandler handler);
void setScoreError(i32 errorCode);
std::vector<std::pair<std::string, i64>> getReportedScores();

// The system version text (the application's until a test sets one).
void setSystemVersion(const char* version);
std::string getSystemVersion();

struct IdentityVerification
{
    std::string publicKeyUrl;
    std::vector<u8> signature;
    std::vector<u8> salt;
    u64 timestamp = 0;
};
using IdentityHandler = std::function<void(const IdentityVerification* data, i32 errorCode)>;
void setIdentityVerification(const IdentityVerification& data, i32 errorCode = 0);
void generateIdentityVerification(IdentityHandler handler);

// Kinds of answer a test may hold back.
enum class Answer
{
    Descriptions,
    Achievements,
    Photos,
    Friends,
    Reports,
    Scores,
};
// Held answers wait; releasing the kind delivers them, oldest first.
void holdAnswers(Answer kind, bool hold);
// Returns once every answer started so far (and those they started) has run.
// Not for use from an answer.
void waitIdle();
} // namespace GameCenter
} // namespace ZOR
