#pragma once

#include "core/file/Path.h"
#include "core/hooks/HookTable.h"
#include "core/types.h"

// What the camera asks of the gameplay layer. Without it the camera answers
// as if there were no game: no pause, zoom 1, no shake configuration, no
// subject component, no links.

namespace ZOR
{
class AABB;
class Actor;

struct CameraGameplayHooks
{
    static constexpr const char* kName = "CameraGameplayHooks";

    bool (*isGamePaused)() = nullptr;
    // The debug pause is on and no single step is pending.
    bool (*isDebugPauseHolding)() = nullptr;
    f32 (*getCameraZoom)() = nullptr;
    Path (*getShakeConfigPath)() = nullptr;
    // The box the actor's camera-subject component wants in view; false
    // without such a component.
    bool (*getSubjectAABB)(const Actor& actor, AABB& box) = nullptr;
    // Calls visit for every actor linked as a child of the actor.
    void (*forEachLinkedActor)(const Actor& actor, void (*visit)(Actor*, void*), void* context) = nullptr;

    template <class Visit>
    void forEachEntry(Visit&& visit) const
    {
        visit("isGamePaused", isGamePaused != nullptr);
        visit("isDebugPauseHolding", isDebugPauseHolding != nullptr);
        visit("getCameraZoom", getCameraZoom != nullptr);
        visit("getShakeConfigPath", getShakeConfigPath != nullptr);
        visit("getSubjectAABB", getSubjectAABB != nullptr);
        visit("forEachLinkedActor", forEachLinkedActor != nullptr);
    }
};

inline void setCameraGameplayHooks(const CameraGameplayHooks& hooks)
{
    hooks::HookStorage<CameraGameplayHooks>::set(hooks);
}
inline const CameraGameplayHooks& cameraGameplayHooks()
{
    return hooks::HookStorage<CameraGameplayHooks>::get();
}
} // namespace ZOR
