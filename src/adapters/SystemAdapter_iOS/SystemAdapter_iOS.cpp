#include "adapters/SystemAdapter_iOS/SystemAdapter_iOS.h"

#include <ctime>

namespace ZOR
{
String8 SystemAdapter_iOS::userName() const
{
    return String8("unknown user");
}

String8 SystemAdapter_iOS::dateTime() const
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::size_t length = std::strftime(text, sizeof(text), "%m-%d_%H-%M", &local);
    return String8(text, static_cast<u32>(length));
}
} // namespace ZOR
