#pragma once

#include "gameplay/AI/Actions/AIAction.h"

// The classic AI action that pauses its actor (its running flag cleared);
// it never finishes, the paused actor no longer updates its AI.

namespace ZOR
{
class AIDisableAction : public AIAction
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AIDisableAction, AIAction)
    ZOR_DECLARE_SERIALIZE()

public:
    void onActivate() override;
};

class AIDisableAction_Template : public AIAction_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AIDisableAction_Template, AIAction_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_AIACTION_TEMPLATE_CREATION(AIDisableAction)
};
} // namespace ZOR
