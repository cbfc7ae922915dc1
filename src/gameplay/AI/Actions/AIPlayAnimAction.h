#pragma once

#include "gameplay/AI/Actions/AIAction.h"

// The classic AI action that plays its animation and finishes when a
// non-looping animation has played out (a looping one runs until the
// behaviour leaves it or its end marker).

namespace ZOR
{
class AIPlayAnimAction : public AIAction
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AIPlayAnimAction, AIAction)
    ZOR_DECLARE_SERIALIZE()

public:
    void update(f32 dt) override;
};

class AIPlayAnimAction_Template : public AIAction_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AIPlayAnimAction_Template, AIAction_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_AIACTION_TEMPLATE_CREATION(AIPlayAnimAction)
};
} // namespace ZOR
