#include "gameplay/Components/Physic/DynModifiers.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/events/PhysicsEvents.h"
#include "engine/physics/PhysWorld.h"
#include "engine/physics/PolyLine.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/Physic/DynamicComponent.h"

#include <cmath>

namespace ZOR
{
void AbstractDynModifier::SerializeImpl(CSerializerObject*, u32) {}

void BasicDynModifier::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("AbstractDynModifier");
    AbstractDynModifier::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("AbstractDynModifier");
}

void BasicDynModifier::setSpeed(const Vec2d& speed)
{
    if (m_owner != nullptr)
        m_owner->speedRef() = speed;
}

void BasicDynModifier::addForceEvent(EventAddForce* event)
{
    if (event != nullptr)
        addForce(event->getForce());
}

void BasicDynModifier::addForce(const Vec2d& force)
{
    if (m_owner != nullptr)
        m_owner->forceRef() += force;
}

void BasicDynModifier::resetForces()
{
    if (m_owner == nullptr)
        return;
    m_owner->forceRef() = Vec2d(0.0f, 0.0f);
    m_owner->impulseRef() = Vec2d(0.0f, 0.0f);
}

void BasicDynModifier::addImpulse(const Vec2d& impulse)
{
    if (m_owner != nullptr)
        m_owner->impulseRef() += impulse;
}

void BasicDynModifier::updateForces(f32 dt)
{
    DynamicComponent* o = m_owner;
    if (o == nullptr || o->getActor() == nullptr)
        return;
    const PhysWorld* world = PhysWorld::getptr();
    const Actor* actor = o->getActor();
    const Vec2d g = world != nullptr ? world->getGravity(actor->get2DPos(), actor->getDepth()) : Vec2d(0.0f, 0.0f);
    o->currentGravityRef() = g * o->getGravityMultiplier();
    const f32 k = std::exp(-(o->getFrictionCoef() * o->getCurrentFrictionMultiplier() * dt));
    o->speedRef() =
        o->getSpeed() * k + (o->getForce() + o->getCurrentGravity()) * (o->getForceMultiplier() * dt) + o->getImpulse();
    o->impulseRef() = Vec2d(0.0f, 0.0f);
}

void DynModifier_ColliderRayTrace::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("AbstractDynModifier");
    AbstractDynModifier::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("AbstractDynModifier");
    serializer->Serialize("offset", m_offset);
    serializer->Serialize("extraLength", m_extraLength);
    serializer->Serialize("collisionFilter", m_collisionFilter);
    serializer->Serialize("ignoredGameMaterials", m_ignoredGameMaterials, flags);
}

void DynModifier_ColliderRayTrace::update(f32 dt)
{
    DynamicComponent* o = m_owner;
    if (!m_collisionCheckEnabled || o == nullptr || o->getActor() == nullptr)
        return;
    o->resetCollidableContacts();
    const Actor* actor = o->getActor();
    const f32 a = actor->getAngle();
    const f32 c = std::cos(a);
    const f32 s = std::sin(a);
    const Vec2d origin = actor->get2DPos() + Vec2d(m_offset.x * c - m_offset.y * s, m_offset.x * s + m_offset.y * c);
    const f32 speed = o->getSpeed().norm();
    // Without motion the ray has no direction.
    if (speed <= 0.0f)
        return;
    const Vec2d dir = o->getSpeed() / speed;
    const f32 length = speed * dt + m_extraLength;
    const PhysWorld* world = PhysWorld::getptr();
    RayCastContacts hits;
    if (world == nullptr ||
        !world->rayCastEnvironment(origin, origin + dir * length, m_collisionFilter, actor->getDepth(), hits))
        return;
    SCollidableContact candidate;
    candidate.m_edgeIndex = SCollidableContact::NoEdge;
    candidate.m_t = -1.0f;
    candidate.m_pos = origin + dir * m_extraLength;
    f32 best = length;
    for (const SRayCastContact& hit : hits)
    {
        PolyLine* polyline = AIUtils::getPolyLine(hit.m_ownerRef);
        if (polyline == nullptr || hit.m_enterEdge >= polyline->getPosCount())
            continue;
        const PolyLineEdge& edge = polyline->getEdgeAt(hit.m_enterEdge);
        if (m_ignoredGameMaterials.size() != 0)
        {
            bool ignored = false;
            for (const StringID& id : m_ignoredGameMaterials)
                ignored = ignored || id == edge.m_gameMaterial;
            if (ignored)
                continue;
        }
        const Vec2d n = edge.m_direction.getPerpendicular();
        if (!(dir.dot(n) < -0.00001f))
            continue;
        const f32 distance = hit.m_enterT * length;
        if (distance > best)
            continue;
        candidate.m_collidableRef = hit.m_collidableRef;
        candidate.m_ownerRef = hit.m_ownerRef;
        candidate.m_contactPoint = origin + dir * distance;
        candidate.m_normal = n;
        candidate.m_edgeIndex = hit.m_enterEdge;
        candidate.m_t = hit.m_enterT;
        best = distance;
    }
    if (best < length)
        o->addCollidableContact(candidate);
}

void DynModifier_OnCollisionStick::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("AbstractDynModifier");
    AbstractDynModifier::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("AbstractDynModifier");
}

void DynModifier_OnCollisionStick::update(f32 dt)
{
    DynamicComponent* o = m_owner;
    if (o == nullptr || o->getCollidableContacts().size() == 0)
        return;
    const SCollidableContact& c = o->getCollidableContacts()[0];
    const Vec2d d = c.m_contactPoint - c.m_pos;
    if (d.norm() <= 0.05f)
    {
        o->speedRef() = Vec2d(0.0f, 0.0f);
        return;
    }
    // A paused step (0) has no speed that would reach the contact: the speed
    // stays as it is instead of becoming d / 0.
    if (dt == 0.0f)
        return;
    const Vec2d v = d / dt;
    o->forceRef() = Vec2d(0.0f, 0.0f);
    o->speedRef() = v.dot(o->getSpeed()) > 0.00001f ? v : Vec2d(0.0f, 0.0f);
}

void DynModifier_RotateFollowSpeed::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("AbstractDynModifier");
    AbstractDynModifier::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("AbstractDynModifier");
}

void DynModifier_RotateFollowSpeed::update(f32)
{
    if (m_owner == nullptr || m_owner->getActor() == nullptr)
        return;
    Actor* actor = m_owner->getActor();
    Vec2d v = m_owner->getSpeed();
    if (actor->isFlipped())
        v.x = -v.x;
    if (v.norm() > 0.00001f)
        actor->setAngle(std::atan2(v.y, v.x));
}

void DynModifier_GravityController::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("AbstractDynModifier");
    AbstractDynModifier::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("AbstractDynModifier");
    serializer->OpenGroup("curve");
    m_curve.Serialize(serializer, flags);
    serializer->CloseGroup();
    serializer->Serialize("duration", m_duration);
    serializer->Serialize("multiplier", m_multiplier);
    serializer->Serialize("keepFinalValue", m_keepFinalValue);
}

f32 DynModifier_GravityController::finalValue() const
{
    return m_keepFinalValue ? m_baseGravityMultiplier * m_curve.getValue(1.0f) * m_multiplier : m_baseGravityMultiplier;
}

void DynModifier_GravityController::update(f32 dt)
{
    if (m_owner == nullptr)
        return;
    const f32 e = m_elapsed;
    if (e == 0.0f)
    {
        m_baseGravityMultiplier = m_owner->getGravityMultiplier();
        // No length to play over (e / 0): the end of the curve at once.
        if (m_duration == 0.0f || std::isnan(m_duration))
        {
            m_elapsed = -1.0f;
            m_owner->gravityMultiplierRef() = finalValue();
            return;
        }
    }
    else if (e > m_duration)
    {
        m_elapsed = -1.0f;
        m_owner->gravityMultiplierRef() = finalValue();
        return;
    }
    if (e >= 0.0f)
    {
        m_owner->gravityMultiplierRef() = m_baseGravityMultiplier * m_curve.getValue(e / m_duration) * m_multiplier;
        m_elapsed = e + dt;
    }
}
} // namespace ZOR
