// The engine manager's behaviour for the save-game operations of the game's
// manager. LKF_GameManager_Save.cpp takes them over and removes this file.

#include "LKF/Basic/LKF_GameManager.h"

namespace ZOR
{
u32 LKF_GameManager::getSavegameMaxSize() const
{
    return GameManager::getSavegameMaxSize();
}

void LKF_GameManager::onSaveGameInit()
{
    GameManager::onSaveGameInit();
}

void LKF_GameManager::clearGameState()
{
    GameManager::clearGameState();
}

bool LKF_GameManager::loadGameState()
{
    return GameManager::loadGameState();
}

void LKF_GameManager::saveGameState(u32 slot, u32 flags)
{
    GameManager::saveGameState(slot, flags);
}

bool LKF_GameManager::deleteSaveGame()
{
    return GameManager::deleteSaveGame();
}

void LKF_GameManager::getSaveDisplayedGameName(String8& name, bool empty) const
{
    GameManager::getSaveDisplayedGameName(name, empty);
}

void LKF_GameManager::getFileGameNameWithoutSlot(String8& name) const
{
    GameManager::getFileGameNameWithoutSlot(name);
}

void LKF_GameManager::getFileGameName(String8& name, u32 slot) const
{
    GameManager::getFileGameName(name, slot);
}
} // namespace ZOR
