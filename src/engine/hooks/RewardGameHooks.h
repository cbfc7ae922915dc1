#pragma once

#include "core/hooks/HookTable.h"
#include "core/types.h"

// What the rewards and the statistics read of the game manager (the gameplay
// layer's), through RewardGame (engine/reward/RewardGame.h). A missing entry
// answers "no game state loaded", "no configuration". The main player's index
// and controller id come from TRCGameManagerHooks.

namespace ZOR
{
struct RewardGameHooks
{
    static constexpr const char* kName = "RewardGameHooks";

    // A game state was loaded and not cleared since.
    bool (*isGameStateLoaded)() = nullptr;
    // Writes the save game.
    void (*saveGameState)(u32 slot, u32 flags) = nullptr;
    // The configuration's maximum player count; 0 when no configuration is loaded.
    u32 (*getMaxPlayerCount)() = nullptr;

    template <class Visit>
    void forEachEntry(Visit&& visit) const
    {
        visit("isGameStateLoaded", isGameStateLoaded != nullptr);
        visit("saveGameState", saveGameState != nullptr);
        visit("getMaxPlayerCount", getMaxPlayerCount != nullptr);
    }
};

inline void setRewardGameHooks(const RewardGameHooks& hooks)
{
    hooks::HookStorage<RewardGameHooks>::set(hooks);
}
inline const RewardGameHooks& rewardGameHooks()
{
    return hooks::HookStorage<RewardGameHooks>::get();
}
} // namespace ZOR
