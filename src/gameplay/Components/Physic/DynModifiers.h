#pragma once

#include "core/container/vector.h"
#include "core/math/Vec2d.h"
#include "core/object/IRTTIObject.h"
#include "core/string/StringID.h"
#include "gameplay/Tools/Curve2D.h"

// The behaviours a DynamicComponent is made of, created by class name from
// the "physDynModifier" registry. Each runs once per frame, in the owner's
// list order, and works on the owner's speed, forces and contacts.

namespace ZOR
{
class DynamicComponent;
class EventAddForce;
class ObjectFactory;

class AbstractDynModifier : public IRTTIObject
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AbstractDynModifier, IRTTIObject)
    ZOR_DECLARE_SERIALIZE()

public:
    ~AbstractDynModifier() override = default;

    virtual void setSpeed(const Vec2d&) {}
    virtual void addForceEvent(EventAddForce*) {}
    virtual void addForce(const Vec2d&) {}
    virtual void resetForces() {}
    virtual void addImpulse(const Vec2d&) {}
    virtual void setEnableCollisionCheck(bool) {}
    virtual void init(DynamicComponent* owner) { m_owner = owner; }
    virtual void update(f32) {}

    static const char* getObjName() { return nullptr; }

protected:
    DynamicComponent* m_owner = nullptr;
};

// Integrates gravity, the force accumulator (kept until reset), the impulse
// (one frame) and an exponential damping into the owner's speed.
class BasicDynModifier : public AbstractDynModifier
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BasicDynModifier, AbstractDynModifier)
    ZOR_DECLARE_SERIALIZE()

public:
    void setSpeed(const Vec2d& speed) override;
    void addForceEvent(EventAddForce* event) override;
    void addForce(const Vec2d& force) override;
    void resetForces() override;
    void addImpulse(const Vec2d& impulse) override;
    void init(DynamicComponent* owner) override { AbstractDynModifier::init(owner); }
    void update(f32 dt) override { updateForces(dt); }
    void updateForces(f32 dt);
};

// Casts a ray along the motion and records the nearest polyline edge met
// from its front as the owner's contact. No cast at zero speed.
class DynModifier_ColliderRayTrace : public AbstractDynModifier
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(DynModifier_ColliderRayTrace, AbstractDynModifier)
    ZOR_DECLARE_SERIALIZE()

public:
    void setEnableCollisionCheck(bool enabled) override { m_collisionCheckEnabled = enabled; }
    void update(f32 dt) override;

    bool m_collisionCheckEnabled = true;
    Vec2d m_offset = Vec2d(0.0f, 0.0f);
    f32 m_extraLength = 0.0f;
    u32 m_collisionFilter = 2;
    vector<StringID> m_ignoredGameMaterials;
};

// With a contact, sets the speed that lands the actor on it in one frame,
// then stops it. A zero step leaves the speed as it is.
class DynModifier_OnCollisionStick : public AbstractDynModifier
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(DynModifier_OnCollisionStick, AbstractDynModifier)
    ZOR_DECLARE_SERIALIZE()

public:
    void update(f32 dt) override;
};

// Turns the actor to face its motion.
class DynModifier_RotateFollowSpeed : public AbstractDynModifier
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(DynModifier_RotateFollowSpeed, AbstractDynModifier)
    ZOR_DECLARE_SERIALIZE()

public:
    void update(f32 dt) override;
};

// Plays a curve over the owner's gravity multiplier once, over 'duration'
// seconds; a duration of 0 or less applies the final value at once.
class DynModifier_GravityController : public AbstractDynModifier
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(DynModifier_GravityController, AbstractDynModifier)
    ZOR_DECLARE_SERIALIZE()

public:
    void update(f32 dt) override;

    Curve2D m_curve;
    f32 m_multiplier = 1.0f;
    f32 m_duration = 1.0f;
    f32 m_elapsed = 0.0f;
    f32 m_baseGravityMultiplier = 1.0f;
    bool m_keepFinalValue = false;

private:
    f32 finalValue() const;
};
} // namespace ZOR
