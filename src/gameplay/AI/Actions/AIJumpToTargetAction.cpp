#include "gameplay/AI/Actions/AIJumpToTargetAction.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/AnimatedComponent.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"

#include <algorithm>

namespace ZOR
{
void AIJumpToTargetAction_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("AIAction_Template");
    AIAction_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("AIAction_Template");
    serializer->Serialize("jumpDuration", m_jumpDuration);
    serializer->Serialize("jumpHeight", m_jumpHeight);
    serializer->Serialize("landingHeight", m_landingHeight);
}

void AIJumpToTargetAction::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("AIAction");
    AIAction::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("AIAction");
}

Vec3d AIJumpToTargetAction::getTargetPos() const
{
    const auto* t = getTemplateAs<AIJumpToTargetAction_Template>();
    Vec3d target = m_targetPosition;
    if (m_targetActor.isValid())
        if (const Actor* actor = AIUtils::getActor(m_targetActor))
            target = actor->getPos();
    const f32 jumpHeight = t != nullptr ? t->m_jumpHeight : 0.0f;
    const f32 landingHeight = t != nullptr ? t->m_landingHeight : 0.0f;
    const f32 duration = t != nullptr ? t->m_jumpDuration : 0.0f;
    // No time to jump: on the target.
    const f32 s = duration > 0.0f ? m_elapsed / duration : 1.0f;
    const Vec3d p0 = m_startPos;
    const Vec3d p1 = (p0 + target) * 0.5f + Vec3d(0.0f, jumpHeight, 0.0f);
    const Vec3d p2 = target + Vec3d(0.0f, landingHeight, 0.0f);
    const Vec3d p3 = target;
    const Vec3d a = p0 + (p1 - p0) * s;
    const Vec3d b = p1 + (p2 - p1) * s;
    const Vec3d c = p2 + (p3 - p2) * s;
    const Vec3d d = a + (b - a) * s;
    const Vec3d e = b + (c - b) * s;
    return d + (e - d) * s;
}

void AIJumpToTargetAction::onActivate()
{
    AIAction::onActivate();
    if (m_stickPhys != nullptr)
        m_stickPhys->setDisabled(true);
    if (m_actor != nullptr)
    {
        m_prevPos = m_actor->get2DPos();
        m_startPos = m_actor->getPos();
    }
    m_elapsed = 0.0f;
    if (m_animatedComponent != nullptr)
        m_animatedComponent->resetTree();
}

void AIJumpToTargetAction::update(f32 dt)
{
    const auto* t = getTemplateAs<AIJumpToTargetAction_Template>();
    if (t == nullptr || m_actor == nullptr)
        return;
    const f32 duration = std::max(t->m_jumpDuration, 0.0f);
    m_elapsed = std::min(m_elapsed + dt, duration);
    const Vec3d q = getTargetPos();
    m_actor->setPos(q);
    const Vec2d q2(q.x, q.y);
    // The speed is over the engine's logic step, which a paused game sets
    // to 0: no speed is written then.
    const f32 step = Singletons::m_this != nullptr ? Singletons::m_this->m_logicDT : 0.0f;
    if (m_stickPhys != nullptr && step > 0.0f)
        m_stickPhys->setSpeed((q2 - m_prevPos) * (1.0f / step));
    m_prevPos = q2;
    if (m_elapsed == duration)
        finishAction();
}

void AIJumpToTargetAction::onDeactivate()
{
    AIAction::onDeactivate();
    if (m_stickPhys != nullptr)
        m_stickPhys->setDisabled(false);
}
} // namespace ZOR
