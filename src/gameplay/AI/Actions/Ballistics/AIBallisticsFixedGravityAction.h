#pragma once

#include "gameplay/AI/Actions/Ballistics/AIBallisticsAction.h"

// The ballistic action that flies under a set gravity, or the world's
// gravity at the actor, and solves the launch speed for it.

namespace ZOR
{
class AIBallisticsFixedGravityAction : public AIBallisticsAction
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AIBallisticsFixedGravityAction, AIBallisticsAction)
    ZOR_DECLARE_SERIALIZE()

public:
    void setupTrajectory() override;
};

class AIBallisticsFixedGravityAction_Template : public AIBallisticsAction_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AIBallisticsFixedGravityAction_Template, AIBallisticsAction_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_AIACTION_TEMPLATE_CREATION(AIBallisticsFixedGravityAction)

public:
    bool m_useWorldGravity = false;
    f32 m_gravity = 0.0f;
};
} // namespace ZOR
