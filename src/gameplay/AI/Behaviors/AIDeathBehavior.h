#pragma once

#include "gameplay/AI/Behaviors/AIPlayActionsBehavior.h"

// Plays its actions like AIPlayActionsBehavior; on activation it may take
// the actor's physics off or clear its weight, and after its last action it
// may pause the AI, stop the actor's updates, or destroy a spawned actor
// (an actor placed in its scene's data only stops updating).

namespace ZOR
{
class AIDeathBehavior : public AIPlayActionsBehavior
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AIDeathBehavior, AIPlayActionsBehavior)

public:
    void onActivate() override;
    void onActionFinished() override;
};

class AIDeathBehavior_Template : public AIPlayActionsBehavior_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AIDeathBehavior_Template, AIPlayActionsBehavior_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_AIBEHAVIOR_TEMPLATE_CREATION(AIDeathBehavior)

public:
    bool m_pauseAIAtEnd = false;
    bool m_pauseActorAtEnd = true;
    bool m_destroyActorAtEnd = false;
    bool m_disablePhysics = false;
    bool m_clearWeight = false;
};
} // namespace ZOR
