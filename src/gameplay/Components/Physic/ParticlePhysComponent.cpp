#include "gameplay/Components/Physic/ParticlePhysComponent.h"

#include "core/math/Angle.h"
#include "core/math/MathTools.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/events/PhysicsEvents.h"
#include "engine/events/SequenceEvents.h"
#include "engine/physics/PhysForceModifier.h"
#include "engine/physics/PhysWorld.h"
#include "engine/scene/WorldUpdateElement.h"
#include "engine/singleton/Singletons.h"

#include <cmath>

namespace ZOR
{
namespace
{
bool isWindOfOwnChild(const Actor* self, const ObjectRef& source)
{
    const WorldUpdateElement* own = self->getWorldUpdateElement();
    BaseObject* object = source.getObject();
    if (own == nullptr || object == nullptr || !object->IsClassCRC(Actor::GetClassCRCStatic()))
        return false;
    const WorldUpdateElement* other = static_cast<Actor*>(object)->getWorldUpdateElement();
    return other != nullptr && own->isDescendant(other);
}
} // namespace

void ParticlePhysComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("PhysComponent");
    PhysComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("PhysComponent");
}

void ParticlePhysComponent::onActorLoaded(Pickable::HotReloadType kind)
{
    PhysComponent::onActorLoaded(kind);
    if (const ParticlePhysComponent_Template* tpl = getTemplateAs<ParticlePhysComponent_Template>())
        m_windMultiplier = tpl->m_windMultiplier;
}

void ParticlePhysComponent::Update(f32 dt)
{
    if (m_disabled || m_actor == nullptr || m_template == nullptr)
        return;
    Vec3d pos = m_actor->getPos();
    f32 angle = m_actor->getAngle();
    updateCurrentGravity();
    calculateSpeedFromForces(dt);
    pos.x += m_speed.x * dt;
    pos.y += m_speed.y * dt;
    rotate(dt, angle);
    applyPosAndAngle(pos, angle);
    m_force = Vec2d(0.0f, 0.0f);
}

void ParticlePhysComponent::updateCurrentGravity()
{
    const PhysWorld* world = PhysWorld::getptr();
    m_currentGravity = world != nullptr ? world->getGravity(m_actor->get2DPos(), m_actor->getDepth()) : Vec2d();
    const f32 length = m_currentGravity.norm();
    m_currentGravityDir = length > 1e-5f ? m_currentGravity / length : Vec2d(0.0f, 0.0f);
}

void ParticlePhysComponent::calculateSpeedFromForces(f32 dt)
{
    const ParticlePhysComponent_Template* tpl = getTemplateAs<ParticlePhysComponent_Template>();
    Vec2d wind(0.0f, 0.0f);
    if (const PhysWorld* world = PhysWorld::getptr())
    {
        PhysActorForces winds;
        world->getWindForces(m_actor->get2DPos(), m_speed, m_actor->getDepth(), winds);
        for (const PhysActorForce& source : winds)
        {
            if (!isWindOfOwnChild(m_actor, source.m_actor))
                wind += source.m_force;
        }
    }
    wind *= m_windMultiplier;
    if (wind != Vec2d(0.0f, 0.0f) && m_applyWindSpeedLimit)
        PhysForceModifier::applySpeedLimitation(tpl->m_windLimitStep, tpl->m_windMaxSpeed, tpl->m_windCounterBoost,
                                                m_speed, wind);
    m_force += wind;
    m_totalForce = m_force + m_currentGravity * m_gravityMultiplier;
    m_speed += m_totalForce * dt;
    m_speed *= 1.0f - tpl->m_airFriction * dt;
}

void ParticlePhysComponent::rotate(f32 dt, f32& angle) const
{
    const ParticlePhysComponent_Template* tpl = getTemplateAs<ParticlePhysComponent_Template>();
    const Vec2d& gd = m_currentGravityDir;
    const f32 x = gd.x < -1.0f ? -1.0f : (gd.x > 1.0f ? 1.0f : gd.x);
    const f32 target = std::acos(x) * (gd.y > 0.0f ? 1.0f : -1.0f) + MTH_PI * 0.5f;
    if (angle != target)
    {
        const f32 lo = tpl->m_rotationSpeedMin;
        const f32 hi = tpl->m_rotationSpeedMax;
        f32 s = m_speed.norm();
        s = s < lo ? lo : (s > hi ? hi : s);
        // Equal bounds: the rate at the lower bound.
        const f32 share = hi != lo ? (s - lo) / (hi - lo) : 0.0f;
        const f32 rate = tpl->m_rotationRateMin + share * (tpl->m_rotationRateMax - tpl->m_rotationRateMin);
        const f32 step = rate * dt;
        const f32 d = getShortestAngleDelta(angle, target);
        if (std::fabs(d) < step)
            angle = target;
        else if (d > 0.0f)
            angle += step;
        else if (d < 0.0f)
            angle -= step;
    }
    while (angle < -MTH_PI)
        angle += 2.0f * MTH_PI;
    while (angle > MTH_PI)
        angle -= 2.0f * MTH_PI;
}

void ParticlePhysComponent::applyPosAndAngle(const Vec3d& pos, f32 angle)
{
    m_actor->forceMoveSkipComponent(pos, angle, this);
}

ParticlePhysComponent_Template::ParticlePhysComponent_Template()
    : m_windLimitStep(Singletons::m_this != nullptr ? Singletons::m_this->m_logicDT : 0.0f)
{
}

void ParticlePhysComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("PhysComponent_Template");
    PhysComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("PhysComponent_Template");
    serializer->Serialize("airFriction", m_airFriction);
    serializer->Serialize("rotationSpeedMin", m_rotationSpeedMin);
    serializer->Serialize("rotationSpeedMax", m_rotationSpeedMax);
    serializer->Serialize("rotationRateMin", m_rotationRateMin);
    serializer->Serialize("rotationRateMax", m_rotationRateMax);
    serializer->Serialize("windMultiplier", m_windMultiplier);
    serializer->Serialize("windLimitStep", m_windLimitStep);
    serializer->Serialize("windMaxSpeed", m_windMaxSpeed);
    serializer->Serialize("windCounterBoost", m_windCounterBoost);
    serializer->Serialize("unused", m_unused);
}

void Phys3DComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
}

void Phys3DComponent::onActorLoaded(Pickable::HotReloadType)
{
    if (m_actor == nullptr)
        return;
    m_actor->registerEvent(EventAddForce::GetClassCRCStatic(), this);
    m_actor->registerEvent(EventSequenceActorActivate::GetClassCRCStatic(), this);
}

void Phys3DComponent::onEvent(Event* event)
{
    if (event == nullptr)
        return;
    if (event->IsClassCRC(EventAddForce::GetClassCRCStatic()))
    {
        const Vec2d& push = static_cast<const EventAddForce*>(event)->getForce();
        m_force.x += push.x;
        m_force.y += push.y;
    }
    else if (event->IsClassCRC(EventSequenceActorActivate::GetClassCRCStatic()))
    {
        m_disabled = static_cast<const EventSequenceActorActivate*>(event)->getControlled();
        m_force = Vec3d(0.0f, 0.0f, 0.0f);
    }
}

void Phys3DComponent::Update(f32 dt)
{
    const Phys3DComponent_Template* tpl = getTemplateAs<Phys3DComponent_Template>();
    if (m_disabled || m_actor == nullptr || tpl == nullptr)
        return;
    // A mass of 0 or less counts as 1.
    const f32 mass = tpl->m_mass > 0.0f ? tpl->m_mass : 1.0f;
    m_force.y -= tpl->m_gravity;
    m_force = m_force - m_speed * tpl->m_friction;
    m_speed = m_speed + m_force * (dt / mass);
    m_speed.y -= tpl->m_gravity * dt;
    m_actor->setPos(m_actor->getPos() + m_speed * dt);
    m_force = Vec3d(0.0f, 0.0f, 0.0f);
}

void Phys3DComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->Serialize("gravity", m_gravity);
    serializer->Serialize("friction", m_friction);
    serializer->Serialize("mass", m_mass);
}
} // namespace ZOR
