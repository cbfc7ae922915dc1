#pragma once

#include "core/math/Vec3d.h"
#include "core/object/ObjectRef.h"
#include "gameplay/AI/Actions/AIAction.h"

// The classic AI scripted jump to a target: a cubic Bezier curve in 3D from
// where the actor stands, over a height, onto the target (a target actor,
// tracked while it moves, else a target position), in a set time, with the
// physics off; the physics carries on with the curve's last speed when it is
// back. A jump without time lands at once.

namespace ZOR
{
class AIJumpToTargetAction : public AIAction
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AIJumpToTargetAction, AIAction)
    ZOR_DECLARE_SERIALIZE()

public:
    void onActivate() override;
    void onDeactivate() override;
    void update(f32 dt) override;

    // The curve's point at the elapsed time.
    Vec3d getTargetPos() const;
    f32 getElapsed() const { return m_elapsed; }

    // The target: an actor when set and present, else the position.
    ActorRef m_targetActor;
    Vec3d m_targetPosition = Vec3d::Zero();

private:
    f32 m_elapsed = 0.0f;
    Vec3d m_startPos = Vec3d::Zero();
    Vec2d m_prevPos = Vec2d::Zero();
};

class AIJumpToTargetAction_Template : public AIAction_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AIJumpToTargetAction_Template, AIAction_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_AIACTION_TEMPLATE_CREATION(AIJumpToTargetAction)

public:
    // Jump.
    static constexpr u32 DefaultAnimation = 0x8D84424Bu;

    AIJumpToTargetAction_Template() { m_animation = StringID(DefaultAnimation); }

    f32 m_jumpDuration = 1.0f;
    f32 m_jumpHeight = 2.0f;
    f32 m_landingHeight = 1.0f;
};
} // namespace ZOR
