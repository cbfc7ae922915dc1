#pragma once

#include "gameplay/AI/BTs/BTNode.h"

// Copies one fact, with its type, under another name when activated.

namespace ZOR
{
class BTActionCopyFact_Template : public BTAction_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BTActionCopyFact_Template, BTAction_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    BTNode* createBTNode() const override;
    u32 getBTNodeClassName() const override;

    StringID m_sourceFact;
    StringID m_destFact;
};

class BTActionCopyFact : public BTAction
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BTActionCopyFact, BTAction)
    ZOR_DECLARE_SERIALIZE()

public:
    bool validate(Actor* actor) const override;
    void onActivate() override;
    // Finished at once: the edit is made on activation.
    bool update(f32 dt) override;

private:
    const BTActionCopyFact_Template* ownTemplate() const { return getTemplateAs<BTActionCopyFact_Template>(); }
};
} // namespace ZOR
