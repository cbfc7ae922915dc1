#include "gameplay/AI/Actions/AIFollowCollideActorAction.h"

#include "engine/actors/Actor.h"
#include "engine/actors/components/PhysComponent.h"
#include "engine/physics/PolyLine.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"

namespace ZOR
{
void AIFollowCollideActorAction::onActorLoaded(Pickable::HotReloadType hotReload)
{
    AIAction::onActorLoaded(hotReload);
    // The follower's physics component is what the guard below needs; the
    // hopper finds it too, so that it acts once it has something to follow.
    m_physComponent = m_actor != nullptr ? m_actor->GetComponent<PhysComponent>() : nullptr;
}

void AIFollowCollideActorAction::onActivate()
{
    AIAction::onActivate();
    m_pushTimeLeft = 0.0f;
}

void AIFollowCollideActorAction::update(f32 dt)
{
    if (m_followHandle == nullptr || dt <= 0.0f || m_physComponent == nullptr)
        return;
    AIAction::update(dt);
    if (m_stickPhys != nullptr)
    {
        if (const PolyLineEdge* edge = m_stickPhys->getStickedEdge())
        {
            const Vec2d& d = edge->m_direction;
            const Vec2d& v = m_stickPhys->getSpeed();
            const Vec2d n = (d.x * v.y - d.y * v.x > 0.0f) ? Vec2d(d.y, -d.x) : Vec2d(-d.y, d.x);
            m_pushVector = (n + d * m_sideSign) * m_pushStrength;
            m_pushTimeLeft = m_pushDuration;
            m_sideSign = -m_sideSign;
        }
    }
    if (m_pushTimeLeft > 0.0f)
    {
        m_pushTimeLeft -= dt;
        m_physComponent->addForce(m_pushVector * (m_pushTimeLeft / m_pushDuration));
    }
}
} // namespace ZOR
