#pragma once

#include "LKF/Basic/LKF_GameManager.h"
#include "LKF/Player/Tavish/LKF_Tavish.h"
#include "engine/actors/Actor.h"

// The pause screen's test shared by the menus it can open (the characters'
// diaries, the clues): none while the game manager is missing or a loading
// screen is up; any without a main player; else what the player's character
// allows for that menu.

namespace ZOR
{
inline bool pauseMenuAllowed(bool (LKF_Tavish::*characterAllows)())
{
    const LKF_GameManager* game = LKF_GameManager::getInstance();
    if (game == nullptr || game->isLoadingScreenActive())
        return false;
    const Actor* player = game->getMainActivePlayer().getActor();
    if (player == nullptr)
        return true;
    LKF_Tavish* tavish = player->GetComponent<LKF_Tavish>();
    return tavish != nullptr && (tavish->*characterAllows)();
}
} // namespace ZOR
