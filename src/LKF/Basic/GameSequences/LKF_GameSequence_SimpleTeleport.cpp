#include "LKF/Basic/GameSequences/LKF_GameSequence_SimpleTeleport.h"

#include "core/math/Vec3d.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/Camera/CameraControllerManager.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Managers/GameManager.h"

namespace ZOR
{
void LKF_GameSequence_SimpleTeleport::start()
{
    LKF_GameSequenceWithFade::start();
    Actor* target = m_target.getActor();
    if (target == nullptr)
    {
        m_finished = true;
        return;
    }
    const GameManager* game = GameManager::s_instance;
    if (const Actor* player = game != nullptr ? game->getMainActivePlayer().getActor() : nullptr)
        CameraControllerManager::unregisterSubject(CameraMask, player->getRef());
    m_state = State_WaitPrefetch;
    startPrefetch(target);
}

void LKF_GameSequence_SimpleTeleport::update(f32 dt)
{
    LKF_GameSequenceWithFade::update(dt);
    if (m_finished)
        return;
    Actor* target = m_target.getActor();
    GameManager* game = GameManager::s_instance;
    switch (m_state)
    {
    case State_WaitPrefetch:
        if (isPrefetchDone())
        {
            m_state = State_WaitCollision;
            m_collisionDelay = CollisionDelay;
            stopPrefetch();
            if (game != nullptr && target != nullptr)
                game->setCurrentSceneReference(target->getScene());
        }
        break;
    case State_WaitCollision:
        if (m_collisionDelay != 0)
        {
            if (dt != 0.0f)
                --m_collisionDelay;
            break;
        }
        if (target != nullptr)
        {
            bool hasPlayer = false;
            const f32 depth = exitDepth(target, hasPlayer);
            const Vec3d pos = target->getPos();
            Vec3d exit(pos.x, pos.y, depth);
            AIUtils::adjustPosToCollision(exit, CollisionSearchDistance);
            placeMainPlayer(target, exit, target->isFlipped());
        }
        else if (const Actor* player = game != nullptr ? game->getMainActivePlayer().getActor() : nullptr)
        {
            // The target went away: the player stays, a camera subject again.
            CameraControllerManager::registerSubject(CameraMask, player->getRef(), 0.0f, true, true, false, true);
        }
        m_finished = true;
        break;
    default:
        break;
    }
}
} // namespace ZOR
