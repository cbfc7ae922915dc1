#pragma once

#include "gameplay/AI/BTs/BTActionJumpToTarget.h"

// The jump to a target that waits until the target is within range and
// stood still for an update, then jumps like BTActionJumpToTarget. A target
// level with or below the actor is in range within range horizontally; a
// target above it within range in 3D.

namespace ZOR
{
class BTActionJumpToTargetInRange_Template;
class BTActionJumpToTargetInRange : public BTActionJumpToTarget
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BTActionJumpToTargetInRange, BTActionJumpToTarget)
    ZOR_DECLARE_SERIALIZE()

public:
    enum RangeState : u32
    {
        RangeState_Waiting = 0,
        RangeState_Jumping = 1,
    };

    void init(BehaviorTree* tree, const BTNode_Template* nodeTemplate) override;
    void onActivate() override;
    bool update(f32 dt) override;

    // Whether the target (read again; the argument is not used) is in
    // range.
    bool targetInRange(const Vec3d& unused) const;
    u32 getRangeState() const { return m_rangeState; }

private:
    f32 m_rangeSq = 0.0f;
    u32 m_rangeState = RangeState_Waiting;
};

class BTActionJumpToTargetInRange_Template : public BTActionJumpToTarget_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BTActionJumpToTargetInRange_Template, BTActionJumpToTarget_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_BTNODE_TEMPLATE_CREATION(BTActionJumpToTargetInRange)

public:
    f32 m_range = 3.0f;
};
} // namespace ZOR
