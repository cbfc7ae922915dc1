#pragma once

#include "core/types.h"

// The sound engine's call from the audio session (the sound engine's adapter
// sits above this layer). The same shape as the engine's hook tables
// (engine/hooks), written out here because the platform cannot include the
// engine: a struct of functions with its name and every entry, a setter
// that copies it ({} removes it) and a getter.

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
void setSoundEngineHooks(const SoundEngineHooks& hooks);
const SoundEngineHooks& soundEngineHooks();
} // namespace ZOR
