#pragma once

#include "gameplay/AI/BTs/BTActionBallistics.h"

// The ballistic leaf whose target is the top of its curve: the vertical
// speed is zero on arrival.

namespace ZOR
{
class BTActionBallisticsApex : public BTActionBallistics
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BTActionBallisticsApex, BTActionBallistics)
    ZOR_DECLARE_SERIALIZE()

public:
    void setupTrajectory() override;
};

class BTActionBallisticsApex_Template : public BTActionBallistics_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BTActionBallisticsApex_Template, BTActionBallistics_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_BTNODE_TEMPLATE_CREATION(BTActionBallisticsApex)
};
} // namespace ZOR
