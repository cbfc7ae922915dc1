#include "gameplay/AI/Actions/AIJumpAction.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/AI/AIComponent.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"

#include <cmath>

namespace ZOR
{
namespace
{
// The AI component's gravity direction (down without one).
Vec2d aiJumpGravityDir(const AIComponent* ai)
{
    return ai != nullptr ? ai->getGravityDir() : Vec2d(0.0f, -1.0f);
}
} // namespace

void AIJumpAction_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("AIAction_Template");
    AIAction_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("AIAction_Template");
    serializer->Serialize("jumpForce", m_jumpForce);
    serializer->Serialize("airControlMinSpeed", m_airControlMinSpeed);
    serializer->Serialize("airControlMaxSpeed", m_airControlMaxSpeed);
    serializer->Serialize("airForceAtMaxSpeed", m_airForceAtMaxSpeed);
    serializer->Serialize("airForceAtMinSpeed", m_airForceAtMinSpeed);
}

void AIJumpAction::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("AIAction");
    AIAction::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("AIAction");
}

void AIJumpAction::onActivate()
{
    AIAction::onActivate();
    m_firstFrame = true;
    const auto* t = getTemplateAs<AIJumpAction_Template>();
    if (m_stickPhys != nullptr && t != nullptr)
        m_stickPhys->addForce(-aiJumpGravityDir(m_aiComponent) * t->m_jumpForce);
}

f32 AIJumpAction::getAirControlForce(const Vec2d& look, const Vec2d& g, const Vec2d& v) const
{
    const auto* t = getTemplateAs<AIJumpAction_Template>();
    if (t == nullptr || (t->m_airControlMinSpeed == 0.0f && t->m_airControlMaxSpeed == 0.0f) ||
        !(t->m_airForceAtMinSpeed > 0.0f))
        return 0.0f;
    // Moving against the facing: full force.
    if ((look.x > 0.0f && v.x < 0.0f) || (look.x < 0.0f && v.x > 0.0f))
        return t->m_airForceAtMinSpeed;
    const f32 s = std::fabs(g.x * v.y - v.x * g.y);
    if (s > t->m_airControlMaxSpeed)
        return t->m_airForceAtMaxSpeed;
    if (s < t->m_airControlMinSpeed)
        return t->m_airForceAtMinSpeed;
    const f32 range = t->m_airControlMaxSpeed - t->m_airControlMinSpeed;
    // Equal bounds leave no range to interpolate over: the speed sits on the
    // minimum.
    if (range == 0.0f)
        return t->m_airForceAtMinSpeed;
    return t->m_airForceAtMaxSpeed +
           (1.0f - (s - t->m_airControlMinSpeed) / range) * (t->m_airForceAtMinSpeed - t->m_airForceAtMaxSpeed);
}

void AIJumpAction::update(f32 dt)
{
    (void)dt;
    if (m_firstFrame)
    {
        m_firstFrame = false;
        return;
    }
    if (m_stickPhys == nullptr || m_actor == nullptr)
        return;
    if (m_stickPhys->isSticked())
    {
        finishAction();
        return;
    }
    const Vec2d g = aiJumpGravityDir(m_aiComponent);
    const Vec2d look = AIUtils::getLookDir(m_actor->getAngle(), m_actor->isFlipped());
    const f32 f = getAirControlForce(look, g, m_stickPhys->getSpeed());
    if (f == 0.0f)
        return;
    Vec2d side(-g.y, g.x);
    if (look.dot(side) < 0.0f)
        side = -side;
    m_stickPhys->addForce(side * f);
}
} // namespace ZOR
