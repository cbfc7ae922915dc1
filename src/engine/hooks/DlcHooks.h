#pragma once

#include "core/hooks/HookTable.h"

// What mounting downloaded content asks of the game flow: the content's
// scene-configuration container is merged into the game's scene
// configurations.

namespace ZOR
{
class Path;

struct DlcHooks
{
    static constexpr const char* kName = "DlcHooks";

    void (*loadSceneConfig)(const Path& path, bool merge) = nullptr;

    template <class Visit>
    void forEachEntry(Visit&& visit) const
    {
        visit("loadSceneConfig", loadSceneConfig != nullptr);
    }
};

inline void setDlcHooks(const DlcHooks& hooks)
{
    hooks::HookStorage<DlcHooks>::set(hooks);
}
inline const DlcHooks& dlcHooks()
{
    return hooks::HookStorage<DlcHooks>::get();
}
} // namespace ZOR
