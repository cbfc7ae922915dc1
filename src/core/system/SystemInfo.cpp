#include "core/system/SystemInfo.h"

#include "core/string/String8.h"

#include <atomic>
#include <ctime>

namespace ZOR
{
namespace
{
std::atomic<SystemInfoProvider*> s_provider{nullptr};
} // namespace

namespace SystemInfo
{
void setProvider(SystemInfoProvider* provider)
{
    s_provider.store(provider);
}

SystemInfoProvider* getProvider()
{
    return s_provider.load();
}

void removeProvider(SystemInfoProvider* provider)
{
    SystemInfoProvider* expected = provider;
    s_provider.compare_exchange_strong(expected, nullptr);
}

String8 userName()
{
    if (SystemInfoProvider* provider = s_provider.load())
        return provider->userName();
    // No system adapter: the same answer the device gives.
    return String8("unknown user");
}

String8 dateTime()
{
    if (SystemInfoProvider* provider = s_provider.load())
        return provider->dateTime();
    // No system adapter: the local time in the device's format.
    return localDateTime();
}

String8 localDateTime()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::size_t length = std::strftime(text, sizeof(text), "%m-%d_%H-%M", &local);
    return String8(text, static_cast<u32>(length));
}
} // namespace SystemInfo
} // namespace ZOR
