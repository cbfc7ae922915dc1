#pragma once

#include "core/types.h"

// What the core asks of the running system (the user name and the local date
// and time used to build generated names). The core cannot reach the system
// adapter, which lives above it, so the adapter registers itself here as the
// provider when it is created and leaves when it is destroyed.

namespace ZOR
{
class String8;

class SystemInfoProvider
{
public:
    virtual ~SystemInfoProvider() = default;
    virtual String8 userName() const = 0;
    // Local date and time as the text used in generated names.
    virtual String8 dateTime() const = 0;
};

namespace SystemInfo
{
// Installs the provider; null removes it.
void setProvider(SystemInfoProvider* provider);
SystemInfoProvider* getProvider();
// Removes the provider only when it is still the installed one.
void removeProvider(SystemInfoProvider* provider);

// The provider's answers. Without a provider (before the system adapter
// exists, or in tools and tests that run without one) the user name is
// "unknown user" and the date is the local time formatted as "%m-%d_%H-%M",
// the same texts the device gives.
String8 userName();
String8 dateTime();

// The local time formatted by strftime as "%m-%d_%H-%M" (month, day, hour,
// minute), the date text of the device.
String8 localDateTime();
} // namespace SystemInfo
} // namespace ZOR
