#include "gameplay/AI/Actions/AIBounceAction.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/physics/PolyLine.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/AI/AIComponent.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"
#include "gameplay/GameplayEvents.h"

#include <cmath>

namespace ZOR
{
void AIBounceAction_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("AIAction_Template");
    AIAction_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("AIAction_Template");
    serializer->Serialize("maxHorizontalSpeed", m_maxHorizontalSpeed);
    serializer->Serialize("bounceForce", m_bounceForce);
    serializer->Serialize("brakeFactor", m_brakeFactor);
    serializer->Serialize("bounceAngle", m_bounceAngle);
}

void AIBounceAction::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("AIAction");
    AIAction::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("AIAction");
}

void AIBounceAction::onActorLoaded(Pickable::HotReloadType hotReload)
{
    AIAction::onActorLoaded(hotReload);
    if (m_actor != nullptr && m_aiComponent != nullptr)
        m_actor->registerEvent(EventBlockedByPolyline::GetClassCRCStatic(), m_aiComponent);
}

void AIBounceAction::onActivate()
{
    AIAction::onActivate();
}

void AIBounceAction::update(f32 dt)
{
    (void)dt;
    const auto* t = getTemplateAs<AIBounceAction_Template>();
    if (t == nullptr || m_stickPhys == nullptr)
        return;
    const Vec2d speed = m_stickPhys->getSpeed();
    Vec2d force(0.0f, 0.0f);
    if (const PolyLineEdge* edge = m_stickPhys->getStickedEdge())
    {
        const Vec2d reflected = AIUtils::mirrorVector(edge->m_direction, -m_previousSpeed, MTH_PI);
        const f32 length = reflected.norm();
        if (length > 1e-5f)
            force = reflected * (t->m_bounceForce / length);
    }
    m_stickPhys->addForce(force);
    if (m_redirectedSpeed.x != 0.0f || m_redirectedSpeed.y != 0.0f)
    {
        m_stickPhys->setSpeed(m_redirectedSpeed);
        m_redirectedSpeed = Vec2d(0.0f, 0.0f);
    }
    const f32 excess = std::fabs(speed.x) - t->m_maxHorizontalSpeed;
    if (excess > 0.0f)
        m_stickPhys->addForce(Vec2d(excess * (speed.x > 0.0f ? -1.0f : 1.0f) * t->m_brakeFactor, 0.0f));
    m_previousSpeed = speed;
}

void AIBounceAction::onEvent(Event* event)
{
    if (event == nullptr || m_stickPhys == nullptr || !event->IsClassCRC(EventBlockedByPolyline::GetClassCRCStatic()))
        return;
    const auto* blocked = static_cast<const EventBlockedByPolyline*>(event);
    PolyLine* polyline = nullptr;
    const PolyLineEdge* edge = nullptr;
    AIUtils::getPolyLine(blocked->getPolyline(), blocked->getEdgeIndex(), polyline, edge);
    const Vec2d v = m_stickPhys->getSpeed();
    if (edge == nullptr || (v.x == 0.0f && v.y == 0.0f))
        return;
    const Vec2d d = edge->m_direction;
    const f32 a = std::atan2(d.x * v.y - d.y * v.x, d.x * v.x + d.y * v.y);
    const f32 c = std::cos(-a);
    const f32 s = std::sin(-a);
    m_redirectedSpeed = Vec2d(d.x * c - d.y * s, d.x * s + d.y * c) * v.norm();
}
} // namespace ZOR
