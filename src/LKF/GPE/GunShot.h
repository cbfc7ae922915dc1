#pragma once

#include "LKF/Basic/LKF_GameplayEvents_Hit.h"
#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/math/Vec3d.h"
#include "core/object/ObjectRef.h"
#include "engine/actors/ActorComponent.h"
#include "gameplay/AI/ActorSpawner.h"

// A single bullet. Whoever shoots (the machine gun, a character, an effect
// spawner) spawns a gun-shot actor at its muzzle and fires it once: at a
// point, or where a ray cast from the bullet meets the ground (what it
// meets is hit at once), or at the end of its range. The bullet then flies
// visibly (its actor's trail on) to that end point, spawns its impact actor
// there, hits what stands in the line of fire (the first cover stops it),
// lets its trail fade, waits for its impact effects to end and destroys its
// actor.

namespace ZOR
{
class Actor;

class LKF_GunShot : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_GunShot, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    // Range of a shot fired without a point.
    static constexpr f32 Range = 50.0f;
    // Half-width of the strip tested along the path on arrival.
    static constexpr f32 StripHalfWidth = 0.1f;
    // Half-size of the square tested at the end point instead when the shot
    // changed depth.
    static constexpr f32 SquareHalfSize = 0.5f;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void Update(f32 dt) override;
    void onFinalizeLoad() override;
    void onBecomeActive() override;
    void onStartDestroy(bool hotReload) override;
    // "ON" generic events and activating triggers fire straight ahead.
    void onEvent(Event* event) override;

    // Fires from the actor's current position: at targetPoint when
    // hasTargetPoint is set, else towards target (null: along the actor's
    // angle). Each call restarts the flight.
    void fire(const Actor* target, bool hasTargetPoint, const Vec3d& targetPoint);

    bool isFlying() const { return m_flying; }
    bool hasArrived() const { return m_arrived; }
    bool willSpawnImpact() const { return m_spawnImpact; }
    const Vec3d& getStartPos() const { return m_startPos; }
    const Vec3d& getTargetPos() const { return m_targetPos; }
    const vector<ActorRef, MemoryId::mId_Vector>& getImpactActors() const { return m_impactActors; }

    // Instance data.
    bool m_fireOnActivation = true;
    Path m_impactPath;
    HitType m_hitType = HitType::none;
    u32 m_rayCastFilter = 2;
    u32 m_phantomFilter = 4;
    f32 m_speed = 2.0f;
    f32 m_depthTolerance = 0.5f;

private:
    // Hits what stands on the path (or around the end point).
    void checkHit();
    void sendHit(Actor* target, const Vec2d& direction, const Vec2d& position) const;
    void sendTrail(bool start, bool stopNow);

    Vec3d m_startPos = Vec3d(0.0f, 0.0f, 0.0f);
    Vec3d m_targetPos = Vec3d(0.0f, 0.0f, 0.0f);
    bool m_spawnImpact = false;
    bool m_flying = false;
    bool m_arrived = false;
    ActorSpawner m_impactSpawner;
    vector<ActorRef, MemoryId::mId_Vector> m_impactActors;
};

class LKF_GunShot_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_GunShot_Template, ActorComponent_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_GunShot)
};
} // namespace ZOR
