#pragma once

#include "core/math/Vec3d.h"
#include "core/object/ObjectRef.h"
#include "gameplay/AI/Actions/AIAction.h"

// The classic AI hop to another depth layer: a cubic Bezier curve in 3D from
// the actor, lifted along the world's up axis, onto a target actor (at the
// depth of its layer) or the last target kept, at a set hop speed, with the
// stick physics off. It finishes once its time has run out; a hop whose
// target is gone asks its AI component to end the behaviour. A hop without
// time (no speed, or a target where it starts) lands at once.

namespace ZOR
{
class AIBounceToLayerAction : public AIAction
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AIBounceToLayerAction, AIAction)
    ZOR_DECLARE_SERIALIZE()

public:
    void validate(bool& ok) override { (void)ok; }
    void update(f32 dt) override;
    void onActivate() override;
    void onDeactivate() override;

    f32 getDuration() const { return m_duration; }
    const Vec3d& getTargetPosition() const { return m_targetPosition; }

    // Set by the owner.
    ActorRef m_targetActor;
    f32 m_hopSpeed = 7.0f;
    f32 m_midHeight = 3.0f;
    f32 m_targetHeight = 3.0f;
    Vec2d m_targetOffset = Vec2d(0.0f, 0.0f);

private:
    // The target actor's place when it is there; the last one otherwise.
    void refreshTarget();

    Vec3d m_startPos = Vec3d::Zero();
    f32 m_duration = 0.0f;
    f32 m_elapsed = 0.0f;
    Vec2d m_prevPos = Vec2d::Zero();
    Vec3d m_targetPosition = Vec3d::Zero();
};

class AIBounceToLayerAction_Template : public AIAction_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AIBounceToLayerAction_Template, AIAction_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_AIACTION_TEMPLATE_CREATION(AIBounceToLayerAction)

public:
    // Bounce.
    static constexpr u32 DefaultAnimation = 0x19244CF4u;

    AIBounceToLayerAction_Template() { m_animation = StringID(DefaultAnimation); }
};
} // namespace ZOR
