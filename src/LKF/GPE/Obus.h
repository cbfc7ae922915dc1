#pragma once

#include "core/math/AABB.h"
#include "core/math/Vec2d.h"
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

private:
    AABB m_detectorBox;
    Vec2d m_shadowOffset = Vec2d(0.0f, 0.0f);
};

class LKF_Obus_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_Obus_Template, ActorComponent_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_Obus)
};
} // namespace ZOR
