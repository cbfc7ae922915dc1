#pragma once

#include "gameplay/AI/Actions/AIAction.h"
#include "gameplay/AI/Actions/Ballistics/BallisticFlight.h"

// The classic AI actions that fly their actor along a parabola to a target
// point in a fixed time, the actor's physics held off during the flight, and
// set it down exactly on the target. The target comes from EventSetTargetPos
// (at the actor's depth), at any time: a new target during the flight bends
// the rest of it from where the actor is. The variants choose the parabola
// (AIBallisticsApexAction, AIBallisticsFixedGravityAction).

namespace ZOR
{
class AIBallisticsAction_Template;

class AIBallisticsAction : public AIAction
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AIBallisticsAction, AIAction)
    ZOR_DECLARE_SERIALIZE()

public:
    // Also listens for EventSetTargetPos on the actor.
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    void validate(bool& ok) override { (void)ok; }
    // The flight; the landing update finishes the action.
    void update(f32 dt) override;
    void onEvent(Event* event) override;
    // The ballistics cursor: elapsed time over the flight time.
    void updateAnimInputs() override;
    void onActivate() override;
    void onDeactivate() override;

    // ---- new virtual operations, in slot order
    virtual void setupTrajectory() = 0;

    f32 getDuration() const;
    const BallisticFlight& getFlight() const { return m_flight; }

    // The ballistics cursor animation input.
    static constexpr u32 CursorInputId = 0x6C5F483Fu;

protected:
    const AIBallisticsAction_Template* ballisticsTemplate() const;
    // The common start of setupTrajectory; returns the flight time.
    f32 beginTrajectory();

    BallisticFlight m_flight;
};

class AIBallisticsAction_Template : public AIAction_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AIBallisticsAction_Template, AIAction_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    // Ballistics.
    static constexpr u32 DefaultAnimation = 0x2A520761u;

    AIBallisticsAction_Template() { m_animation = StringID(DefaultAnimation); }

    f32 m_duration = 0.0f;
    f32 m_speed = 0.0f;
};
} // namespace ZOR
