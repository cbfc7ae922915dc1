#include "common/ios/Device.h"

#include "RozediZidoKeyChain.h"
#include "common/Init.h"
#include "common/SDKLog.h"
#include "common/SDKMemory.h"
#include "common/SDKThread.h"
#include "common/SDKUtils.h"
#include "platform/files/HomeFolders.h"
#include "platform/shell/ShellRunLoop.h"
#include "platform/system/ApplicationInfo.h"
#include "platform/system/ProxySettings.h"

#include <net/if.h>
#include <time.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>

namespace
{
// Texts handed out as const char* are kept here for the process, so that a
// caller's pointer never dangles when a later call gives another text.
std::mutex s_deviceInternMutex;
std::set<std::string> s_deviceInterned;

const char* deviceIntern(const std::string& text)
{
    std::lock_guard<std::mutex> lock(s_deviceInternMutex);
    return s_deviceInterned.insert(text).first->c_str();
}

std::mutex s_deviceIdentityMutex;
const char* s_deviceUid = nullptr;
const char* s_deviceLegacyUid = nullptr;
const char* s_deviceUserAgent = nullptr;

std::atomic<unsigned long long (*)()> s_deviceTimeSource{nullptr};

// Proxy state: the last URL asked about and its answer.
std::mutex s_deviceProxyMutex;
std::string s_deviceProxyUrl;
bool s_deviceProxyAsked = false;
std::string s_deviceProxyHost;
int s_deviceProxyPort = 0;
int s_deviceProxyResult = -1;
unsigned s_deviceProxyPending = 0;

// The proxy name of DeviceProxyName, until the next resume.
MobileSDKAPI::CriticalSectionStruct& deviceProxyNameLock()
{
    static MobileSDKAPI::CriticalSectionStruct section;
    return section;
}
const char* s_deviceProxyName = nullptr;

std::string deviceUserAgentText()
{
    const ZOR::ApplicationInfo::Info info = ZOR::ApplicationInfo::get();
    return info.bundleIdentifier + ";" + info.displayName + ";" + info.bundleVersion + ";(iOS;apple " +
           info.deviceModel + ";" + ZOR::ApplicationInfo::systemVersion() + ")";
}

// Compares dotted version texts number by number.
int deviceCompareVersions(const std::string& a, const std::string& b)
{
    const char* pa = a.c_str();
    const char* pb = b.c_str();
    while (*pa || *pb)
    {
        char* ea;
        char* eb;
        const long na = std::strtol(pa, &ea, 10);
        const long nb = std::strtol(pb, &eb, 10);
        if (na != nb)
            return na < nb ? -1 : 1;
        pa = *ea == '.' ? ea + 1 : ea + std::strlen(ea);
        pb = *eb == '.' ? eb + 1 : eb + std::strlen(eb);
    }
    return 0;
}

void deviceProxyEvaluated(void*, const ZOR::ProxySettings::AutoConfigAnswer& answer)
{
    std::lock_guard<std::mutex> lock(s_deviceProxyMutex);
    s_deviceProxyPending = 0;
    if (answer.error || (answer.hasList && answer.proxies.empty()))
    {
        s_deviceProxyResult = 1;
        return;
    }
    if (!answer.hasList)
    {
        s_deviceProxyResult = 2;
        return;
    }
    const ZOR::ProxySettings::Proxy& first = answer.proxies.front();
    s_deviceProxyHost = first.host;
    s_deviceProxyPort = first.port;
    switch (first.type)
    {
    case ZOR::ProxySettings::Proxy::None:
        s_deviceProxyResult = 2;
        break;
    case ZOR::ProxySettings::Proxy::Http:
    case ZOR::ProxySettings::Proxy::Https:
        s_deviceProxyResult = 3;
        break;
    case ZOR::ProxySettings::Proxy::Socks:
        s_deviceProxyResult = 4;
        break;
    default:
        s_deviceProxyResult = 1;
        break;
    }
}
} // namespace

const char* DeviceUID()
{
    const char* uid;
    {
        // Several workers ask at once: the first fill runs once.
        std::lock_guard<std::mutex> lock(s_deviceIdentityMutex);
        if (s_deviceUid == nullptr)
        {
            char buffer[37];
            if (vorrinDeviceUniqueId(buffer, sizeof(buffer)))
                s_deviceUid = deviceIntern(buffer);
        }
        uid = s_deviceUid;
    }
    if (uid == nullptr)
    {
        // The legacy id, once known, stays the device id for the process:
        // a keychain that recovers later does not change the id mid-run.
        const char* legacy = DeviceLegacyUID();
        std::lock_guard<std::mutex> lock(s_deviceIdentityMutex);
        if (s_deviceUid == nullptr)
            s_deviceUid = legacy;
        uid = s_deviceUid;
    }
    Common_Log(MSDK_LOG_DEBUG, "[DeviceUID] %s", uid ? uid : "(null)");
    return uid;
}

const char* DeviceLegacyUID()
{
    std::lock_guard<std::mutex> lock(s_deviceIdentityMutex);
    if (s_deviceLegacyUid == nullptr)
    {
        std::string id;
        if (deviceCompareVersions(ZOR::ApplicationInfo::systemVersion(), "6.1") < 0)
            id = stringFromMD5(MacAddress().c_str());
        else
            id = ZOR::ApplicationInfo::get().vendorIdentifier;
        if (!id.empty())
            s_deviceLegacyUid = deviceIntern(id);
    }
    return s_deviceLegacyUid;
}

std::string stringFromMD5(const char* text)
{
    if (text == nullptr || text[0] == 0)
        return std::string();
    char* digest = MobileSDKAPI::msdk_md5(text);
    std::string result = digest ? digest : "";
    msdk_Free(digest);
    return result;
}

std::string MacAddress()
{
    if (if_nametoindex("en0") == 0)
    {
        std::printf("Error: if_nametoindex error\n");
        return std::string();
    }
    FILE* file = std::fopen("/sys/class/net/en0/address", "r");
    unsigned int bytes[6];
    const bool read = file != nullptr && std::fscanf(file, "%x:%x:%x:%x:%x:%x", &bytes[0], &bytes[1], &bytes[2],
                                                     &bytes[3], &bytes[4], &bytes[5]) == 6;
    if (file != nullptr)
        std::fclose(file);
    if (!read)
    {
        std::printf("Error: sysctl, take 1\n");
        return std::string();
    }
    char text[18];
    std::snprintf(text, sizeof(text), "%02X:%02X:%02X:%02X:%02X:%02X", bytes[0] & 255, bytes[1] & 255, bytes[2] & 255,
                  bytes[3] & 255, bytes[4] & 255, bytes[5] & 255);
    return text;
}

unsigned long long DeviceTime()
{
    if (unsigned long long (*source)() = s_deviceTimeSource.load())
        return source();
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<unsigned long long>(now.tv_sec) * 1000ULL +
           static_cast<unsigned long long>(now.tv_nsec) / 1000000ULL;
}

void DeviceSetTimeSource(unsigned long long (*source)())
{
    s_deviceTimeSource.store(source);
}

unsigned long long DeviceTimeEpoch()
{
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<unsigned long long>(now.tv_sec) * 1000ULL +
           static_cast<unsigned long long>(now.tv_nsec) / 1000000ULL;
}

const char* DeviceDateTime()
{
    thread_local char text[32];
    const time_t now = time(nullptr);
    struct tm local;
    if (localtime_r(&now, &local) == nullptr || strftime(text, sizeof(text), "%Y-%m-%d %H:%M:%S", &local) == 0)
        text[0] = 0;
    return text;
}

const char* DeviceTimezone()
{
    return deviceIntern(ZOR::ApplicationInfo::timeZoneName());
}

const char* DeviceLanguage()
{
    return deviceIntern(ZOR::ApplicationInfo::preferredLanguage());
}

const char* DeviceModel()
{
    return deviceIntern(ZOR::ApplicationInfo::get().deviceModel);
}

char* DeviceOsVersion()
{
    return allocAndCopyStr(("iOS " + ZOR::ApplicationInfo::systemVersion()).c_str());
}

const char* DeviceGameVersion()
{
    return deviceIntern(ZOR::ApplicationInfo::get().shortVersion);
}

const char* DevicePublicGameDataFolder()
{
    const std::string folder = ZOR::ApplicationInfo::bundleFolder();
    return folder.empty() ? nullptr : deviceIntern(folder + "/");
}

const char* DevicePublicUserDataFolder()
{
    const std::string folder = ZOR::HomeFolders::applicationSupportFolder();
    return folder.empty() ? nullptr : deviceIntern(folder);
}

const char* DevicePrivateUserDataFolder()
{
    const std::string folder = ZOR::HomeFolders::documentsFolder();
    return folder.empty() ? nullptr : deviceIntern(folder);
}

const char* DevicePublicCacheFolder()
{
    const std::string folder = ZOR::HomeFolders::cachesFolder();
    return folder.empty() ? nullptr : deviceIntern(folder);
}

const char* DevicePrivateCacheFolder()
{
    return nullptr;
}

const char* DeviceUserAgent()
{
    std::lock_guard<std::mutex> lock(s_deviceIdentityMutex);
    if (s_deviceUserAgent == nullptr)
        s_deviceUserAgent = deviceIntern(deviceUserAgentText());
    return s_deviceUserAgent;
}

unsigned long getUserAgent(char* buffer, unsigned long size)
{
    const std::string agent = DeviceUserAgent();
    if (buffer == nullptr)
        return static_cast<unsigned long>(agent.size() + 1);
    if (size == 0)
        return 0;
    const unsigned long count = agent.size() + 1 < size ? static_cast<unsigned long>(agent.size() + 1) : size;
    std::memcpy(buffer, agent.c_str(), count - 1);
    buffer[count - 1] = 0;
    return count;
}

int getProxyParam(const char* url)
{
    const std::string asked = std::string(url ? url : "").substr(0, 511);
    std::lock_guard<std::mutex> lock(s_deviceProxyMutex);
    if (s_deviceProxyAsked && asked == s_deviceProxyUrl)
        return s_deviceProxyResult;
    s_deviceProxyAsked = true;
    s_deviceProxyUrl = asked;
    s_deviceProxyHost.clear();
    s_deviceProxyPort = 0;
    s_deviceProxyResult = -1;
    if (s_deviceProxyPending != 0)
        ZOR::ProxySettings::cancelAutoConfig(s_deviceProxyPending);
    s_deviceProxyPending = 0;
    const ZOR::ProxySettings::Settings settings = ZOR::ProxySettings::get();
    if (!settings.present)
        s_deviceProxyResult = 2;
    else if (settings.autoConfig)
        s_deviceProxyPending = ZOR::ProxySettings::startAutoConfig(settings.autoConfigUrl.c_str(), asked.c_str(),
                                                                   &deviceProxyEvaluated, nullptr);
    else if (!settings.httpEnabled || settings.httpHost.empty())
        s_deviceProxyResult = 2;
    else
    {
        s_deviceProxyHost = settings.httpHost;
        s_deviceProxyPort = settings.httpPort;
        s_deviceProxyResult = 3;
    }
    return s_deviceProxyResult;
}

const char* getProxyURL()
{
    std::lock_guard<std::mutex> lock(s_deviceProxyMutex);
    if (s_deviceProxyResult > 0 && !s_deviceProxyHost.empty())
        return deviceIntern(s_deviceProxyHost);
    return nullptr;
}

int getProxyPort()
{
    std::lock_guard<std::mutex> lock(s_deviceProxyMutex);
    return s_deviceProxyResult > 0 ? s_deviceProxyPort : 0;
}

const char* DeviceProxyName(const char* url)
{
    if (ZOR::ShellRunLoop::isMainThread())
    {
        // The automatic configuration answers on the main run loop: waiting
        // for it here would never end.
        Common_LogT("Proxy", MSDK_LOG_ERROR, "DeviceProxyName called on the main thread: no proxy looked up");
        return nullptr;
    }
    MobileSDKAPI::CriticalSectionLock lock(deviceProxyNameLock());
    if (s_deviceProxyName != nullptr)
        return s_deviceProxyName;
    int result = getProxyParam(url);
    for (unsigned int waited = 0; result <= 0; waited += 50)
    {
        if (waited >= DEVICE_PROXY_WAIT_MS)
        {
            Common_LogT("Proxy", MSDK_LOG_WARNING, "no proxy configuration answer after %u ms: going direct",
                        DEVICE_PROXY_WAIT_MS);
            break;
        }
        MobileSDKAPI::MiliSleep(50);
        result = getProxyParam(url);
    }
    if (result == 3)
        s_deviceProxyName = getProxyURL();
    MobileSDKAPI::Init::RegisterResumeFunction(&Resetproxy);
    return s_deviceProxyName;
}

int DeviceProxyPort()
{
    return getProxyPort();
}

void Resetproxy()
{
    MobileSDKAPI::CriticalSectionLock lock(deviceProxyNameLock());
    s_deviceProxyName = nullptr;
}

void DeviceForgetCaches()
{
    {
        std::lock_guard<std::mutex> lock(s_deviceIdentityMutex);
        s_deviceUid = nullptr;
        s_deviceLegacyUid = nullptr;
        s_deviceUserAgent = nullptr;
    }
    {
        std::lock_guard<std::mutex> lock(s_deviceProxyMutex);
        if (s_deviceProxyPending != 0)
            ZOR::ProxySettings::cancelAutoConfig(s_deviceProxyPending);
        s_deviceProxyPending = 0;
        s_deviceProxyAsked = false;
        s_deviceProxyUrl.clear();
        s_deviceProxyHost.clear();
        s_deviceProxyPort = 0;
        s_deviceProxyResult = -1;
    }
    Resetproxy();
    keyChainForgetCache();
}
