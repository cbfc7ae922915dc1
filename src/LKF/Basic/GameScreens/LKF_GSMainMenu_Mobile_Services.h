#pragma once

// What the main menu's operations reach through the manager registry; every
// answer is null (or the engine configuration's default) while the service
// is missing.

#include "LKF/Basic/LKF_GameManager.h"
#include "LKF/Basic/LKF_GameManager_Services.h"
#include "engine/AdaptersInterfaces/Adapter_Savegame.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/AdaptersInterfaces/RewardAdapter.h"
#include "engine/AdaptersInterfaces/TRCManagerAdapter.h"
#include "engine/UI/UIMenuManager.h"
#include "engine/singleton/Singletons.h"
#include "engine/singleton/XMLConfig.h"

namespace ZOR::MainMenuServices
{
inline const XMLConfig* config()
{
    return Singletons::m_this != nullptr ? Singletons::m_this->m_config : nullptr;
}

inline bool systemMessagesEnabled()
{
    const XMLConfig* engineConfig = config();
    return engineConfig == nullptr || engineConfig->systemMessagesEnabled;
}

inline bool saveEnabled()
{
    const XMLConfig* engineConfig = config();
    return engineConfig == nullptr || engineConfig->saveEnabled;
}

inline TRCManagerAdapter* messages()
{
    return TRCManagerAdapter::getptr();
}

inline Adapter_Savegame* saves()
{
    return Singletons::m_this != nullptr ? Singletons::m_this->m_savegameAdapter : nullptr;
}

inline bool savesUsable()
{
    const Adapter_Savegame* adapter = saves();
    return adapter != nullptr && adapter->canUseSaveSystem();
}

inline UIMenuManager* menus()
{
    return Singletons::m_this != nullptr ? Singletons::m_this->m_menuManager : nullptr;
}

inline LKF_GameManager* game()
{
    return LKF_GameManager::getInstance();
}

inline u32 mainController()
{
    const LKF_GameManager* manager = game();
    return manager != nullptr ? manager->getMainPlayerControllerId() : 0xFFFFFFFFu;
}

using GameManagerServices::padConnected;

// The reward adapter's enabled flag follows the engine's rewards option.
inline void followRewardsOption()
{
    const XMLConfig* engineConfig = config();
    if (RewardAdapter* rewards = RewardAdapter::getptr())
        rewards->setEnabled(engineConfig == nullptr || engineConfig->rewardsEnabled);
}

// The pad cursor stays hidden while the lock is set.
inline void setPadCursorLock(bool locked)
{
    if (UIMenuManager* manager = menus())
        manager->setCursorDisabled(locked);
}
} // namespace ZOR::MainMenuServices
