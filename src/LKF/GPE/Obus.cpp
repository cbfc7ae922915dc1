#include "LKF/GPE/Obus.h"

#include <cmath>

#include "LKF/Player/Tavish/LKF_Tavish.h"
#include "engine/actors/Actor.h"
#include "gameplay/Managers/GameManager.h"

namespace ZOR
{
void LKF_Obus::Update(f32)
{
    checkForShadowOnPlayer();
}

AABB LKF_Obus::getShadowBox() const
{
    const Vec2d origin = (m_actor != nullptr ? m_actor->get2DPos() : Vec2d(0.0f, 0.0f)) + m_shadowOffset;
    return AABB(m_detectorBox.m_min + origin, m_detectorBox.m_max + origin);
}

bool LKF_Obus::isShadowOver(const AABB& playerBox, f32 playerDepth) const
{
    if (m_actor == nullptr || std::fabs(playerDepth - m_actor->getDepth()) > ShadowDepthRange)
        return false;
    return getShadowBox().checkOverlap(playerBox);
}

void LKF_Obus::checkForShadowOnPlayer()
{
    if (m_actor == nullptr || GameManager::s_instance == nullptr)
        return;
    Actor* player = GameManager::s_instance->getMainActivePlayer().getActor();
    LKF_Tavish* character = player != nullptr ? player->GetComponent<LKF_Tavish>() : nullptr;
    if (character == nullptr || !isShadowOver(player->getAABB(), player->getDepth()))
        return;
    character->m_shellShadows.push_back(ActorRef(m_actor->getRef()));
}

void LKF_Obus::launch(f32 angle, f32 speed)
{
    m_launchAngle = angle;
    m_speed = speed;
    m_launchTarget = ActorRef();
    ++m_launchCount;
}

void LKF_Obus::launch(const Actor* target)
{
    m_launchTarget = target != nullptr ? ActorRef(target->getRef()) : ActorRef();
    if (target != nullptr && m_actor != nullptr)
    {
        const Vec2d to = target->get2DPos() - m_actor->get2DPos();
        m_launchAngle = std::atan2(to.y, to.x);
    }
    ++m_launchCount;
}
} // namespace ZOR
