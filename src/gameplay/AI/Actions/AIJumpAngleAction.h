#pragma once

#include "gameplay/AI/Actions/AIAction.h"

// The classic AI jump along a fixed angle: one push of the set force at
// m_jumpAngle from the world's up axis at activation; finished on landing
// (never on the first update).

namespace ZOR
{
class AIJumpAngleAction : public AIAction
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AIJumpAngleAction, AIAction)
    ZOR_DECLARE_SERIALIZE()

public:
    void validate(bool& ok) override { (void)ok; }
    void onActivate() override;
    void update(f32 dt) override;

    // Radians from the world's up axis; set by the owner.
    f32 m_jumpAngle = 0.0f;

private:
    bool m_firstFrame = false;
};

class AIJumpAngleAction_Template : public AIAction_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AIJumpAngleAction_Template, AIAction_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_AIACTION_TEMPLATE_CREATION(AIJumpAngleAction)

public:
    // Jump.
    static constexpr u32 DefaultAnimation = 0x8D84424Bu;

    AIJumpAngleAction_Template() { m_animation = StringID(DefaultAnimation); }

    f32 m_jumpForce = 0.0f;
};
} // namespace ZOR
