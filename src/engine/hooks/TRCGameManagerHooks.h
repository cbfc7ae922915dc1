#pragma once

#include "core/hooks/HookTable.h"
#include "core/types.h"

// What the system-message manager, its message boxes, the menus and the movie
// handles reach of the game manager (the gameplay layer's): whether one
// exists, the game's pause, the main player and the pause owner, the local
// players of the controllers and their connection. Every entry answers as if
// there were no game manager when none exists.

namespace ZOR
{
enum GamePauseLevel : i32;

struct TRCGameManagerHooks
{
    static constexpr const char* kName = "TRCGameManagerHooks";

    bool (*exists)() = nullptr;
    void (*pause)(GamePauseLevel level, bool flag, u32 mask) = nullptr;
    void (*resume)(GamePauseLevel level, bool flag, u32 mask) = nullptr;
    bool (*canDisplayTRCMessages)() = nullptr;
    void (*setMainIndexPlayer)(u32 player, u32 controller) = nullptr;
    // The main player's index and controller id (0xFFFFFFFF when none). The
    // rewards and the sequences' input checks read them here too.
    u32 (*getMainIndexPlayer)() = nullptr;
    u32 (*getMainIndexPlayerControllerId)() = nullptr;
    bool (*hasLocalPlayerForController)(u32 controller) = nullptr;
    // The game's current pause level (movies follow it, see videoHandle::update).
    u32 (*getCurrentPauseLevel)() = nullptr;
    // The player index of the local player using the controller; -1 when
    // there is no such player or it has no index.
    i32 (*getLocalPlayerIndexFromControllerId)(u32 controller) = nullptr;
    u32 (*getIndexPauseOwner)() = nullptr;
    void (*setIndexMainPauseOwner)(u32 controller) = nullptr;
    i32 (*changePlayerConnection)(bool connect, u32 player, u32 controller, bool flag) = nullptr;

    template <class Visit>
    void forEachEntry(Visit&& visit) const
    {
        visit("exists", exists != nullptr);
        visit("pause", pause != nullptr);
        visit("resume", resume != nullptr);
        visit("canDisplayTRCMessages", canDisplayTRCMessages != nullptr);
        visit("setMainIndexPlayer", setMainIndexPlayer != nullptr);
        visit("getMainIndexPlayer", getMainIndexPlayer != nullptr);
        visit("getMainIndexPlayerControllerId", getMainIndexPlayerControllerId != nullptr);
        visit("hasLocalPlayerForController", hasLocalPlayerForController != nullptr);
        visit("getCurrentPauseLevel", getCurrentPauseLevel != nullptr);
        visit("getLocalPlayerIndexFromControllerId", getLocalPlayerIndexFromControllerId != nullptr);
        visit("getIndexPauseOwner", getIndexPauseOwner != nullptr);
        visit("setIndexMainPauseOwner", setIndexMainPauseOwner != nullptr);
        visit("changePlayerConnection", changePlayerConnection != nullptr);
    }
};

inline void setTRCGameManagerHooks(const TRCGameManagerHooks& hooks)
{
    hooks::HookStorage<TRCGameManagerHooks>::set(hooks);
}
inline const TRCGameManagerHooks& trcGameManagerHooks()
{
    return hooks::HookStorage<TRCGameManagerHooks>::get();
}
} // namespace ZOR
