#pragma once

#include "core/math/Angle.h"
#include "gameplay/AI/Actions/AIAction.h"

// Walks along the ground the actor stands on, one way (m_backward: against
// the ground direction). Each actor walks with its own force and speed,
// drawn once at load within the template's spread. The force ramps up from
// the start multiplier, fades as the speed nears the walking speed, scales
// with the ground's grip and falls off on steep slopes; in the air the walk
// pushes nothing and restarts its ramp on landing. A timed walk (both
// duration bounds set) finishes after a duration drawn between them; any
// other walk runs until its behaviour ends it.
//
// Readable form: {"class": "AIWalkInDirAction_Template", "walkForce": 500,
//   "walkSpeed": 5.43, "minDuration": -1, "maxDuration": -1,
//   "flipToDirection": false, ...} after the action base's fields.

namespace ZOR
{
class AIWalkInDirAction_Template;

class AIWalkInDirAction : public AIAction
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AIWalkInDirAction, AIAction)

public:
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    void update(f32 dt) override;
    void onActivate() override;
    void onDeactivate() override;

    bool m_backward = false;

    f32 getWalkForce() const { return m_walkForce; }
    f32 getWalkSpeed() const { return m_walkSpeed; }
    f32 getDuration() const { return m_duration; }
    f32 getMoveMultiplier() const { return m_moveMultiplier; }

private:
    f32 m_rampTimer = 0.0f;
    f32 m_moveMultiplier = 1.0f;
    f32 m_walkForce = 1.0f;
    f32 m_walkSpeed = 1.0f;
    f32 m_duration = -1.0f;
    f32 m_elapsed = 0.0f;
};

class AIWalkInDirAction_Template : public AIAction_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AIWalkInDirAction_Template, AIAction_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_AIACTION_TEMPLATE_CREATION(AIWalkInDirAction)

public:
    AIWalkInDirAction_Template() { m_animation = StringID(0xAF54ED04u); }

    // A walk is timed only when neither bound is -1.
    bool isTimed() const { return m_minDuration != -1.0f && m_maxDuration != -1.0f; }

    f32 m_walkForce = 500.0f;
    f32 m_walkForceRandomFactor = 0.1f;
    f32 m_walkSpeed = 5.43f;
    f32 m_walkSpeedRandomFactor = 0.1f;
    Angle m_efficiencyMinSlope = Angle(0.7853982f);
    Angle m_efficiencyMaxSlope = Angle(1.1693705f);
    f32 m_efficiencyAtMinSlope = 1.0f;
    f32 m_efficiencyAtMaxSlope = 0.0f;
    f32 m_moveMultiplierStart = 0.0f;
    f32 m_moveMultiplierEnd = 1.0f;
    f32 m_moveMultiplierRampTime = 0.5f;
    f32 m_animRateReferenceSpeed = 0.0f;
    f32 m_minDuration = -1.0f;
    f32 m_maxDuration = -1.0f;
    bool m_flipToDirection = false;
    bool m_useSlopeEfficiency = true;
};
} // namespace ZOR
