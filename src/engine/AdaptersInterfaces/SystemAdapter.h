#pragma once

#include "core/TemplateSingleton.h"
#include "core/string/String8.h"
#include "core/system/SystemInfo.h"
#include "core/types.h"

// The system adapter: the engine's access to the services of the operating
// system (user, clock, window and application state). One implementation per
// platform derives from it and is created at start-up.
//
// While it exists, the adapter is also the core's SystemInfoProvider, so that
// generated names carry the user name and time it gives.

namespace ZOR
{
class SystemAdapter : public TemplateSingleton<SystemAdapter>, public SystemInfoProvider
{
public:
    // Becomes the singleton instance and the core's system-information provider.
    SystemAdapter();
    ~SystemAdapter() override;

    SystemAdapter(const SystemAdapter&) = delete;
    SystemAdapter& operator=(const SystemAdapter&) = delete;

    // Name of the user running the game.
    String8 userName() const override = 0;
    // Local date and time as a short text for generated names.
    String8 dateTime() const override = 0;
};
} // namespace ZOR
