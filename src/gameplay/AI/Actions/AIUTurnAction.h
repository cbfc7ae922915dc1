#pragma once

#include "gameplay/AI/Actions/AIAction.h"

// Plays the U-turn animation and finishes when it has played (without
// animation: on its second update). The animation gets one frame to start
// before the end is looked at. The action does not flip the actor.

namespace ZOR
{
class AIUTurnAction : public AIAction
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AIUTurnAction, AIAction)

public:
    void update(f32 dt) override;
    void onActivate() override;

    bool isFirstFrame() const { return m_firstFrame; }

private:
    bool m_firstFrame = true;
};

class AIUTurnAction_Template : public AIAction_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AIUTurnAction_Template, AIAction_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_AIACTION_TEMPLATE_CREATION(AIUTurnAction)

public:
    AIUTurnAction_Template() { m_animation = StringID(0xC2FA619Du); }
};
} // namespace ZOR
