#include "common/FileSystem.h"
#include "common/Init.h"
#include "common/SDKAnalytics.h"
#include "common/SDKCurlHttp.h"
#include "common/SDKHttpRequest.h"
#include "common/SDKLog.h"
#include "common/SDKMemory.h"
#include "common/SDKNotification.h"
#include "common/SDKUtils.h"
#include "common/db/DBManager.h"
#include "common/db/MergeEntry.h"
#include "common/ios/Device.h"

#include <json.h>
#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

// Over TLS rather than plain HTTP: the configuration names the account
// service that receives the players' tokens and the trusted certificate, and
// a plain answer could be rewritten on the way.
const char* MSDK_GAME_CONFIG_URL = "https://config.lkf.invalid/";

namespace MobileSDKAPI
{
namespace Init
{
msdk_Status s_statusInit = MSDK_NOT_ALLOCATED;
uint32_t s_sessionStartTime = 0;
// The tables and the service switches live as long as the process: detached
// SDK workers may still read them while the process ends.
UserPreferences& s_UserPreferences = *new UserPreferences;
ProductPreferences& s_ProductPreferences = *new ProductPreferences;
ThreadStruct s_updateDbThread;
std::map<msdk_Service, bool>& s_services = *new std::map<msdk_Service, bool>;

namespace
{
void initLoadTables()
{
    bool loaded = s_UserPreferences.Load();
    if (loaded)
        loaded = s_ProductPreferences.Load();
    if (!loaded)
        Common_Log(MSDK_LOG_ERROR, "Provided msdk encryption key doesn't fit with provided msdk file");
}

// Connects the database manager to the working file. On a failure
// initialisation goes on with tables in memory, and nothing the player
// earns from then on (achievements, settings, play time) is kept past the
// exit: that is said whatever the log level, with the file's path.
void initConnect(const std::string& path)
{
    if (!DBManager::GetInstance().Connect(path.c_str()))
        Common_LogDataFault("Unable to load the SQLITE DB at %s", path.c_str());
}

// The working file holds an unscrambled database of an earlier SDK.
bool initIsUnscrambled()
{
    msdk_File* file = msdk_FileOpen(MSDK_SQLITE_LOCATION, MSDK_FILE_READ, MSDK_AREA_PRIVATE_USER_DATA);
    if (file == nullptr)
        return false;
    char head[14] = {};
    const long long read = msdk_FileRead(file, head, 13);
    msdk_FileClose(file);
    // The stored bytes derive from the key: only their count is logged.
    Common_Log(MSDK_LOG_INFO, "First bytes: %lld read", read);
    return read == 13 && std::memcmp(head, "SQLite format", 13) == 0;
}

// Whether the working file opens with the key as the SDK's database: its
// product table there and every page of every table and index sound. A file
// cut short by a stop or a full disk, one with a page overwritten, or one
// scrambled with another key, does not.
bool initOpensAsDatabase(const std::string& path)
{
    sqlite3* db = DBManager::OpenScrambled(path.c_str());
    if (db == nullptr)
        return false;
    bool sound = false;
    sqlite3_stmt* statement = nullptr;
    // The check walks every page of every table and index, overflow chains
    // included; its one row is "ok" for a sound file.
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
    {
        const unsigned char* answer = sqlite3_column_text(statement, 0);
        sound = answer != nullptr && std::strcmp(reinterpret_cast<const char*>(answer), "ok") == 0;
    }
    sqlite3_finalize(statement);
    statement = nullptr;
    bool product = false;
    if (sound && sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type='table' AND name='ProductPreferences'",
                                    -1, &statement, nullptr) == SQLITE_OK)
        product = sqlite3_step(statement) == SQLITE_ROW;
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return sound && product;
}

std::string initScratchPath()
{
    const char* folder = DevicePrivateUserDataFolder();
    return std::string(folder ? folder : "") + "/msdk_temp";
}

// The scratch copy of the shipped database serves one merge only: once read,
// or when a start stopped before its merge left it, it is removed, so that
// no stale copy of the shipped file lies beside the working one.
void initRemoveScratchCopy()
{
    const char* folder = DevicePrivateUserDataFolder();
    if (folder == nullptr || folder[0] == 0)
        return; // no documents folder: no copy was made, and none is looked for elsewhere
    const std::string tempPath = initScratchPath();
    if (std::remove(tempPath.c_str()) != 0 && errno != ENOENT)
    {
        const int removeErrno = errno;
        Common_Log(MSDK_LOG_WARNING, "msdk_temp cannot be removed: %s: %s", tempPath.c_str(),
                   std::strerror(removeErrno));
    }
}

void initMergeShippedVersion(const char* appVersion)
{
    Common_Log(MSDK_LOG_INFO, "msdk file was written by another game version: it is merged with the shipped one");
    const std::string tempPath = initScratchPath();
    // A scratch copy left by an earlier version is never merged in place of
    // this one.
    sqlite3* temp = PrepareFile(MSDK_SQLITE_LOCATION, MSDK_AREA_PRIVATE_USER_DATA, "/msdk_temp")
                        ? DBManager::OpenScrambled(tempPath.c_str())
                        : nullptr;
    if (temp == nullptr)
    {
        Common_Log(MSDK_LOG_WARNING, "Fail to load msdk_temps: %s", tempPath.c_str());
        initRemoveScratchCopy();
        return;
    }
    Common_Log(MSDK_LOG_TRACE, "Load msdk_temps success");
    UpdateProductPreferences(temp);
    s_UserPreferences.Persist();
    s_ProductPreferences.UpdateKey(MSDK_GAME_VERSION, appVersion);
    s_ProductPreferences.Persist();
    sqlite3_close(temp);
    initRemoveScratchCopy();
}

unsigned int initThreadBody(void*);

void initStartThread()
{
    if (!StartThread(s_updateDbThread, &initThreadBody, nullptr, 0, "MSDK thread"))
        Common_Log(MSDK_LOG_ERROR, "[Init] the init thread could not start");
}

bool initReadProductPreference(const char* key, std::string& value)
{
    return s_ProductPreferences.GetValue(key, value);
}

// The scheme, host and port of a URL ("" when it has none).
std::string initOrigin(const std::string& url)
{
    const size_t scheme = url.find("://");
    if (scheme == std::string::npos)
        return std::string();
    return url.substr(0, url.find('/', scheme + 3));
}

// Keys that say where tokens go and which authorities are trusted: a
// configuration may change them only when it came over verified TLS.
bool initIsProtectedKey(const char* key)
{
    return std::strcmp(key, MSDK_USER_PROFILE_URL) == 0 || std::strcmp(key, MSDK_CACERT_FIELD) == 0;
}

void initSendNotification(const std::string& serverUrl, const char* format, const std::string& product,
                          const char* version)
{
    char tag[64];
    std::snprintf(tag, sizeof(tag), format, product.c_str(), version);
    const std::string url = initOrigin(serverUrl) + "/msdk_notification.php";
    msdk_HttpRequest request(MSDK_HTTP_GET, url.c_str());
    request.AddParameter("tag", tag);
    request.Start();
}

// Applies a configuration answer: string members become product preferences.
void initApplyConfiguration(const json_value& root, bool verified)
{
    for (unsigned int i = 0; i < root.u.object.length; ++i)
    {
        const json_object_entry& member = root.u.object.values[i];
        if (member.value->type != json_string)
            continue;
        if (!verified && initIsProtectedKey(member.name))
        {
            Common_Log(MSDK_LOG_WARNING, "[Init] configuration over an unverified connection: %s left unchanged",
                       member.name);
            continue;
        }
        Common_Log(MSDK_LOG_DEBUG, "Updating key-value: [%s]-[%s]", member.name,
                   msdk_LoggableValue(member.name, member.value->u.string.ptr));
        s_ProductPreferences.UpdateKey(member.name, member.value->u.string.ptr);
    }
    s_ProductPreferences.Persist();
}

void initRefreshConfiguration(const std::string& product, const std::string& portal, const char* version)
{
    const std::string serverUrl = MSDK_GAME_CONFIG_URL ? MSDK_GAME_CONFIG_URL : "";
    Common_Log(MSDK_LOG_DEBUG, "[Init] before adding parameters : %s, %s, %s", product.c_str(), portal.c_str(),
               version);
    msdk_HttpRequest request(MSDK_HTTP_GET, serverUrl.c_str());
    request.AddParameter("product", product.c_str());
    request.AddParameter("portal", portal.c_str());
    request.AddParameter("version", version);
    request.Start();
    const char* body = request.GetResult();
    if (body == nullptr)
        return;
    const ConfigurationAnswer answer = ApplyConfigurationAnswer(body, request.GetResultLength(), request.IsVerified());
    std::string environment;
    if (answer == CONFIGURATION_APPLIED && s_ProductPreferences.GetValue(MSDK_ENVIRONMENT, environment) &&
        environment == "development")
        initSendNotification(serverUrl, "DEV MODE FOR GAME %s VERSION %s", product, version);
    else if (answer == CONFIGURATION_NO_ENV)
        initSendNotification(serverUrl, "NO ENV FOR GAME %s VERSION %s", product, version);
}

unsigned int initThreadBody(void*)
{
    Common_Log(MSDK_LOG_DEBUG, "[Init] Inside internal init thread");
    std::string product;
    std::string portal;
    const char* version = DeviceGameVersion();
    if (s_ProductPreferences.GetValue(MSDK_PRODUCT_ID, product) && s_ProductPreferences.GetValue(MSDK_PORTAL, portal) &&
        version != nullptr && version[0] != 0)
        initRefreshConfiguration(product, portal, version);
    // Registering again refreshes the device token.
    if (Notification_IsRegisteredForPush())
        Notification_RegisterForPush();
    __atomic_store_n(&s_statusInit, MSDK_ENDED, __ATOMIC_SEQ_CST);
    return 0;
}
} // namespace

ConfigurationAnswer ApplyConfigurationAnswer(const char* body, unsigned int length, bool verified)
{
    if (body == nullptr)
        return CONFIGURATION_IGNORED;
    char* text = msdk_Unzip(reinterpret_cast<const unsigned char*>(body), length, MSDK_ZIP_GZIP);
    if (text == nullptr)
        return length == 12 && std::memcmp(body, "No Env found", 12) == 0 ? CONFIGURATION_NO_ENV
                                                                          : CONFIGURATION_IGNORED;
    json_settings settings{};
    char error[json_error_max];
    json_value* root = json_parse_ex(&settings, text, std::strlen(text), error);
    ConfigurationAnswer answer = CONFIGURATION_IGNORED;
    if (root != nullptr && root->type == json_object)
    {
        initApplyConfiguration(*root, verified);
        answer = CONFIGURATION_APPLIED;
    }
    else
        Common_Log(MSDK_LOG_WARNING, "[Init] the configuration answer is not a JSON object");
    json_value_free(root);
    msdk_Free(text);
    return answer;
}

bool IsInitialized()
{
    return s_sqliteKey != nullptr;
}

void UpdateProductPreferences(sqlite3* db)
{
    if (db == nullptr)
        return;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT * from ProductPreferences", -1, &statement, nullptr) != SQLITE_OK)
    {
        Common_Log(MSDK_LOG_ERROR, "SQL requete fail: %s\nError message: %s", "SELECT * from ProductPreferences",
                   sqlite3_errmsg(db));
        sqlite3_finalize(statement);
        return;
    }
    Common_Log(MSDK_LOG_DEBUG, "Request successfull cols = %d", sqlite3_column_count(statement));
    while (sqlite3_step(statement) == SQLITE_ROW)
    {
        const unsigned char* key = sqlite3_column_text(statement, 0);
        if (key == nullptr)
            continue;
        const std::string keyText(reinterpret_cast<const char*>(key),
                                  static_cast<size_t>(sqlite3_column_bytes(statement, 0)));
        const void* blob = sqlite3_column_blob(statement, 1);
        const std::string value =
            blob ? std::string(static_cast<const char*>(blob), static_cast<size_t>(sqlite3_column_bytes(statement, 1)))
                 : std::string();
        std::string current;
        if (s_ProductPreferences.GetValue(keyText.c_str(), current) && current == value)
            Common_Log(MSDK_LOG_TRACE, "Not replace[%s] %s", keyText.c_str(),
                       msdk_LoggableValue(keyText.c_str(), value.c_str()));
        else
        {
            Common_Log(MSDK_LOG_TRACE, "Replace [%s] %s", keyText.c_str(),
                       msdk_LoggableValue(keyText.c_str(), value.c_str()));
            s_ProductPreferences.UpdateKey(keyText.c_str(), value.c_str());
        }
    }
    sqlite3_finalize(statement);
}

void CommonInit(const msdk_InitializationFields* fields)
{
    Common_Log(MSDK_LOG_TRACE, "Enter Init::CommonInit(p_initializationfield)");
    s_statusInit = MSDK_IN_PROGRESS;
    s_sessionStartTime = static_cast<uint32_t>(DeviceTime());
    FileSystem_Register(GetDefaultFileSystem(), GetDefaultPermissions());
    Curl_SetPreferenceReader(&initReadProductPreference);
    if (msdk_HttpRequest::s_interface == nullptr)
        msdk_HttpRequest::RegisterInterface(Curl_CreateInstance());
    else if (msdk_HttpRequest::s_interface->Init != nullptr)
        msdk_HttpRequest::s_interface->Init();
    s_sqliteKey = allocAndCopyStr(fields->databaseKey);

    const char* folder = DevicePrivateUserDataFolder();
    const std::string path = std::string(folder ? folder : "") + MSDK_SQLITE_LOCATION;
    Common_Log(MSDK_LOG_DEBUG, "Trying to load db at path: %s", path.c_str());
    initRemoveScratchCopy();
    const char* appVersion = DeviceGameVersion();
    bool fresh = true;
    if (msdk_FileExist(MSDK_SQLITE_LOCATION, MSDK_AREA_PRIVATE_USER_DATA))
    {
        if (initIsUnscrambled())
            Common_Log(MSDK_LOG_INFO, "msdk file was written by the msdk version 1.0.4. We override it.");
        else if (!initOpensAsDatabase(path))
        {
            // Taken for missing: kept, it would refuse every later save.
            Common_LogDataFault("msdk file does not open as the SDK's database: it is replaced by the shipped one");
            std::remove(path.c_str());
        }
        else
        {
            fresh = false;
            initConnect(path);
            initLoadTables();
            std::string stored;
            const bool known = s_ProductPreferences.GetValue(MSDK_GAME_VERSION, stored);
            Common_Log(MSDK_LOG_DEBUG, "DeviceGameVersion : %s -- DbGameVersion : %s", appVersion,
                       known ? stored.c_str() : "(null)");
            if (!known || stored != appVersion)
                initMergeShippedVersion(appVersion);
        }
    }
    if (fresh)
    {
        DBManager::GetInstance().Disconnect();
        PrepareFile(MSDK_SQLITE_LOCATION, MSDK_AREA_PRIVATE_USER_DATA, MSDK_SQLITE_LOCATION);
        initConnect(path);
        DBManager::GetInstance().CreateKeyValueTable("UserPreferences");
        MergeEntry::CreateTable();
        initLoadTables();
        s_ProductPreferences.UpdateKey(MSDK_GAME_VERSION, appVersion);
        s_ProductPreferences.Persist();
    }
    Analytics_ActivateFlurry();
    Analytics_Init();
    Notification_Init();
    initStartThread();
    Common_Log(MSDK_LOG_TRACE, "Leave Init::CommonInit");
}

void CommonPause()
{
    Common_Log(MSDK_LOG_TRACE, "Enter msdk_Pause()");
    if (IsInitialized() && msdkApplicationState == 0)
    {
        msdkApplicationState = 1;
        Common_Log(MSDK_LOG_DEBUG, "    Calling Register functions");
        RunPauseFunctions();
        Common_Log(MSDK_LOG_DEBUG, "    functions called");
        std::string stored;
        uint32_t playtime = 0;
        if (s_UserPreferences.GetValue(MSDK_GLOBAL_PLAYTIME, stored))
        {
            const uint32_t seconds = (static_cast<uint32_t>(DeviceTime()) - s_sessionStartTime) / 1000u;
            playtime = static_cast<uint32_t>(msdk_atoull(stored.c_str())) + seconds;
        }
        char text[24];
        msdk_ulltoa(playtime, text, 10);
        s_UserPreferences.UpdateKey(MSDK_GLOBAL_PLAYTIME, text);
        s_UserPreferences.Persist();
    }
    Common_Log(MSDK_LOG_TRACE, "Leave msdk_Pause");
}

void CommonResume()
{
    Common_Log(MSDK_LOG_TRACE, "Enter msdk_Resume()");
    if (IsInitialized() && msdkApplicationState == 1)
    {
        msdkApplicationState = 0;
        s_sessionStartTime = static_cast<uint32_t>(DeviceTime());
        RunResumeFunctions();
        s_UserPreferences.Persist();
        if (IsFinished(s_updateDbThread))
            initStartThread();
    }
    Common_Log(MSDK_LOG_TRACE, "Leave msdk_Resume");
}

void CommonUninit()
{
    RunReleaseFunctions();
    s_UserPreferences.Persist();
    msdk_HttpRequest::RemoveInterface();
    Analytics_Stop();
}

bool ResetForTests(unsigned int waitMilliseconds)
{
    for (unsigned int waited = 0; !IsFinished(s_updateDbThread) && waited < waitMilliseconds; ++waited)
        MiliSleep(1);
    if (!IsFinished(s_updateDbThread))
        return false;
    ClearRegistries();
    Notification_Reset();
    Analytics_Clear();
    DBManager::GetInstance().Disconnect();
    s_UserPreferences.Forget();
    s_ProductPreferences.Forget();
    msdk_Free(s_sqliteKey);
    s_sqliteKey = nullptr;
    s_mode = 0;
    s_statusInit = MSDK_NOT_ALLOCATED;
    s_sessionStartTime = 0;
    s_services.clear();
    msdkApplicationState = 0;
    return true;
}
} // namespace Init
} // namespace MobileSDKAPI

void msdk_Init(const msdk_InitializationFields* fields)
{
    if (MobileSDKAPI::Init::IsInitialized())
    {
        Common_LogT("Common", MSDK_LOG_WARNING, "[Init] MobileSDK is already initialized");
        return;
    }
    // The database scrambler repeats the key: without one nothing can start.
    if (fields == nullptr || fields->databaseKey == nullptr || fields->databaseKey[0] == 0)
    {
        Common_LogT("Common", MSDK_LOG_ERROR, "[Init] no database key given: MobileSDK not initialized");
        return;
    }
    MobileSDKAPI::Init::s_mode = fields->mode;
    Common_SetMinimalLogLvl(fields->minimalLogLevel);
    Common_Log(MSDK_LOG_TRACE, "Enter msdk_Init(p_initField)");
    Common_Log(MSDK_LOG_TRACE, "MobileSDK Version[%s]", MOBILE_SDK_VERSION);
    MobileSDKAPI::Init::CommonInit(fields);
    Common_Log(MSDK_LOG_TRACE, "Leave msdk_Init");
}

void msdk_Uninit()
{
    MobileSDKAPI::Init::CommonUninit();
}

void msdk_Pause()
{
    MobileSDKAPI::Init::CommonPause();
}

void msdk_Resume()
{
    MobileSDKAPI::Init::CommonResume();
}

signed char msdk_HandleOpenURL(UIApplication* application, NSURL* url, NSString* sourceApplication, void* annotation)
{
    Common_Log(MSDK_LOG_TRACE, "Enter msdk_HandleOpenURL(char*)");
    const signed char handled =
        MobileSDKAPI::Init::RunOpenUrlFunctions(application, url, sourceApplication, annotation);
    Common_Log(MSDK_LOG_TRACE, "Leave msdk_HandleOpenURL");
    return handled;
}

char* TarrowKeys_Get(const char* key)
{
    return MobileSDKAPI::Init::s_ProductPreferences.GetValue(key);
}
