#include "LKF/Basic/GameSequences/LKF_GameSequence_Page.h"

#include "LKF/Basic/LKF_GameManager.h"
#include "LKF/Basic/LKF_GameManager_Services.h"
#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_Challenge.h"
#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_GameFlow.h"
#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_LevelObject.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/Camera/CameraControllerManager.h"
#include "engine/actors/components/Camera/CameraData.h"
#include "engine/events/EventManager.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Managers/GameScreens/GameScreen.h"

#include <cmath>

namespace ZOR
{
namespace
{
constexpr f32 CameraSequenceFocale = 0.7853982f;
constexpr f32 CameraSequenceStopBlend = 0.1f;
constexpr f32 PlayerFadeAwayDuration = 1.0f;

using GameManagerServices::broadcast;

Actor* mainActivePlayer()
{
    const GameManager* game = GameManager::s_instance;
    return game != nullptr ? game->getMainActivePlayer().getActor() : nullptr;
}

Actor* dog()
{
    const LKF_GameManager* game = LKF_GameManager::getInstance();
    return game != nullptr ? game->getDog() : nullptr;
}
} // namespace

LKF_GameSequence_Page::LKF_GameSequence_Page()
{
    m_fadeId = StringID(PageFadeId);
}

Actor* LKF_GameSequence_Page::getDestination() const
{
    Actor* start = m_startPortal.getActor();
    if (start == nullptr)
        return nullptr;
    Actor* destination = AIUtils::findDestinationPortalActor(start);
    return destination != nullptr ? destination : start;
}

void LKF_GameSequence_Page::start()
{
    LKF_GameSequenceWithFade::start();
    m_cameraSequenceRunning = false;
    m_cameraSequenceDelay = 0.0f;
    Actor* start = m_startPortal.getActor();
    if (start == nullptr)
    {
        m_finished = true;
        return;
    }
    if (m_teleportMode)
        startTeleport();
    else
        startPage();
    // A page that ended at once (no first portal) streams nothing in.
    Actor* destination = m_finished ? nullptr : AIUtils::findDestinationPortalActor(start);
    if (destination != nullptr)
        startPrefetch(destination);
    QD2_EventPageTeleportProcess process;
    process.setBegin(true);
    start->onEvent(&process);
}

void LKF_GameSequence_Page::startPage()
{
    if (m_startPortal.getActor() == nullptr || m_firstPortal.getActor() == nullptr)
    {
        m_finished = true;
        return;
    }
    if (Actor* player = mainActivePlayer())
    {
        showActor(player, 0.0f, PlayerFadeAwayDuration);
        CameraControllerManager::unregisterSubject(CameraMask, player->getRef());
        showActor(dog(), 0.0f, PlayerFadeAwayDuration);
    }
    m_state = State_WaitFadeOut;
    startFadeOut(m_fadeId);
}

void LKF_GameSequence_Page::startTeleport()
{
    QD2_EventStartingPortalSequence starting;
    broadcast(starting);
    if (Actor* player = mainActivePlayer())
        CameraControllerManager::unregisterSubject(CameraMask, player->getRef());
    m_state = State_WaitFadeOut;
    startFadeOut(m_fadeId);
}

void LKF_GameSequence_Page::stop()
{
    LKF_GameSequenceWithFade::stop();
    if (Actor* player = mainActivePlayer())
    {
        player->setIsRunning(true);
        showActor(player, 1.0f, 0.0f);
    }
    showActor(dog(), 1.0f, 0.0f);
}

void LKF_GameSequence_Page::update(f32 dt)
{
    LKF_GameSequenceWithFade::update(dt);
    if (m_finished)
        return;
    switch (m_state)
    {
    case State_WaitFadeOut:
        if (m_fadeState == FadedOut)
        {
            m_state = State_WaitPrefetch;
            allowScreenWorldsUpdate(false);
        }
        break;
    case State_WaitPrefetch:
        if (isPrefetchDone())
        {
            m_state = State_WaitCollision;
            m_collisionDelay = CollisionDelay;
            stopPrefetch();
            allowScreenWorldsUpdate(true);
            if (Actor* destination = getDestination())
            {
                if (GameManager* game = GameManager::s_instance)
                    game->setCurrentSceneReference(destination->getScene());
                CameraControllerManager::teleport(CameraMask, destination->getPos());
            }
        }
        break;
    case State_WaitCollision:
        updateWaitCollision(dt);
        break;
    case State_WaitWalkOut:
        updateWaitWalkOut(dt);
        break;
    default:
        break;
    }
    uncoverWhenFinished();
}

void LKF_GameSequence_Page::updateWaitCollision(f32 dt)
{
    if (m_collisionDelay != 0)
    {
        if (dt != 0.0f)
            --m_collisionDelay;
        return;
    }
    Actor* destination = getDestination();
    if (destination == nullptr)
    {
        // The portals went away while the screen was covered.
        startFadeIn(m_fadeId);
        m_finished = true;
        return;
    }
    bool hasPlayer = false;
    const f32 depth = exitDepth(destination, hasPlayer);
    QD2_EventQueryDoorData door;
    if (hasPlayer)
    {
        door.m_depth = depth;
        door.m_useDepth = true;
    }
    destination->onEvent(&door);

    Vec3d exit;
    bool walkOut = false;
    if (door.m_hasExitPositions)
    {
        exit = door.m_exitPosition;
        walkOut = exit.x != door.m_walkOutPosition.x || exit.y != door.m_walkOutPosition.y ||
                  exit.z != door.m_walkOutPosition.z;
    }
    else
    {
        const Vec3d pos = destination->getPos();
        exit = Vec3d(pos.x, pos.y, depth);
        AIUtils::adjustPosToCollision(exit, CollisionSearchDistance);
    }
    const bool flip = door.m_hasFlip ? door.m_flipped : destination->isFlipped();

    if (Actor* player = mainActivePlayer())
    {
        showActor(player, 1.0f, 0.0f);
        placeMainPlayer(destination, exit, flip);
    }
    if (Actor* companion = dog())
    {
        showActor(companion, 1.0f, 0.0f);
        teleportActorToExit(companion, destination, exit, flip);
    }
    if (door.m_cameraTransition)
    {
        m_cameraSequenceDelay = CameraSequenceDelay;
        m_cameraTarget = Vec3d(exit.x, exit.y, exit.z + 10.0f);
    }
    startFadeIn(m_fadeId);
    if (walkOut)
    {
        m_state = State_WaitWalkOut;
        return;
    }
    QD2_FadeInStartedEvent fadeIn;
    broadcast(fadeIn);
    m_finished = true;
}

void LKF_GameSequence_Page::updateWaitWalkOut(f32 dt)
{
    m_finished = true;
    if (m_cameraSequenceDelay > 0.0f)
    {
        m_cameraSequenceDelay -= dt;
        if (m_cameraSequenceDelay <= 0.0f)
        {
            if (const CameraControllerManager* cameras = CameraControllerManager::getManagerFromId(1))
            {
                // The manager keeps no z offset of its own beside the
                // camera's distance, which the prediction adds.
                CameraData data = cameras->getCameraData();
                data.m_position = m_cameraTarget;
                cameras->predictCameraDataAfterTeleport(data, false);
                const f32 depth = std::fabs(data.m_position.z - cameras->getCameraData().m_position.z);
                CameraControllerManager::startCameraSequence(CameraMask, data.m_position, 1.0f, depth, false,
                                                             CameraSequenceFocale);
            }
            m_cameraSequenceRunning = true;
            m_cameraSequenceDelay = 0.0f;
        }
    }
    else if (m_cameraSequenceRunning)
    {
        CameraControllerManager::stopCameraSequence(CameraMask, CameraSequenceStopBlend);
        m_cameraSequenceRunning = false;
    }
    if (Actor* destination = getDestination())
    {
        QD2_EventQueryDoorState state;
        state.setDoorFlag(true);
        state.setCanProceed(true);
        destination->onEvent(&state);
        if (!state.getCanProceed())
            m_finished = false;
    }
    if (m_finished)
    {
        QD2_FadeInStartedEvent fadeIn;
        broadcast(fadeIn);
    }
}
} // namespace ZOR
