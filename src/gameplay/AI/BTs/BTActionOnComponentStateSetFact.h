#pragma once

#include "gameplay/AI/BTs/BTNode.h"

// Asks one of the actor's components (by its position in the actor's list)
// whether it is in a custom state and writes the answer into the bool fact
// m_fact. Finished after its first update.

namespace ZOR
{
class BTActionOnComponentStateSetFact_Template : public BTAction_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BTActionOnComponentStateSetFact_Template, BTAction_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    BTNode* createBTNode() const override;
    u32 getBTNodeClassName() const override;

    StringID m_fact;
    u32 m_componentIndex = 0xFFFFFFFFu;
    u32 m_stateIndex = 0;
};

class BTActionOnComponentStateSetFact : public BTAction
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BTActionOnComponentStateSetFact, BTAction)
    ZOR_DECLARE_SERIALIZE()

public:
    bool validate(Actor* actor) const override;
    // Asks and writes.
    bool update(f32 dt) override;

private:
    const BTActionOnComponentStateSetFact_Template* ownTemplate() const
    {
        return getTemplateAs<BTActionOnComponentStateSetFact_Template>();
    }
};
} // namespace ZOR
