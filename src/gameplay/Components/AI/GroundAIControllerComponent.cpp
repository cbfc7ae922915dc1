#include "gameplay/Components/AI/GroundAIControllerComponent.h"

#include "core/math/Angle.h"
#include "core/random/Seeder.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/events/EventQueryPhysicsData.h"
#include "engine/physics/PhysCollisionSolver.h"
#include "engine/physics/PhysWorld.h"
#include "engine/physics/PolyLine.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/Misc/PhantomComponent.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"
#include "gameplay/GameMaterial_Template.h"
#include "gameplay/GameplayEvents.h"

#include <algorithm>
#include <cmath>

namespace ZOR
{
namespace
{
constexpr f32 Pi = 3.14159265f;

bool isZero(const Vec2d& v)
{
    return v.x == 0.0f && v.y == 0.0f;
}

bool isNearlyZero(const Vec2d& v)
{
    return std::fabs(v.x) <= 1e-5f && std::fabs(v.y) <= 1e-5f;
}

// acos clamped to its domain.
f32 safeAcos(f32 c)
{
    if (c > 1.0f)
        return 0.0f;
    if (c < -1.0f)
        return Pi;
    return std::acos(c);
}

// 0 for a ramp whose bounds are equal.
f32 rampRatio(f32 value, f32 low, f32 high)
{
    if (high == low)
        return 0.0f;
    return (std::clamp(value, std::min(low, high), std::max(low, high)) - low) / (high - low);
}

Vec2d limitLength(const Vec2d& v, f32 maxLength)
{
    const f32 length = v.norm();
    if (length <= maxLength || length == 0.0f)
        return v;
    return v * (maxLength / length);
}
} // namespace

void GroundAIControllerComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BaseAIControllerComponent");
    BaseAIControllerComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BaseAIControllerComponent");
}

const GroundAIControllerComponent_Template* GroundAIControllerComponent::getGroundTemplate() const
{
    return getTemplateAs<GroundAIControllerComponent_Template>();
}

f32 GroundAIControllerComponent::getLogicStep()
{
    return Singletons::m_this != nullptr ? Singletons::m_this->m_logicDT : 0.0f;
}

void GroundAIControllerComponent::onActorLoaded(Pickable::HotReloadType hotReload)
{
    BaseAIControllerComponent::onActorLoaded(hotReload);
    m_stickComponent =
        m_physComponent != nullptr && m_physComponent->IsClassCRC(StickToPolylinePhysComponent::GetClassCRCStatic())
            ? static_cast<StickToPolylinePhysComponent*>(m_physComponent)
            : nullptr;
    if (m_actor == nullptr)
        return;
    m_phantomComponent = m_actor->GetComponent<PhantomComponent>();
    m_actor->registerEvent(EventQueryIsSprinting::GetClassCRCStatic(), this);
    if (const GroundAIControllerComponent_Template* tpl = getGroundTemplate())
    {
        m_jumpHeightStart = tpl->m_jumpHeightStart;
        m_jumpHeightEnd = tpl->m_jumpHeightEnd;
        m_jumpControl1Ratio = tpl->m_jumpControl1Ratio;
        m_jumpControl2Ratio = tpl->m_jumpControl2Ratio;
        m_jumpDuration = tpl->m_jumpDuration;
    }
}

void GroundAIControllerComponent::onEvent(Event* event)
{
    BaseAIControllerComponent::onEvent(event);
    if (event != nullptr && event->IsClassCRC(EventQueryIsSprinting::GetClassCRCStatic()))
        static_cast<EventQueryIsSprinting*>(event)->setIsSprinting(m_sprinting);
}

void GroundAIControllerComponent::Update(f32 dt)
{
    // Held by a sequence: wishes stay for the update after the release.
    if (m_sequenceDisabled)
        return;
    if (m_stickComponent == nullptr || m_phantomComponent == nullptr || getGroundTemplate() == nullptr)
        return;
    m_prevMoveDir = m_moveDir;
    if (m_requestedNavMode != NavMode_None)
        setNavMode();

    m_avoidanceTimer -= dt;
    if (m_avoidanceTimer <= dt)
    {
        m_avoidanceTimer = 0.5f + 0.3f * Seeder::getSharedSeeder().getFloat();
        checkAvoidance();
    }

    bool keepDisabled = m_keepPhysicsDisabled;
    switch (m_navMode)
    {
    case NavMode_Ground:
        if (m_stickComponent->getStickedEdge() != nullptr)
            updateMoveGround(dt);
        else
            updateMoveAir(dt);
        break;
    case NavMode_Swim:
        updateMoveSwim(dt);
        break;
    case NavMode_ControlledJump:
        updateControlledJump(dt);
        // The update that ends the curve hands the body back at once: the
        // actor that has landed walks on that same update instead of staying
        // frozen for one more.
        if (m_navMode == NavMode_ControlledJump)
            keepDisabled = true;
        break;
    case NavMode_ControlledPhysicJump:
        updateControlledPhysicJump(dt);
        break;
    default:
        break;
    }

    m_moveDir = Vec2d(0.0f, 0.0f);
    m_jumpRequested = false;
    m_requestedNavMode = NavMode_None;

    m_stickComponent->setDisabled(keepDisabled);
    m_stickComponent->setFlag(StickFlag_SurfaceWalk, m_surfaceWalk);
    m_stickComponent->setFlag(StickFlag_Kept, true);
}

void GroundAIControllerComponent::setNavMode()
{
    if (m_requestedNavMode == m_navMode || m_requestedNavMode == NavMode_None || m_stickComponent == nullptr)
        return;
    const GroundAIControllerComponent_Template* tpl = getGroundTemplate();
    StickToPolylinePhysComponent* stick = m_stickComponent;

    switch (m_navMode)
    {
    case NavMode_Swim:
        stick->setGravityMultiplier(1.0f);
        stick->m_airFrictionMultiplier = 0.0f;
        stick->setFlag(StickFlag_AutoRotate, true);
        stick->setFlag(StickFlag_Free, false);
        if (m_jumpRequested)
            performJump();
        break;
    case NavMode_ControlledJump:
        stick->setDisabled(m_keepPhysicsDisabled);
        break;
    default:
        break;
    }

    m_navMode = m_requestedNavMode;

    switch (m_navMode)
    {
    case NavMode_Swim:
        stick->setGravityMultiplier(0.0f);
        stick->setFlag(StickFlag_AutoRotate, false);
        stick->setFlag(StickFlag_Free, true);
        stick->unstick(false);
        m_swimSpeed = stick->getSpeed();
        break;
    case NavMode_ControlledJump:
        stick->setSpeed(Vec2d(0.0f, 0.0f));
        stick->setDisabled(true);
        break;
    case NavMode_ControlledPhysicJump:
        stick->setSpeed(Vec2d(0.0f, 0.0f));
        stick->setDisabled(false);
        if (tpl != nullptr)
            stick->addForce(m_physicJumpDir * tpl->m_jumpForce);
        break;
    default:
        break;
    }
}

void GroundAIControllerComponent::updateMoveTargetMultiplier(f32 dt, bool moving)
{
    const GroundAIControllerComponent_Template* tpl = getGroundTemplate();
    if (tpl == nullptr)
        return;
    if (moving)
    {
        m_moveTimer = std::min(m_moveTimer + dt, tpl->m_moveMultiplierRampTime);
        if (m_sprinting)
            m_sprintTimer = std::min(m_sprintTimer + dt, tpl->m_sprintRampTime);
        else
            m_sprintTimer = std::max(m_sprintTimer - dt, 0.0f);
    }
    else
    {
        m_moveTimer = std::max(m_moveTimer - dt, 0.0f);
        m_sprintTimer = std::max(m_sprintTimer - dt, 0.0f);
    }
    if (tpl->m_moveMultiplierRampTime == 0.0f)
        m_moveMultiplier = tpl->m_moveMultiplierEnd;
    else
        m_moveMultiplier = tpl->m_moveMultiplierStart + (tpl->m_moveMultiplierEnd - tpl->m_moveMultiplierStart) *
                                                            m_moveTimer / tpl->m_moveMultiplierRampTime;
}

f32 GroundAIControllerComponent::getWalkMaxSpeed() const
{
    const GroundAIControllerComponent_Template* tpl = getGroundTemplate();
    if (tpl == nullptr)
        return 0.0f;
    f32 speed = tpl->m_walkMaxSpeed;
    if (m_avoiding)
        speed *= m_avoidanceSpeedFactor;
    if (tpl->m_sprintRampTime != 0.0f && m_sprintTimer != 0.0f)
        speed *= 1.0f + (m_sprintTimer / tpl->m_sprintRampTime) * (tpl->m_sprintSpeedMultiplier - 1.0f);
    return speed;
}

f32 GroundAIControllerComponent::calculateEfficiency() const
{
    const GroundAIControllerComponent_Template* tpl = getGroundTemplate();
    if (tpl == nullptr || m_stickComponent == nullptr || m_actor == nullptr)
        return 0.0f;
    return AIUtils::walkCalculateEfficiency(
        m_stickComponent->getSpeed().norm(), getWalkMaxSpeed(), m_stickComponent->getFrictionForce(),
        m_stickComponent->getCurrentGravity().norm(), m_stickComponent->getCurrentGravityDir(), m_actor->getAngle(),
        tpl->m_efficiencyMinSlope.ToRadians(), tpl->m_efficiencyMaxSlope.ToRadians(), tpl->m_efficiencyAtMinSlope,
        tpl->m_efficiencyAtMaxSlope, !m_surfaceWalk);
}

void GroundAIControllerComponent::updateMoveGround(f32 dt)
{
    const GroundAIControllerComponent_Template* tpl = getGroundTemplate();
    const bool moving = !isZero(m_moveDir);
    updateMoveTargetMultiplier(dt, moving);
    if (moving && tpl != nullptr)
    {
        Vec2d d = m_stickComponent->m_currentGroundDir;
        if (d.dot(m_moveDir) < 0.0f)
            d = d * -1.0f;
        m_stickComponent->addForce(d * (calculateEfficiency() * m_moveMultiplier * tpl->m_walkForce));
    }
    if (m_jumpRequested)
        performJump();
}

void GroundAIControllerComponent::updateMoveAir(f32 dt)
{
    const GroundAIControllerComponent_Template* tpl = getGroundTemplate();
    const bool moving = !isZero(m_moveDir);
    updateMoveTargetMultiplier(dt, moving);
    if (tpl == nullptr)
        return;
    const Vec2d v = m_stickComponent->getSpeed();
    const Vec2d g = m_stickComponent->getCurrentGravityDir();
    const Vec2d h(-g.y, g.x);
    if (moving)
    {
        const f32 a = m_moveDir.dot(h);
        const Vec2d m = h * a;
        const f32 s = std::fabs(v.dot(h));
        // A zero top speed leaves the steering unfaded.
        const f32 f = tpl->m_airMaxSpeed != 0.0f ? 1.0f - std::min(s, tpl->m_airMaxSpeed) / tpl->m_airMaxSpeed : 1.0f;
        Vec2d force(tpl->m_airForce * h.x * m.x, tpl->m_airForce * h.y * m.y);
        if (v.dot(m) >= 0.0f)
            force = force * f;
        m_stickComponent->addForce(force);
    }
    else
    {
        const f32 d = v.dot(h);
        if (d != 0.0f)
            m_stickComponent->addForce(h * (-tpl->m_airBrake * d));
    }
    if (m_jumpRequested)
    {
        const f32 rising = -g.dot(v);
        if (rising > 0.0f && m_stickComponent->getStickedPolyline() == nullptr && rising < tpl->m_jumpHoldMaxSpeed)
        {
            const f32 t = rampRatio(rising, tpl->m_jumpHoldMinSpeed, tpl->m_jumpHoldMaxSpeed);
            const f32 k = tpl->m_jumpHoldCancelMin + t * (tpl->m_jumpHoldCancelMax - tpl->m_jumpHoldCancelMin);
            m_stickComponent->addForce(m_stickComponent->getCurrentGravity() * -k);
        }
    }
}

void GroundAIControllerComponent::performJump()
{
    const GroundAIControllerComponent_Template* tpl = getGroundTemplate();
    if (m_stickComponent != nullptr && tpl != nullptr)
    {
        const Vec2d g = m_stickComponent->getCurrentGravityDir();
        const Vec2d h(-g.y, g.x);
        m_stickComponent->setSpeed(h * m_stickComponent->getSpeed().dot(h));
        m_stickComponent->addForce(g * -tpl->m_jumpForce);
    }
    m_jumpRequested = false;
}

void GroundAIControllerComponent::setAvoidance(bool on)
{
    if (on == m_avoiding)
        return;
    m_avoiding = on;
    if (on)
    {
        const GroundAIControllerComponent_Template* tpl = getGroundTemplate();
        const f32 r = Seeder::getSharedSeeder().getFloat();
        if (tpl != nullptr)
            m_avoidanceSpeedFactor =
                tpl->m_avoidanceSpeedMin + r * (tpl->m_avoidanceSpeedMax - tpl->m_avoidanceSpeedMin);
    }
}

void GroundAIControllerComponent::checkAvoidance()
{
    const GroundAIControllerComponent_Template* tpl = getGroundTemplate();
    if (isZero(m_moveDir) || m_stickComponent == nullptr || isNearlyZero(m_stickComponent->getSpeed()) ||
        tpl == nullptr)
    {
        setAvoidance(false);
        return;
    }
    const PhysWorld* world = PhysWorld::getptr();
    const PhysShape* shape = m_phantomComponent != nullptr ? m_phantomComponent->getCurrentShape() : nullptr;
    if (world == nullptr || shape == nullptr || m_actor == nullptr)
    {
        setAvoidance(false);
        return;
    }
    PhysContactsContainer contacts;
    const Vec2d shapePos = m_phantomComponent->getShapePos();
    world->collidePhantoms(shapePos, shapePos, m_actor->getAngle(), shape, m_actor->getDepth(), 4, contacts);

    const Vec2d n = m_stickComponent->getSpeed().normalized();
    const f32 p = n.dot(m_actor->get2DPos());
    for (u32 i = 0; i < contacts.size(); ++i)
    {
        const SCollidableContact& contact = contacts[i];
        if (contact.m_ownerRef == m_actor->getRef())
            continue;
        Actor* other = AIUtils::getActor(contact.m_ownerRef);
        if (other == nullptr || other == m_actor)
            continue;
        const f32 q = n.dot(other->get2DPos());
        if (p > q || std::fabs(p - q) > tpl->m_avoidanceDistance)
            continue;
        EventQueryPhysicsData query;
        other->onEvent(&query);
        if (query.getStickedEdge() == 0xFFFFFFFFu || isNearlyZero(query.getSpeed()))
            continue;
        if (n.dot(query.getSpeed().normalized()) > 0.0f)
        {
            setAvoidance(true);
            return;
        }
    }
    setAvoidance(false);
}

Vec2d GroundAIControllerComponent::getSwimFloatForce(const Vec2d& surfaceStart, const Vec2d& surfaceVector) const
{
    const Vec2d g = m_stickComponent->getCurrentGravityDir();
    const Vec2d v = m_stickComponent->getSpeed();
    const Vec2d surface = surfaceStart + surfaceVector * m_swimSurfaceT;
    const Vec2d below = surface + g * 0.1f;
    const f32 vg = v.dot(g);
    Vec2d force = (below - m_actor->get2DPos()) * 20.0f - g * (5.0f * vg);
    const f32 sign = force.normalized().dot(g) > 0.0f ? 1.0f : -1.0f;
    force += g * (sign * m_waterDrag);
    return force;
}

void GroundAIControllerComponent::updateMoveSwim(f32 dt)
{
    const GroundAIControllerComponent_Template* tpl = getGroundTemplate();
    PolyLine* water = AIUtils::getPolyLine(m_swimPolyline);
    if (water == nullptr || tpl == nullptr || m_actor == nullptr)
        return;
    Vec2d w = m_moveDir;
    f32 len = w.norm();
    updateMoveTargetMultiplier(dt, len != 0.0f);

    // Drag: the water's material, growing with the speed.
    const Vec2d v = m_stickComponent->getSpeed();
    m_waterDrag = 0.0f;
    if (water->getEdgeCount() > 0)
    {
        const PolyLineEdge& first = water->getEdgeAt(0);
        if (first.getGameMaterial() == nullptr)
            first.updateMaterialCache();
        if (first.getGameMaterial() != nullptr)
            m_waterDrag = first.getGameMaterial()->getAirFriction();
    }
    const f32 speed = v.norm();
    if (speed > tpl->m_swimDragMinSpeed)
        m_waterDrag *= 1.0f + rampRatio(speed, tpl->m_swimDragMinSpeed, tpl->m_swimDragMaxSpeed) *
                                  (tpl->m_swimDragMaxMultiplier - 1.0f);
    m_stickComponent->m_airFrictionMultiplier = m_waterDrag;

    // At the surface the swimmer floats and moves along it.
    const Vec2d g = m_stickComponent->getCurrentGravityDir();
    Vec2d floatForce(0.0f, 0.0f);
    if (m_swimFloat)
    {
        const bool hasSurface = m_swimSurfaceEdge < water->getEdgeCount();
        if (hasSurface)
        {
            const PolyLineEdge& surface = water->getEdgeAt(m_swimSurfaceEdge);
            floatForce = getSwimFloatForce(surface.m_pos, surface.m_vector);
        }
        const f32 c = g.x * w.y - g.y * w.x;
        if (c != 0.0f)
        {
            if (hasSurface)
            {
                w = water->getEdgeAt(m_swimSurfaceEdge).m_direction * len;
                if (c < 0.0f)
                    w = w * -1.0f;
            }
        }
        else if (g.dot(w) < 0.0f)
        {
            w = Vec2d(0.0f, 0.0f);
            len = 0.0f;
        }
    }

    const Vec2d target =
        len == 0.0f || isZero(w) ? Vec2d(0.0f, 0.0f) : w * (tpl->m_swimMaxSpeed * len * m_moveMultiplier);
    m_swimSpeed += limitLength(target - m_swimSpeed, tpl->m_swimAcceleration * dt);
    const Vec2d correction = limitLength(m_swimSpeed - v, tpl->m_swimMaxSpeed);
    // No logic step (engine not running): no correction.
    const f32 step = getLogicStep();
    const Vec2d swimForce = step != 0.0f ? correction * (1.0f / step) : Vec2d(0.0f, 0.0f);

    if (isZero(w) || tpl->m_swimNoRotation)
        resetSwimTargetRotation();
    else
    {
        f32 angle = safeAcos(w.x);
        if (!(w.y > 0.0f))
            angle = -angle;
        m_swimTargetAngle = canonizeAngle(angle);
    }

    m_stickComponent->addForce(swimForce);
    if (!isZero(floatForce))
        m_stickComponent->addForce(floatForce);
    swimUpdateRotation(dt);
}

void GroundAIControllerComponent::swimUpdateRotation(f32 dt)
{
    const GroundAIControllerComponent_Template* tpl = getGroundTemplate();
    if (tpl == nullptr || m_actor == nullptr)
        return;
    const bool flipped = m_actor->isFlipped();
    f32 a = m_actor->getAngle() + (flipped ? Pi : 0.0f);
    const f32 delta = getShortestAngleDelta(a, m_swimTargetAngle);
    m_swimAngularSpeed += (delta * tpl->m_swimRotationStiffness - m_swimAngularSpeed * tpl->m_swimRotationDamping) * dt;
    a = canonizeAngle(a + m_swimAngularSpeed * dt);
    if (flipped)
        a -= Pi;
    // A forced move stops the body (the physics component takes it as a
    // teleport): the swimmer turns without losing its speed.
    const Vec2d speed = m_stickComponent != nullptr ? m_stickComponent->getSpeed() : Vec2d(0.0f, 0.0f);
    m_actor->forceMoveSkipComponent(m_actor->getPos(), a, this);
    if (m_stickComponent != nullptr)
        m_stickComponent->setSpeed(speed);
}

void GroundAIControllerComponent::resetSwimTargetRotation()
{
    if (m_stickComponent == nullptr || m_actor == nullptr)
        return;
    const Vec2d g = m_stickComponent->getCurrentGravityDir();
    f32 c = safeAcos(-g.y);
    if (!(g.x > 0.0f))
        c = -c;
    const bool flipped = m_actor->isFlipped();
    const f32 e = canonizeAngle(m_actor->getAngle() + (flipped ? Pi : 0.0f));
    if (!flipped ? std::fabs(e) >= 2.3561945f : std::fabs(e) > 0.7853982f)
        c += Pi;
    m_swimTargetAngle = c;
}

void GroundAIControllerComponent::jumpToTarget(const Vec3d& target)
{
    if (m_navMode == NavMode_ControlledJump)
    {
        m_jumpTarget = target;
        return;
    }
    if (m_actor == nullptr)
        return;
    m_jumpLastPos = m_actor->get2DPos();
    m_jumpStart = m_actor->getPos();
    m_jumpTarget = target;
    m_jumpTime = 0.0f;
    m_jumpTimeTotal = m_jumpDuration;
    m_requestedNavMode = NavMode_ControlledJump;
}

void GroundAIControllerComponent::updateControlledJump(f32 dt)
{
    if (m_actor == nullptr)
        return;
    if (m_jumpTime == m_jumpTimeTotal)
    {
        m_requestedNavMode = NavMode_Ground;
        setNavMode();
        return;
    }
    f32 t = m_jumpTime + dt;
    if (std::fabs(t - m_jumpTimeTotal) <= 1e-5f)
        t = m_jumpTimeTotal;
    t = std::clamp(t, 0.0f, m_jumpTimeTotal);
    m_jumpTime = t;
    const f32 c = m_jumpTimeTotal != 0.0f ? t / m_jumpTimeTotal : 1.0f;

    const Vec3d& p0 = m_jumpStart;
    const Vec3d& p3 = m_jumpTarget;
    const Vec3d delta(p3.x - p0.x, p3.y - p0.y, p3.z - p0.z);
    const Vec3d p1(p0.x + m_jumpControl1Ratio * delta.x, p0.y + m_jumpHeightStart,
                   p0.z + m_jumpControl1Ratio * delta.z);
    const Vec3d p2(p0.x + m_jumpControl2Ratio * delta.x, p3.y + m_jumpHeightEnd, p0.z + m_jumpControl2Ratio * delta.z);
    const f32 u = 1.0f - c;
    const f32 b0 = u * u * u, b1 = 3.0f * c * u * u, b2 = 3.0f * c * c * u, b3 = c * c * c;
    const Vec3d pos(b0 * p0.x + b1 * p1.x + b2 * p2.x + b3 * p3.x, b0 * p0.y + b1 * p1.y + b2 * p2.y + b3 * p3.y,
                    b0 * p0.z + b1 * p1.z + b2 * p2.z + b3 * p3.z);
    m_actor->setPos(pos);
    // A zero step gives no speed to write.
    if (dt != 0.0f && m_stickComponent != nullptr)
        m_stickComponent->setSpeed((pos.truncateTo2D() - m_jumpLastPos) * (1.0f / dt));
    m_jumpLastPos = pos.truncateTo2D();
}

bool GroundAIControllerComponent::getShortestJumpAngleToTarget(const Vec3d& target, f32& angle) const
{
    const GroundAIControllerComponent_Template* tpl = getGroundTemplate();
    if (tpl == nullptr || m_actor == nullptr || m_stickComponent == nullptr)
        return false;
    const Vec3d pos = m_actor->getPos();
    const double dx = static_cast<double>(target.x) - pos.x;
    const double dy = static_cast<double>(target.y) - pos.y;
    const double v = static_cast<double>(tpl->m_jumpForce) * getLogicStep();
    const double g = m_stickComponent->getCurrentGravity().norm();
    // Straight above or below (or no gravity): no launch angle to solve.
    if (dx == 0.0 || g == 0.0)
        return false;
    // Solved toward the right; a target on the left takes the mirrored
    // launch (pi minus the angle), which the arctangent of a negative run
    // would otherwise turn right and down into the ground.
    const double run = std::fabs(dx);
    const double v2 = v * v;
    const double d = v2 * v2 - g * (g * run * run + 2.0 * dy * v2);
    double solved = 0.0;
    if (d > 0.0)
    {
        const double root = std::sqrt(d);
        solved = std::max(std::atan((v2 + root) / (g * run)), std::atan((v2 - root) / (g * run)));
    }
    else if (d == 0.0)
        solved = std::atan(v2 / (g * run));
    else
        return false;
    constexpr double Pi = 3.14159265358979323846;
    angle = static_cast<f32>(dx > 0.0 ? solved : Pi - solved);
    return true;
}

bool GroundAIControllerComponent::jumpToTargetUsingPhysic(const Vec3d& target)
{
    if (m_navMode == NavMode_ControlledPhysicJump)
        return false;
    f32 angle = 0.0f;
    if (!getShortestJumpAngleToTarget(target, angle))
        return false;
    m_physicJumpDir = Vec2d(std::cos(angle), std::sin(angle));
    m_requestedNavMode = NavMode_ControlledPhysicJump;
    return true;
}

void GroundAIControllerComponent::updateControlledPhysicJump(f32)
{
    const bool airborne = m_stickComponent != nullptr && m_stickComponent->getStickedPolyline() == nullptr;
    if (!m_physicJumpAirborne)
    {
        m_physicJumpAirborne = airborne;
        return;
    }
    if (!airborne)
    {
        m_requestedNavMode = NavMode_Ground;
        setNavMode();
        m_physicJumpAirborne = false;
    }
}

void GroundAIControllerComponent::resetJumpToTarget()
{
    if (m_navMode == NavMode_ControlledJump || m_navMode == NavMode_ControlledPhysicJump)
        m_requestedNavMode = NavMode_Ground;
}

void GroundAIControllerComponent::setSwimingPolylineData(ObjectRef water, u32 surfaceEdge, f32 surfaceT,
                                                         bool floatAtSurface)
{
    if (!water.isValid())
        m_requestedNavMode = NavMode_Ground;
    else if (m_navMode != NavMode_Swim)
        m_requestedNavMode = NavMode_Swim;
    m_swimPolyline = water;
    m_swimSurfaceEdge = surfaceEdge;
    m_swimSurfaceT = surfaceT;
    m_swimFloat = floatAtSurface;
}

void GroundAIControllerComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BaseAIControllerComponent_Template");
    BaseAIControllerComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BaseAIControllerComponent_Template");
    serializer->Serialize("walkForce", m_walkForce);
    serializer->Serialize("walkMaxSpeed", m_walkMaxSpeed);
    serializer->Serialize("efficiencyMinSlope", m_efficiencyMinSlope);
    serializer->Serialize("efficiencyMaxSlope", m_efficiencyMaxSlope);
    serializer->Serialize("efficiencyAtMinSlope", m_efficiencyAtMinSlope);
    serializer->Serialize("efficiencyAtMaxSlope", m_efficiencyAtMaxSlope);
    serializer->Serialize("moveMultiplierStart", m_moveMultiplierStart);
    serializer->Serialize("moveMultiplierEnd", m_moveMultiplierEnd);
    serializer->Serialize("moveMultiplierRampTime", m_moveMultiplierRampTime);
    serializer->Serialize("airForce", m_airForce);
    serializer->Serialize("airMaxSpeed", m_airMaxSpeed);
    serializer->Serialize("airBrake", m_airBrake);
    serializer->Serialize("jumpHoldMinSpeed", m_jumpHoldMinSpeed);
    serializer->Serialize("jumpHoldMaxSpeed", m_jumpHoldMaxSpeed);
    serializer->Serialize("jumpHoldCancelMin", m_jumpHoldCancelMin);
    serializer->Serialize("jumpHoldCancelMax", m_jumpHoldCancelMax);
    serializer->Serialize("swimDragMinSpeed", m_swimDragMinSpeed);
    serializer->Serialize("swimDragMaxSpeed", m_swimDragMaxSpeed);
    serializer->Serialize("swimDragMaxMultiplier", m_swimDragMaxMultiplier);
    serializer->Serialize("unused20", m_unused20);
    serializer->Serialize("swimAcceleration", m_swimAcceleration);
    serializer->Serialize("swimMaxSpeed", m_swimMaxSpeed);
    serializer->Serialize("swimRotationStiffness", m_swimRotationStiffness);
    serializer->Serialize("swimRotationDamping", m_swimRotationDamping);
    serializer->Serialize("swimNoRotation", m_swimNoRotation);
    serializer->Serialize("unused26", m_unused26);
    serializer->Serialize("unused27", m_unused27);
    serializer->Serialize("jumpForce", m_jumpForce);
    serializer->Serialize("jumpHeightStart", m_jumpHeightStart);
    serializer->Serialize("jumpHeightEnd", m_jumpHeightEnd);
    serializer->Serialize("jumpControl1Ratio", m_jumpControl1Ratio);
    serializer->Serialize("jumpControl2Ratio", m_jumpControl2Ratio);
    serializer->Serialize("unused33", m_unused33);
    serializer->Serialize("jumpDuration", m_jumpDuration);
    serializer->Serialize("avoidanceDistance", m_avoidanceDistance);
    serializer->Serialize("avoidanceSpeedMin", m_avoidanceSpeedMin);
    serializer->Serialize("avoidanceSpeedMax", m_avoidanceSpeedMax);
    serializer->Serialize("unused38", m_unused38);
    serializer->Serialize("sprintSpeedMultiplier", m_sprintSpeedMultiplier);
    serializer->Serialize("sprintRampTime", m_sprintRampTime);
}
} // namespace ZOR
