// The game manager's three sequences: the page turn, the simple teleport
// and the restore after death.

#include "LKF/Basic/GameScreens/LKF_GameScreen.h"
#include "LKF/Basic/LKF_GameManager.h"
#include "LKF/Basic/LKF_GameManager_Services.h"
#include "LKF/Basic/LKF_GameplayEvents_GameManager.h"
#include "engine/events/EventManager.h"

namespace ZOR
{
namespace
{
using GameManagerServices::eventManager;

// The current screen when it is the gameplay screen.
LKF_GameScreen* gameplayScreen(const GameManager& game)
{
    GameScreen* screen = game.getCurrentGameScreen();
    if (screen == nullptr || !screen->IsClassCRC(LKF_GameManager::GS_GameplayClassId))
        return nullptr;
    return IRTTIObject::SafeDynamicCast<LKF_GameScreen>(screen, LKF_GameScreen::GetClassCRCStatic());
}
} // namespace

bool LKF_GameManager::isPlayingPageSequence() const
{
    return isSequencePlaying(&m_pageSequence);
}

bool LKF_GameManager::isPlayingTeleportSequence() const
{
    return isSequencePlaying(&m_teleportSequence);
}

bool LKF_GameManager::isPlayerInSequence(ObjectRef player) const
{
    for (u32 i = 0; i < m_playingSequenceCount; ++i)
    {
        if (m_playingSequences[i]->isPlayerInSequence(player))
            return true;
    }
    return false;
}

ActorRef LKF_GameManager::getPlayingPageSequenceInitPortal() const
{
    return isPlayingPageSequence() ? m_pageSequence.getStartPortal() : ActorRef();
}

bool LKF_GameManager::triggerTeleportSequence(ActorRef target)
{
    if (isPlayingTeleportSequence())
        return false;
    m_teleportSequence.setTarget(target);
    playSequence(&m_teleportSequence);
    return true;
}

void LKF_GameManager::triggerPageSequence(ActorRef firstPortal, ActorRef startPortal)
{
    if (isPlayingPageSequence())
        return;
    m_pageSequence.setTeleportMode(false);
    m_pageSequence.setFirstPortal(firstPortal);
    m_pageSequence.setStartPortal(startPortal);
    playSequence(&m_pageSequence);
}

void LKF_GameManager::triggerRestoreDeath(ObjectRef player)
{
    if (isSequencePlaying(&m_restoreDeathSequence))
        return;
    if (m_currentMapConfig != nullptr)
    {
        LKF_EventPlayerDeath death;
        death.setMapOrder(m_currentMapConfig->m_levelNumber);
        death.setEpisode(m_currentMapConfig->m_episode);
        if (EventManager* events = eventManager())
            events->broadcastEvent(&death);
    }
    if (!onStartDeathSequence(player))
        return;
    m_restoreDeathSequence.setPlayer(player);
    playSequence(&m_restoreDeathSequence);
}

bool LKF_GameManager::onStartDeathSequence(ObjectRef player)
{
    LKF_GameScreen* screen = gameplayScreen(*this);
    return screen == nullptr || screen->onStartDeathSequence(player);
}

bool LKF_GameManager::isDeathSequenceFinished() const
{
    const LKF_GameScreen* screen = gameplayScreen(*this);
    return screen == nullptr || screen->isDeathSequenceFinished();
}
} // namespace ZOR
