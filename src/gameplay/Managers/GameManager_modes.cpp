#include "core/log/Log.h"
#include "engine/scene/SceneConfigs.h"
#include "gameplay/Managers/GameManager.h"
#include "gameplay/Managers/GameModeController.h"
#include "gameplay/Managers/Player.h"

namespace ZOR
{
void GameManager::setGameModeController(u32 mode, GameModeController* controller)
{
    if (mode == 0xFFFFFFFFu)
    {
        ZOR_LOG_ERROR("GameManager: no game mode 0xFFFFFFFF for a controller");
        delete controller;
        return;
    }
    if (mode >= m_gameModeControllers.size() && !m_gameModeControllers.resize(mode + 1, nullptr))
    {
        ZOR_LOG_ERROR("GameManager: no memory for the controller of game mode %u", mode);
        delete controller;
        return;
    }
    if (m_gameModeControllers[mode] != controller)
        delete m_gameModeControllers[mode];
    m_gameModeControllers[mode] = controller;
}

GameModeController* GameManager::getGameModeController(u32 mode) const
{
    return mode < m_gameModeControllers.size() ? m_gameModeControllers[mode] : nullptr;
}

void GameManager::deleteGameModeControllers()
{
    for (GameModeController* controller : m_gameModeControllers)
        delete controller;
    m_gameModeControllers.clear();
}

u32 GameManager::getGameModeControllerCount() const
{
    return m_gameModeControllers.size();
}

bool GameManager::requestPlayerModeChange(u32 mode, Player* player)
{
    GameModeController* controller = getGameModeController(mode);
    return controller != nullptr && controller->requestPlayerModeChange(player, true);
}

void GameManager::dropPlayerModeRequests(Player* player, u32 keptMode)
{
    for (u32 mode = 0; mode < m_gameModeControllers.size(); ++mode)
    {
        if (mode != keptMode && m_gameModeControllers[mode] != nullptr)
            m_gameModeControllers[mode]->removePlayerModeChangeRequest(player);
    }
}

bool GameManager::isPlayerGameModeActivator(u32 mode, const Player* player) const
{
    const GameModeController* controller = getGameModeController(mode);
    return controller != nullptr && controller->isPlayerGameModeActivator(player);
}

void GameManager::onPlayerGameModeHasChanged(Player* player)
{
    for (GameModeController* controller : m_gameModeControllers)
    {
        if (controller != nullptr)
            controller->onPlayerGameModeHasChanged(player);
    }
}

void GameManager::onPlayerActivationChanged(Player* player, bool active)
{
    for (GameModeController* controller : m_gameModeControllers)
    {
        if (controller != nullptr)
            controller->onPlayerActivationChanged(player, active);
    }
}

void GameManager::updateGameModeControllers()
{
    for (GameModeController* controller : m_gameModeControllers)
    {
        if (controller != nullptr)
            controller->update();
    }
}

bool GameManager::controllersTeleportToNextCheckpoint(bool forward)
{
    for (GameModeController* controller : m_gameModeControllers)
    {
        if (controller != nullptr && controller->teleportToNextCheckpoint(forward))
            return true;
    }
    return false;
}

void GameManager::registerAllGameModeParameters(const vector<GameModeParameters*, MemoryId::mId_Vector>& parameters,
                                                const StringID& screenId)
{
    for (const GameModeParameters* entry : parameters)
    {
        if (entry == nullptr)
            continue;
        GameModeController* controller = getGameModeController(entry->gameMode);
        if (controller == nullptr)
        {
            ZOR_LOG_WARNING("GameManager: game mode parameters of class 0x%08X name game mode 0x%08X, which has no "
                            "controller; skipped",
                            entry->GetObjectClassCRC(), entry->gameMode);
            continue;
        }
        controller->registerGameModeParameters(entry, screenId);
    }
}

void GameManager::unregisterAllGameModeParameters(const StringID& screenId)
{
    for (GameModeController* controller : m_gameModeControllers)
    {
        if (controller != nullptr)
            controller->unregisterGameModeParameters(screenId);
    }
}
} // namespace ZOR
