#include "gameplay/AI/Actions/AIBezierAction.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/AnimatedComponent.h"
#include "engine/actors/components/PhysComponent.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/AI/AIComponent.h"
#include "gameplay/GameplayEvents.h"

#include <algorithm>

namespace ZOR
{
void AIBezierAction_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("AIAction_Template");
    AIAction_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("AIAction_Template");
    serializer->Serialize("orientAlongPath", m_orientAlongPath);
    serializer->Serialize("keepEndSpeed", m_keepEndSpeed);
    serializer->Serialize("pathSpeed", m_pathSpeed);
    serializer->Serialize("pathDuration", m_pathDuration);
    serializer->Serialize("easeType", m_easeType);
}

void AIBezierAction::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("AIAction");
    AIAction::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("AIAction");
}

void AIBezierAction::onActorLoaded(Pickable::HotReloadType hotReload)
{
    AIAction::onActorLoaded(hotReload);
    if (m_actor == nullptr)
        return;
    m_physComponent = m_actor->GetComponent<PhysComponent>();
    if (m_aiComponent != nullptr)
        m_actor->registerEvent(EventSetupBezier::GetClassCRCStatic(), m_aiComponent);
}

void AIBezierAction::setupBezier(const Vec3d& p0, const Vec3d& p1, const Vec3d& p2, const Vec3d& p3)
{
    m_p0 = p0;
    m_p1 = p1;
    m_p2 = p2;
    m_p3 = p3;
    if (m_actor != nullptr)
        m_actor->setBoundWorldPos(p0);
}

f32 AIBezierAction::ease(u32 type, f32 x)
{
    const f32 y = 1.0f - x;
    switch (type)
    {
    case 0:
        return x;
    case 1:
        return x * x;
    case 2:
        return x * x * x;
    case 3:
        return x * x * x * x;
    case 4:
        return x * x * x * x * x;
    case 5:
        return 1.0f - y * y;
    case 6:
        return 1.0f - y * y * y;
    case 7:
        return 1.0f - y * y * y * y;
    case 8:
        return 1.0f - y * y * y * y * y;
    default:
        return 0.0f;
    }
}

void AIBezierAction::onActivate()
{
    AIAction::onActivate();
    if (m_physComponent != nullptr)
    {
        m_savedPhysDisabled = m_physComponent->getDisabled();
        m_physComponent->setDisabled(true);
    }
    m_elapsed = 0.0f;
    m_t = 0.0f;
}

void AIBezierAction::onEvent(Event* event)
{
    AIAction::onEvent(event);
    if (event == nullptr || !event->IsClassCRC(EventSetupBezier::GetClassCRCStatic()))
        return;
    const auto* setup = static_cast<const EventSetupBezier*>(event);
    setupBezier(setup->getPoint0(), setup->getPoint1(), setup->getPoint2(), setup->getPoint3());
}

void AIBezierAction::update(f32 dt)
{
    AIAction::update(dt);
    const auto* t = getTemplateAs<AIBezierAction_Template>();
    if (t == nullptr || m_actor == nullptr)
        return;
    m_elapsed += dt;
    if (t->m_pathDuration > 0.0f)
    {
        const f32 x = std::clamp(m_elapsed / t->m_pathDuration, 0.0f, 1.0f);
        m_t = std::clamp(ease(t->m_easeType, x), 0.0f, 1.0f);
    }
    else
    {
        const f32 covered = m_elapsed * t->m_pathSpeed;
        const f32 length = (m_p3 - m_p0).norm();
        // Ends that meet leave no distance to cover: any way forward (or
        // none) is past the end, a way backwards stays at the start.
        if (length > 0.0f)
            m_t = std::clamp(covered / length, 0.0f, 1.0f);
        else
            m_t = covered < 0.0f ? 0.0f : 1.0f;
    }
    const f32 s = m_t;
    const f32 u = 1.0f - s;
    const Vec3d pos = m_p0 * (u * u * u) + m_p1 * (3.0f * s * u * u) + m_p2 * (3.0f * s * s * u) + m_p3 * (s * s * s);
    m_actor->setBoundWorldPos(pos);
    f32 angle = 0.0f;
    if (t->m_orientAlongPath)
    {
        Vec3d d =
            (m_p0 * (-(u * u)) + m_p1 * (u * (1.0f - 3.0f * s)) + m_p2 * (s * (2.0f - 3.0f * s)) + m_p3 * (s * s)) *
            3.0f;
        const f32 length = d.norm();
        d = length > 0.0f ? d * (1.0f / length) : Vec3d::Zero();
        bool flipped = false;
        AIUtils::getAngleAndFlipped(Vec2d(d.x, d.y), angle, flipped);
        m_actor->setIsFlipped(flipped);
    }
    m_actor->setBoundWorldAngle(angle);
    if (m_t >= 1.0f)
    {
        if (m_physComponent != nullptr && t->m_keepEndSpeed)
        {
            const Vec3d end = (m_p3 - m_p2) * t->m_pathSpeed;
            m_physComponent->setSpeed(Vec2d(end.x, end.y));
        }
        finishAction();
    }
}

void AIBezierAction::updateAnimInputs()
{
    if (m_animatedComponent != nullptr)
        m_animatedComponent->setInput(StringID(ProgressInputId), m_t);
}

void AIBezierAction::onDeactivate()
{
    AIAction::onDeactivate();
    if (m_physComponent != nullptr)
        m_physComponent->setDisabled(m_savedPhysDisabled);
}
} // namespace ZOR
