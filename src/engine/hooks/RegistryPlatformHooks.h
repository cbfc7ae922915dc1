#pragma once

#include "core/hooks/HookTable.h"

// The platform's thread manager (its class lives in the adapters layer),
// made by the manager registry in the first step of its initialisation and
// deleted through the engine's ThreadManager interface. The init factory
// installs the table; without it (an engine test) the registry runs with no
// thread manager, so it reads the entry directly.

namespace ZOR
{
class ThreadManager;

struct RegistryPlatformHooks
{
    static constexpr const char* kName = "RegistryPlatformHooks";

    ThreadManager* (*createThreadManager)() = nullptr;

    template <class Visit>
    void forEachEntry(Visit&& visit) const
    {
        visit("createThreadManager", createThreadManager != nullptr);
    }
};

inline void setRegistryPlatformHooks(const RegistryPlatformHooks& hooks)
{
    hooks::HookStorage<RegistryPlatformHooks>::set(hooks);
}
inline const RegistryPlatformHooks& registryPlatformHooks()
{
    return hooks::HookStorage<RegistryPlatformHooks>::get();
}
} // namespace ZOR
