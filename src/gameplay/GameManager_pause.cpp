#include "engine/AdaptersInterfaces/TRCManagerAdapter.h"
#include "engine/scene/WorldUpdate.h"
#include "gameplay/GameManager.h"

namespace ZOR
{
namespace
{
u32 levelBit(GamePauseLevel level)
{
    const i32 value = static_cast<i32>(level);
    return (value >= 0 && value < 32) ? (1u << value) : 0u;
}
} // namespace

void GameManager::pause(GamePauseLevel level, bool, u32)
{
    m_pauseLevels |= levelBit(level);
}

void GameManager::resume(GamePauseLevel level, bool, u32)
{
    m_pauseLevels &= ~levelBit(level);
}

void GameManager::setPause(u32 level)
{
    m_currentPauseLevel = level;
    WorldUpdate* worldUpdate = WorldUpdate::getptr();
    if (worldUpdate == nullptr)
        return;
    worldUpdate->activateAllLayers(true);
    if (level > 0)
        worldUpdate->activateLayersUpTo(level - 1, false);
}

bool GameManager::isPausedAtLevel(GamePauseLevel level) const
{
    return (m_pauseLevels & levelBit(level)) != 0;
}

void GameManager::installSystemMessageHooks()
{
    // The system-message manager sits in the engine, below this layer: it
    // reaches the game manager only through these entries.
    TRCManagerAdapter::GameManagerHooks hooks;
    hooks.exists = []() { return GameManager::s_instance != nullptr; };
    hooks.pause = [](GamePauseLevel level, bool flag, u32 mask)
    {
        if (GameManager::s_instance)
            GameManager::s_instance->pause(level, flag, mask);
    };
    hooks.resume = [](GamePauseLevel level, bool flag, u32 mask)
    {
        if (GameManager::s_instance)
            GameManager::s_instance->resume(level, flag, mask);
    };
    hooks.canDisplayTRCMessages = []()
    { return !GameManager::s_instance || GameManager::s_instance->canDisplayTRCMessages(); };
    hooks.setMainIndexPlayer = [](u32 player, u32 controller)
    {
        if (GameManager::s_instance)
            GameManager::s_instance->setMainIndexPlayer(player, controller);
    };
    hooks.getMainIndexPlayer = []()
    { return GameManager::s_instance ? GameManager::s_instance->getMainIndexPlayer() : 0xFFFFFFFFu; };
    hooks.getMainIndexPlayerControllerId = []()
    { return GameManager::s_instance ? GameManager::s_instance->getMainPlayerControllerId() : 0xFFFFFFFFu; };
    hooks.hasLocalPlayerForController = [](u32 controller) {
        return GameManager::s_instance &&
               GameManager::s_instance->getLocalPlayerFromControllerId(controller) != nullptr;
    };
    hooks.getCurrentPauseLevel = []()
    { return GameManager::s_instance ? GameManager::s_instance->getCurrentPauseLevel() : 0u; };
    TRCManagerAdapter::setGameManagerHooks(hooks);
}
} // namespace ZOR
