#pragma once

#include "core/hooks/HookTable.h"

// What the application framework asks of a host that runs it (the desktop
// host), installed before start-up: init reads startCommandLine when it was
// given no command line, and calls loadMap last, with the "map" option's
// value (empty when the option is absent or names no cooked file); destroy
// calls beforeDestroy first, while the worlds still exist. A program without
// a host (the device application) runs without them.

namespace ZOR
{
class String8;

struct MapLoadingHooks
{
    static constexpr const char* kName = "MapLoadingHooks";

    void (*loadMap)(const String8& map) = nullptr;
    void (*beforeDestroy)() = nullptr;
    // The command line to start with (null or empty: none).
    const char* (*startCommandLine)() = nullptr;

    template <class Visit>
    void forEachEntry(Visit&& visit) const
    {
        visit("loadMap", loadMap != nullptr);
        visit("beforeDestroy", beforeDestroy != nullptr);
        visit("startCommandLine", startCommandLine != nullptr);
    }
};

inline void setMapLoadingHooks(const MapLoadingHooks& hooks)
{
    hooks::HookStorage<MapLoadingHooks>::set(hooks);
}
inline const MapLoadingHooks& mapLoadingHooks()
{
    return hooks::HookStorage<MapLoadingHooks>::get();
}
} // namespace ZOR
