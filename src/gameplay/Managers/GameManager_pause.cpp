#include "engine/AdaptersInterfaces/TRCManagerAdapter.h"
#include "engine/actors/components/Camera/CameraControllerManager.h"
#include "engine/physics/PhysWorld.h"
#include "engine/scene/WorldUpdate.h"
#include "engine/singleton/Singletons.h"
#include "engine/sound/MetronomeManager.h"
#include "gameplay/Managers/GameManager.h"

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
    const bool wasPaused = m_pauseLevels != 0;
    m_pauseLevels |= levelBit(level);
    if (PhysWorld* physics = PhysWorld::getptr(); physics != nullptr && m_pauseLevels != 0)
        physics->m_paused = true;
    if (m_pauseLevels != 0)
        CameraControllerManager::pauseMode(3, true);
    // The game's metronome stops with the game; it is resumed only when this
    // pause stopped it (a metronome not started yet stays stopped).
    MetronomeManager* metronomes = Singletons::m_this ? Singletons::m_this->m_metronomeManager : nullptr;
    if (!wasPaused && m_pauseLevels != 0 && metronomes && !metronomes->isPaused(MetronomeType_Default))
    {
        metronomes->pause(MetronomeType_Default);
        m_metronomePausedByGame = true;
    }
}

void GameManager::resume(GamePauseLevel level, bool, u32)
{
    m_pauseLevels &= ~levelBit(level);
    if (PhysWorld* physics = PhysWorld::getptr(); physics != nullptr && m_pauseLevels == 0)
        physics->m_paused = false;
    if (m_pauseLevels == 0)
        CameraControllerManager::pauseMode(3, false);
    if (m_pauseLevels != 0 || !m_metronomePausedByGame)
        return;
    m_metronomePausedByGame = false;
    if (MetronomeManager* metronomes = Singletons::m_this ? Singletons::m_this->m_metronomeManager : nullptr)
        metronomes->resume(MetronomeType_Default);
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
    hooks.getLocalPlayerIndexFromControllerId = [](u32 controller)
    { return GameManager::s_instance ? GameManager::s_instance->getLocalPlayerIndexFromControllerId(controller) : -1; };
    hooks.getIndexPauseOwner = []()
    { return GameManager::s_instance ? GameManager::s_instance->getIndexPauseOwner() : 0xFFFFFFFFu; };
    hooks.setIndexMainPauseOwner = [](u32 controller)
    {
        if (GameManager::s_instance)
            GameManager::s_instance->setIndexMainPauseOwner(controller);
    };
    hooks.changePlayerConnection = [](bool connect, u32 player, u32 controller, bool flag)
    {
        GameManager* game = GameManager::s_instance;
        return game ? game->changePlayerConnection(connect, player, controller, flag) : -1;
    };
    TRCManagerAdapter::setGameManagerHooks(hooks);
}
} // namespace ZOR
