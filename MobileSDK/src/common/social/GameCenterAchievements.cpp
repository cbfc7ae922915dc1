#include "common/Init.h"
#include "common/SDKLog.h"
#include "common/SDKMemory.h"
#include "common/SDKThread.h"
#include "common/SDKUtils.h"
#include "common/social/GameCenterBinding.h"
#include "common/social/SocialFronts.h"
#include "core/math/DataBounds.h"
#include "platform/gamecenter/GameCenter.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace GCA = ZOR::GameCenter;

std::atomic<msdk_Status> statusShowAchievementInterface{MSDK_NOT_ALLOCATED};
std::atomic<msdk_Result> resultShowAchievementInterface{MSDK_UNKNOW_ERROR};

namespace MobileSDKAPI
{
namespace GameCenterBindings
{
std::mutex requestsMutex;
std::map<signed char, msdk_Status> updateAchievementStatus;
std::map<signed char, msdk_Result> updateAchievementResult;
std::atomic<Array_msdk_UserAchievement*> gameAchievements{nullptr};
std::atomic<msdk_Status> achievementStatus{MSDK_NOT_ALLOCATED};
std::atomic<Array_msdk_UserAchievement*> userAchievements{nullptr};
std::atomic<msdk_Status> userAchievementStatus{MSDK_NOT_ALLOCATED};
std::atomic<bool> fetchingGameAchievement{true};
std::atomic<bool> completionBanner{true};
std::map<signed char, msdk_Status> publishScoreStatus;
std::map<signed char, msdk_Result> publishScoreResult;
std::atomic<Array_msdk_Score*> userScores{nullptr};
std::atomic<msdk_Status> scoresStatus{MSDK_NOT_ALLOCATED};

namespace
{
// The platform's image of an achievement, held by its description entry.
using GameCenterImage = std::vector<ZOR::u8>;

int gameCenterMajorVersion()
{
    return MajorSystemVersion(GCA::getSystemVersion());
}

template <typename Value>
Value gameCenterReadMap(std::map<signed char, Value>& map, signed char id)
{
    std::lock_guard<std::mutex> lock(requestsMutex);
    return map.emplace(id, static_cast<Value>(0)).first->second;
}

void gameCenterSetRequest(std::map<signed char, msdk_Status>& statuses, std::map<signed char, msdk_Result>& results,
                          signed char id, msdk_Status status, msdk_Result result)
{
    std::lock_guard<std::mutex> lock(requestsMutex);
    statuses[id] = status;
    results[id] = result;
}

// Forgets the request and gives its id back.
void gameCenterReleaseRequest(std::map<signed char, msdk_Status>& statuses, std::map<signed char, msdk_Result>& results,
                              signed char id)
{
    {
        std::lock_guard<std::mutex> lock(requestsMutex);
        statuses.erase(id);
        results.erase(id);
    }
    idManager.FreeId(id);
}

void gameCenterSetStatus(std::map<signed char, msdk_Status>& statuses, signed char id, msdk_Status status)
{
    std::lock_guard<std::mutex> lock(requestsMutex);
    statuses[id] = status;
}

// Frees a progress list: identifiers and owners are its own, the descriptive
// texts and images belong to the description list.
void gameCenterFreeProgress(Array_msdk_UserAchievement* list)
{
    if (list == nullptr)
        return;
    for (uint32_t i = 0; i < list->count; ++i)
    {
        msdk_UserAchievement& entry = list->values[i];
        msdk_Free(entry.identifier);
        if (entry.owner != nullptr)
        {
            msdk_Free(entry.owner->userId);
            msdk_Free(entry.owner->username);
            msdk_Free(entry.owner->pictureUrl);
            msdk_Free(entry.owner);
        }
    }
    msdk_Free(list->values);
    msdk_Free(list);
}

void gameCenterFreeDescriptions(Array_msdk_UserAchievement* list)
{
    if (list == nullptr)
        return;
    for (uint32_t i = 0; i < list->count; ++i)
    {
        msdk_UserAchievement& entry = list->values[i];
        UserAchievement_FreeTexts(&entry);
        delete static_cast<GameCenterImage*>(entry.image);
    }
    msdk_Free(list->values);
    msdk_Free(list);
}

void gameCenterFreeScores(Array_msdk_Score* list)
{
    if (list == nullptr)
        return;
    for (uint32_t i = 0; i < list->count; ++i)
    {
        msdk_Free(list->values[i].leaderboardTitle);
        msdk_Free(list->values[i].formattedValue);
        UserInfo_Release(list->values[i].player);
    }
    msdk_Free(list->values);
    msdk_Free(list);
}

template <typename Array, typename Entry>
Array* gameCenterNewArray(size_t count)
{
    auto* list = static_cast<Array*>(msdk_Alloc(sizeof(Array)));
    if (list == nullptr || count == 0)
        return list;
    list->values = static_cast<Entry*>(msdk_Alloc(sizeof(Entry) * count));
    if (list->values != nullptr)
        list->count = static_cast<uint32_t>(count);
    return list;
}

void gameCenterDescriptionsAnswer(const std::vector<GCA::AchievementDescription>* descriptions, ZOR::i32 error)
{
    const size_t count = error == 0 && descriptions ? descriptions->size() : 0;
    auto* list = gameCenterNewArray<Array_msdk_UserAchievement, msdk_UserAchievement>(count);
    if (list == nullptr)
    {
        achievementStatus = MSDK_ENDED;
        return;
    }
    std::string setting;
    const bool imagesOff =
        Init::s_ProductPreferences.GetValue(MSDK_GAME_CENTER_ACHIEVEMENT_IMAGE_DOWNLOAD, setting) && setting == "0";
    for (uint32_t i = 0; i < list->count; ++i)
    {
        const GCA::AchievementDescription& description = (*descriptions)[i];
        msdk_UserAchievement& entry = list->values[i];
        entry.identifier = allocAndCopyStr(description.identifier.c_str());
        entry.title = allocAndCopyStr(description.title.c_str());
        entry.achievedDescription = allocAndCopyStr(description.achievedDescription.c_str());
        entry.unachievedDescription = allocAndCopyStr(description.unachievedDescription.c_str());
        entry.network = MSDK_GAME_CENTER;
        entry.hidden = description.hidden;
        entry.percentComplete = 0;
    }
    gameAchievements = list;
    for (uint32_t i = 0; i < list->count && !imagesOff; ++i)
    {
        msdk_UserAchievement* entry = &list->values[i];
        GCA::loadAchievementImage(
            (*descriptions)[i].identifier,
            [entry](const std::vector<ZOR::u8>* image, ZOR::i32 imageError)
            {
                // Read by the progress answer on its own worker.
                if (image != nullptr && imageError == 0)
                    std::atomic_ref<void*>(entry->image).store(new GameCenterImage(*image), std::memory_order_release);
            });
    }
    achievementStatus = MSDK_ENDED;
}

void gameCenterProgressAnswer(bool waitForDescriptions, const std::vector<GCA::Achievement>* achievements,
                              ZOR::i32 error)
{
    // The descriptions answer on another worker. Once their list exists the
    // wait is over even when the status has moved on from 2 (released
    // between two polls), so that nothing waits forever.
    if (waitForDescriptions)
        while (achievementStatus != MSDK_ENDED && gameAchievements.load() == nullptr)
            MiliSleep(100);
    gameCenterFreeProgress(userAchievements.exchange(nullptr));
    const size_t count = error == 0 && achievements ? achievements->size() : 0;
    auto* list = gameCenterNewArray<Array_msdk_UserAchievement, msdk_UserAchievement>(count);
    const Array_msdk_UserAchievement* descriptions = gameAchievements;
    const msdk_UserInfo* me = userInfos;
    for (uint32_t i = 0; list != nullptr && i < list->count; ++i)
    {
        const GCA::Achievement& achievement = (*achievements)[i];
        msdk_UserAchievement& entry = list->values[i];
        entry.identifier = allocAndCopyStr(achievement.identifier.c_str());
        // std::clamp lets a NaN percentage from the service through: it is 0.
        entry.percentComplete = ZOR::Math::checkedFloatToInt<uint16_t>(achievement.percentComplete);
        entry.network = MSDK_GAME_CENTER;
        for (uint32_t d = 0; descriptions != nullptr && d < descriptions->count; ++d)
        {
            const msdk_UserAchievement& description = descriptions->values[d];
            if (description.identifier && achievement.identifier == description.identifier)
            {
                entry.title = description.title;
                entry.achievedDescription = description.achievedDescription;
                entry.unachievedDescription = description.unachievedDescription;
                entry.extraText = description.extraText;
                entry.image =
                    std::atomic_ref<void*>(const_cast<void*&>(description.image)).load(std::memory_order_acquire);
                entry.url = description.url;
                entry.extraValue = description.extraValue;
                break;
            }
        }
        entry.owner = static_cast<msdk_UserInfo*>(msdk_Alloc(sizeof(msdk_UserInfo)));
        if (entry.owner != nullptr)
        {
            entry.owner->userId = me ? allocAndCopyStr(me->userId) : nullptr;
            entry.owner->username = me ? allocAndCopyStr(me->username) : nullptr;
            entry.owner->network = MSDK_GAME_CENTER;
        }
    }
    userAchievements = list;
    userAchievementStatus = MSDK_ENDED;
}

// Fills the score list from the platform's answer, then names its players.
void gameCenterScoresAnswer(const std::vector<GCA::Score>* scores, const std::string& title, ZOR::i32 error)
{
    const size_t count = error == 0 && scores ? scores->size() : 0;
    auto* list = gameCenterNewArray<Array_msdk_Score, msdk_Score>(count);
    gameCenterFreeScores(userScores.exchange(list));
    if (list == nullptr || list->count == 0)
    {
        scoresStatus = MSDK_ENDED;
        return;
    }
    std::vector<std::string> ids;
    for (uint32_t i = 0; i < list->count; ++i)
    {
        const GCA::Score& score = (*scores)[i];
        msdk_Score& entry = list->values[i];
        msdk_Score_Init(&entry);
        entry.rank = score.rank;
        entry.formattedValue = allocAndCopyStr(score.formattedValue.c_str());
        entry.value = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(score.value)));
        entry.leaderboardTitle = allocAndCopyStr(title.c_str());
        entry.player = UserInfo_Create();
        if (entry.player != nullptr)
            entry.player->userId = allocAndCopyStr(score.playerId.c_str());
        ids.push_back(score.playerId);
    }
    GCA::loadPlayers(ids,
                     [list](const std::vector<GCA::Player>* players, ZOR::i32 playersError)
                     {
                         if (playersError != 0 || players == nullptr)
                             Common_Log(MSDK_LOG_DEBUG, "Error in GKPlayer loadPlayersForIdentifiers %d", playersError);
                         else
                             for (uint32_t i = 0; i < list->count; ++i)
                             {
                                 msdk_UserInfo* player = list->values[i].player;
                                 if (player == nullptr || player->userId == nullptr)
                                     continue;
                                 for (const GCA::Player& known : *players)
                                     if (known.playerId == player->userId)
                                     {
                                         msdk_Free(player->username);
                                         player->username = allocAndCopyStr(known.alias.c_str());
                                         player->network = MSDK_GAME_CENTER;
                                         msdk_Free(player->pictureUrl);
                                         player->pictureUrl = nullptr;
                                     }
                             }
                         scoresStatus = MSDK_ENDED;
                     });
}

ZOR::i32 gameCenterTimeScope(msdk_TimeScope time)
{
    switch (static_cast<int32_t>(time))
    {
    case 1:
        return 0; // today
    case 2:
        return 1; // this week
    default:
        return 2; // all time
    }
}

bool gameCenterFriendsOnly(msdk_RequestScope scope)
{
    return static_cast<int32_t>(scope) == 2;
}

void gameCenterPresentScreen(ZOR::i32 viewState, const char* leaderboardId)
{
    GCA::presentServiceScreen(viewState, leaderboardId ? leaderboardId : "",
                              []
                              {
                                  if (GameCenterDelegate* delegate = gameCenterDelegate.load())
                                      delegate->gameCenterViewControllerDidFinish();
                              });
}
} // namespace

void ResetAchievementsAndScoresForTests()
{
    {
        std::lock_guard<std::mutex> lock(requestsMutex);
        for (auto& entry : updateAchievementStatus)
            idManager.FreeId(entry.first);
        for (auto& entry : publishScoreStatus)
            idManager.FreeId(entry.first);
        updateAchievementStatus.clear();
        updateAchievementResult.clear();
        publishScoreStatus.clear();
        publishScoreResult.clear();
    }
    gameCenterFreeProgress(userAchievements.exchange(nullptr));
    gameCenterFreeDescriptions(gameAchievements.exchange(nullptr));
    gameCenterFreeScores(userScores.exchange(nullptr));
    achievementStatus = MSDK_NOT_ALLOCATED;
    userAchievementStatus = MSDK_NOT_ALLOCATED;
    scoresStatus = MSDK_NOT_ALLOCATED;
    fetchingGameAchievement = true;
    completionBanner = true;
    statusShowAchievementInterface = MSDK_NOT_ALLOCATED;
    resultShowAchievementInterface = MSDK_UNKNOW_ERROR;
}
} // namespace GameCenterBindings
} // namespace MobileSDKAPI

using namespace MobileSDKAPI;
using namespace MobileSDKAPI::GameCenterBindings;

signed char GameCenter_CallUpdateAchievement(const msdk_UserAchievement* achievement)
{
    Common_Log(MSDK_LOG_DEBUG, "[GameCenter][UpdateAchievement] Enter");
    const signed char id = idManager.GetNextId();
    Common_Log(MSDK_LOG_DEBUG, "[GameCenter][UpdateAchievement] RequestId is : %d", id);
    gameCenterSetRequest(updateAchievementStatus, updateAchievementResult, id, MSDK_IN_PROGRESS, MSDK_UNKNOW_ERROR);
    if (achievement == nullptr)
    {
        Common_Log(MSDK_LOG_DEBUG, "[GameCenter][UpdateAchievement] achievement is NULL");
        gameCenterSetStatus(updateAchievementStatus, id, MSDK_ENDED);
        Common_Log(MSDK_LOG_DEBUG, "[GameCenter][UpdateAchievement] Leave");
        return id;
    }
    const int percent = achievement->percentComplete;
    const std::string identifier = achievement->identifier ? achievement->identifier : "";
    Common_Log(MSDK_LOG_DEBUG, "[GameCenter][UpdateAchievement] achievement percent is : %d", percent);
    Common_Log(MSDK_LOG_DEBUG, "[GameCenter][UpdateAchievement] achievement id is : %s", identifier.c_str());
    if (!isConnected)
    {
        gameCenterSetStatus(updateAchievementStatus, id, MSDK_ENDED);
        Common_Log(MSDK_LOG_DEBUG, "[GameCenter][UpdateAchievement] Leave");
        return id;
    }
    Common_Log(MSDK_LOG_DEBUG, "[GameCenter][UpdateAchievement] user connected");
    const bool banner = completionBanner;
    const bool versionSeven = gameCenterMajorVersion() == 7;
    GCA::setShowsCompletionBanner(false);
    if (banner && !versionSeven)
        GCA::setShowsCompletionBanner(true);
    Common_Log(MSDK_LOG_DEBUG, "[GameCenter][UpdateAchievement] ios >= 7.0");
    Common_Log(MSDK_LOG_DEBUG, "[GameCenter][UpdateAchievement] achievements to report : %s", identifier.c_str());
    GCA::reportAchievements(
        {{identifier, static_cast<double>(percent)}},
        [id, percent, banner, identifier](ZOR::i32 error)
        {
            Common_Log(MSDK_LOG_DEBUG, "[GameCenter][UpdateAchievement] start handle update achievement");
            msdk_Result result = MSDK_SUCCESS;
            if (error != 0)
            {
                Common_LogT("Social", MSDK_LOG_TRACE, "Game Center Achievement failed to be updated : error %d", error);
                result = MSDK_UNKNOW_ERROR;
            }
            else
                Common_Log(MSDK_LOG_DEBUG, "[GameCenter][UpdateAchievement] update achievement success");
            gameCenterSetRequest(updateAchievementStatus, updateAchievementResult, id, MSDK_ENDED, result);
            Common_Log(MSDK_LOG_DEBUG, "[GameCenter][UpdateAchievement] Leave handle update achievement");
            if (gameCenterMajorVersion() == 7)
            {
                const Array_msdk_UserAchievement* descriptions = gameAchievements;
                if (percent == 100 && banner && descriptions != nullptr && descriptions->count > 0)
                    for (uint32_t i = 0; i < descriptions->count; ++i)
                    {
                        const msdk_UserAchievement& entry = descriptions->values[i];
                        if (entry.identifier && identifier == entry.identifier)
                            GCA::showNotificationBanner(entry.title ? entry.title : "",
                                                        entry.achievedDescription ? entry.achievedDescription : "");
                    }
            }
            else
            {
                Common_Log(MSDK_LOG_DEBUG, "[GameCenter][UpdateAchievement] before release achievementId");
                Common_Log(MSDK_LOG_DEBUG, "[GameCenter][UpdateAchievement] after release achievementId");
            }
        });
    Common_Log(MSDK_LOG_DEBUG, "[GameCenter][UpdateAchievement] Leave");
    return id;
}

msdk_Status GameCenter_StatusUpdateAchievement(signed char id)
{
    return gameCenterReadMap(updateAchievementStatus, id);
}

msdk_Result GameCenter_ResultUpdateAchievement(signed char id)
{
    return gameCenterReadMap(updateAchievementResult, id);
}

void GameCenter_ReleaseUpdateAchievement(signed char id)
{
    Common_Log(MSDK_LOG_DEBUG, "[GameCenter][ReleaseUpdateAchievement] Enter with id : %d", id);
    gameCenterReleaseRequest(updateAchievementStatus, updateAchievementResult, id);
    Common_Log(MSDK_LOG_DEBUG, "[GameCenter][ReleaseUpdateAchievement] Leave");
}

void GameCenter_CallGameAchievements()
{
    fetchingGameAchievement = true;
    if (gameAchievements.load() != nullptr || !isConnected)
    {
        achievementStatus = MSDK_ENDED;
        return;
    }
    achievementStatus = MSDK_IN_PROGRESS;
    GCA::loadAchievementDescriptions(&gameCenterDescriptionsAnswer);
}

void GameCenter_CallUserAchievements()
{
    fetchingGameAchievement = false;
    userAchievementStatus = MSDK_IN_PROGRESS;
    if (!isConnected)
    {
        userAchievementStatus = MSDK_ENDED;
        return;
    }
    bool wait = false;
    if (gameAchievements.load() == nullptr)
    {
        GameCenter_CallGameAchievements();
        fetchingGameAchievement = false;
        wait = true;
    }
    GCA::loadAchievements([wait](const std::vector<GCA::Achievement>* list, ZOR::i32 error)
                          { gameCenterProgressAnswer(wait, list, error); });
}

msdk_Status GameCenter_StatusAchievements()
{
    return fetchingGameAchievement ? achievementStatus.load() : userAchievementStatus.load();
}

Array_msdk_UserAchievement* GameCenter_ResultAchievements()
{
    return fetchingGameAchievement ? gameAchievements.load() : userAchievements.load();
}

void GameCenter_ReleaseAchievements()
{
    if (fetchingGameAchievement)
    {
        achievementStatus = MSDK_NOT_ALLOCATED;
        return;
    }
    gameCenterFreeProgress(userAchievements.exchange(nullptr));
    userAchievementStatus = MSDK_NOT_ALLOCATED;
}

void GameCenter_CallShowAchievementInterface()
{
    if (!isConnected)
    {
        statusShowAchievementInterface = MSDK_ENDED;
        return;
    }
    statusShowAchievementInterface = MSDK_IN_PROGRESS;
    if (gameCenterDelegate.load() == nullptr)
    {
        resultShowAchievementInterface = MSDK_UNKNOW_ERROR;
        statusShowAchievementInterface = MSDK_ENDED;
        return;
    }
    gameCenterPresentScreen(1, nullptr);
}

msdk_Status GameCenter_StatusShowAchievementInterface()
{
    return statusShowAchievementInterface;
}

msdk_Result GameCenter_ResultShowAchievementInterface()
{
    return resultShowAchievementInterface;
}

void GameCenter_ReleaseShowAchievementInterface()
{
    if (statusShowAchievementInterface != MSDK_ENDED)
        Common_LogT("Social", MSDK_LOG_WARNING,
                    "GameCenter_ReleaseShowAchievementInterface: Erasing a not terminated request !!!");
    resultShowAchievementInterface = MSDK_UNKNOW_ERROR;
    statusShowAchievementInterface = MSDK_NOT_ALLOCATED;
}

void GameCenter_ShowCompletionBanner(char flag)
{
    completionBanner = flag == 1;
}

void GameCenter_ResetAchievements()
{
    if (!isConnected)
        return;
    GCA::resetAchievements(
        [](ZOR::i32 error)
        {
            if (error != 0)
                Common_Log(MSDK_LOG_DEBUG, "Achievements could not be deleted : error %d", error);
            else
                Common_Log(MSDK_LOG_DEBUG, "Achievements deleted");
        });
}

signed char GameCenter_CallPublishScore(const char* leaderboardId, const char* score)
{
    const signed char id = idManager.GetNextId();
    gameCenterSetRequest(publishScoreStatus, publishScoreResult, id, MSDK_IN_PROGRESS, MSDK_UNKNOW_ERROR);
    if (!isConnected)
    {
        gameCenterSetStatus(publishScoreStatus, id, MSDK_ENDED);
        return id;
    }
    errno = 0;
    char* end = nullptr;
    const long long value = score ? std::strtoll(score, &end, 10) : 0;
    GCA::reportScore(leaderboardId ? leaderboardId : "", static_cast<ZOR::i64>(value),
                     [id](ZOR::i32 error)
                     {
                         gameCenterSetRequest(publishScoreStatus, publishScoreResult, id, MSDK_ENDED,
                                              error != 0 ? MSDK_NETWORK_ERROR : MSDK_SUCCESS);
                     });
    return id;
}

msdk_Status GameCenter_StatusPublishScore(signed char id)
{
    return gameCenterReadMap(publishScoreStatus, id);
}

msdk_Result GameCenter_ResultPublishScore(signed char id)
{
    return gameCenterReadMap(publishScoreResult, id);
}

void GameCenter_ReleasePublishScore(signed char id)
{
    gameCenterReleaseRequest(publishScoreStatus, publishScoreResult, id);
}

void GameCenter_CallScoresList(msdk_RequestScope scope, const char* leaderboardId, unsigned int first,
                               unsigned int count, msdk_TimeScope time)
{
    if (leaderboardId == nullptr || !isConnected)
    {
        scoresStatus = MSDK_ENDED;
        return;
    }
    GCA::LeaderboardQuery query;
    query.friendsOnly = gameCenterFriendsOnly(scope);
    query.first = first;
    query.count = count;
    scoresStatus = MSDK_IN_PROGRESS;
    Common_Log(MSDK_LOG_DEBUG, "[Leaderboard][GameCenter] Before setting the identifier %s on leaderboard %p",
               leaderboardId, static_cast<void*>(&query));
    if (gameCenterMajorVersion() < 7)
    {
        Common_Log(MSDK_LOG_DEBUG, "[Leaderboard][GameCenter] ios version is < to 7.0 setting category");
        query.category = leaderboardId;
        Common_Log(MSDK_LOG_DEBUG, "[Leaderboard][GameCenter] After setting the category %s on leaderboard %p",
                   leaderboardId, static_cast<void*>(&query));
    }
    else
    {
        Common_Log(MSDK_LOG_DEBUG, "[Leaderboard][GameCenter] ios version is >= to 7.0 setting identifier");
        query.identifier = leaderboardId;
        Common_Log(MSDK_LOG_DEBUG, "[Leaderboard][GameCenter] After setting the identifier %s on leaderboard %p",
                   leaderboardId, static_cast<void*>(&query));
    }
    query.timeScope = gameCenterTimeScope(time);
    GCA::loadScores(query, &gameCenterScoresAnswer);
}

void GameCenter_CallSurroundingScoresList(msdk_RequestScope scope, const char* leaderboardId, unsigned int count,
                                          msdk_TimeScope time)
{
    gameCenterFreeScores(userScores.exchange(gameCenterNewArray<Array_msdk_Score, msdk_Score>(0)));
    if (!isConnected)
    {
        scoresStatus = MSDK_ENDED;
        return;
    }
    scoresStatus = MSDK_IN_PROGRESS;
    if (leaderboardId == nullptr)
    {
        scoresStatus = MSDK_ENDED;
        return;
    }
    GCA::LeaderboardQuery first;
    first.identifier = leaderboardId;
    first.timeScope = gameCenterTimeScope(time);
    Common_Log(MSDK_LOG_DEBUG, "[Leaderboard][GameCenter] After setting the identifier %s on leaderboard %p",
               leaderboardId, static_cast<void*>(&first));
    const bool friendsOnly = gameCenterFriendsOnly(scope);
    GCA::loadScores(
        first,
        [first, friendsOnly, count](const std::vector<GCA::Score>* scores, const std::string&, ZOR::i32 error)
        {
            if (error != 0 || scores == nullptr || scores->empty())
            {
                scoresStatus = MSDK_ENDED;
                return;
            }
            const int rank = scores->front().rank;
            const int n = static_cast<int>(count);
            const int half = n / 2;
            GCA::LeaderboardQuery window = first;
            window.friendsOnly = friendsOnly;
            window.count = count;
            window.first = (rank < half || n < 2) ? 1u : static_cast<unsigned int>(std::max(1, half));
            GCA::loadScores(window, &gameCenterScoresAnswer);
        });
}

msdk_Status GameCenter_StatusScoresList()
{
    return scoresStatus;
}

Array_msdk_Score* GameCenter_ResultScoresList()
{
    return userScores;
}

void GameCenter_ReleaseScoresList()
{
    scoresStatus = MSDK_NOT_ALLOCATED;
    gameCenterFreeScores(userScores.exchange(nullptr));
}

void GameCenter_ShowLeaderboardInterface(const char* leaderboardId)
{
    if (!isConnected || gameCenterDelegate.load() == nullptr)
        return;
    gameCenterPresentScreen(0, leaderboardId);
}
