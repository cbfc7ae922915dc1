#include "gameplay/AI/Actions/AIBounceToLayerAction.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/AI/AIComponent.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"

namespace ZOR
{
void AIBounceToLayerAction_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("AIAction_Template");
    AIAction_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("AIAction_Template");
}

void AIBounceToLayerAction::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("AIAction");
    AIAction::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("AIAction");
}

void AIBounceToLayerAction::refreshTarget()
{
    if (const Actor* target = AIUtils::getActor(m_targetActor))
        m_targetPosition = Vec3d(target->get2DPos() + m_targetOffset, AIUtils::getSceneZFromPickable(target));
}

void AIBounceToLayerAction::onActivate()
{
    AIAction::onActivate();
    if (m_actor == nullptr)
        return;
    m_startPos = m_actor->getPos();
    m_prevPos = m_actor->get2DPos();
    if (m_stickPhys != nullptr)
        m_stickPhys->setDisabled(true, true, true);
    refreshTarget();
    // No speed would make the hop last for ever, frozen at its start with the
    // physics off: it lands at once instead.
    m_duration = m_hopSpeed != 0.0f ? (m_startPos - m_targetPosition).norm() / m_hopSpeed : 0.0f;
    m_elapsed = 0.0f;
}

void AIBounceToLayerAction::update(f32 dt)
{
    AIAction::update(dt);
    if (m_actor == nullptr)
        return;
    if (m_elapsed >= m_duration)
        finishAction();
    if (AIUtils::getActor(m_targetActor) == nullptr && m_aiComponent != nullptr)
        m_aiComponent->onBehaviorFinished();
    m_elapsed += dt;
    refreshTarget();
    const f32 t = m_duration != 0.0f ? m_elapsed / m_duration : 1.0f;
    const f32 u = 1.0f - t;
    const Vec3d p0 = m_startPos;
    const Vec3d p1 = (m_startPos + m_targetPosition) * 0.5f + Vec3d(0.0f, m_midHeight, 0.0f);
    const Vec3d p2 = m_targetPosition + Vec3d(0.0f, m_targetHeight, 0.0f);
    const Vec3d p3 = m_targetPosition;
    const Vec3d pos = p0 * (u * u * u) + p1 * (3.0f * t * u * u) + p2 * (3.0f * t * t * u) + p3 * (t * t * t);
    m_actor->setPos(pos);
    const Vec2d pos2(pos.x, pos.y);
    // A paused layer passes a zero step: no speed is written then.
    if (m_stickPhys != nullptr && dt > 0.0f)
        m_stickPhys->setSpeed((pos2 - m_prevPos) * (1.0f / dt));
    m_prevPos = pos2;
}

void AIBounceToLayerAction::onDeactivate()
{
    AIAction::onDeactivate();
    if (m_stickPhys != nullptr)
        m_stickPhys->setDisabled(false);
}
} // namespace ZOR
