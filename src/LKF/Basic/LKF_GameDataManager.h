#pragma once

#include "gameplay/GameDataManager.h"

// The game's game-data manager, made by create (memory category 10) in
// GameDataManager::s_instance.

namespace ZOR
{
class LKF_GameDataManager : public GameDataManager
{
public:
    // Replaces GameDataManager::s_instance by a new manager (null when it
    // cannot be made).
    static void create();

    LKF_GameDataManager() = default;
    ~LKF_GameDataManager() override = default;
};
} // namespace ZOR
