#include "LKF/Basic/GameSequences/LKF_GameSequence_RestoreDeath.h"

#include "LKF/Basic/LKF_GameManager.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/Camera/CameraControllerManager.h"
#include "engine/resources/ResourceManager.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/Managers/GameScreens/GameScreen.h"
#include "gameplay/Managers/Player.h"

namespace ZOR
{
namespace
{
// The players the restore starts from when there is no checkpoint, and the
// players it pauses and puts back (local, active, of the first type).
constexpr u32 FirstPlayerFilter = PlayerIterator::Flag_Local | PlayerIterator::Flag_Active;
constexpr u32 RestoredPlayersFilter = 0x1005u;

void setResourceState(ResourceManager::StateMode mode)
{
    if (ResourceManager* resources = Singletons::m_this != nullptr ? Singletons::m_this->m_resourceManager : nullptr)
        resources->setStateMode(mode);
}

// Calls visit with the current actor of each player the filter accepts,
// in the iterator's order, until it answers false.
template <typename Visit>
void forEachPlayerActor(u32 filter, Visit visit)
{
    const GameManager* game = GameManager::s_instance;
    if (game == nullptr)
        return;
    const PlayerIterator it(filter);
    u32 index = 0, end = 0, offset = 0;
    it.init(index, end, offset, game->getPlayerIteratorBase());
    for (it.browse(index, end, offset); index < end; ++index, it.browse(index, end, offset))
    {
        const Player* player = game->getPlayer(it.slotOf(index, end, offset));
        if (player == nullptr)
            continue;
        if (!visit(player->getCurrentActor().getActor()))
            return;
    }
}

void setPlayersRunning(bool running)
{
    forEachPlayerActor(RestoredPlayersFilter,
                       [running](Actor* actor)
                       {
                           if (actor != nullptr)
                               actor->setIsRunning(running);
                           return true;
                       });
}
} // namespace

LKF_GameSequence_RestoreDeath::LKF_GameSequence_RestoreDeath()
{
    m_state = State_WaitFadeOut;
}

LKF_GameSequence_RestoreDeath::~LKF_GameSequence_RestoreDeath()
{
    setResourceState(ResourceManager::StateMode_Default);
}

void LKF_GameSequence_RestoreDeath::start()
{
    m_fadeId = StringID(m_player.isValid() ? DeathFadeId : DefaultFadeId);
    LKF_GameSequenceWithFade::start();
    m_state = State_WaitDeathSequence;
    setResourceState(ResourceManager::StateMode_1);
}

void LKF_GameSequence_RestoreDeath::stop()
{
    setResourceState(ResourceManager::StateMode_Default);
    LKF_GameSequenceWithFade::stop();
    stopPrefetch();
}

void LKF_GameSequence_RestoreDeath::update(f32 dt)
{
    LKF_GameSequenceWithFade::update(dt);
    GameManager* game = GameManager::s_instance;
    switch (m_state)
    {
    case State_WaitDeathSequence:
    {
        const LKF_GameManager* lkf = LKF_GameManager::getInstance();
        const bool deathOver = lkf == nullptr || lkf->isDeathSequenceFinished();
        if (!deathOver || m_fadeState != FadeNone)
            break;
        startFadeOut(m_fadeId);
        CameraControllerManager::unregisterAllSubjects(CameraMask);
        const Actor* from = game != nullptr ? game->getCurrentCheckpoint() : nullptr;
        if (from == nullptr)
        {
            forEachPlayerActor(FirstPlayerFilter,
                               [&from](Actor* actor)
                               {
                                   from = actor;
                                   return false;
                               });
        }
        if (from != nullptr)
            startPrefetch(from);
        else
            m_finished = true;
        m_state = State_WaitFadeOut;
        break;
    }
    case State_WaitFadeOut:
        if (m_fadeState == FadedOut)
        {
            allowScreenWorldsUpdate(false);
            if (game != nullptr)
                game->checkpointLoad();
            setPlayersRunning(false);
            m_state = State_WaitPrefetch;
        }
        break;
    case State_WaitPrefetch:
        if (isPrefetchDone())
        {
            stopPrefetch();
            allowScreenWorldsUpdate(true);
            if (game != nullptr)
            {
                game->onCheckpointLoadedFinished();
                if (game->getCurrentCheckpoint() != nullptr)
                {
                    game->teleportToCurrentCheckpoint(false);
                }
                else
                {
                    forEachPlayerActor(RestoredPlayersFilter,
                                       [](Actor* actor)
                                       {
                                           if (actor != nullptr)
                                               actor->setPos(actor->getWorldInitialPos());
                                           return true;
                                       });
                }
            }
            setPlayersRunning(true);
            m_fadeState = FadingIn;
            if (game != nullptr)
                game->startFadeIn(m_fadeId, true);
            m_finished = true;
        }
        break;
    default:
        break;
    }
    if (m_finished)
    {
        uncoverWhenFinished();
        setResourceState(ResourceManager::StateMode_Default);
    }
}
} // namespace ZOR
