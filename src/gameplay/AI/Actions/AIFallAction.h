#pragma once

#include "gameplay/AI/Actions/AIAction.h"

// The classic AI fall: plays the fall animation and finishes on landing.

namespace ZOR
{
class AIFallAction : public AIAction
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AIFallAction, AIAction)
    ZOR_DECLARE_SERIALIZE()

public:
    void validate(bool& ok) override { (void)ok; }
    void update(f32 dt) override;
};

class AIFallAction_Template : public AIAction_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AIFallAction_Template, AIAction_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_AIACTION_TEMPLATE_CREATION(AIFallAction)

public:
    // Fall.
    static constexpr u32 DefaultAnimation = 0x05FF3E45u;

    AIFallAction_Template() { m_animation = StringID(DefaultAnimation); }
};
} // namespace ZOR
