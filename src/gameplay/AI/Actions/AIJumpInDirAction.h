#pragma once

#include "gameplay/AI/Actions/AIAction.h"

// The classic AI jump with a set force vector (mirrored for a flipped actor
// when asked): one push at activation; finished on landing (never on the
// first update).

namespace ZOR
{
class AIJumpInDirAction : public AIAction
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AIJumpInDirAction, AIAction)
    ZOR_DECLARE_SERIALIZE()

public:
    void onActivate() override;
    void update(f32 dt) override;

private:
    bool m_firstFrame = false;
};

class AIJumpInDirAction_Template : public AIAction_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AIJumpInDirAction_Template, AIAction_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_AIACTION_TEMPLATE_CREATION(AIJumpInDirAction)

public:
    // Jump.
    static constexpr u32 DefaultAnimation = 0x8D84424Bu;

    AIJumpInDirAction_Template() { m_animation = StringID(DefaultAnimation); }

    Vec2d m_jumpForceVector = Vec2d(0.0f, 0.0f);
    bool m_mirrorWhenFlipped = true;
};
} // namespace ZOR
