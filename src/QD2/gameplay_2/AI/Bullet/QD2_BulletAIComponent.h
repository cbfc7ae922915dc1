#pragma once

#include "core/math/Vec2d.h"
#include "engine/actors/ActorComponent.h"

// A projectile that flies in a straight line. This form keeps its flight
// direction and speed: a QD2_EventSetDirection sent to its actor sets the
// direction, at the speed override when it is above 0, else at the
// template's speed. Its AI behaviours, collisions and touch steering come
// with the reused gameplay objects.

namespace ZOR
{
class QD2_BulletAIComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_BulletAIComponent, ActorComponent)

public:
    bool needsUpdate() const override { return false; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    // Listens for QD2_EventSetDirection on its actor.
    void onActorLoaded(Pickable::HotReloadType kind) override;
    void onEvent(Event* event) override;

    // Flies along the direction (made unit; a zero direction stops it).
    void setDirection(const Vec2d& direction);
    const Vec2d& getDirection() const { return m_direction; }
    f32 getFlightSpeed() const { return m_flightSpeed; }
    // 0: the template's speed.
    f32 getSpeedOverride() const { return m_speedOverride; }
    void setSpeedOverride(f32 speed) { m_speedOverride = speed; }

private:
    f32 m_speedOverride = 0.0f;
    Vec2d m_direction = Vec2d(0.0f, 0.0f);
    f32 m_flightSpeed = 0.0f;
};

class QD2_BulletAIComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_BulletAIComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(QD2_BulletAIComponent)

public:
    f32 m_speed = 1.0f;
};
} // namespace ZOR
