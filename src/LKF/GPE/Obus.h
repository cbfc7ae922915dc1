#pragma once

#include "core/math/AABB.h"
#include "core/math/Vec2d.h"
#include "core/object/ObjectRef.h"
#include "engine/actors/ActorComponent.h"

// A falling shell. Its presence frightens the dog; every frame it checks
// whether its shadow falls on the main active player and, when it does, adds
// itself to that player's shell-shadow list (the player darkens under it and
// empties the list after each use).

namespace ZOR
{
class Actor;

class LKF_Obus : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_Obus, ActorComponent)

public:
    // Depth distance within which the shadow reaches the player.
    static constexpr f32 ShadowDepthRange = 0.5f;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    // Every frame: checkForShadowOnPlayer.
    void Update(f32 dt) override;

    // The shadow box: the shell's detector box (local to the actor) moved by
    // the shadow offset, at the actor's position.
    AABB getShadowBox() const;
    // Whether the shadow falls on a player of that box and depth.
    bool isShadowOver(const AABB& playerBox, f32 playerDepth) const;
    // Adds the shell to the main active player's shell-shadow list when its
    // shadow falls on the player's box.
    void checkForShadowOnPlayer();
    void setDetectorBox(const AABB& localBox) { m_detectorBox = localBox; }
    const Vec2d& getShadowOffset() const { return m_shadowOffset; }
    void setShadowOffset(const Vec2d& offset) { m_shadowOffset = offset; }

    // Launching: the speed is written before the launch; a launch along an
    // angle keeps that angle and speed, a launch at a target aims at the
    // target's position (no target: nothing is aimed). Each launch counts.
    f32 getSpeed() const { return m_speed; }
    void setSpeed(f32 speed) { m_speed = speed; }
    void launch(f32 angle, f32 speed);
    void launch(const Actor* target);
    f32 getLaunchAngle() const { return m_launchAngle; }
    const ActorRef& getLaunchTarget() const { return m_launchTarget; }
    u32 getLaunchCount() const { return m_launchCount; }
    // The actor that fired the shell (both references of the shell).
    void setShooters(const ActorRef& shooter)
    {
        m_shooter = shooter;
        m_hitSender = shooter;
    }
    const ActorRef& getShooter() const { return m_shooter; }

private:
    AABB m_detectorBox;
    Vec2d m_shadowOffset = Vec2d(0.0f, 0.0f);
    f32 m_speed = 0.0f;
    f32 m_launchAngle = 0.0f;
    ActorRef m_launchTarget;
    u32 m_launchCount = 0;
    ActorRef m_shooter;
    ActorRef m_hitSender;
};

class LKF_Obus_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_Obus_Template, ActorComponent_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_Obus)
};
} // namespace ZOR
