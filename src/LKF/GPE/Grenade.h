#pragma once

#include "LKF/GPE/ThrowableObject.h"
#include "core/math/Vec3d.h"

// A throwable with a fuse. The fuse lights when the grenade is thrown, when
// it becomes active or on a harmless hit; while it burns the grenade steps
// through three warning animations and broadcasts a fear event once, and
// when the fuse has burnt its duration it explodes: every actor in its hit
// detector but the last hitter receives an explosion hit, the explosion
// effect plays, its dig shape carves the ground, the pad rumbles and the
// camera shakes. The actor removes itself once as much time again has passed.
// A script can also launch it along a ballistic arc to the sender of the
// launch event. A player's hit kicks it; other hits make it explode.

namespace ZOR
{
class Event;
class LKF_EventHit;
class LKF_Grenade_Template;

class LKF_Grenade : public LKF_ThrowableObject
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_Grenade, LKF_ThrowableObject)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr u32 k_fuseBone = 0x8E91007Eu;
    static constexpr u32 k_animWarning1 = 0x519E3722u;
    static constexpr u32 k_animWarning2 = 0x74A1ADBAu;
    static constexpr u32 k_animWarning3 = 0x756D9FDDu;
    static constexpr u32 k_animExplosion = 0x1F247F4Cu;
    static constexpr u32 k_launchEvent = 0xDB1FF416u;
    // A scripted launch hands the grenade back to physics this close to
    // its end.
    static constexpr f32 k_launchHandOver = 0.1f;

    LKF_Grenade();

    void Update(f32 dt) override;
    void onBecomeActive() override;
    void onStartDestroy(bool hotReload) override;
    void onEvent(Event* event) override;
    void startThrow() override;
    void EndRebound() override;
    // Aims the grenade of a manned weapon: physics stays off while guided.
    // An origin whose three components are the largest finite float means
    // the actor's own position.
    virtual void SetTarget(const Vec3d& target, const Vec3d& origin);

    // Lights the fuse when it is not lit.
    void lightFuse();
    void explode();

    // What the dog and the characters read.
    f32 getFuseTime() const { return m_fuseTimer; }
    void setFuseTime(f32 seconds) { m_fuseTimer = seconds; }
    f32 getFuseLimit() const { return m_fuseDuration; }
    void setFuseLimit(f32 seconds) { m_fuseDuration = seconds; }
    bool isArmed() const { return m_fuseTimer > 0.0f && m_fuseTimer < m_fuseDuration; }
    // A scripted launch is running.
    bool isLaunched() const { return m_launched; }
    void setLaunched(bool launched) { m_launched = launched; }
    bool hasExploded() const { return m_exploded; }
    void setExploded(bool exploded) { m_exploded = exploded; }
    // Within this distance non-player characters react (the template's
    // unless set here).
    f32 getAlertRadius() const;
    void setAlertRadius(f32 radius) { m_alertRadiusOverride = radius; }
    bool getStartArmed() const { return m_lightFuseOnActivation; }
    void setStartArmed(bool armed) { m_lightFuseOnActivation = armed; }
    bool isFearSent() const { return m_fearSent; }
    bool isGuided() const { return m_guided; }
    const Vec3d& getGuideTarget() const { return m_target; }
    const Vec3d& getGuideOrigin() const { return m_origin; }
    f32 getLaunchTimer() const { return m_launchTimer; }
    const Vec2d& getLaunchSpeed() const { return m_launchSpeed; }
    const ActorRef& getLastHitter() const { return m_lastHitter; }
    u32 getFuseFxHandle() const { return m_fuseFxHandle; }

    // Instance data (public for tests and tools).
    f32 m_fuseDuration = 4.0f;
    bool m_lightFuseOnActivation = false;
    bool m_lightFuseOnThrow = true;
    bool m_explodeAtLaunchEnd = false;
    f32 m_reserved5 = 0.5f;
    f32 m_reserved6 = 0.4f;
    f32 m_launchSpinSpeed = 10.0f;
    f32 m_reserved8 = 9.0f;
    f32 m_reserved9 = 4.0f;
    f32 m_reserved10 = 0.5f;
    f32 m_reserved11 = 1.5f;
    f32 m_reserved12 = 3.0f;
    f32 m_reserved13 = 0.6545f;
    f32 m_reserved14 = 1.3090f;
    f32 m_warning3Time = 2.0f;
    f32 m_warning2Time = 1.0f;
    f32 m_warning1Time = 0.0f;
    f32 m_fearTime = 2.0f;
    StringID m_fuseFx;
    f32 m_launchDuration = 1.3f;
    Vec2d m_launchGravity = Vec2d(0.0f, -30.0f);
    u32 m_cameraShake = 0;

private:
    const LKF_Grenade_Template* getGrenadeTemplate() const;
    void onHit(const LKF_EventHit& hit);
    void startLaunch(const Event& event, bool lightsFuse);
    void updateFeedback(f32 t);
    void startGrenadeFx();
    void endGrenadeFx();
    void sendDigEnable(bool enable, f32 value);

    f32 m_fuseTimer = -1.0f;
    bool m_fearSent = false;
    bool m_exploded = false;
    u32 m_fuseFxHandle = 0xFFFFFFFFu;
    ActorRef m_lastHitter;
    f32 m_launchTimer = -1.0f;
    Vec2d m_launchSpeed = Vec2d(0.0f, 0.0f);
    bool m_launchLightsFuse = false;
    bool m_guided = false;
    bool m_launched = false;
    Vec3d m_target = Vec3d(0.0f, 0.0f, 0.0f);
    Vec3d m_origin = Vec3d(0.0f, 0.0f, 0.0f);
    f32 m_alertRadiusOverride = -1.0f;
    bool m_hitRegistered = false;
};

class LKF_Grenade_Template : public LKF_ThrowableObject_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_Grenade_Template, LKF_ThrowableObject_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_Grenade)
    ZOR_DECLARE_SERIALIZE()

public:
    f32 m_alertRadius = 7.0f;
    u32 m_cameraShake = 2;
};
} // namespace ZOR
