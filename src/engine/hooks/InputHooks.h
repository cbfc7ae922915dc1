#pragma once

#include "core/hooks/HookTable.h"

// What the input adapters reach of the game: its announcement that pad
// control starts (true) or ends (false), sent when a game controller
// connects or disconnects. The event is the game's own.

namespace ZOR
{
struct InputHooks
{
    static constexpr const char* kName = "InputHooks";

    void (*gamePadActivation)(bool active) = nullptr;

    template <class Visit>
    void forEachEntry(Visit&& visit) const
    {
        visit("gamePadActivation", gamePadActivation != nullptr);
    }
};

inline void setInputHooks(const InputHooks& hooks)
{
    hooks::HookStorage<InputHooks>::set(hooks);
}
inline const InputHooks& inputHooks()
{
    return hooks::HookStorage<InputHooks>::get();
}
} // namespace ZOR
