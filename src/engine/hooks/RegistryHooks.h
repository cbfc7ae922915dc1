#pragma once

#include "core/hooks/HookTable.h"

// How the manager registry (Singletons) makes and deletes the objects of its
// slots whose classes live in the gameplay layer: the stims, waypoints,
// regions and scene-configuration managers, the game interface and the cheat
// manager. The gameplay layer installs the table; a program or a test
// without that layer runs with those slots empty, so the registry reads the
// entries directly: a slot whose class has no creation entry stays null, an
// object whose class has no deletion entry is left to its layer (the slot is
// still cleared).

namespace ZOR
{
class CheatManager;
class GameInterface;
class RegionsManager;
class SceneConfigManager;
class StimsManager;
class WaypointsManager;

struct RegistryHooks
{
    static constexpr const char* kName = "RegistryHooks";

    StimsManager* (*createStimsManager)() = nullptr;
    void (*destroyStimsManager)(StimsManager*) = nullptr;
    WaypointsManager* (*createWaypointsManager)() = nullptr;
    void (*destroyWaypointsManager)(WaypointsManager*) = nullptr;
    RegionsManager* (*createRegionsManager)() = nullptr;
    void (*destroyRegionsManager)(RegionsManager*) = nullptr;
    SceneConfigManager* (*createSceneConfigManager)() = nullptr;
    void (*destroySceneConfigManager)(SceneConfigManager*) = nullptr;
    // The game creates these two; the registry deletes them.
    void (*destroyGameInterface)(GameInterface*) = nullptr;
    void (*destroyCheatManager)(CheatManager*) = nullptr;

    template <class Visit>
    void forEachEntry(Visit&& visit) const
    {
        visit("createStimsManager", createStimsManager != nullptr);
        visit("destroyStimsManager", destroyStimsManager != nullptr);
        visit("createWaypointsManager", createWaypointsManager != nullptr);
        visit("destroyWaypointsManager", destroyWaypointsManager != nullptr);
        visit("createRegionsManager", createRegionsManager != nullptr);
        visit("destroyRegionsManager", destroyRegionsManager != nullptr);
        visit("createSceneConfigManager", createSceneConfigManager != nullptr);
        visit("destroySceneConfigManager", destroySceneConfigManager != nullptr);
        visit("destroyGameInterface", destroyGameInterface != nullptr);
        visit("destroyCheatManager", destroyCheatManager != nullptr);
    }
};

inline void setRegistryHooks(const RegistryHooks& hooks)
{
    hooks::HookStorage<RegistryHooks>::set(hooks);
}
inline const RegistryHooks& registryHooks()
{
    return hooks::HookStorage<RegistryHooks>::get();
}
} // namespace ZOR
