// Reads arbitrary bytes as the mobile SDK's configuration answer (gzip-
// compressed JSON, or the plain "No Env found"). Without a verified
// connection the account-service URL and the certificate checksum never
// change; an answer that is not a JSON object changes nothing.
#include "FuzzSupport.h"
#include "common/Init.h"
#include "common/SDKLog.h"
#include "common/db/DBManager.h"

#include <cstddef>
#include <cstdint>
#include <string>

using ZOR::Fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ZOR::Fuzz::quietLog();
    Common_SetMinimalLogLvl(MSDK_LOG_NONE);
    if (size > (1u << 20))
        return 0;
    ProductPreferences& preferences = MobileSDKAPI::Init::s_ProductPreferences;
    preferences.Forget();
    preferences.UpdateKey(MSDK_USER_PROFILE_URL, "https://profile.invalid/");
    preferences.UpdateKey(MSDK_CACERT_FIELD, "1234");
    preferences.UpdateKey("seed", "kept");
    const MobileSDKAPI::Init::ConfigurationAnswer answer = MobileSDKAPI::Init::ApplyConfigurationAnswer(
        reinterpret_cast<const char*>(data), static_cast<unsigned int>(size), false);
    std::string value;
    check(preferences.GetValue(MSDK_USER_PROFILE_URL, value) && value == "https://profile.invalid/");
    check(preferences.GetValue(MSDK_CACERT_FIELD, value) && value == "1234");
    if (answer != MobileSDKAPI::Init::CONFIGURATION_APPLIED)
    {
        const size_t count = preferences.GetTable().size();
        DBManager::GetInstance().ReleaseHandler();
        check(count == 3 && preferences.GetValue("seed", value) && value == "kept");
    }
    return 0;
}
