#include "engine/AdaptersInterfaces/Adapter_AudioMiddleware.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/AdaptersInterfaces/TRCManagerAdapter.h"
#include "engine/actors/GhostManager.h"
#include "engine/actors/components/Camera/CameraControllerManager.h"
#include "engine/hooks/TRCGameManagerHooks.h"
#include "engine/physics/PhysWorld.h"
#include "engine/scene/WorldUpdate.h"
#include "engine/singleton/Singletons.h"
#include "engine/sound/MetronomeManager.h"
#include "engine/stats/GameStatsManager.h"
#include "engine/zinput/ZInputManager.h"
#include "gameplay/Managers/GameManager.h"
#include "gameplay/Managers/GameScreens/GameScreen.h"

#include <algorithm>

namespace ZOR
{
namespace
{
// The audio category paused at each level 0..5 (none above).
constexpr u32 AudioPauseIds[] = {0, 2, 4, 0, 8, 64};

MetronomeManager* gameMetronomes()
{
    return Singletons::m_this != nullptr ? Singletons::m_this->m_metronomeManager : nullptr;
}

Adapter_AudioMiddleware* audioAdapter()
{
    return Singletons::m_this != nullptr ? Singletons::m_this->m_audioAdapter : nullptr;
}
} // namespace

u32 GameManager::audioPauseIdForLevel(u32 level)
{
    return level < sizeof(AudioPauseIds) / sizeof(AudioPauseIds[0]) ? AudioPauseIds[level] : 0u;
}

void GameManager::pauseAudioForLevel(u32 level, bool pause)
{
    Adapter_AudioMiddleware* audio = audioAdapter();
    if (audio == nullptr || !pausesAudioAtLevel(level))
        return;
    const AudioPauseID id = audioPauseIdForLevel(level);
    if (pause)
        audio->pause(id);
    else
        audio->resume(id);
}

bool GameManager::canPushPauseLevel(GamePauseLevel level) const
{
    if (static_cast<i32>(level) <= 0)
        return false;
    return m_pauseLevels.empty() || static_cast<i32>(m_pauseLevels.back()) < static_cast<i32>(level);
}

bool GameManager::canPopPauseLevel(GamePauseLevel level, u32 owner) const
{
    if (m_pauseLevels.empty() || m_pauseLevels.back() != level)
        return false;
    return owner == 0xFFFFFFFFu || m_pauseOwners.back() == owner || m_pauseOwners.back() == 0xFFFFFFFFu;
}

void GameManager::pushPauseLevel(GamePauseLevel level, u32 owner)
{
    m_pauseLevels.push_back(level);
    m_pauseOwners.push_back(owner);
    setPause(static_cast<u32>(level));
}

void GameManager::popPauseLevel()
{
    m_pauseLevels.pop_back();
    m_pauseOwners.pop_back();
}

void GameManager::pauseGameMetronome()
{
    // The game's metronome is resumed only by the pause that stopped it, so
    // a metronome never started stays stopped.
    MetronomeManager* metronomes = gameMetronomes();
    if (metronomes != nullptr && !metronomes->isPaused(MetronomeType_Default))
    {
        metronomes->pause(MetronomeType_Default);
        m_metronomePausedByGame = true;
    }
}

bool GameManager::applyTopPauseLevel()
{
    if (!m_pauseLevels.empty())
    {
        const u32 top = static_cast<u32>(m_pauseLevels.back());
        pauseAudioForLevel(top, true);
        setPause(top);
        if (top >= 2)
            return true; // the metronome stays stopped
    }
    else
    {
        setPause(0);
    }
    MetronomeManager* metronomes = gameMetronomes();
    if (m_metronomePausedByGame && metronomes != nullptr && metronomes->isPaused(MetronomeType_Default))
        metronomes->resume(MetronomeType_Default);
    m_metronomePausedByGame = false;
    return true;
}

bool GameManager::pause(GamePauseLevel level, bool showMenu, u32 owner)
{
    if (!canPushPauseLevel(level))
        return false;
    pushPauseLevel(level, owner);
    pauseAudioForLevel(static_cast<u32>(level), true);
    if (static_cast<i32>(level) >= 2)
        pauseGameMetronome();
    if (showMenu)
        displayPauseMenu(true);
    return true;
}

bool GameManager::resume(GamePauseLevel level, bool hideMenu, u32 owner)
{
    if (!canPopPauseLevel(level, owner))
        return false;
    popPauseLevel();
    pauseAudioForLevel(static_cast<u32>(level), false);
    if (hideMenu || m_pauseLevels.empty())
        displayPauseMenu(false);
    return applyTopPauseLevel();
}

void GameManager::setPause(u32 level)
{
    if (WorldUpdate* worldUpdate = WorldUpdate::getptr())
    {
        worldUpdate->activateAllLayers(true);
        // The world has five layers: a stronger level freezes them all.
        if (level > 0)
            worldUpdate->activateLayersUpTo(std::min<u32>(level, WorldUpdateLayer_Count) - 1, false);
    }
    if (level > 0)
        enterPause();
    else
        leavePause();
}

void GameManager::enterPause()
{
    if (m_inPauseMode)
        return;
    m_inPauseMode = true;
    if (PhysWorld* physics = PhysWorld::getptr())
        physics->m_paused = true;
    if (GameStatsManager* stats = GameStatsManager::getptr())
        stats->Session_Pause();
    if (ZInputManager* inputs = ZInputManager::getptr())
        inputs->setInputMode(ZInputManager::Category_Gameplay, false);
    if (InputAdapter* input = InputAdapter::getptr())
        input->getTouchSurfacesManager().pauseEnvironment(true, TouchSurfacesManager::Environment_Gameplay);
    CameraControllerManager::pauseMode(3, true);
    GhostManager::enterPause();
}

void GameManager::leavePause()
{
    if (!m_inPauseMode)
        return;
    m_inPauseMode = false;
    if (PhysWorld* physics = PhysWorld::getptr())
        physics->m_paused = false;
    if (GameStatsManager* stats = GameStatsManager::getptr())
        stats->Session_Resume();
    if (ZInputManager* inputs = ZInputManager::getptr())
        inputs->setInputMode(ZInputManager::Category_Gameplay, true);
    if (InputAdapter* input = InputAdapter::getptr())
        input->getTouchSurfacesManager().pauseEnvironment(false, TouchSurfacesManager::Environment_Gameplay);
    CameraControllerManager::pauseMode(3, false);
    GhostManager::leavePause();
}

void GameManager::updatePauseMode()
{
    const bool allow = m_currentGameScreen != nullptr && m_currentGameScreen->allowPause();
    const bool top2 = getCurrentPauseLevel() == 2;
    if (!allow)
    {
        if (top2)
            resume(GamePauseLevel_SystemMessage, true, 0xFFFFFFFFu);
        return;
    }
    const bool can = canPause();
    const SystemAdapter* system = Singletons::m_this != nullptr ? Singletons::m_this->m_systemAdapter : nullptr;
    const bool systemPause = system != nullptr && system->isInSystemPause();
    const bool shown = isPauseMenuDisplayed();
    if (systemPause)
    {
        if (!m_inPauseMode)
        {
            pause(GamePauseLevel_SystemMessage, can, 0xFFFFFFFFu);
            return;
        }
        if (top2 && can && !shown)
            displayPauseMenu(true);
        else if (top2 && !can && shown)
            displayPauseMenu(false);
        return;
    }
    if (!top2)
        return;
    if (!can)
        resume(GamePauseLevel_SystemMessage, true, 0xFFFFFFFFu);
    else if (!shown)
        displayPauseMenu(true);
}

void GameManager::setIndexMainPauseOwner(u32)
{
    if (!m_pauseOwners.empty())
        m_pauseOwners.back() = getMainPlayerControllerId();
}

void GameManager::setGameScreen(GameScreen* screen)
{
    m_currentGameScreen = screen;
    m_currentGameScreenClassId = screen != nullptr ? StringID(screen->GetObjectClassCRC()) : StringID::Invalid;
}

void GameManager::resetCurrentGameScreen(GameScreen*, u32)
{
    // Whichever screen asks: a screen that may leave after its successor
    // took the place checks that it is the current one before asking.
    if (m_currentGameScreen == nullptr)
        return;
    m_currentGameScreen = nullptr;
    m_currentGameScreenClassId = StringID::Invalid;
}

void GameManager::updateGameScreen(f32 dt)
{
    if (m_currentGameScreen != nullptr)
        m_currentGameScreen->update(dt);
}

bool GameManager::canPause() const
{
    return m_currentGameScreen != nullptr && m_currentGameScreen->canPause();
}

void GameManager::displayPauseMenu(bool show)
{
    if (m_currentGameScreen != nullptr)
        m_currentGameScreen->showPauseMenu(show);
}

bool GameManager::isPauseMenuDisplayed() const
{
    return m_currentGameScreen != nullptr && m_currentGameScreen->isPauseMenuDisplayed();
}

bool GameManager::canDisplayTRCMessages() const
{
    return m_currentGameScreen != nullptr && m_currentGameScreen->canDisplayTRCMessages();
}

bool GameManager::inTutorial() const
{
    return m_currentGameScreen != nullptr && m_currentGameScreen->inTutorial();
}

void GameManager::showTutorial()
{
    if (m_currentGameScreen != nullptr)
        m_currentGameScreen->showTutorial();
}

void GameManager::hideTutorial()
{
    if (m_currentGameScreen != nullptr)
        m_currentGameScreen->hideTutorial();
}

TRCGameManagerHooks GameManager::makeSystemMessageHooks()
{
    // The system-message manager sits in the engine, below this layer: it
    // reaches the game manager only through these entries.
    TRCGameManagerHooks hooks;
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
    return hooks;
}
} // namespace ZOR
