#pragma once

#include "common/SDKThread.h"
#include "common/SDKTypes.h"
#include "common/db/KeyValueTable.h"

#include <cstdint>
#include <map>

struct sqlite3;

// The SDK's life cycle: initialisation, pause, resume, uninit, and the
// registries through which the services plug into them.

struct UIApplication;
struct NSURL;
struct NSString;

struct msdk_InitializationFields
{
    int32_t minimalLogLevel;
    // 0 normal, 1 debug.
    int32_t mode;
    // The database key: required, at least one character. Never logged.
    const char* databaseKey;
};

using msdk_LifeCycleFunction = void (*)();
using msdk_OpenUrlFunction = signed char (*)(UIApplication* application, NSURL* url, NSString* sourceApplication,
                                             void* annotation);

// 0 in the foreground, 1 after a pause.
extern int32_t msdkApplicationState;

// The game-configuration server's root (HTTPS, ending in "/"). A host or a
// test may point it elsewhere before msdk_Init.
extern const char* MSDK_GAME_CONFIG_URL;

// Preference keys (product preferences unless marked).
extern const char* const MSDK_FLURRY_APP_ID;
extern const char* const MSDK_FACEBOOK_NAMESPACE;
extern const char* const MSDK_FACEBOOK_APP_ID;
extern const char* const MSDK_FACEBOOK_PERMISSIONS_READ;
extern const char* const MSDK_FACEBOOK_PERMISSIONS_PUBLISH;
extern const char* const MSDK_FACEBOOK_ACCESS_TOKEN;      // user preferences
extern const char* const MSDK_GAME_SERVICES_ACCESS_TOKEN; // user preferences
extern const char* const MSDK_PORTAL;
extern const char* const MSDK_ENVIRONMENT;
extern const char* const MSDK_GLOBAL_PLAYTIME; // user preferences
extern const char* const MSDK_PRODUCT_ID;
extern const char* const MSDK_GAME_VERSION;
extern const char* const MSDK_SQLITE_LOCATION; // path
extern const char* const MSDK_USER_PROFILE_URL;
extern const char* const MSDK_CACERT_FILE; // path
extern const char* const MSDK_CACERT_FIELD;
extern const char* const MSDK_GAME_CENTER_ACTIVATION;
extern const char* const MSDK_SINA_WEIBO_ACTIVATION;
extern const char* const MSDK_PUSH_NOTIFICATION_ACTIVATION;
extern const char* const MSDK_GAME_CENTER_ACHIEVEMENT_IMAGE_DOWNLOAD;
extern const char* const MSDK_GAME_CENTER_FRIEND_IMAGE_DOWNLOAD;
extern const char* const MSDK_PUSH_NOTIFICATION_REGISTRATION_STATE; // user preferences
extern const char* const MSDK_USER_PROFILE_LAST_ID;                 // user preferences
extern const char* const MSDK_WEIBO_APP_ID;
extern const char* const MSDK_WEIBO_USER_TOKEN; // user preferences
extern const char* const MSDK_WEIBO_REDIRECT_URI;
extern const char* const MSDK_WEIBO_USER_TOKEN_EXPIRATION; // user preferences
extern const char* const MOBILE_SDK_VERSION;

namespace MobileSDKAPI
{
namespace Init
{
// The database key (a copy of the one given to msdk_Init); set means
// initialised (cleared again when the working database cannot be written).
// Never logged.
extern char* s_sqliteKey;
extern int32_t s_mode;
extern msdk_Status s_statusInit;
// Milliseconds of DeviceTime at the start of the foreground period.
extern uint32_t s_sessionStartTime;
extern UserPreferences& s_UserPreferences;
extern ProductPreferences& s_ProductPreferences;
extern ThreadStruct s_updateDbThread;
// Service switches: a service whose entry is false is not started.
extern std::map<msdk_Service, bool>& s_services;

// The work of msdk_Init, msdk_Uninit, msdk_Pause and msdk_Resume.
void CommonInit(const msdk_InitializationFields* fields);
void CommonUninit();
void CommonPause();
void CommonResume();
// Merges the "ProductPreferences" table of another open database into
// s_ProductPreferences (in memory).
void UpdateProductPreferences(sqlite3* db);
// What a configuration answer was.
enum ConfigurationAnswer
{
    CONFIGURATION_APPLIED, // gzip-compressed JSON object: string members applied
    CONFIGURATION_NO_ENV,  // the plain text "No Env found"
    CONFIGURATION_IGNORED, // anything else: nothing changed
};
// Reads a configuration answer (inflated to at most MSDK_UNZIP_MAX_OUTPUT
// bytes) into s_ProductPreferences and persists it. Unless verified (it came
// over verified TLS), the account-service URL and the certificate checksum
// are left unchanged.
ConfigurationAnswer ApplyConfigurationAnswer(const char* body, unsigned int length, bool verified);
// True once msdk_Init accepted a key and made a working database that can be
// written; an initialisation that could not stays false (and a later
// msdk_Init tries again).
bool IsInitialized();
// Back to "not initialised" (tests: a new launch). Waits for the init thread
// (at most the given milliseconds; false when it still runs).
bool ResetForTests(unsigned int waitMilliseconds);

// Each appends the function unless that very function is registered already.
// Any thread; the registries are run on the main thread.
void RegisterReleaseFunction(msdk_LifeCycleFunction function);
void RegisterPauseFunction(msdk_LifeCycleFunction function);
void RegisterResumeFunction(msdk_LifeCycleFunction function);
void RegisterIosOpenUrlFunction(msdk_OpenUrlFunction function);
// Removes the first entry equal to the function.
void UnregisterResumeFunction(msdk_LifeCycleFunction function);

// Run a registry in registration order.
void RunReleaseFunctions();
void RunPauseFunctions();
void RunResumeFunctions();
// The open-URL functions in order until one returns true.
signed char RunOpenUrlFunctions(UIApplication* application, NSURL* url, NSString* sourceApplication, void* annotation);
// Empties the four registries (tests).
void ClearRegistries();
} // namespace Init
} // namespace MobileSDKAPI

void msdk_Init(const msdk_InitializationFields* fields);
void msdk_Uninit();
void msdk_Pause();
void msdk_Resume();
// Offers the URL to the open-URL registry; 1 when a function handled it.
signed char msdk_HandleOpenURL(UIApplication* application, NSURL* url, NSString* sourceApplication, void* annotation);
// New copy (msdk_Free) of the product preference, or null.
char* TarrowKeys_Get(const char* key);
