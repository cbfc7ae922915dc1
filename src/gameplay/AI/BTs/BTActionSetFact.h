#pragma once

#include "core/string/String8.h"
#include "gameplay/AI/BTs/BTNode.h"

// Writes one fact, read from the template's value text by its type code,
// when activated.

namespace ZOR
{
class BTActionSetFact_Template : public BTAction_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BTActionSetFact_Template, BTAction_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    BTNode* createBTNode() const override;
    u32 getBTNodeClassName() const override;
    // Logs settings that can never work (the node then does nothing).
    bool onTemplateLoaded(bool hotReload, const BehaviorTree_Template* treeTemplate,
                          const Actor_Template* actorTemplate) override;

    StringID m_fact;
    String8 m_value;
    // Fact type code (BTFactType).
    u32 m_type = 5;
};

class BTActionSetFact : public BTAction
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BTActionSetFact, BTAction)
    ZOR_DECLARE_SERIALIZE()

public:
    bool validate(Actor* actor) const override;
    void onActivate() override;
    // Finished at once: the edit is made on activation.
    bool update(f32 dt) override;

private:
    const BTActionSetFact_Template* ownTemplate() const { return getTemplateAs<BTActionSetFact_Template>(); }
};
} // namespace ZOR
