// Reads arbitrary bytes as the mobile SDK's configuration answer (gzip-
// compressed JSON, or the plain "No Env found"). The first byte chooses the
// form: odd, the rest is compressed here before it is read, so that the JSON
// of the answer is what the fuzzer explores; even, the rest is read as it
// comes (gzip streams, the plain texts). Without a verified connection the
// account-service URL and the certificate checksum never change; an answer
// that is not a JSON object changes nothing.
#include "FuzzSupport.h"
#include "common/Init.h"
#include "common/SDKLog.h"
#include "common/db/DBManager.h"

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <string>

using ZOR::Fuzz::check;

namespace
{
// The bytes as one gzip stream ("" when zlib refused).
std::string fuzzGzip(const uint8_t* data, size_t size)
{
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return std::string();
    std::string out(deflateBound(&stream, static_cast<uLong>(size)) + 32, '\0');
    stream.next_in = const_cast<Bytef*>(data);
    stream.avail_in = static_cast<uInt>(size);
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.resize(result == Z_STREAM_END ? stream.total_out : 0);
    deflateEnd(&stream);
    return out;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ZOR::Fuzz::quietLog();
    Common_SetMinimalLogLvl(MSDK_LOG_NONE);
    if (size == 0 || size > (1u << 20))
        return 0;
    const bool compress = (data[0] & 1) != 0;
    const std::string answerBytes =
        compress ? fuzzGzip(data + 1, size - 1) : std::string(reinterpret_cast<const char*>(data + 1), size - 1);
    ProductPreferences& preferences = MobileSDKAPI::Init::s_ProductPreferences;
    preferences.Forget();
    preferences.UpdateKey(MSDK_USER_PROFILE_URL, "https://profile.invalid/");
    preferences.UpdateKey(MSDK_CACERT_FIELD, "1234");
    preferences.UpdateKey("seed", "kept");
    const MobileSDKAPI::Init::ConfigurationAnswer answer = MobileSDKAPI::Init::ApplyConfigurationAnswer(
        answerBytes.data(), static_cast<unsigned int>(answerBytes.size()), false);
    std::string value;
    check(preferences.GetValue(MSDK_USER_PROFILE_URL, value) && value == "https://profile.invalid/");
    check(preferences.GetValue(MSDK_CACERT_FIELD, value) && value == "1234");
    if (answer != MobileSDKAPI::Init::CONFIGURATION_APPLIED)
    {
        size_t count = 0;
        {
            const DBManager::HandlerLock lock;
            count = preferences.GetTable(lock).size();
        }
        check(count == 3 && preferences.GetValue("seed", value) && value == "kept");
    }
    return 0;
}
