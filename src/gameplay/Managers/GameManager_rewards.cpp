#include "engine/reward/RewardGameHooks.h"
#include "gameplay/Managers/GameManager.h"

namespace ZOR
{
void GameManager::saveGameState(u32 slot, u32 flags)
{
    (void)slot;
    (void)flags;
}

// The rewards and statistics live in the engine, below this layer: they reach
// the game manager through the hook table installed here.
void GameManager::installRewardHooks()
{
    RewardGameHooks hooks;
    hooks.getMainIndexPlayer = []()
    { return GameManager::s_instance ? GameManager::s_instance->getMainIndexPlayer() : RewardGame::NoPlayer; };
    hooks.getMainPlayerControllerId = []()
    { return GameManager::s_instance ? GameManager::s_instance->getMainPlayerControllerId() : RewardGame::NoPlayer; };
    hooks.isGameStateLoaded = []() { return GameManager::s_instance && GameManager::s_instance->isGameStateLoaded(); };
    hooks.saveGameState = [](u32 slot, u32 flags)
    {
        if (GameManager::s_instance)
            GameManager::s_instance->saveGameState(slot, flags);
    };
    RewardGame::setHooks(hooks);
}
} // namespace ZOR
