#pragma once

#include "core/math/Angle.h"
#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "engine/actors/ActorComponent.h"

// Moves and turns its actor at constant speeds on every update it gets: a
// turn speed, a velocity in world space and a velocity in the actor's own,
// turning frame (x along the actor's angle; the flip does not change it).

namespace ZOR
{
class ConstantMovementComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(ConstantMovementComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    ConstantMovementComponent() = default;
    ~ConstantMovementComponent() override = default;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    // Turns first; the local velocity then goes along the new angle.
    void Update(f32 dt) override;
};

class ConstantMovementComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(ConstantMovementComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(ConstantMovementComponent)

public:
    Vec2d m_localSpeed{0.0f, 0.0f};       // units per second in the actor's frame
    Vec3d m_worldSpeed{0.0f, 0.0f, 0.0f}; // units per second; z moves in depth
    Angle m_angularSpeed;                 // radians per second, counter-clockwise
};
} // namespace ZOR
