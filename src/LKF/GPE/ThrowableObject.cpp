#include "LKF/GPE/ThrowableObject.h"

#include <cmath>

#include "LKF/Basic/LKF_GameManager_Services.h"
#include "LKF/Basic/LKF_GameplayEvents_Dog.h"
#include "LKF/Basic/LKF_GameplayEvents_Hit.h"
#include "LKF/GPE/HitPhantomDetectorComponent.h"
#include "LKF/GPE/Lever.h"
#include "LKF/GPE/Wheel.h"
#include "LKF/NPC/LKF_Actor_Rea.h"
#include "LKF/NPC/Npc.h"
#include "LKF/Player/Tavish/LKF_Tavish.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/physics/PolyLine.h"
#include "engine/sound/SoundComponent.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"
#include "gameplay/GameplayEvents.h"

namespace ZOR
{
namespace
{
constexpr f32 Pi = 3.14159265358979f;
// A lever is hit only this close (squared distance) to the object's centre.
constexpr f32 LeverHitDistanceSq = 0.74f;
// A reactive character is hit only within this depth of the object.
constexpr f32 ReactiveDepthRange = 0.05f;
// Speeds at or below this on both axes are at rest.
constexpr f32 RestSpeed = 0.02f;
// Below this vertical speed, after a bounce, the object slides.
constexpr f32 SlideVerticalSpeed = 0.07f;

f32 signOf(f32 value)
{
    return value >= 0.0f ? 1.0f : -1.0f;
}

f32 flatAngle(f32 angle)
{
    return std::floor(angle / Pi + 0.5f) * Pi;
}
} // namespace

void LKF_ThrowableObject::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("LKF_InteractiveGenComponent");
    LKF_InteractiveGenComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("LKF_InteractiveGenComponent");
}

void LKF_ThrowableObject_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("LKF_InteractiveGenComponent_Template");
    LKF_InteractiveGenComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("LKF_InteractiveGenComponent_Template");
    serializer->Serialize("reboundSpeedFactor", m_reboundSpeedFactor);
    serializer->Serialize("reboundForceScaleX", m_reboundForceScaleX);
    serializer->Serialize("reboundForceScaleY", m_reboundForceScaleY);
    serializer->Serialize("reboundForceMinX", m_reboundForceMinX);
    serializer->Serialize("reboundForceMaxX", m_reboundForceMaxX);
    serializer->Serialize("reboundForceMinY", m_reboundForceMinY);
    serializer->Serialize("reboundForceMaxY", m_reboundForceMaxY);
}

const LKF_ThrowableObject_Template* LKF_ThrowableObject::getThrowableTemplate() const
{
    static const LKF_ThrowableObject_Template defaults;
    const auto* tpl = getTemplateAs<LKF_ThrowableObject_Template>();
    return tpl != nullptr ? tpl : &defaults;
}

void LKF_ThrowableObject::findSiblings()
{
    if (m_actor == nullptr)
        return;
    m_physComponent = m_actor->GetComponent<StickToPolylinePhysComponent>();
    m_hitDetector = m_actor->GetComponent<HitPhantomDetectorComponent>();
    m_soundComponent = m_actor->GetComponent<SoundComponent>();
    m_animComponent = m_actor->GetComponent<AnimLightComponent>();
}

// ---- life cycle

void LKF_ThrowableObject::onBecomeActive()
{
    LKF_InteractiveGenComponent::onBecomeActive();
    findSiblings();
    m_bounceCount = 0;
    if (m_physComponent != nullptr)
    {
        m_physComponent->m_airFrictionMultiplier = 1.0f;
        m_physComponent->setFlag(StickToPolylinePhysComponent::Flag_IgnoreWind, true);
    }
}

void LKF_ThrowableObject::onFinalizeLoad()
{
    LKF_InteractiveGenComponent::onFinalizeLoad();
    m_lastSpeed = Vec2d(0.0f, 0.0f);
    if (m_physComponent != nullptr)
        m_physComponent->m_radiusMultiplier = 1.0f;
    if (m_actor != nullptr && !m_blockedRegistered)
    {
        m_blockedRegistered = true;
        m_actor->registerEvent(EventBlockedByPolyline::GetClassCRCStatic(), this);
    }
}

void LKF_ThrowableObject::onEvent(Event* event)
{
    LKF_InteractiveGenComponent::onEvent(event);
    if (const auto* blocked =
            IRTTIObject::SafeDynamicCast<EventBlockedByPolyline>(event, EventBlockedByPolyline::GetClassCRCStatic()))
        processEventBlockedByPolyline(*blocked);
}

void LKF_ThrowableObject::startThrow()
{
    if (m_physComponent != nullptr)
    {
        m_physComponent->setFlag(StickToPolylinePhysComponent::Flag_StickDisabled, true);
        m_physComponent->m_keepActorAngle = true;
    }
    m_thrown = true;
    m_hitActors.clear();
    m_bounceCount = 0;
}

void LKF_ThrowableObject::onGrab()
{
    LKF_InteractiveGenComponent::onGrab();
    m_thrown = false;
    m_hitActors.clear();
    if (m_physComponent != nullptr)
    {
        m_physComponent->setFlag(StickToPolylinePhysComponent::Flag_StickDisabled, false);
        m_physComponent->m_keepActorAngle = false;
    }
}

// ---- the flight

void LKF_ThrowableObject::Update(f32 dt)
{
    LKF_InteractiveGenComponent::Update(dt);
    if (m_thrown)
    {
        checkHit();
        updateRotation();
        const Actor* thrower = m_physComponent != nullptr ? AIUtils::getActor(m_thrower) : nullptr;
        const LKF_Tavish* player = thrower != nullptr ? thrower->GetComponent<LKF_Tavish>() : nullptr;
        if (player != nullptr && !player->getKeepThrowRadius())
            m_physComponent->m_radiusMultiplier = m_bounceCount == 0 ? k_smallThrowRadius : 1.0f;
    }
    collisionManagement();
    m_impactSpeed = Vec2d(0.0f, 0.0f);
    m_blockedCount = 0;
}

void LKF_ThrowableObject::checkHit()
{
    if (!m_thrown || m_hitDetector == nullptr || m_actor == nullptr)
        return;
    const Vec2d pos = m_actor->get2DPos();
    const ActorList& inside = m_hitDetector->getActorsInside();
    for (u32 i = 0; i < inside.size(); ++i)
    {
        const ActorRef ref = inside[i];
        bool known = false;
        for (const ActorRef& hit : m_hitActors)
            known = known || hit == ref;
        if (known)
            continue;
        Actor* target = ref.getActor();
        if (target == nullptr)
            continue;
        bool qualifies = false;
        if (target->GetComponent<Npc>() != nullptr)
            qualifies = true;
        else if (target->GetComponent<LKF_Lever>() != nullptr)
            qualifies = (target->get2DPos() - pos).sqrnorm() < LeverHitDistanceSq;
        else if (target->GetComponent<LKF_Wheel>() != nullptr)
            qualifies = true;
        else if (const LKF_Actor_Rea* reactive = target->GetComponent<LKF_Actor_Rea>();
                 reactive != nullptr && reactive->getHitFlag())
            qualifies = std::fabs(target->getDepth() - m_actor->getDepth()) <= ReactiveDepthRange;
        if (!qualifies)
            continue;
        LKF_EventHit hit;
        hit.setSender(m_actor->getRef());
        hit.setActivator(m_actor->getRef());
        hit.setHitType(HitType::impact);
        hit.setDirection(target->get2DPos() - pos);
        hit.setOrigin(pos);
        hit.setAvoidable(true);
        hit.setSameDepthOnly(true);
        target->onEvent(&hit);
        m_hitActors.push_back(ref);
    }
}

void LKF_ThrowableObject::updateRotation()
{
    if (!m_thrown || m_physComponent == nullptr || m_actor == nullptr)
        return;
    const Vec2d speed = m_physComponent->getSpeed();
    const f32 s = speed.norm();
    f32 angle = m_actor->getAngle();
    if (s <= 2.0f)
        angle += (2.0f - s) * 0.5f * (flatAngle(angle) - angle);
    else if (m_physComponent->getContacts().size() == 0)
        angle = std::fmod(angle - signOf(speed.x) * s * Pi / 180.0f, 2.0f * Pi);
    m_actor->setAngle(angle);
}

void LKF_ThrowableObject::processEventBlockedByPolyline(const EventBlockedByPolyline& event)
{
    if (m_actor == nullptr)
        return;
    PolyLine* polyline = nullptr;
    const PolyLineEdge* edge = nullptr;
    AIUtils::getPolyLine(event.getPolyline(), event.getEdgeIndex(), polyline, edge);
    if (polyline == nullptr || edge == nullptr)
        return;
    const Vec2d d = edge->m_direction;
    Vec2d n(-d.y, d.x);
    const Vec2d start = polyline->getPosAt(event.getEdgeIndex());
    if (n.dot(m_actor->get2DPos() - start) < 0.0f)
        n = -n;
    Vec2d v = m_lastSpeed;
    if (v.x == 0.0f && v.y == 0.0f)
        v = Vec2d(0.0f, -4.0f);
    if (v.dot(n) >= 0.0f)
        return;
    const f32 s = v.norm();
    const Vec2d u = s > 0.0f ? v * (1.0f / s) : Vec2d(0.0f, 0.0f);
    const f32 theta = std::atan2(d.x * u.y - d.y * u.x, d.dot(u));
    const f32 c = std::cos(theta);
    const f32 sn = std::sin(theta);
    const Vec2d mirrored(s * (d.x * c + d.y * sn), s * (d.y * c - d.x * sn));
    m_blockedCount += 1;
    m_impactSpeed = mirrored;
    m_lastSpeed = mirrored;
}

void LKF_ThrowableObject::collisionManagement()
{
    if (m_physComponent == nullptr)
        return;
    if (m_blockedCount >= 1 && m_thrown)
    {
        bounce();
        return;
    }
    Vec2d v = m_physComponent->getSpeed();
    m_impactSpeed = v;
    if (std::fabs(v.x) <= RestSpeed && std::fabs(v.y) <= RestSpeed)
    {
        if (m_thrown && m_bounceCount > 0)
            EndRebound();
        return;
    }
    if (v.x != 0.0f && std::fabs(v.y) < SlideVerticalSpeed && m_bounceCount > 0)
    {
        v = v * getThrowableTemplate()->m_reboundSpeedFactor;
        m_impactSpeed = v;
        m_physComponent->setSpeed(v);
    }
    m_lastSpeed = v;
}

void LKF_ThrowableObject::bounce()
{
    const Vec2d v = m_impactSpeed;
    if (v.sqrnorm() <= 4.0f)
    {
        EndRebound();
        return;
    }
    const LKF_ThrowableObject_Template* tpl = getThrowableTemplate();
    const Vec2d c(v.x * tpl->m_reboundForceScaleX, v.y * tpl->m_reboundForceScaleY);
    const f32 length = c.norm();
    const Vec2d e = length > 0.00001f ? c * (1.0f / length) : Vec2d(0.0f, 0.0f);
    const f32 fx = signOf(c.x) * std::min(std::max(std::fabs(c.x), std::fabs(e.x) * tpl->m_reboundForceMinX),
                                          tpl->m_reboundForceMaxX);
    const f32 fy = signOf(c.y) * std::min(std::max(std::fabs(c.y), std::fabs(e.y) * tpl->m_reboundForceMinY),
                                          tpl->m_reboundForceMaxY);
    m_impactSpeed = v * tpl->m_reboundSpeedFactor;
    if (m_physComponent != nullptr)
    {
        m_physComponent->setSpeed(v * tpl->m_reboundSpeedFactor);
        m_physComponent->resetForces();
        m_physComponent->addForce(Vec2d(fx, fy));
    }
    playNoise();
    m_bounceCount += 1;
}

void LKF_ThrowableObject::playNoise()
{
    if (m_soundComponent == nullptr || m_actor == nullptr)
        return;
    m_soundComponent->playSound(StringID(k_bounceSound));
    LKF_EventSound noise;
    noise.setSender(m_actor->getRef());
    noise.setActivator(m_actor->getRef());
    noise.setIgnore(false);
    GameManagerServices::broadcast(noise);
}

void LKF_ThrowableObject::EndRebound()
{
    setStatus(Status_Free);
    if (m_physComponent != nullptr)
        m_physComponent->setFlag(StickToPolylinePhysComponent::Flag_StickDisabled, false);
    if (m_actor != nullptr)
        m_actor->setAngle(flatAngle(m_actor->getAngle()));
}
} // namespace ZOR
