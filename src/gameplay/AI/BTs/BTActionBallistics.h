#pragma once

#include "gameplay/AI/Actions/Ballistics/BallisticFlight.h"
#include "gameplay/AI/BTs/BTNode.h"

// The leaves that fly their actor along a parabola to the position held in a
// blackboard fact (Vec2d, at the actor's depth) in a fixed time, with the
// actor's physics held off during the flight, and consume the fact: once the
// leaf ends or is interrupted the fact is gone. The variants choose the
// parabola (BTActionBallisticsApex, BTActionBallisticsFixedGravity).

namespace ZOR
{
class AnimatedComponent;
class BTActionBallistics_Template;

class BTActionBallistics : public BTAction
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BTActionBallistics, BTAction)
    ZOR_DECLARE_SERIALIZE()

public:
    void init(BehaviorTree* tree, const BTNode_Template* nodeTemplate) override;
    // Exactly one of the duration and the speed is set.
    bool validate(Actor* actor) const override;
    // The target fact is named and on the blackboard.
    bool decide(f32 dt) override;
    void onActivate() override;
    bool update(f32 dt) override;
    // Physics back as it was; the target fact removed and destroyed.
    void onDeactivate() override;

    // ---- new virtual operations, in slot order
    virtual void setupTrajectory() = 0;

    f32 getDuration() const;
    void playAnim();
    // The ballistics cursor: elapsed time over the flight time.
    void updateAnimInputs();

    const BallisticFlight& getFlight() const { return m_flight; }

    // The ballistics cursor animation input.
    static constexpr u32 CursorInputId = 0x6C5F483Fu;

protected:
    const BTActionBallistics_Template* ballisticsTemplate() const;
    // The common start of setupTrajectory; returns the flight time.
    f32 beginTrajectory();

    BallisticFlight m_flight;
    AnimatedComponent* m_animComponent = nullptr;
};

class BTActionBallistics_Template : public BTAction_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BTActionBallistics_Template, BTAction_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    StringID m_targetPosFact = StringID(StringID::InvalidId);
    // Played at activation (none when invalid).
    StringID m_anim = StringID(StringID::InvalidId);
    f32 m_duration = 0.0f;
    f32 m_speed = 0.0f;
};
} // namespace ZOR
