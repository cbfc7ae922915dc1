#pragma once

#include "gameplay/AI/Actions/AIAction.h"

// The classic AI action that starts an effect of the actor's effect
// controller and finishes once it has stopped playing (an effect that did
// not start keeps it running).

namespace ZOR
{
class AIPlayFXAction : public AIAction
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AIPlayFXAction, AIAction)
    ZOR_DECLARE_SERIALIZE()

public:
    void onActivate() override;
    void update(f32 dt) override;

    u32 getHandle() const { return m_handle; }

private:
    u32 m_handle = 0xFFFFFFFFu;
};

class AIPlayFXAction_Template : public AIAction_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AIPlayFXAction_Template, AIAction_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_AIACTION_TEMPLATE_CREATION(AIPlayFXAction)

public:
    StringID m_fxName = StringID(StringID::InvalidId);
};
} // namespace ZOR
