#pragma once

#include "core/hooks/HookTable.h"
#include "core/types.h"

// What the audio adapter asks of the gameplay layer: the weight of a sound
// environment for the aux sends, and the active player a sound event's
// target path names. The gameplay layer installs them at start-up.

namespace ZOR
{
class Actor;
class StringID;
class Vec3d;
class WwiseEnvironmentComponent;

struct AudioAdapterHooks
{
    static constexpr const char* kName = "AudioAdapterHooks";

    // The weight of a registered sound environment at a position, and the
    // aux bus it sends to (written to auxBus). Without it sound objects get
    // no aux sends.
    f32 (*environmentValue)(WwiseEnvironmentComponent& environment, const Vec3d& position, u32& auxBus) = nullptr;
    // The game's active player of a name, or null: a metronomed event whose
    // target path finds nothing from its sender is sent to the player the
    // path's text names. Without it such a path finds no target.
    Actor* (*playerByName)(const StringID& name) = nullptr;

    template <class Visit>
    void forEachEntry(Visit&& visit) const
    {
        visit("environmentValue", environmentValue != nullptr);
        visit("playerByName", playerByName != nullptr);
    }
};

inline void setAudioAdapterHooks(const AudioAdapterHooks& hooks)
{
    hooks::HookStorage<AudioAdapterHooks>::set(hooks);
}
inline const AudioAdapterHooks& audioAdapterHooks()
{
    return hooks::HookStorage<AudioAdapterHooks>::get();
}
} // namespace ZOR
