#pragma once

#include "gameplay/GameMaterialManager.h"

// The game's game-material manager, made by create (memory category 10) in
// GameMaterialManager::s_instance and deleted by GameMaterialManager::destroy.

namespace ZOR
{
class QD2_GameMaterialManager : public GameMaterialManager
{
public:
    // Replaces GameMaterialManager::s_instance by a new manager (null when it
    // cannot be made).
    static void create();

    QD2_GameMaterialManager() = default;
    ~QD2_GameMaterialManager() override = default;
};
} // namespace ZOR
