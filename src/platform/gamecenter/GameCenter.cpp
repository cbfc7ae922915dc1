#include "platform/gamecenter/GameCenter.h"

#include "core/log/Log.h"
#include "platform/system/ApplicationInfo.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <type_traits>

namespace ZOR
{
namespace GameCenter
{
namespace
{
struct GameCenterData
{
    bool authenticated = true;
    // A deque keeps the texts in place while later reports are added.
    std::deque<std::string> reported;
    u32 achievementsShown = 0;
    // What the service answers.
    Player localPlayer{"G:1", "Player"};
    AuthenticationHandler authHandler;
    u32 authInstalls = 0;
    u32 presentedView = 0;
    u32 presentCount = 0;
    std::map<std::string, std::vector<u8>> photos;
    std::vector<Player> friends;
    i32 friendsError = 0;
    std::vector<Player> players;
    std::vector<AchievementDescription> descriptions;
    i32 descriptionsError = 0;
    std::vector<Achievement> achievements;
    i32 achievementsError = 0;
    bool showsBanner = false;
    std::vector<Report> reports;
    i32 reportError = 0;
    u32 resets = 0;
    std::vector<std::pair<std::string, std::string>> banners;
    bool screenShown = false;
    i32 screenViewState = 0;
    std::string screenLeaderboard;
    std::function<void()> screenFinished;
    struct Board
    {
        std::string title;
        std::vector<Score> scores;
        i32 error = 0;
    };
    std::map<std::string, Board> boards;
    std::vector<LeaderboardQuery> queries;
    std::vector<std::pair<std::string, i64>> reportedScores;
    i32 scoreError = 0;
    std::string systemVersion;
    IdentityVerification identity;
    i32 identityError = 0;
    bool identitySet = false;
};

struct State : GameCenterData
{
    std::mutex mutex;
};

// The workers that deliver answers, and the answers held back by kind.
struct GameCenterAnswers
{
    std::mutex mutex;
    std::condition_variable idle;
    std::vector<std::thread> workers;
    u32 running = 0;
    std::map<Answer, bool> held;
    std::map<Answer, std::deque<std::function<void()>>> waiting;
};

GameCenterAnswers& gameCenterAnswers()
{
    static GameCenterAnswers& answers = *new GameCenterAnswers;
    return answers;
}

void gameCenterStartWorker(std::function<void()> work)
{
    GameCenterAnswers& a = gameCenterAnswers();
    std::lock_guard<std::mutex> lock(a.mutex);
    ++a.running;
    a.workers.emplace_back(
        [work = std::move(work)]
        {
            work();
            GameCenterAnswers& answers = gameCenterAnswers();
            std::lock_guard<std::mutex> done(answers.mutex);
            --answers.running;
            answers.idle.notify_all();
        });
}

// Delivers the answer on a worker, or keeps it while its kind is held.
void gameCenterAnswer(Answer kind, std::function<void()> work)
{
    {
        GameCenterAnswers& a = gameCenterAnswers();
        std::lock_guard<std::mutex> lock(a.mutex);
        if (a.held[kind])
        {
            a.waiting[kind].push_back(std::move(work));
            return;
        }
    }
    gameCenterStartWorker(std::move(work));
}

State& state()
{
    static State s;
    return s;
}

// Reads a field of the service's state under its lock.
template <typename T>
T readField(T GameCenterData::*field)
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.*field;
}

// Writes a field of the service's state under its lock.
template <typename T>
void writeField(T GameCenterData::*field, const std::type_identity_t<T>& value)
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.*field = value;
}

// Keeps a list the service answers with, and the error it answers instead.
template <typename T>
void storeList(std::vector<T> GameCenterData::*list, i32 GameCenterData::*error, const std::vector<T>& value,
               i32 errorCode)
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.*list = value;
    s.*error = errorCode;
}

// Answers with a copy of a kept list, or with its error and no list.
template <typename T, typename Handler>
void answerList(Answer kind, std::vector<T> GameCenterData::*list, i32 GameCenterData::*error, Handler handler)
{
    State& s = state();
    std::unique_lock<std::mutex> lock(s.mutex);
    auto copy = std::make_shared<std::vector<T>>(s.*list);
    const i32 errorCode = s.*error;
    lock.unlock();
    gameCenterAnswer(kind, [copy, errorCode, handler = std::move(handler)]
                     { handler(errorCode ? nullptr : copy.get(), errorCode); });
}

// Answers with an image, or with error 1 where there is none.
void answerImage(std::shared_ptr<std::vector<u8>> image, PhotoHandler handler)
{
    gameCenterAnswer(Answer::Photos, [image, handler = std::move(handler)] { handler(image.get(), image ? 0 : 1); });
}
} // namespace

bool isAuthenticated()
{
    return readField(&GameCenterData::authenticated);
}

void setAuthenticated(bool authenticated)
{
    writeField(&GameCenterData::authenticated, authenticated);
}

u32 getReportedCount()
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return static_cast<u32>(s.reported.size());
}

const char* getReportedIdentifier(u32 index)
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return index < s.reported.size() ? s.reported[index].c_str() : nullptr;
}

bool showAchievements()
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.authenticated)
    {
        ZOR_LOG_WARNING("[GameCenter] achievements screen not shown: no signed-in player");
        return false;
    }
    ++s.achievementsShown;
    ZOR_LOG_INFO("[GameCenter] achievements screen shown");
    return true;
}

u32 getAchievementsShownCount()
{
    return readField(&GameCenterData::achievementsShown);
}

void reset()
{
    {
        GameCenterAnswers& a = gameCenterAnswers();
        std::lock_guard<std::mutex> lock(a.mutex);
        a.held.clear();
    }
    // Held answers are delivered, so that no caller waits for them forever.
    for (Answer kind :
         {Answer::Descriptions, Answer::Achievements, Answer::Photos, Answer::Friends, Answer::Reports, Answer::Scores})
        holdAnswers(kind, false);
    waitIdle();
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    static_cast<GameCenterData&>(s) = GameCenterData();
}

void setLocalPlayer(const Player& player)
{
    writeField(&GameCenterData::localPlayer, player);
}

Player getLocalPlayer()
{
    return readField(&GameCenterData::localPlayer);
}

void setAuthenticateHandler(AuthenticationHandler handler)
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.authHandler = std::move(handler);
    ++s.authInstalls;
}

u32 getAuthenticateHandlerInstallCount()
{
    return readField(&GameCenterData::authInstalls);
}

bool fireAuthentication(const Authentication& outcome)
{
    AuthenticationHandler handler;
    {
        State& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        if (!s.authHandler)
            return false;
        handler = s.authHandler;
        if (outcome.authenticated)
            s.authenticated = true;
        else if (outcome.view == 0)
            s.authenticated = false;
    }
    std::thread worker([&handler, &outcome] { handler(outcome); });
    worker.join();
    return true;
}

void presentView(u32 view)
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.presentedView = view;
    ++s.presentCount;
}

void dismissPresentedView()
{
    writeField(&GameCenterData::presentedView, 0);
}

u32 getPresentedView()
{
    return readField(&GameCenterData::presentedView);
}

u32 getPresentCount()
{
    return readField(&GameCenterData::presentCount);
}

void setPhoto(const std::string& playerId, const std::vector<u8>& png)
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.photos[playerId] = png;
}

void loadPhoto(const std::string& playerId, PhotoHandler handler)
{
    std::shared_ptr<std::vector<u8>> png;
    {
        State& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        const auto it = s.photos.find(playerId);
        if (it != s.photos.end())
            png = std::make_shared<std::vector<u8>>(it->second);
    }
    answerImage(std::move(png), std::move(handler));
}

void setFriends(const std::vector<Player>& friends, i32 errorCode)
{
    storeList(&GameCenterData::friends, &GameCenterData::friendsError, friends, errorCode);
}

void loadFriends(PlayersHandler handler)
{
    answerList(Answer::Friends, &GameCenterData::friends, &GameCenterData::friendsError, std::move(handler));
}

void setPlayers(const std::vector<Player>& players)
{
    writeField(&GameCenterData::players, players);
}

void loadPlayers(const std::vector<std::string>& playerIds, PlayersHandler handler)
{
    auto list = std::make_shared<std::vector<Player>>();
    {
        State& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        for (const Player& player : s.players)
            if (std::find(playerIds.begin(), playerIds.end(), player.playerId) != playerIds.end())
                list->push_back(player);
    }
    gameCenterAnswer(Answer::Scores, [list, handler = std::move(handler)] { handler(list.get(), 0); });
}

void setAchievementDescriptions(const std::vector<AchievementDescription>& list, i32 errorCode)
{
    storeList(&GameCenterData::descriptions, &GameCenterData::descriptionsError, list, errorCode);
}

void loadAchievementDescriptions(DescriptionsHandler handler)
{
    answerList(Answer::Descriptions, &GameCenterData::descriptions, &GameCenterData::descriptionsError,
               std::move(handler));
}

void loadAchievementImage(const std::string& identifier, PhotoHandler handler)
{
    std::shared_ptr<std::vector<u8>> image;
    {
        State& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        for (const AchievementDescription& description : s.descriptions)
            if (description.identifier == identifier && !description.image.empty())
                image = std::make_shared<std::vector<u8>>(description.image);
    }
    answerImage(std::move(image), std::move(handler));
}

void setAchievements(const std::vector<Achievement>& list, i32 errorCode)
{
    storeList(&GameCenterData::achievements, &GameCenterData::achievementsError, list, errorCode);
}

void loadAchievements(AchievementsHandler handler)
{
    answerList(Answer::Achievements, &GameCenterData::achievements, &GameCenterData::achievementsError,
               std::move(handler));
}

void setShowsCompletionBanner(bool shows)
{
    writeField(&GameCenterData::showsBanner, shows);
}

void reportAchievements(const std::vector<Achievement>& list, ErrorHandler handler)
{
    State& s = state();
    std::unique_lock<std::mutex> lock(s.mutex);
    const i32 error = s.authenticated ? s.reportError : 1;
    if (error == 0)
        for (const Achievement& achievement : list)
        {
            s.reports.push_back({achievement.identifier, achievement.percentComplete, s.showsBanner});
            s.reported.push_back(achievement.identifier);
            ZOR_LOG_INFO("[GameCenter] achievement %s reported at %.1f%%", achievement.identifier.c_str(),
                         achievement.percentComplete);
        }
    lock.unlock();
    gameCenterAnswer(Answer::Reports, [error, handler = std::move(handler)] { handler(error); });
}

void setReportError(i32 errorCode)
{
    writeField(&GameCenterData::reportError, errorCode);
}

std::vector<Report> getReports()
{
    return readField(&GameCenterData::reports);
}

void resetAchievements(ErrorHandler handler)
{
    State& s = state();
    std::unique_lock<std::mutex> lock(s.mutex);
    ++s.resets;
    s.achievements.clear();
    lock.unlock();
    gameCenterAnswer(Answer::Reports, [handler = std::move(handler)] { handler(0); });
}

u32 getResetCount()
{
    return readField(&GameCenterData::resets);
}

void showNotificationBanner(const std::string& title, const std::string& message)
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.banners.emplace_back(title, message);
}

std::vector<std::pair<std::string, std::string>> getBanners()
{
    return readField(&GameCenterData::banners);
}

void presentServiceScreen(i32 viewState, const std::string& leaderboardId, std::function<void()> onFinished)
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.screenShown = true;
    s.screenViewState = viewState;
    s.screenLeaderboard = leaderboardId;
    s.screenFinished = std::move(onFinished);
}

bool isServiceScreenShown()
{
    return readField(&GameCenterData::screenShown);
}

i32 getServiceScreenViewState()
{
    return readField(&GameCenterData::screenViewState);
}

std::string getServiceScreenLeaderboard()
{
    return readField(&GameCenterData::screenLeaderboard);
}

bool closeServiceScreen()
{
    std::function<void()> finished;
    {
        State& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        if (!s.screenShown)
            return false;
        s.screenShown = false;
        finished = std::move(s.screenFinished);
        s.screenFinished = nullptr;
    }
    if (finished)
    {
        std::thread worker(finished);
        worker.join();
    }
    return true;
}

void setLeaderboard(const std::string& identifier, const std::string& title, const std::vector<Score>& scores,
                    i32 errorCode)
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.boards[identifier] = {title, scores, errorCode};
}

void loadScores(const LeaderboardQuery& query, ScoresHandler handler)
{
    State& s = state();
    std::unique_lock<std::mutex> lock(s.mutex);
    s.queries.push_back(query);
    const auto it = s.boards.find(query.identifier.empty() ? query.category : query.identifier);
    const i32 error = it == s.boards.end() ? 1 : it->second.error;
    auto list = std::make_shared<std::vector<Score>>();
    std::string title;
    if (error == 0)
    {
        title = it->second.title;
        const u64 last = static_cast<u64>(query.first) + query.count;
        for (const Score& score : it->second.scores)
            if (score.rank >= static_cast<i32>(query.first) && static_cast<u64>(score.rank) < last)
                list->push_back(score);
    }
    lock.unlock();
    gameCenterAnswer(Answer::Scores, [list, title, error, handler = std::move(handler)]
                     { handler(error ? nullptr : list.get(), title, error); });
}

std::vector<LeaderboardQuery> getScoreQueries()
{
    return readField(&GameCenterData::queries);
}

void reportScore(const std::string& leaderboardId, i64 value, ErrorHandler handler)
{
    State& s = state();
    std::unique_lock<std::mutex> lock(s.mutex);
    const i32 error = s.scoreError;
    if (error == 0)
        s.reportedScores.emplace_back(leaderboardId, value);
    lock.unlock();
    gameCenterAnswer(Answer::Scores, [error, handler = std::move(handler)] { handler(error); });
}

void setScoreError(i32 errorCode)
{
    writeField(&GameCenterData::scoreError, errorCode);
}

std::vector<std::pair<std::string, i64>> getReportedScores()
{
    return readField(&GameCenterData::reportedScores);
}

void setSystemVersion(const char* version)
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.systemVersion = version ? version : "";
}

std::string getSystemVersion()
{
    {
        State& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        if (!s.systemVersion.empty())
            return s.systemVersion;
    }
    return ApplicationInfo::systemVersion();
}

void setIdentityVerification(const IdentityVerification& data, i32 errorCode)
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.identity = data;
    s.identityError = errorCode;
    s.identitySet = true;
}

void generateIdentityVerification(IdentityHandler handler)
{
    State& s = state();
    std::unique_lock<std::mutex> lock(s.mutex);
    auto data = std::make_shared<IdentityVerification>(s.identity);
    const i32 error = !s.authenticated ? 1 : (s.identitySet ? s.identityError : 1);
    lock.unlock();
    gameCenterAnswer(Answer::Reports,
                     [data, error, handler = std::move(handler)] { handler(error ? nullptr : data.get(), error); });
}

void holdAnswers(Answer kind, bool hold)
{
    std::deque<std::function<void()>> released;
    {
        GameCenterAnswers& a = gameCenterAnswers();
        std::lock_guard<std::mutex> lock(a.mutex);
        a.held[kind] = hold;
        if (!hold)
            released.swap(a.waiting[kind]);
    }
    for (auto& work : released)
        gameCenterStartWorker(std::move(work));
}

void waitIdle()
{
    GameCenterAnswers& a = gameCenterAnswers();
    for (;;)
    {
        std::vector<std::thread> workers;
        {
            std::unique_lock<std::mutex> lock(a.mutex);
            if (a.workers.empty())
                return;
            workers.swap(a.workers);
        }
        for (std::thread& worker : workers)
            worker.join();
    }
}
} // namespace GameCenter
} // namespace ZOR
