#pragma once

#include "gameplay/AI/BTs/BTNode.h"

// Removes one fact when activated.

namespace ZOR
{
class BTActionRemoveFact_Template : public BTAction_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BTActionRemoveFact_Template, BTAction_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    BTNode* createBTNode() const override;
    u32 getBTNodeClassName() const override;

    StringID m_fact;
};

class BTActionRemoveFact : public BTAction
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BTActionRemoveFact, BTAction)
    ZOR_DECLARE_SERIALIZE()

public:
    bool validate(Actor* actor) const override;
    void onActivate() override;
    // Finished at once: the edit is made on activation.
    bool update(f32 dt) override;

private:
    const BTActionRemoveFact_Template* ownTemplate() const { return getTemplateAs<BTActionRemoveFact_Template>(); }
};
} // namespace ZOR
