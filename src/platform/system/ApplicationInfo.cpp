#include "platform/system/ApplicationInfo.h"

#include "core/string/String8.h"
#include "platform/files/MainBundle.h"
#include "platform/system/PlatformServices.h"

#include <ctime>
#include <mutex>

namespace ZOR
{
namespace
{
std::mutex s_applicationInfoMutex;
ApplicationInfo::Info s_applicationInfo;
} // namespace

namespace ApplicationInfo
{
Info get()
{
    std::lock_guard<std::mutex> lock(s_applicationInfoMutex);
    return s_applicationInfo;
}

void set(const Info& info)
{
    std::lock_guard<std::mutex> lock(s_applicationInfoMutex);
    s_applicationInfo = info;
}

void reset()
{
    set(Info());
}

std::string bundleFolder()
{
    String8 folder;
    MainBundle::getResourceFolder(folder);
    return folder.cStr();
}

std::string systemVersion()
{
    String8 version;
    DeviceLocale::getSystemVersion(version);
    return version.cStr();
}

std::string timeZoneName()
{
    const time_t now = time(nullptr);
    struct tm local;
    if (localtime_r(&now, &local) == nullptr || local.tm_zone == nullptr || local.tm_zone[0] == 0)
        return "UTC";
    return local.tm_zone;
}

std::string preferredLanguage()
{
    String8 language;
    DeviceLocale::getPreferredLanguage(language);
    return language.cStr();
}
} // namespace ApplicationInfo
} // namespace ZOR
