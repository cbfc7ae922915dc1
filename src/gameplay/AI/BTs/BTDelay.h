#pragma once

#include "gameplay/AI/BTs/BTNode.h"

// A leaf that waits: on activation it draws a time between m_minTime and
// m_maxTime from the shared generator and runs until that much frame time
// has passed. A drawn time of 0 or less finishes on the first update; a
// delay that is never activated (at the root) finishes at once.

namespace ZOR
{
class BTDelay : public BTNode
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BTDelay, BTNode)
    ZOR_DECLARE_SERIALIZE()

public:
    bool update(f32 dt) override;
    void onActivate() override;

    f32 getRemainingTime() const { return m_remainingTime; }

private:
    f32 m_remainingTime = 0.0f;
};

class BTDelay_Template : public BTNode_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BTDelay_Template, BTNode_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_BTNODE_TEMPLATE_CREATION(BTDelay)

public:
    f32 m_minTime = 1.0f;
    f32 m_maxTime = 2.0f;
};

// A time between minTime and maxTime from the shared generator (one draw).
f32 drawBTTime(f32 minTime, f32 maxTime);
} // namespace ZOR
