#include "adapters/SystemAdapter_iOS/SystemAdapter_iOS.h"

#include "core/system/SystemInfo.h"

namespace ZOR
{
String8 SystemAdapter_iOS::userName() const
{
    return String8("unknown user");
}

String8 SystemAdapter_iOS::dateTime() const
{
    return SystemInfo::localDateTime();
}
} // namespace ZOR
