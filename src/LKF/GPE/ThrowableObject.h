#pragma once

#include "LKF/GPE/InteractiveGenComponent.h"
#include "core/container/vector.h"
#include "core/math/Vec2d.h"
#include "core/object/ObjectRef.h"

// An item that a character picks up and throws. The throw itself is physics:
// the thrower hands the object an impulse and the actor's stick-to-polyline
// component carries it. This component rides along the flight: it spins the
// object, keeps it from sticking to the ground so that it bounces, hits once
// each character, lever or wheel its hit detector touches, mirrors its speed
// off every polyline that blocks it and pushes it away from the surface,
// plays and broadcasts a bounce noise, brakes the slide after the first
// bounce and, once at rest, lays it flat and frees it to be picked up again.

namespace ZOR
{
class AnimLightComponent;
class Event;
class EventBlockedByPolyline;
class HitPhantomDetectorComponent;
class SoundComponent;
class StickToPolylinePhysComponent;
class LKF_ThrowableObject_Template;

class LKF_ThrowableObject : public LKF_InteractiveGenComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_ThrowableObject, LKF_InteractiveGenComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    // The bounce noise (also the break sound of a throwable that breaks).
    static constexpr u32 k_bounceSound = 0xB5D597D3u;
    // The collision radius multiplier of a flight before the first bounce
    // when the thrower is a player character without the full-size option.
    static constexpr f32 k_smallThrowRadius = 0.05f;

    void Update(f32 dt) override;
    void onBecomeActive() override;
    void onFinalizeLoad() override;
    void onEvent(Event* event) override;
    void onGrab() override;

    // The item leaves the hand: never sticks, keeps its angle, hits anew.
    virtual void startThrow();
    // A bounce sequence ends: free, may rest on the ground, laid flat.
    virtual void EndRebound();

    const ActorRef& getThrower() const { return m_thrower; }
    void setThrower(const ActorRef& thrower) { m_thrower = thrower; }
    bool isThrown() const { return m_thrown; }
    void setThrown(bool thrown) { m_thrown = thrown; }
    i32 getBlockedCount() const { return m_blockedCount; }
    i32 getBounceCount() const { return m_bounceCount; }
    const Vec2d& getImpactSpeed() const { return m_impactSpeed; }
    const Vec2d& getLastSpeed() const { return m_lastSpeed; }
    const vector<ActorRef>& getHitActors() const { return m_hitActors; }

    // The steps of the update, public for the tests.
    void checkHit();
    void updateRotation();
    void collisionManagement();
    void bounce();
    void processEventBlockedByPolyline(const EventBlockedByPolyline& event);

protected:
    const LKF_ThrowableObject_Template* getThrowableTemplate() const;
    // The sibling components, looked up once the actor is active.
    void findSiblings();
    // Plays the bounce sound and broadcasts the noise (needs a sound
    // component).
    void playNoise();

    StickToPolylinePhysComponent* m_physComponent = nullptr;
    HitPhantomDetectorComponent* m_hitDetector = nullptr;
    SoundComponent* m_soundComponent = nullptr;
    AnimLightComponent* m_animComponent = nullptr;

    vector<ActorRef> m_hitActors;
    ActorRef m_thrower;
    bool m_thrown = false;
    i32 m_blockedCount = -1;
    i32 m_bounceCount = 0;
    Vec2d m_impactSpeed = Vec2d(0.0f, 0.0f);
    Vec2d m_lastSpeed = Vec2d(0.0f, 0.0f);
    bool m_blockedRegistered = false;
};

class LKF_ThrowableObject_Template : public LKF_InteractiveGenComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_ThrowableObject_Template, LKF_InteractiveGenComponent_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_ThrowableObject)
    ZOR_DECLARE_SERIALIZE()

public:
    f32 m_reboundSpeedFactor = 0.6f;
    f32 m_reboundForceScaleX = 0.8f;
    f32 m_reboundForceScaleY = 1.0f;
    f32 m_reboundForceMinX = 0.0f;
    f32 m_reboundForceMaxX = 10000.0f;
    f32 m_reboundForceMinY = 60.0f;
    f32 m_reboundForceMaxY = 10000.0f;
};
} // namespace ZOR
