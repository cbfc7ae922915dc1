#pragma once

#include "engine/hooks/HookTable.h"

// The online module queries the system-message manager's connection retry
// needs (TRCManagerAdapter::retryFullConnectionIfWeCan). The online modules
// live above the engine; a program without them retries no module.

namespace ZOR
{
namespace online
{
class Module;
}

struct TRCOnlineHooks
{
    static constexpr const char* kName = "TRCOnlineHooks";

    bool (*isEnable)(const online::Module* module) = nullptr;
    bool (*isFullyConnected)(const online::Module* module) = nullptr;
    void (*connect)(online::Module* module, bool silent) = nullptr;

    template <class Visit>
    void forEachEntry(Visit&& visit) const
    {
        visit("isEnable", isEnable != nullptr);
        visit("isFullyConnected", isFullyConnected != nullptr);
        visit("connect", connect != nullptr);
    }
};

inline void setTRCOnlineHooks(const TRCOnlineHooks& hooks)
{
    hooks::HookStorage<TRCOnlineHooks>::set(hooks);
}
inline const TRCOnlineHooks& trcOnlineHooks()
{
    return hooks::HookStorage<TRCOnlineHooks>::get();
}
} // namespace ZOR
