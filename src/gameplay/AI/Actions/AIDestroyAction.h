#pragma once

#include "gameplay/AI/Actions/AIAction.h"

// The classic AI action that removes its actor: a spawned actor is
// destroyed, one placed in the level is paused. It may first wait for the
// actor's effects to stop playing, at most 5 seconds.

namespace ZOR
{
class AIDestroyAction : public AIAction
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AIDestroyAction, AIAction)
    ZOR_DECLARE_SERIALIZE()

public:
    void onActivate() override;
    void update(f32 dt) override;

    // Time the action still waits for effects.
    static constexpr f32 EffectsTimeOut = 5.0f;

private:
    void destroyActor();

    bool m_ready = false;
    f32 m_timeOut = 0.0f;
};

class AIDestroyAction_Template : public AIAction_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AIDestroyAction_Template, AIAction_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_AIACTION_TEMPLATE_CREATION(AIDestroyAction)

public:
    bool m_waitForFx = false;
};
} // namespace ZOR
