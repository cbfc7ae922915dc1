#pragma once

#include "core/math/Vec3d.h"
#include "engine/actors/components/PhysComponent.h"

// A point that moves in the plane under gravity, wind and air friction and
// turns upright against gravity, faster the faster it moves. No collision.

namespace ZOR
{
class ParticlePhysComponent : public PhysComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(ParticlePhysComponent, PhysComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    void Update(f32 dt) override;
    void onActorLoaded(Pickable::HotReloadType kind) override;
    void onForceMove() override { m_speed = Vec2d(0.0f, 0.0f); }

    void updateCurrentGravity();
    void calculateSpeedFromForces(f32 dt);
    // Towards upright; rotationSpeedMin equal to rotationSpeedMax turns at
    // rotationRateMin.
    void rotate(f32 dt, f32& angle) const;
    void applyPosAndAngle(const Vec3d& pos, f32 angle);

    const Vec2d& getTotalForce() const { return m_totalForce; }

    bool m_applyWindSpeedLimit = true;

private:
    f32 m_windMultiplier = 1.0f;
    Vec2d m_totalForce = Vec2d(0.0f, 0.0f);
};

class ParticlePhysComponent_Template : public PhysComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(ParticlePhysComponent_Template, PhysComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(ParticlePhysComponent)

public:
    ParticlePhysComponent_Template();

    f32 m_airFriction = 0.0f;
    f32 m_rotationSpeedMin = 1.0f;
    f32 m_rotationSpeedMax = 10.0f;
    f32 m_rotationRateMin = 150.0f;
    f32 m_rotationRateMax = 250.0f;
    f32 m_windMultiplier = 1.0f;
    f32 m_windLimitStep = 0.0f;
    f32 m_windMaxSpeed = 20.0f;
    f32 m_windCounterBoost = 1.5f;
    f32 m_unused = 1.0f;
};

// Moves an actor in three axes under a fixed downward gravity, friction and
// pushes (EventAddForce, one frame each). A mass of 0 or less counts as 1.
class Phys3DComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(Phys3DComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return true; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void Update(f32 dt) override;
    void onActorLoaded(Pickable::HotReloadType kind) override;
    void onEvent(Event* event) override;

    const Vec3d& getSpeed() const { return m_speed; }
    bool getDisabled() const { return m_disabled; }

private:
    Vec3d m_force = Vec3d(0.0f, 0.0f, 0.0f);
    Vec3d m_speed = Vec3d(0.0f, 0.0f, 0.0f);
    bool m_disabled = false;
};

class Phys3DComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(Phys3DComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(Phys3DComponent)

public:
    f32 m_gravity = 40.0f;
    f32 m_mass = 1.0f;
    f32 m_friction = 5.0f;
};
} // namespace ZOR
