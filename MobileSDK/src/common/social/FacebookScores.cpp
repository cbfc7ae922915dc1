#include "common/IdManager.h"
#include "common/SDKLog.h"
#include "common/SDKMemory.h"
#include "common/social/FacebookBinding.h"
#include "common/social/SocialAnswers.h"
#include "common/social/SocialSupport.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

namespace SocialLoginClient = ZOR::SocialLoginClient;

namespace MobileSDKAPI
{
namespace FacebookBinding
{
extern IdManager& _idManager;
std::map<signed char, msdk_Status> _publishScoreStatus;
std::map<signed char, msdk_Result> _publishScoreResult;
std::atomic<msdk_Status> _scoresStatus{MSDK_NOT_ALLOCATED};
std::atomic<Array_msdk_Score*> _userScores{nullptr};
std::atomic<Array_msdk_Score*> _surroundingScores{nullptr};
std::atomic<bool> _isSurrounding{false};

namespace
{
std::mutex& facebookScoreMutex()
{
    static std::mutex& mutex = *new std::mutex;
    return mutex;
}

void facebookSetScore(signed char id, msdk_Status status, msdk_Result result)
{
    std::lock_guard<std::mutex> lock(facebookScoreMutex());
    _publishScoreResult[id] = result;
    _publishScoreStatus[id] = status;
}

void facebookFreeScores(Array_msdk_Score* list)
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

std::string facebookScoresAppId()
{
    return SocialLoginClient::applicationSettings().appId;
}

void facebookPostScore(signed char id, const std::string& score)
{
    StartGraph("me/scores", {{"score", score}}, "POST",
               [id](const GraphAnswer& answer)
               {
                   if (answer.error)
                   {
                       Common_Log(MSDK_LOG_ERROR, "Error : %s", answer.errorText.c_str());
                       facebookSetScore(id, MSDK_ENDED, MSDK_UNKNOW_ERROR);
                   }
                   else
                       facebookSetScore(id, MSDK_ENDED, MSDK_SUCCESS);
               });
}

// Fills a record from a score entry; false when it belongs to another
// application.
bool facebookFillScore(const json_value* entry, msdk_Score& record, int rank, const std::string& appId, bool window)
{
    const char* application = Social::JsonText(Social::JsonMember(Social::JsonMember(entry, "application"), "id"));
    const std::string applicationId =
        application ? application
                    : Social::JsonScalarText(Social::JsonMember(Social::JsonMember(entry, "application"), "id"));
    if (applicationId != appId)
        return false;
    record.rank = rank;
    const std::string value = Social::JsonScalarText(Social::JsonMember(entry, "score"));
    if (!value.empty())
    {
        record.formattedValue = Social::CopyText(value);
        record.value = static_cast<int32_t>(std::strtol(value.c_str(), nullptr, 10));
    }
    const json_value* user = Social::JsonMember(entry, "user");
    const json_value* idMember = Social::JsonMember(user, "id");
    const std::string userId = Social::JsonScalarText(idMember);
    const char* name = Social::JsonText(Social::JsonMember(user, "name"));
    const bool hasName = name && *name;
    if (!window || !userId.empty() || hasName)
    {
        record.player = UserInfo_Create();
        if (record.player)
        {
            if (!userId.empty())
                record.player->userId = Social::CopyText(userId);
            // In the window an id that is there gives the picture address,
            // also when it is empty.
            if (!userId.empty() || (window && idMember != nullptr))
                record.player->pictureUrl = Social::CopyText(PictureUrl(userId.c_str()));
            if (hasName)
                record.player->username = Social::CopyText(name);
            if (window)
                record.player->ageMin = record.player->ageMax = 0;
        }
    }
    if (!window ? !userId.empty() : true)
        record.network = MSDK_FACEBOOK;
    return true;
}

void facebookFetchScores(bool window, unsigned int count)
{
    const std::string appId = facebookScoresAppId();
    StartGraph(appId + "/scores?fields=score,application,user", {}, nullptr,
               [window, count, appId](const GraphAnswer& answer)
               {
                   auto* list = static_cast<Array_msdk_Score*>(msdk_Alloc(sizeof(Array_msdk_Score)));
                   facebookFreeScores((window ? _surroundingScores : _userScores).exchange(list));
                   if (answer.error)
                       Common_Log(MSDK_LOG_ERROR, "Error : %s", answer.errorText.c_str());
                   else
                   {
                       json_value* root = Social::ParseJson(answer.body.c_str());
                       msdk_UserInfo* me = window ? MyInfo() : nullptr;
                       if (!SocialAnswers::FacebookScores(root, window, count, appId, me ? me->userId : nullptr, list))
                           Common_Log(MSDK_LOG_ERROR, "Error : Value missinterpreted, plz contact MSDK support");
                       if (root)
                           json_value_free(root);
                   }
                   _scoresStatus = MSDK_ENDED;
               });
}
} // namespace
} // namespace FacebookBinding
} // namespace MobileSDKAPI

using namespace MobileSDKAPI;
using namespace MobileSDKAPI::FacebookBinding;

signed char Facebook_CallPublishScore(const char*, const char* score)
{
    const signed char id = _idManager.GetNextId();
    facebookSetScore(id, MSDK_IN_PROGRESS, MSDK_NETWORK_ERROR);
    if (score == nullptr)
    {
        Common_Log(MSDK_LOG_ERROR, "ERROR: Struct <<_msdk_facebookLeaderboardPublishScore_struct>> cannot be nul");
        facebookSetScore(id, MSDK_ENDED, MSDK_BAD_PARAMETER);
        return id;
    }
    if (!SocialLoginClient::hasCurrentToken())
    {
        facebookSetScore(id, MSDK_ENDED, MSDK_NETWORK_NOT_CONNECTED);
        return id;
    }
    const std::string value = score;
    if (SocialLoginClient::tokenHasPermission("publish_actions"))
    {
        facebookPostScore(id, value);
        return id;
    }
    // The permission dialog is shown from the main thread.
    Social::RunOnMainThread(
        [id, value]
        {
            SocialLoginClient::logIn(true, {"publish_actions"},
                                     [id, value](const SocialLoginClient::LoginOutcome& outcome)
                                     {
                                         if (outcome.error)
                                             facebookSetScore(id, MSDK_ENDED, MSDK_USER_CANCEL);
                                         else if (SocialLoginClient::tokenHasPermission("publish_actions"))
                                             facebookPostScore(id, value);
                                         else
                                             facebookSetScore(id, MSDK_ENDED, MSDK_NOT_AUTHORIZED);
                                     });
        });
    return id;
}

msdk_Status Facebook_StatusPublishScore(signed char id)
{
    std::lock_guard<std::mutex> lock(facebookScoreMutex());
    return _publishScoreStatus[id];
}

msdk_Result Facebook_ResultPublishScore(signed char id)
{
    std::lock_guard<std::mutex> lock(facebookScoreMutex());
    return _publishScoreResult[id];
}

void Facebook_ReleasePublishScore(signed char id)
{
    {
        std::lock_guard<std::mutex> lock(facebookScoreMutex());
        _publishScoreStatus.erase(id);
        _publishScoreResult.erase(id);
    }
    _idManager.FreeId(id);
}

void Facebook_CallScoresList(msdk_RequestScope, const char*, unsigned int, unsigned int, msdk_TimeScope)
{
    if (!SocialLoginClient::hasCurrentToken())
    {
        _scoresStatus = MSDK_ENDED;
        return;
    }
    _isSurrounding = false;
    _scoresStatus = MSDK_IN_PROGRESS;
    facebookFetchScores(false, 0);
}

void Facebook_CallSurroundingScoresList(msdk_RequestScope, const char*, unsigned int count, msdk_TimeScope)
{
    if (!SocialLoginClient::hasCurrentToken())
    {
        Common_Log(MSDK_LOG_ERROR, "Error : User not connected");
        _scoresStatus = MSDK_ENDED;
        return;
    }
    _isSurrounding = true;
    facebookFetchScores(true, count);
}

msdk_Status Facebook_StatusScoresList()
{
    return _scoresStatus;
}

Array_msdk_Score* Facebook_ResultScoresList()
{
    return _isSurrounding ? _surroundingScores.load() : _userScores.load();
}

void Facebook_ReleaseScoresList()
{
    _scoresStatus = MSDK_NOT_ALLOCATED;
}

namespace MobileSDKAPI
{
bool SocialAnswers::FacebookScores(const json_value* root, bool window, unsigned int count, const std::string& appId,
                                   const char* myId, Array_msdk_Score* list)
{
    const json_value* data = Social::JsonMember(root, "data");
    if (data == nullptr || data->type != json_array)
        return false;
    if (list == nullptr)
        return true;
    const unsigned int n = data->u.array.length;
    unsigned int start = 0;
    unsigned int slots = n;
    if (window)
    {
        int position = -1;
        for (unsigned int i = 0; i < n && myId; ++i)
            if (Social::JsonScalarText(Social::JsonMember(Social::JsonMember(data->u.array.values[i], "user"), "id")) ==
                myId)
                position = static_cast<int>(i);
        if (position >= 0)
            start = position > static_cast<int>(count / 2) ? position - count / 2 : 0;
        slots = n > start ? std::min(n - start, count) : 0;
    }
    if (slots > 0)
        list->values = static_cast<msdk_Score*>(msdk_Alloc(sizeof(msdk_Score) * slots));
    if (list->values)
    {
        list->count = slots;
        unsigned int next = 0;
        for (unsigned int j = start; j < n && j < start + slots; ++j)
        {
            msdk_Score& record = list->values[window ? next : j];
            if (FacebookBinding::facebookFillScore(data->u.array.values[j], record, static_cast<int>(j) + 1, appId,
                                                   window) &&
                window)
                ++next;
        }
    }
    return true;
}

void SocialAnswers::FreeScores(Array_msdk_Score* list)
{
    FacebookBinding::facebookFreeScores(list);
}
} // namespace MobileSDKAPI
