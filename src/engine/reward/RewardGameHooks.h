#pragma once

#include "core/types.h"

// What the rewards and the statistics read of the game manager. The game
// manager lives in the gameplay layer: it installs these entries when it is
// created (tests install their own). Each entry is optional; a missing one
// answers "no main player", "no game state loaded", "no configuration".

namespace ZOR
{
struct RewardGameHooks
{
    // The main player's index and controller id (0xFFFFFFFF when none).
    u32 (*getMainIndexPlayer)() = nullptr;
    u32 (*getMainPlayerControllerId)() = nullptr;
    // A game state was loaded and not cleared since.
    bool (*isGameStateLoaded)() = nullptr;
    // Writes the save game.
    void (*saveGameState)(u32 slot, u32 flags) = nullptr;
    // The configuration's maximum player count; 0 when no configuration is loaded.
    u32 (*getMaxPlayerCount)() = nullptr;
};

namespace RewardGame
{
constexpr u32 NoPlayer = 0xFFFFFFFFu;

void setHooks(const RewardGameHooks& hooks);
const RewardGameHooks& getHooks();

u32 getMainIndexPlayer();
u32 getMainPlayerControllerId();
bool isGameStateLoaded();
// False when no save entry is installed.
[[nodiscard]] bool saveGameState(u32 slot, u32 flags);
u32 getMaxPlayerCount();
// The system time in seconds (0 without a system adapter).
f64 getSystemTime();
} // namespace RewardGame
} // namespace ZOR
