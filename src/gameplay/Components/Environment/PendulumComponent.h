#pragma once

#include "engine/actors/ActorComponent.h"

// Swings its actor like a simple pendulum: every update the swing angle is
// integrated under the local gravity of the physics world (speed first, then
// angle with the new speed) and the actor turns to its placed rotation plus
// that angle. Nothing damps the swing.

namespace ZOR
{
class PendulumComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(PendulumComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    PendulumComponent() = default;
    ~PendulumComponent() override = default;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    // The swing starts from the template's angle and speed.
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    void Update(f32 dt) override;

    f32 getAngle() const { return m_angle; }
    f32 getSpeed() const { return m_speed; }

private:
    // Radians from the placed rotation.
    f32 m_angle = 0.0f;
    // Along the arc, in world units per second.
    f32 m_speed = 0.0f;
};

class PendulumComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(PendulumComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(PendulumComponent)

public:
    PendulumComponent_Template() = default;

    // Divides the speed along the arc into a turning rate.
    f32 m_length = 2.0f;
    f32 m_startAngleDeg = 45.0f;
    f32 m_startSpeed = 0.0f;
    f32 m_gravityFactor = 1.0f;
};
} // namespace ZOR
