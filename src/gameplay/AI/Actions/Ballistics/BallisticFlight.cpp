#include "gameplay/AI/Actions/Ballistics/BallisticFlight.h"

#include "engine/actors/Actor.h"
#include "engine/actors/components/PhysComponent.h"
#include "engine/physics/PhysWorld.h"

namespace ZOR
{
f32 BallisticFlight::getDuration(f32 duration, f32 speed) const
{
    if (duration > 0.0f)
        return duration;
    if (speed > 0.0f)
        return (m_target - m_trajectoryStart).norm() / speed;
    return 0.0f;
}

f32 BallisticFlight::getCursor(f32 flightTime) const
{
    return flightTime > 0.0f ? m_elapsed / flightTime : 1.0f;
}

void BallisticFlight::start(const Actor& actor)
{
    m_elapsed = 0.0f;
    m_startPos = actor.getPos();
}

f32 BallisticFlight::beginTrajectory(const Actor& actor, f32 duration, f32 speed)
{
    m_trajectoryStart = actor.getPos();
    return getDuration(duration, speed);
}

void BallisticFlight::setupApex(f32 flightTime)
{
    if (!(flightTime > 0.0f))
    {
        // No time to fly: the first step lands.
        m_velocity = Vec3d::Zero();
        m_flightGravity = 0.0f;
        return;
    }
    const Vec3d delta = m_target - m_trajectoryStart;
    m_velocity = Vec3d(delta.x / flightTime, 2.0f * delta.y / flightTime, delta.z / flightTime);
    m_flightGravity = -m_velocity.y / flightTime;
}

void BallisticFlight::setupFixedGravity(f32 flightTime)
{
    if (!(flightTime > 0.0f))
    {
        m_velocity = Vec3d::Zero();
        return;
    }
    const Vec3d delta = m_target - m_trajectoryStart;
    m_velocity =
        Vec3d(delta.x / flightTime, delta.y / flightTime - 0.5f * m_flightGravity * flightTime, delta.z / flightTime);
}

void BallisticFlight::takeWorldGravity(const Actor& actor)
{
    if (m_physComponent == nullptr)
        return;
    const PhysWorld* world = PhysWorld::getptr();
    const Vec2d gravity =
        world != nullptr ? world->getGravity(actor.get2DPos(), actor.getDepth()) : PhysWorld::DefaultGravity;
    m_flightGravity = gravity.y * m_physComponent->getGravityMultiplier();
}

bool BallisticFlight::advance(Actor& actor, f32 dt, f32 flightTime)
{
    m_elapsed += dt;
    if (m_elapsed >= flightTime)
    {
        actor.setBoundWorldPos(m_target);
        return true;
    }
    const f32 t = m_elapsed;
    actor.setBoundWorldPos(Vec3d(m_startPos.x + m_velocity.x * t,
                                 m_startPos.y + m_velocity.y * t + 0.5f * m_flightGravity * t * t,
                                 m_startPos.z + m_velocity.z * t));
    return false;
}

void BallisticFlight::holdPhysics()
{
    if (m_physComponent == nullptr)
        return;
    m_savedPhysDisabled = m_physComponent->getDisabled();
    m_physComponent->setDisabled(true);
}

void BallisticFlight::restorePhysics()
{
    if (m_physComponent != nullptr)
        m_physComponent->setDisabled(m_savedPhysDisabled);
}
} // namespace ZOR
