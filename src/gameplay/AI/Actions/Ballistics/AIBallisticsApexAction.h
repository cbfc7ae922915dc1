#pragma once

#include "gameplay/AI/Actions/Ballistics/AIBallisticsAction.h"

// The ballistic action whose target is the top of its curve: the vertical
// speed is zero on arrival.

namespace ZOR
{
class AIBallisticsApexAction : public AIBallisticsAction
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AIBallisticsApexAction, AIBallisticsAction)
    ZOR_DECLARE_SERIALIZE()

public:
    void setupTrajectory() override;
};

class AIBallisticsApexAction_Template : public AIBallisticsAction_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AIBallisticsApexAction_Template, AIBallisticsAction_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_AIACTION_TEMPLATE_CREATION(AIBallisticsApexAction)
};
} // namespace ZOR
