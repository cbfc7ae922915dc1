#pragma once

#include "gameplay/AI/BTs/BTActionBallistics.h"

// The ballistic leaf that flies under a set gravity, or the world's gravity
// at the actor, and solves the launch speed for it.

namespace ZOR
{
class BTActionBallisticsFixedGravity_Template;

class BTActionBallisticsFixedGravity : public BTActionBallistics
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BTActionBallisticsFixedGravity, BTActionBallistics)
    ZOR_DECLARE_SERIALIZE()

public:
    // Also: the world's gravity needs a physics component, a set gravity
    // points down.
    bool validate(Actor* actor) const override;
    void setupTrajectory() override;
};

class BTActionBallisticsFixedGravity_Template : public BTActionBallistics_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BTActionBallisticsFixedGravity_Template, BTActionBallistics_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_BTNODE_TEMPLATE_CREATION(BTActionBallisticsFixedGravity)

public:
    bool m_useWorldGravity = false;
    f32 m_gravity = 0.0f;
};
} // namespace ZOR
