#include "common/Init.h"

#include "common/SDKLog.h"

#include <algorithm>
#include <mutex>
#include <vector>

int32_t msdkApplicationState = 0;

const char* const MSDK_FLURRY_APP_ID = "Flurry App Id";
const char* const MSDK_FACEBOOK_NAMESPACE = "Facebook App namespace";
const char* const MSDK_FACEBOOK_APP_ID = "Facebook App Id";
const char* const MSDK_FACEBOOK_PERMISSIONS_READ = "facebookReadPermission";
const char* const MSDK_FACEBOOK_PERMISSIONS_PUBLISH = "facebookPublishPermission";
const char* const MSDK_FACEBOOK_ACCESS_TOKEN = "fbAccessToken";
const char* const MSDK_GAME_SERVICES_ACCESS_TOKEN = "gameServicesAccessToken";
const char* const MSDK_PORTAL = "portal";
const char* const MSDK_ENVIRONMENT = "environment";
const char* const MSDK_GLOBAL_PLAYTIME = "Global_Playtime";
const char* const MSDK_PRODUCT_ID = "vor_product_id";
const char* const MSDK_GAME_VERSION = "game_version";
const char* const MSDK_SQLITE_LOCATION = "/msdk";
const char* const MSDK_USER_PROFILE_URL = "user_profile";
const char* const MSDK_CACERT_FILE = "/icon.pmg";
const char* const MSDK_CACERT_FIELD = "cacert_hash";
const char* const MSDK_GAME_CENTER_ACTIVATION = "GAME_CENTER";
const char* const MSDK_SINA_WEIBO_ACTIVATION = "SINA_WEIBO";
const char* const MSDK_PUSH_NOTIFICATION_ACTIVATION = "PUSH_NOTIFICATION";
const char* const MSDK_GAME_CENTER_ACHIEVEMENT_IMAGE_DOWNLOAD = "GC_ACH_IMG_DL";
const char* const MSDK_GAME_CENTER_FRIEND_IMAGE_DOWNLOAD = "GC_FRIENDS_IMG_DL";
const char* const MSDK_PUSH_NOTIFICATION_REGISTRATION_STATE = "PUSH_NOTIFICATION_REGISTRATION_STATE";
const char* const MSDK_USER_PROFILE_LAST_ID = "msdk_last_federateId";
const char* const MSDK_WEIBO_APP_ID = "Weibo App Id";
const char* const MSDK_WEIBO_USER_TOKEN = "Weibo User Token";
const char* const MSDK_WEIBO_REDIRECT_URI = "Weibo Redirect Uri";
const char* const MSDK_WEIBO_USER_TOKEN_EXPIRATION = "Weibo Token Expiration";
const char* const MOBILE_SDK_VERSION = "1.15j";

namespace MobileSDKAPI
{
namespace Init
{
char* s_sqliteKey = nullptr;
int32_t s_mode = 0;

namespace
{
// Services register from their worker threads too (the proxy lookup does):
// the registries are guarded, and run from a copy so that a function may
// register another.
std::mutex s_initRegistryMutex;
std::vector<msdk_LifeCycleFunction> s_releaseFunctions;
std::vector<msdk_LifeCycleFunction> s_pauseFunctions;
std::vector<msdk_LifeCycleFunction> s_resumeFunctions;
std::vector<msdk_OpenUrlFunction> s_openUrlFunctions;

template <typename F>
void initRegistryAdd(std::vector<F>& registry, F function)
{
    if (function == nullptr)
        return;
    std::lock_guard<std::mutex> lock(s_initRegistryMutex);
    if (std::find(registry.begin(), registry.end(), function) == registry.end())
        registry.push_back(function);
}

void initRegistryRun(const std::vector<msdk_LifeCycleFunction>& registry)
{
    std::vector<msdk_LifeCycleFunction> copy;
    {
        std::lock_guard<std::mutex> lock(s_initRegistryMutex);
        copy = registry;
    }
    for (msdk_LifeCycleFunction function : copy)
        function();
}
} // namespace

void RegisterReleaseFunction(msdk_LifeCycleFunction function)
{
    Common_Log(MSDK_LOG_TRACE, "Enter RegisterReleaseFunction(p_function)");
    initRegistryAdd(s_releaseFunctions, function);
    Common_Log(MSDK_LOG_TRACE, "Leave RegisterReleaseFunction");
}

void RegisterPauseFunction(msdk_LifeCycleFunction function)
{
    initRegistryAdd(s_pauseFunctions, function);
}

void RegisterResumeFunction(msdk_LifeCycleFunction function)
{
    initRegistryAdd(s_resumeFunctions, function);
}

void RegisterIosOpenUrlFunction(msdk_OpenUrlFunction function)
{
    initRegistryAdd(s_openUrlFunctions, function);
}

void UnregisterResumeFunction(msdk_LifeCycleFunction function)
{
    std::lock_guard<std::mutex> lock(s_initRegistryMutex);
    const auto found = std::find(s_resumeFunctions.begin(), s_resumeFunctions.end(), function);
    if (found != s_resumeFunctions.end())
        s_resumeFunctions.erase(found);
}

void RunReleaseFunctions()
{
    initRegistryRun(s_releaseFunctions);
}

void RunPauseFunctions()
{
    initRegistryRun(s_pauseFunctions);
}

void RunResumeFunctions()
{
    initRegistryRun(s_resumeFunctions);
}

signed char RunOpenUrlFunctions(UIApplication* application, NSURL* url, NSString* sourceApplication, void* annotation)
{
    std::vector<msdk_OpenUrlFunction> copy;
    {
        std::lock_guard<std::mutex> lock(s_initRegistryMutex);
        copy = s_openUrlFunctions;
    }
    for (msdk_OpenUrlFunction function : copy)
    {
        if (function(application, url, sourceApplication, annotation))
            return 1;
    }
    return 0;
}

void ClearRegistries()
{
    std::lock_guard<std::mutex> lock(s_initRegistryMutex);
    s_releaseFunctions.clear();
    s_pauseFunctions.clear();
    s_resumeFunctions.clear();
    s_openUrlFunctions.clear();
}
} // namespace Init
} // namespace MobileSDKAPI
