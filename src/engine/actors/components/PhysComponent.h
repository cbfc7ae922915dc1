#pragma once

#include "core/math/Vec2d.h"
#include "engine/actors/ActorComponent.h"

// Base of the movement physics components: an actor's linear speed, the force
// and impulse accumulated since the last reset, the gravity a subclass last
// sampled, a gravity multiplier and a disabled flag, and the answers to the
// physics events every such component shares. The base integrates nothing and
// is never updated; the movement subclasses update, integrate and override its
// operations. Gameplay code reaches any of them through this class.

namespace ZOR
{
class EventAddForce;
class EventQueryPhysicsData;

class PhysComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(PhysComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    bool needsUpdate() const override { return false; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    // Takes the template's gravity multiplier; listens for
    // EventQueryPhysicsData, EventAddForce and EventSequenceActorActivate.
    // Subclasses call it first.
    void onActorLoaded(Pickable::HotReloadType kind) override;
    void onEvent(Event* event) override;
    // Zero speed (setSpeed) and forces (resetForces).
    void onCheckpointLoaded() override;
    // Zero speed, forces kept.
    void onForceMove() override;

    // ---- new virtual operations, in slot order
    virtual void setDisabled(bool disabled) { m_disabled = disabled; }
    virtual void setSpeed(const Vec2d& speed) { m_speed = speed; }
    virtual void addForceEvent(EventAddForce* event);
    virtual void addForce(const Vec2d& force) { m_force += force; }
    virtual void resetForces();
    virtual void addImpulse(const Vec2d& impulse) { m_impulse += impulse; }
    virtual void processQueryPhysics(EventQueryPhysicsData* query) const;

    const Vec2d& getSpeed() const { return m_speed; }
    const Vec2d& getForce() const { return m_force; }
    const Vec2d& getImpulse() const { return m_impulse; }
    const Vec2d& getCurrentGravity() const { return m_currentGravity; }
    const Vec2d& getCurrentGravityDir() const { return m_currentGravityDir; }
    f32 getGravityMultiplier() const { return m_gravityMultiplier; }
    void setGravityMultiplier(f32 multiplier) { m_gravityMultiplier = multiplier; }
    // Back to the template's multiplier (1 without a template).
    void restoreGravityMultiplier();
    bool getDisabled() const { return m_disabled; }

    // Cooked per instance and kept; nothing uses their values.
    f32 m_instanceFactor1 = 1.0f;
    f32 m_instanceFactor2 = 0.5f;
    f32 m_instanceFactor3 = 1.0f;

protected:
    f32 m_gravityMultiplier = 1.0f;
    Vec2d m_speed = Vec2d(0.0f, 0.0f);
    Vec2d m_force = Vec2d(0.0f, 0.0f);
    Vec2d m_impulse = Vec2d(0.0f, 0.0f);
    Vec2d m_currentGravity = Vec2d(0.0f, 0.0f);
    Vec2d m_currentGravityDir = Vec2d(0.0f, 0.0f);
    bool m_disabled = false;
};

class PhysComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(PhysComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(PhysComponent)

public:
    // Factor the subclasses apply to the gravity.
    f32 m_gravityMultiplier = 1.0f;
};
} // namespace ZOR
