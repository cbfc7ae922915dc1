#pragma once

#include "core/container/SafeArray.h"
#include "core/object/ObjectRef.h"
#include "engine/actors/components/PhysComponent.h"
#include "engine/physics/PhysShapes.h"

// An object carrying polylines of its own that characters stand on: it falls
// under gravity and wind, bounces off level polylines with a restitution and
// a boost that the weight of the characters on it damps, turns upright, is
// pushed by hits and takes over the speed of characters landing on it. A
// phantom circle represents it in the physics world for its sweeps.

namespace ZOR
{
class EventStickOnPolyline;
class HitStim;
class PhysPhantom;
struct SCollidableContact;

class BounceOnPolylinePhysComponent : public PhysComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BounceOnPolylinePhysComponent, PhysComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    struct ValidContact
    {
        const SCollidableContact* m_contact = nullptr;
        f32 m_dot = 0.0f;
    };

    BounceOnPolylinePhysComponent() = default;
    ~BounceOnPolylinePhysComponent() override;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    void Update(f32 dt) override;
    void onActorLoaded(Pickable::HotReloadType kind) override;
    void onBecomeActive() override;
    void onBecomeInactive() override;
    void onEvent(Event* event) override;

    void clear();
    void initPhantom();
    void updatePhantom();
    void computeForces(f32 dt);
    void applyForces(f32 dt);
    void alignWithGravity(f32 dt);
    void checkContacts();
    bool isAValidContact(const SCollidableContact& contact, const Vec2d& speed, f32& dot) const;
    Vec2d computeSurfaceNormal(const ObjectRef& polyline, u32 edgeIndex) const;
    void processContact(const SCollidableContact& contact);
    void computeBouncingSpeed(const Vec2d& speed, const Vec2d& normal);
    Vec2d computeBoostVector(const Vec2d& bounceSpeed, const Vec2d& normal) const;
    void storeHitInfo(HitStim* stim);
    // Uses the given logic step (the engine's by default).
    void processNewUser(EventStickOnPolyline* event);
    void processNewUser(EventStickOnPolyline* event, f32 logicStep);

    const Vec2d& getPendingBounceSpeed() const { return m_pendingBounceSpeed; }
    f32 getUsersWeight() const { return m_usersWeight; }
    u32 getUserCount() const { return m_users.size(); }
    u32 getUserCapacity() const { return m_users.capacity(); }
    PhysPhantom* getPhantom() const { return m_phantom; }
    const PhysShapeCircle& getShape() const { return m_shape; }

private:
    SafeArray<ObjectRef> m_users;
    u32 m_collisionFilter = 0;
    PhysPhantom* m_phantom = nullptr;
    PhysShapeCircle m_shape = PhysShapeCircle(0.65f);
    Vec2d m_pendingBounceSpeed = Vec2d(0.0f, 0.0f);
    Vec2d m_hitDirection = Vec2d(0.0f, 0.0f);
    Vec2d m_previousPos = Vec2d(0.0f, 0.0f);
    f32 m_usersWeight = 0.0f;
    u32 m_hitLevel = 0;
    bool m_phantomInWorld = false;
    f32 m_radiusFactor = 0.65f;
    f32 m_windMultiplier = 1.0f;
    SafeArray<ValidContact> m_validContacts;
};

class BounceOnPolylinePhysComponent_Template : public PhysComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BounceOnPolylinePhysComponent_Template, PhysComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(BounceOnPolylinePhysComponent)

public:
    f32 m_restitution = 0.7f;
    f32 m_boostSpeed = 15.0f;
    f32 m_weightAttenuation = 0.82f;
    f32 m_weightUnit = 1.0f;
    f32 m_hitForce = 160.0f;
    f32 m_alignFactor = 0.2f;
    f32 m_radius = 1.0f;
    f32 m_windMultiplier = 1.0f;
};
} // namespace ZOR
