#pragma once

#include "core/types.h"

// What the rewards and the statistics read of the game manager, through the
// gameplay layer's RewardGameHooks (engine/hooks/RewardGameHooks.h) and, for
// the main player, its TRCGameManagerHooks. Without that layer there is no
// main player, no game state loaded and no configuration.

namespace ZOR
{
namespace RewardGame
{
constexpr u32 NoPlayer = 0xFFFFFFFFu;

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
