#pragma once

#include "core/hooks/HookTable.h"

// Game materials belong to the game-flow layer: the engine's preload thread
// obtains and releases them by path ("gmt" files), and a polyline edge finds
// its material by id. Without the table "gmt" files obtain nothing and edges
// have no material.

namespace ZOR
{
class GameMaterial_Template;
class Path;
class StringID;

struct GameMaterialHooks
{
    static constexpr const char* kName = "GameMaterialHooks";

    // The material of a path (loaded when needed); null when it cannot be
    // obtained.
    const void* (*request)(const Path& path) = nullptr;
    // Lets go of a material that request returned.
    void (*release)(const void* material) = nullptr;
    // The material of an id, null when none is loaded.
    const GameMaterial_Template* (*find)(const StringID& id) = nullptr;

    template <class Visit>
    void forEachEntry(Visit&& visit) const
    {
        visit("request", request != nullptr);
        visit("release", release != nullptr);
        visit("find", find != nullptr);
    }
};

inline void setGameMaterialHooks(const GameMaterialHooks& hooks)
{
    hooks::HookStorage<GameMaterialHooks>::set(hooks);
}
inline const GameMaterialHooks& gameMaterialHooks()
{
    return hooks::HookStorage<GameMaterialHooks>::get();
}
} // namespace ZOR
