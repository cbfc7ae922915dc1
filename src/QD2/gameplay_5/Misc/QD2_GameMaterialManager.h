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

    // Every material path loads as a QD2_GameMaterial_Template (cached or
    // newly loaded by the template database, one more reference); null when
    // there is no database, the file cannot be read or the cached template
    // is of another class.
    const GameMaterial_Template* loadGameMaterialTemplate(const Path& path) const override;
};
} // namespace ZOR
