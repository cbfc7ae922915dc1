#pragma once

#include "gameplay/AI/Actions/AIAction.h"

// The classic AI jump against gravity: one push at activation, then air
// control across gravity towards the side the actor faces, stronger the
// slower it goes (and full when it moves against its facing); finished on
// landing. The first update never finishes it: the actor is still on the
// ground in that frame.

namespace ZOR
{
class AIJumpAction : public AIAction
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AIJumpAction, AIAction)
    ZOR_DECLARE_SERIALIZE()

public:
    void validate(bool& ok) override { (void)ok; }
    void onActivate() override;
    void update(f32 dt) override;

    // The air-control force for a speed v across gravity direction g, the
    // actor looking along look; 0 when air control is off.
    f32 getAirControlForce(const Vec2d& look, const Vec2d& g, const Vec2d& v) const;

private:
    bool m_firstFrame = false;
};

class AIJumpAction_Template : public AIAction_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AIJumpAction_Template, AIAction_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_AIACTION_TEMPLATE_CREATION(AIJumpAction)

public:
    AIJumpAction_Template() { m_animation = StringID(DefaultAnimation); }

    // Jump.
    static constexpr u32 DefaultAnimation = 0x8D84424Bu;

    f32 m_jumpForce = 500.0f;
    f32 m_airControlMinSpeed = 0.0f;
    f32 m_airControlMaxSpeed = 0.0f;
    f32 m_airForceAtMaxSpeed = 0.0f;
    f32 m_airForceAtMinSpeed = 0.0f;
};
} // namespace ZOR
