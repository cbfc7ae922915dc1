#include "common/social/GameCenterBinding.h"

#include "common/Init.h"
#include "common/SDKHttpRequest.h"
#include "common/SDKLog.h"
#include "common/SDKMemory.h"
#include "common/SDKUtils.h"
#include "common/ios/Device.h"
#include "common/social/SocialNetworkRecord.h"
#include "common/social/UserProfileManager.h"
#include "platform/gamecenter/GameCenter.h"

#include <cjson/cJSON.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace GC = ZOR::GameCenter;

namespace MobileSDKAPI
{
namespace GameCenterBindings
{
std::atomic<msdk_Status> connectionStatus{MSDK_NOT_ALLOCATED};
std::atomic<msdk_Result> connectionResult{MSDK_UNKNOW_ERROR};
std::atomic<msdk_Status> autoConnectionStatus{MSDK_NOT_ALLOCATED};
std::atomic<msdk_Result> autoConnectionResult{MSDK_NETWORK_ERROR};
std::atomic<bool> isConnected{false};
std::atomic<bool> autoLogged{false};
std::atomic<msdk_Result> autoLogResult{MSDK_UNKNOW_ERROR};
std::atomic<bool> firstConnectCall{true};
std::atomic<bool> displayingPopup{false};
std::atomic<unsigned int> loginView{0};
std::atomic<msdk_UserInfo*> userInfos{nullptr};
std::atomic<GameCenterDelegate*> gameCenterDelegate{nullptr};
std::atomic<Array_msdk_UserInfo*> friends{nullptr};
std::atomic<msdk_Status> friendsStatus{MSDK_NOT_ALLOCATED};
ThreadStruct registerFriendsThread;
IdManager idManager;

namespace
{
const char* const kGameCenterSocialTag = "Social";

// Nobody waits when neither sign-in request is pending.
bool gameCenterNobodyWaiting()
{
    return connectionStatus == MSDK_NOT_ALLOCATED && autoConnectionStatus == MSDK_NOT_ALLOCATED;
}

void gameCenterPark(msdk_Result result)
{
    autoLogResult = result;
    autoLogged = true;
}

// Records replaced by a newer sign-in: callers may still read them, so they
// are freed only when the binding is reset.
std::mutex g_gameCenterRetiredMutex;
std::vector<msdk_UserInfo*>& gameCenterRetired()
{
    static std::vector<msdk_UserInfo*>& retired = *new std::vector<msdk_UserInfo*>;
    return retired;
}

// Friends lists replaced by a later answer, kept the same way (a running
// registration may still read one).
std::vector<Array_msdk_UserInfo*>& gameCenterRetiredFriends()
{
    static std::vector<Array_msdk_UserInfo*>& retired = *new std::vector<Array_msdk_UserInfo*>;
    return retired;
}

void gameCenterSetFriends(Array_msdk_UserInfo* list)
{
    if (Array_msdk_UserInfo* previous = friends.exchange(list))
    {
        std::lock_guard<std::mutex> lock(g_gameCenterRetiredMutex);
        gameCenterRetiredFriends().push_back(previous);
    }
}

// The signed-in player's identity-verification data, asked of the platform
// and waited for (the profile requests run on SDK workers).
bool gameCenterIdentity(msdk_GameCenterIdentity* identity)
{
    if (identity == nullptr || !isConnected)
        return false;
    auto answer = std::make_shared<std::promise<std::unique_ptr<GC::IdentityVerification>>>();
    std::future<std::unique_ptr<GC::IdentityVerification>> future = answer->get_future();
    GC::generateIdentityVerification(
        [answer](const GC::IdentityVerification* data, ZOR::i32 error)
        { answer->set_value(data && error == 0 ? std::make_unique<GC::IdentityVerification>(*data) : nullptr); });
    std::unique_ptr<GC::IdentityVerification> data = future.get();
    if (!data)
        return false;
    thread_local std::string publicKeyUrl;
    thread_local std::string signature;
    thread_local std::string salt;
    auto base64 = [](const std::vector<ZOR::u8>& bytes)
    {
        char* text = b64_encode(reinterpret_cast<const char*>(bytes.data()), static_cast<unsigned int>(bytes.size()));
        std::string result = text ? text : "";
        msdk_Free(text);
        return result;
    };
    publicKeyUrl = data->publicKeyUrl;
    signature = base64(data->signature);
    salt = base64(data->salt);
    identity->publicKeyUrl = publicKeyUrl.c_str();
    identity->signatureBase64 = signature.c_str();
    identity->saltBase64 = salt.c_str();
    identity->timestamp = data->timestamp;
    return true;
}

void gameCenterLogEnd()
{
    Common_Log(MSDK_LOG_DEBUG, "[GamCenter][Autoconnect][End]  Devicetime : %s", DeviceDateTime());
}

// Ends the connection asked for with `result`; the login view is then used.
void gameCenterEndConnection(msdk_Result result, bool connected)
{
    loginView = 0;
    connectionResult = result;
    connectionStatus = MSDK_ENDED;
    isConnected = connected;
}

void gameCenterEndAutoConnection(msdk_Result result, bool connected)
{
    autoConnectionResult = result;
    autoConnectionStatus = MSDK_ENDED;
    gameCenterLogEnd();
    isConnected = connected;
}

// Ends the silent sign-in with `result`: kept for the next connection where
// nobody waits for it, else it ends the connection shown a login view, else
// the automatic connection.
void gameCenterEndSilentSignIn(msdk_Result result, bool connected)
{
    if (gameCenterNobodyWaiting())
    {
        gameCenterPark(result);
        gameCenterLogEnd();
    }
    else if (loginView != 0)
        gameCenterEndConnection(result, connected);
    else
        gameCenterEndAutoConnection(result, connected);
}

// Writes the PNG data next to its final name, then renames it over.
bool gameCenterSavePhoto(const std::string& path, const std::vector<ZOR::u8>& png)
{
    const std::string temporary = path + ".part";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0)
    {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

// Loads the player's photo; a received image is saved and its path handed to
// the setter. The function then runs in every case (finished is optional).
void gameCenterLoadPhoto(const std::string& playerId, std::function<void(char* path)> setPath,
                         std::function<void()> finished)
{
    GC::loadPhoto(playerId,
                  [playerId, setPath, finished](const std::vector<ZOR::u8>* png, ZOR::i32 error)
                  {
                      if (png != nullptr && error == 0)
                      {
                          const std::string path = PhotoPath(playerId.c_str());
                          if (!path.empty() && gameCenterSavePhoto(path, *png))
                              setPath(allocAndCopyStr(path.c_str()));
                      }
                      if (finished)
                          finished();
                  });
}

// The signed-in player's record; the photo is asked for when an id was copied.
void gameCenterBuildUserInfo(bool idRequired)
{
    const GC::Player player = GC::getLocalPlayer();
    msdk_UserInfo* info = UserInfo_Create();
    if (info == nullptr)
        return;
    const bool hasId = !idRequired || !player.playerId.empty();
    if (hasId)
        info->userId = allocAndCopyStr(player.playerId.c_str());
    info->username = allocAndCopyStr(player.alias.c_str());
    info->network = MSDK_GAME_CENTER;
    if (msdk_UserInfo* previous = userInfos.exchange(info))
    {
        std::lock_guard<std::mutex> lock(g_gameCenterRetiredMutex);
        gameCenterRetired().push_back(previous);
    }
    if (gameCenterDelegate.load() == nullptr)
        gameCenterDelegate = new GameCenterDelegate;
    if (hasId)
        gameCenterLoadPhoto(
            player.playerId,
            [info](char* path)
            {
                msdk_Free(info->pictureUrl);
                info->pictureUrl = path;
            },
            nullptr);
}

void gameCenterInteractiveHandler(const GC::Authentication& outcome)
{
    firstConnectCall = false;
    if (outcome.view != 0)
    {
        if (connectionStatus == MSDK_NOT_ALLOCATED)
        {
            if (!displayingPopup)
                loginView = outcome.view;
        }
        else
        {
            if (displayingPopup)
                GC::dismissPresentedView();
            GC::presentView(outcome.view);
            displayingPopup = true;
        }
        return;
    }
    if (outcome.authenticated)
    {
        gameCenterBuildUserInfo(false);
        if (gameCenterNobodyWaiting())
            gameCenterPark(MSDK_SUCCESS);
        else
        {
            displayingPopup = false;
            gameCenterEndConnection(MSDK_SUCCESS, true);
        }
        return;
    }
    if (outcome.errorCode == 2)
    {
        if (gameCenterNobodyWaiting())
            gameCenterPark(MSDK_USER_CANCEL);
        else
        {
            displayingPopup = false;
            gameCenterEndConnection(MSDK_USER_CANCEL, false);
        }
        return;
    }
    if (gameCenterNobodyWaiting())
    {
        Common_Log(MSDK_LOG_DEBUG, "[GameCenter] failed 1 : %s", outcome.errorText.c_str());
        gameCenterPark(MSDK_NETWORK_ERROR);
        return;
    }
    if (loginView != 0)
        Common_Log(MSDK_LOG_DEBUG, "[GameCenter] failed 3 : %s", outcome.errorText.c_str());
    else
        Common_Log(MSDK_LOG_DEBUG, "[GameCenter] failed 2 : %s", outcome.errorText.c_str());
    displayingPopup = false;
    gameCenterEndConnection(MSDK_NETWORK_ERROR, false);
}

void gameCenterSilentHandler(const GC::Authentication& outcome)
{
    firstConnectCall = false;
    Common_Log(MSDK_LOG_DEBUG, "[GamCenter][Autoconnect][ReceiveGCCallback]  Devicetime : %s", DeviceDateTime());
    if (outcome.view != 0)
    {
        if (loginView == 0)
        {
            loginView = outcome.view;
            gameCenterEndAutoConnection(MSDK_NETWORK_ERROR, false);
        }
        return;
    }
    if (outcome.authenticated)
    {
        gameCenterBuildUserInfo(true);
        gameCenterEndSilentSignIn(MSDK_SUCCESS, true);
        return;
    }
    if (outcome.errorCode == 2)
    {
        connectionResult = MSDK_USER_CANCEL;
        gameCenterEndSilentSignIn(MSDK_USER_CANCEL, false);
        return;
    }
    gameCenterEndSilentSignIn(MSDK_NETWORK_ERROR, false);
}

void gameCenterFreeFriends(Array_msdk_UserInfo* list)
{
    if (list == nullptr)
        return;
    for (uint32_t i = 0; i < list->count; ++i)
    {
        msdk_Free(list->values[i].userId);
        msdk_Free(list->values[i].username);
        msdk_Free(list->values[i].pictureUrl);
    }
    msdk_Free(list->values);
    msdk_Free(list);
}

// Counts the friends whose photo load has finished.
struct GameCenterFriendsCounter
{
    std::atomic<uint32_t> finished{0};
    uint32_t total = 0;
    void done()
    {
        if (++finished == total)
            friendsStatus = MSDK_ENDED;
    }
};

void gameCenterFriendsAnswer(const std::vector<GC::Player>* players, ZOR::i32 error)
{
    auto* list = static_cast<Array_msdk_UserInfo*>(msdk_Alloc(sizeof(Array_msdk_UserInfo)));
    if (list == nullptr)
    {
        friendsStatus = MSDK_ENDED;
        return;
    }
    if (error != 0 || players == nullptr)
    {
        gameCenterSetFriends(list);
        friendsStatus = MSDK_ENDED;
        return;
    }
    const uint32_t count = static_cast<uint32_t>(players->size());
    if (count > 0)
    {
        list->values = static_cast<msdk_UserInfo*>(msdk_Alloc(sizeof(msdk_UserInfo) * count));
        if (list->values == nullptr)
        {
            gameCenterSetFriends(list);
            friendsStatus = MSDK_ENDED;
            return;
        }
        list->count = count;
        for (uint32_t i = 0; i < count; ++i)
        {
            msdk_UserInfo& entry = list->values[i];
            std::memset(&entry, 0, sizeof(entry));
            entry.userId = allocAndCopyStr((*players)[i].playerId.c_str());
            entry.network = MSDK_GAME_CENTER;
            entry.username = allocAndCopyStr((*players)[i].alias.c_str());
        }
    }
    gameCenterSetFriends(list);
    if (count == 0)
    {
        friendsStatus = MSDK_ENDED;
        return;
    }
    std::string setting;
    const bool photosOff =
        Init::s_ProductPreferences.GetValue(MSDK_GAME_CENTER_FRIEND_IMAGE_DOWNLOAD, setting) && setting == "0";
    auto counter = std::make_shared<GameCenterFriendsCounter>();
    counter->total = count;
    for (uint32_t i = 0; i < count; ++i)
    {
        if (photosOff)
        {
            counter->done();
            continue;
        }
        msdk_UserInfo* entry = &list->values[i];
        gameCenterLoadPhoto((*players)[i].playerId, [entry](char* path) { entry->pictureUrl = path; },
                            [counter] { counter->done(); });
    }
    // A registration still running keeps its record: this list is not sent.
    StartThread(registerFriendsThread, &GameCenter_RegisterFriends, nullptr, 0, "MSDK thread");
}
} // namespace

void GameCenterDelegate::gameCenterViewControllerDidFinish()
{
    GC::dismissPresentedView();
    resultShowAchievementInterface = MSDK_USER_CLOSE;
    statusShowAchievementInterface = MSDK_ENDED;
}

std::string PhotoPath(const char* playerId)
{
    const char* folder = DevicePrivateUserDataFolder();
    char* digest = msdk_md5(playerId ? playerId : "");
    if (folder == nullptr || digest == nullptr)
    {
        msdk_Free(digest);
        return std::string();
    }
    std::string path = std::string(folder) + "/" + digest + ".png";
    msdk_Free(digest);
    return path;
}

std::string FriendsJson(const Array_msdk_UserInfo* list)
{
    cJSON* array = cJSON_CreateArray();
    if (array == nullptr)
        return "[]";
    for (uint32_t i = 0; list != nullptr && i < list->count; ++i)
    {
        const msdk_UserInfo& entry = list->values[i];
        const std::string key = std::string("GAMECENTER-") + (entry.userId ? entry.userId : "");
        char* digest = msdk_md5(key.c_str());
        cJSON* object = cJSON_CreateObject();
        if (object == nullptr)
        {
            msdk_Free(digest);
            break;
        }
        cJSON_AddStringToObject(object, "gcuid", digest ? digest : "");
        cJSON_AddStringToObject(object, "name", entry.username ? entry.username : "");
        cJSON_AddItemToArray(array, object);
        msdk_Free(digest);
    }
    char* text = cJSON_PrintUnformatted(array);
    std::string result = text ? text : "[]";
    cJSON_free(text);
    cJSON_Delete(array);
    return result;
}

// The whole leading number, so that "10.3" counts as 10 (its first digit
// alone would put two-digit systems below 7).
int MajorSystemVersion(const std::string& version)
{
    const char* text = version.c_str();
    char* end = nullptr;
    const long major = std::strtol(text, &end, 10);
    if (end == text || major < 0 || major > 100000)
        return 0;
    return static_cast<int>(major);
}
} // namespace GameCenterBindings
} // namespace MobileSDKAPI

using namespace MobileSDKAPI;
using namespace MobileSDKAPI::GameCenterBindings;

void GameCenter_CallConnection()
{
    if (connectionResult != MSDK_UNKNOW_ERROR)
    {
        connectionStatus = MSDK_ENDED;
        return;
    }
    if (isConnected)
    {
        connectionResult = MSDK_SUCCESS;
        connectionStatus = MSDK_ENDED;
        return;
    }
    if (autoLogged.exchange(false))
    {
        connectionResult = autoLogResult.load();
        connectionStatus = MSDK_ENDED;
        return;
    }
    connectionStatus = MSDK_IN_PROGRESS;
    if (const unsigned int view = loginView.load())
        GC::presentView(view);
    else if (firstConnectCall)
        GC::setAuthenticateHandler(&gameCenterInteractiveHandler);
    else
    {
        connectionStatus = MSDK_ENDED;
        connectionResult = MSDK_NETWORK_ERROR;
    }
}

msdk_Status GameCenter_StatusConnection()
{
    return connectionStatus;
}

msdk_Result GameCenter_ResultConnection()
{
    return connectionResult;
}

void GameCenter_ReleaseConnection()
{
    connectionStatus = MSDK_NOT_ALLOCATED;
    connectionResult = MSDK_UNKNOW_ERROR;
}

void GameCenter_CallAutoConnection()
{
    Init::RegisterResumeFunction(&GameCenter_OnResume);
    Common_Log(MSDK_LOG_DEBUG, "[GamCenter][Autoconnect][Start] Devicetime : %s", DeviceDateTime());
    if (autoLogged.exchange(false))
    {
        autoConnectionResult = MSDK_SUCCESS;
        autoConnectionStatus = MSDK_ENDED;
        Common_Log(MSDK_LOG_DEBUG, "[GamCenter][Autoconnect][End] (autologged) Devicetime : %s", DeviceDateTime());
        return;
    }
    autoConnectionStatus = MSDK_IN_PROGRESS;
    if (loginView != 0 || !firstConnectCall)
    {
        gameCenterEndAutoConnection(MSDK_NETWORK_ERROR, false);
        return;
    }
    Common_Log(MSDK_LOG_DEBUG, "[GamCenter][Autoconnect][LaunchGCCallback]  Devicetime : %s", DeviceDateTime());
    GC::setAuthenticateHandler(&gameCenterSilentHandler);
}

msdk_Status GameCenter_StatusAutoConnection()
{
    return autoConnectionStatus;
}

msdk_Result GameCenter_ResultAutoConnection()
{
    return autoConnectionResult;
}

void GameCenter_ReleaseAutoConnection()
{
    autoConnectionStatus = MSDK_NOT_ALLOCATED;
}

bool GameCenter_IsConnected()
{
    return isConnected;
}

msdk_UserInfo* GameCenter_GetMyInfo()
{
    return userInfos;
}

void GameCenter_Logout() {}

void GameCenter_OnResume()
{
    firstConnectCall = true;
}

void GameCenter_CallFriendsList()
{
    if (friends.load() != nullptr || !isConnected)
    {
        friendsStatus = MSDK_ENDED;
        return;
    }
    friendsStatus = MSDK_IN_PROGRESS;
    if (!GC::isAuthenticated())
    {
        Common_LogT(kGameCenterSocialTag, MSDK_LOG_TRACE, "User not connected to GameCenter, cannot get friends");
        friendsStatus = MSDK_ENDED;
        return;
    }
    GC::loadFriends(&gameCenterFriendsAnswer);
}

msdk_Status GameCenter_StatusFriendsList()
{
    return friendsStatus;
}

Array_msdk_UserInfo* GameCenter_ResultFriendsList()
{
    return friends;
}

void GameCenter_ReleaseFriendsList()
{
    friendsStatus = MSDK_NOT_ALLOCATED;
}

unsigned int GameCenter_RegisterFriends(void*)
{
    const Array_msdk_UserInfo* list = friends;
    const char* token = UserProfile_GetVorToken();
    std::string url;
    if (list == nullptr || list->count == 0 || token == nullptr ||
        !Init::s_ProductPreferences.GetValue(MSDK_USER_PROFILE_URL, url) || url.empty())
        return 0;
    msdk_HttpRequest request(MSDK_HTTP_GET, url.c_str());
    request.AddParameter("action", "gc_register_friends");
    request.AddParameter("viruzoz_access_token", token);
    const std::string text = FriendsJson(list);
    Common_Log(MSDK_LOG_DEBUG, "[Userprofile] GameCenter friends : %s ", text.c_str());
    request.AddParameter("friends", text.c_str());
    request.Start();
    if (const char* answer = request.GetResult())
        Common_Log(MSDK_LOG_DEBUG, "[UserProfile] Register Game Center friends result : %s", answer);
    else
        Common_Log(MSDK_LOG_DEBUG, "[UserProfile] Register Game Center friends failed, not connection");
    return 0;
}

msdk_SocialNetwork* GameCenter_CreateInstance()
{
    msdk_SocialNetwork* network = CreateSocialNetwork(true, true, true, false, true);
    if (network == nullptr || network->connection == nullptr || network->friends == nullptr ||
        network->achievements == nullptr || network->scores == nullptr)
        return network;
    UserProfile_SetGameCenterIdentitySource(&gameCenterIdentity);
    *network->connection = {&GameCenter_CallConnection,
                            &GameCenter_StatusConnection,
                            &GameCenter_ResultConnection,
                            &GameCenter_ReleaseConnection,
                            &GameCenter_CallAutoConnection,
                            &GameCenter_StatusAutoConnection,
                            &GameCenter_ResultAutoConnection,
                            &GameCenter_ReleaseAutoConnection,
                            &GameCenter_IsConnected,
                            &GameCenter_GetMyInfo,
                            &GameCenter_Logout,
                            nullptr};
    *network->friends = {&GameCenter_CallFriendsList, &GameCenter_StatusFriendsList, &GameCenter_ResultFriendsList,
                         &GameCenter_ReleaseFriendsList};
    *network->achievements = {&GameCenter_CallUpdateAchievement,
                              &GameCenter_StatusUpdateAchievement,
                              &GameCenter_ResultUpdateAchievement,
                              &GameCenter_ReleaseUpdateAchievement,
                              &GameCenter_CallUserAchievements,
                              &GameCenter_CallGameAchievements,
                              nullptr,
                              &GameCenter_StatusAchievements,
                              &GameCenter_ResultAchievements,
                              &GameCenter_ReleaseAchievements,
                              &GameCenter_CallShowAchievementInterface,
                              &GameCenter_StatusShowAchievementInterface,
                              &GameCenter_ResultShowAchievementInterface,
                              &GameCenter_ReleaseShowAchievementInterface,
                              &GameCenter_ShowCompletionBanner,
                              &GameCenter_ResetAchievements};
    *network->scores = {&GameCenter_CallPublishScore,   &GameCenter_StatusPublishScore,
                        &GameCenter_ResultPublishScore, &GameCenter_ReleasePublishScore,
                        &GameCenter_CallScoresList,     &GameCenter_CallSurroundingScoresList,
                        &GameCenter_StatusScoresList,   &GameCenter_ResultScoresList,
                        &GameCenter_ReleaseScoresList,  &GameCenter_ShowLeaderboardInterface};
    return network;
}

void MobileSDKAPI::GameCenterBindings::ResetForTests()
{
    GC::waitIdle();
    while (!IsFinished(registerFriendsThread))
        MiliSleep(5);
    connectionStatus = MSDK_NOT_ALLOCATED;
    connectionResult = MSDK_UNKNOW_ERROR;
    autoConnectionStatus = MSDK_NOT_ALLOCATED;
    autoConnectionResult = MSDK_NETWORK_ERROR;
    isConnected = false;
    autoLogged = false;
    autoLogResult = MSDK_UNKNOW_ERROR;
    firstConnectCall = true;
    displayingPopup = false;
    loginView = 0;
    UserInfo_Release(userInfos.exchange(nullptr));
    {
        std::lock_guard<std::mutex> lock(g_gameCenterRetiredMutex);
        for (msdk_UserInfo* info : gameCenterRetired())
            UserInfo_Release(info);
        gameCenterRetired().clear();
    }
    UserProfile_SetGameCenterIdentitySource(nullptr);
    delete gameCenterDelegate.exchange(nullptr);
    gameCenterFreeFriends(friends.exchange(nullptr));
    {
        std::lock_guard<std::mutex> lock(g_gameCenterRetiredMutex);
        for (Array_msdk_UserInfo* list : gameCenterRetiredFriends())
            gameCenterFreeFriends(list);
        gameCenterRetiredFriends().clear();
    }
    friendsStatus = MSDK_NOT_ALLOCATED;
    ResetAchievementsAndScoresForTests();
}
