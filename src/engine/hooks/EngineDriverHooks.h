#pragma once

#include "core/hooks/HookTable.h"

// What the engine and the adapters ask of the application's engine driver
// (the shell that runs the engine on the device), which sits above them: the
// platform's movie player, the sound alert it shows during an audio
// interruption and clears after it, and the completion handler the system gave it for background
// transfers. The driver installs them at start-up.

namespace ZOR
{
struct EngineDriverHooks
{
    static constexpr const char* kName = "EngineDriverHooks";

    // The platform's movie player: plays a movie by its base name, tells
    // whether one still plays, stops it. Without them nothing plays.
    void (*playMovie)(const char* name) = nullptr;
    void (*stopMovie)() = nullptr;
    bool (*isMoviePlaying)() = nullptr;
    // Shows (interruption began) or dismisses the driver's sound alert, from
    // the sound engine's interruption hook ('data' is the hook's).
    void (*audioInterruption)(bool interrupted, void* data) = nullptr;
    // Clears the driver's sound alert when the audio resumes.
    void (*clearSoundAlert)() = nullptr;
    // Hands over the completion handler the system gave for background
    // transfer events and clears the driver's copy; false when none is
    // stored.
    bool (*takeBackgroundSessionCompletionHandler)(void (*&handler)(void* user), void*& user) = nullptr;

    template <class Visit>
    void forEachEntry(Visit&& visit) const
    {
        visit("playMovie", playMovie != nullptr);
        visit("stopMovie", stopMovie != nullptr);
        visit("isMoviePlaying", isMoviePlaying != nullptr);
        visit("audioInterruption", audioInterruption != nullptr);
        visit("clearSoundAlert", clearSoundAlert != nullptr);
        visit("takeBackgroundSessionCompletionHandler", takeBackgroundSessionCompletionHandler != nullptr);
    }
};

inline void setEngineDriverHooks(const EngineDriverHooks& hooks)
{
    hooks::HookStorage<EngineDriverHooks>::set(hooks);
}
inline const EngineDriverHooks& engineDriverHooks()
{
    return hooks::HookStorage<EngineDriverHooks>::get();
}
} // namespace ZOR
