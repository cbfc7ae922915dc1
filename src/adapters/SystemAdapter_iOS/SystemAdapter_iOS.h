#pragma once

#include "engine/AdaptersInterfaces/SystemAdapter.h"

// System adapter of the iOS build.

namespace ZOR
{
class SystemAdapter_iOS : public SystemAdapter
{
public:
    SystemAdapter_iOS() = default;
    ~SystemAdapter_iOS() override = default;

    // The device gives no user name: always "unknown user".
    String8 userName() const override;
    // Local time formatted by strftime as "%m-%d_%H-%M".
    String8 dateTime() const override;
};
} // namespace ZOR
