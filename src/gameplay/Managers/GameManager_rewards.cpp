#include "engine/hooks/RewardGameHooks.h"
#include "gameplay/Managers/GameManager.h"

namespace ZOR
{
bool GameManager::saveGameState(u32 tag, u32 slot)
{
    (void)tag;
    (void)slot;
    return false;
}

// The rewards and statistics live in the engine, below this layer: they reach
// the game manager through this table.
RewardGameHooks GameManager::makeRewardHooks()
{
    RewardGameHooks hooks;
    hooks.isGameStateLoaded = []() { return GameManager::s_instance && GameManager::s_instance->isGameStateLoaded(); };
    hooks.saveGameState = [](u32 tag, u32 slot)
    {
        if (GameManager::s_instance)
            GameManager::s_instance->saveGameState(tag, slot);
    };
    // 0 without a loaded configuration: the statistics then take their default.
    hooks.getMaxPlayerCount = []() -> u32
    {
        const GameManager* manager = GameManager::s_instance;
        return manager && manager->getConfig() ? manager->getMaxPlayers() : 0;
    };
    return hooks;
}
} // namespace ZOR
