#pragma once

#include "core/container/vector.h"
#include "engine/actors/components/PhysComponent.h"
#include "engine/physics/PhysCollisionSolver.h"

// A physics component whose motion is made of modifiers (cooked per placed
// actor, by class name, from the "physDynModifier" registry): each frame
// every modifier runs in list order, then the actor moves by the speed. The
// component itself integrates nothing: the force, speed and impulse requests
// go to the modifiers.

namespace ZOR
{
class AbstractDynModifier;

enum eDynRotateType : u32
{
    eDynRotateType_None = 0,
};

class DynamicComponent : public PhysComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(DynamicComponent, PhysComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    using Modifiers = vector<AbstractDynModifier*>;
    using Contacts = vector<SCollidableContact, MemoryId::mId_Physics>;

    DynamicComponent() = default;
    ~DynamicComponent() override;

    bool needsUpdate() const override { return true; }
    void Update(f32 dt) override;
    void onActorLoaded(Pickable::HotReloadType kind) override;
    void onCheckpointLoaded() override;
    void onResourceReady() override;

    void setSpeed(const Vec2d& speed) override;
    void addForceEvent(EventAddForce* event) override;
    void addForce(const Vec2d& force) override;
    void resetForces() override;
    void addImpulse(const Vec2d& impulse) override;
    virtual void setRotationType(eDynRotateType type) { m_rotationType = type; }
    virtual void setRotationSpeed(f32 speed) { m_rotationSpeed = speed; }

    void updatePosition(f32 dt);
    void resetCollidableContacts() { m_collidableContacts.clear(); }
    void addCollidableContact(const SCollidableContact& contact) { m_collidableContacts.push_back(contact); }
    const Contacts& getCollidableContacts() const { return m_collidableContacts; }

    // Takes ownership (tests and code-built actors).
    void addModifier(AbstractDynModifier* modifier) { m_modifiers.push_back(modifier); }
    const Modifiers& getModifiers() const { return m_modifiers; }

    // The modifiers' access to the owner's state.
    Vec2d& speedRef() { return m_speed; }
    Vec2d& forceRef() { return m_force; }
    Vec2d& impulseRef() { return m_impulse; }
    Vec2d& currentGravityRef() { return m_currentGravity; }
    f32& gravityMultiplierRef() { return m_gravityMultiplier; }
    f32 getForceMultiplier() const { return m_instanceFactor1; }
    f32 getFrictionCoef() const { return m_instanceFactor2; }
    f32 getCurrentFrictionMultiplier() const { return m_currentFrictionMultiplier; }
    eDynRotateType getRotationType() const { return m_rotationType; }
    f32 getRotationSpeed() const { return m_rotationSpeed; }

private:
    void deleteModifiers();

    f32 m_currentFrictionMultiplier = 1.0f;
    eDynRotateType m_rotationType = eDynRotateType_None;
    f32 m_rotationSpeed = 0.0f;
    Contacts m_collidableContacts;
    Modifiers m_modifiers;
};

class DynamicComponent_Template : public PhysComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(DynamicComponent_Template, PhysComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(DynamicComponent)
};
} // namespace ZOR
