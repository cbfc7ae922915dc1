#pragma once

#include "core/hooks/HookTable.h"
#include "core/types.h"

// The sound engine's call from the audio session: the sound engine's adapter
// sits above this layer and installs the table when it listens to the
// session (Wwise::listenToAudioSessionInterruption).

namespace ZOR
{
struct SoundEngineHooks
{
    static constexpr const char* kName = "SoundEngineHooks";

    // Called on every interruption with whether it began, once the sound
    // engine listens to the session (installed when it starts); its answer
    // is not used.
    i32 (*interruption)(bool interrupted, void* data) = nullptr;

    template <class Visit>
    void forEachEntry(Visit&& visit) const
    {
        visit("interruption", interruption != nullptr);
    }
};

// The sound engine listens to the session while the interruption entry is
// installed (AudioSession::isSoundEngineListening).
inline void setSoundEngineHooks(const SoundEngineHooks& hooks)
{
    hooks::HookStorage<SoundEngineHooks>::set(hooks);
}
inline const SoundEngineHooks& soundEngineHooks()
{
    return hooks::HookStorage<SoundEngineHooks>::get();
}
} // namespace ZOR
