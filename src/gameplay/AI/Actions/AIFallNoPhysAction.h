#pragma once

#include "gameplay/AI/Actions/AIAction.h"

#include <cfloat>

// The classic AI fall without physics: straight down the world's y axis,
// accelerating up to a maximum speed, for a set time (endless by default),
// without looking for the ground.

namespace ZOR
{
class AIFallNoPhysAction : public AIAction
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AIFallNoPhysAction, AIAction)
    ZOR_DECLARE_SERIALIZE()

public:
    void validate(bool& ok) override { (void)ok; }
    void onActivate() override;
    void update(f32 dt) override;

    f32 getFallSpeed() const { return m_fallSpeed; }

private:
    f32 m_elapsed = 0.0f;
    f32 m_fallSpeed = 0.0f;
};

class AIFallNoPhysAction_Template : public AIAction_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AIFallNoPhysAction_Template, AIAction_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_AIACTION_TEMPLATE_CREATION(AIFallNoPhysAction)

public:
    // Fall.
    static constexpr u32 DefaultAnimation = 0x05FF3E45u;

    AIFallNoPhysAction_Template() { m_animation = StringID(DefaultAnimation); }

    // The largest float: no limit.
    f32 m_fallDuration = FLT_MAX;
    f32 m_fallAcceleration = 1.0f;
    f32 m_fallMaxSpeed = 1.0f;
};
} // namespace ZOR
