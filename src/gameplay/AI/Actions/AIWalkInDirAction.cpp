#include "gameplay/AI/Actions/AIWalkInDirAction.h"

#include "core/random/Seeder.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimLightComponent.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/AI/AIComponent.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"

#include <algorithm>
#include <cmath>

namespace ZOR
{
void AIWalkInDirAction_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("AIAction_Template");
    AIAction_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("AIAction_Template");
    serializer->Serialize("walkForce", m_walkForce);
    serializer->Serialize("walkForceRandomFactor", m_walkForceRandomFactor);
    serializer->Serialize("walkSpeed", m_walkSpeed);
    serializer->Serialize("walkSpeedRandomFactor", m_walkSpeedRandomFactor);
    serializer->Serialize("efficiencyMinSlope", m_efficiencyMinSlope);
    serializer->Serialize("efficiencyMaxSlope", m_efficiencyMaxSlope);
    serializer->Serialize("efficiencyAtMinSlope", m_efficiencyAtMinSlope);
    serializer->Serialize("efficiencyAtMaxSlope", m_efficiencyAtMaxSlope);
    serializer->Serialize("moveMultiplierStart", m_moveMultiplierStart);
    serializer->Serialize("moveMultiplierEnd", m_moveMultiplierEnd);
    serializer->Serialize("moveMultiplierRampTime", m_moveMultiplierRampTime);
    serializer->Serialize("animRateReferenceSpeed", m_animRateReferenceSpeed);
    serializer->Serialize("minDuration", m_minDuration);
    serializer->Serialize("maxDuration", m_maxDuration);
    serializer->Serialize("flipToDirection", m_flipToDirection);
    serializer->Serialize("useSlopeEfficiency", m_useSlopeEfficiency);
}

void AIWalkInDirAction::onActorLoaded(Pickable::HotReloadType hotReload)
{
    AIAction::onActorLoaded(hotReload);
    const AIWalkInDirAction_Template* tpl = getTemplateAs<AIWalkInDirAction_Template>();
    Seeder& seeder = Seeder::getSharedSeeder();
    const f32 u1 = seeder.getFloat();
    const f32 u2 = seeder.getFloat();
    if (tpl == nullptr)
        return;
    m_walkForce = tpl->m_walkForce * (1.0f + tpl->m_walkForceRandomFactor * (2.0f * u1 - 1.0f));
    m_walkSpeed = tpl->m_walkSpeed * (1.0f + tpl->m_walkSpeedRandomFactor * (2.0f * u2 - 1.0f));
}

void AIWalkInDirAction::onActivate()
{
    AIAction::onActivate();
    m_rampTimer = 0.0f;
    const f32 u = Seeder::getSharedSeeder().getFloat();
    const AIWalkInDirAction_Template* tpl = getTemplateAs<AIWalkInDirAction_Template>();
    m_duration = tpl != nullptr ? tpl->m_minDuration + (tpl->m_maxDuration - tpl->m_minDuration) * u : -1.0f;
    m_elapsed = 0.0f;
}

void AIWalkInDirAction::onDeactivate()
{
    if (m_animLightComponent != nullptr)
        m_animLightComponent->setTimeScale(1.0f);
    // Leaves root-position mode: a walk whose template moves by the root
    // position gives the physics back when it ends.
    AIAction::onDeactivate();
}

void AIWalkInDirAction::update(f32 dt)
{
    const AIWalkInDirAction_Template* tpl = getTemplateAs<AIWalkInDirAction_Template>();
    if (tpl == nullptr || m_actor == nullptr)
        return;
    if (tpl->isTimed())
    {
        m_elapsed += dt;
        if (m_elapsed > m_duration)
        {
            finishAction();
            return;
        }
    }
    if (m_stickPhys == nullptr || m_stickPhys->getStickedEdge() == nullptr)
    {
        m_rampTimer = 0.0f;
        return;
    }
    m_rampTimer = std::min(m_rampTimer + dt, tpl->m_moveMultiplierRampTime);
    if (tpl->m_moveMultiplierRampTime == 0.0f)
        m_moveMultiplier = tpl->m_moveMultiplierEnd;
    else
        m_moveMultiplier = tpl->m_moveMultiplierStart + (tpl->m_moveMultiplierEnd - tpl->m_moveMultiplierStart) *
                                                            m_rampTimer / tpl->m_moveMultiplierRampTime;
    Vec2d force = m_stickPhys->m_currentGroundDir * m_walkForce;
    if (m_backward)
        force = force * -1.0f;
    const Vec2d& v = m_stickPhys->getSpeed();
    const Vec2d gravity = m_aiComponent != nullptr ? m_aiComponent->getGravity() : Vec2d(0.0f, -1.0f);
    const Vec2d gravityDir = m_aiComponent != nullptr ? m_aiComponent->getGravityDir() : Vec2d(0.0f, -1.0f);
    const f32 efficiency = AIUtils::walkCalculateEfficiency(
        std::sqrt(v.x * v.x + v.y * v.y), m_walkSpeed, m_stickPhys->getFrictionForce(),
        std::sqrt(gravity.x * gravity.x + gravity.y * gravity.y), gravityDir, m_actor->getAngle(),
        tpl->m_efficiencyMinSlope.ToRadians(), tpl->m_efficiencyMaxSlope.ToRadians(), tpl->m_efficiencyAtMinSlope,
        tpl->m_efficiencyAtMaxSlope, tpl->m_useSlopeEfficiency);
    m_stickPhys->addForce(force * (efficiency * m_moveMultiplier));
    if (m_animLightComponent != nullptr)
    {
        const f32 across = std::fabs(gravityDir.x * v.y - gravityDir.y * v.x);
        m_animLightComponent->setTimeScale(
            tpl->m_animRateReferenceSpeed != 0.0f ? across / tpl->m_animRateReferenceSpeed : 1.0f);
        if (tpl->m_flipToDirection)
            m_actor->setIsFlipped(m_backward);
    }
}
} // namespace ZOR
