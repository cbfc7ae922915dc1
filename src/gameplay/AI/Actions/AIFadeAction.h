#pragma once

#include "gameplay/AI/Actions/AIAction.h"

// The classic AI fade: asks the actor's graphics to fade in or out over a
// duration and finishes once that time has passed.

namespace ZOR
{
class AIFadeAction : public AIAction
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AIFadeAction, AIAction)
    ZOR_DECLARE_SERIALIZE()

public:
    void onActivate() override;
    void update(f32 dt) override;

private:
    f32 m_elapsed = 0.0f;
};

class AIFadeAction_Template : public AIAction_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AIFadeAction_Template, AIAction_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_AIACTION_TEMPLATE_CREATION(AIFadeAction)

public:
    bool m_fadeIn = false;
    f32 m_fadeDuration = 1.0f;
};
} // namespace ZOR
