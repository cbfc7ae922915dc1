#pragma once

#include "core/string/String8.h"
#include "gameplay/AI/BTs/BTDecider.h"

// Runs its children while one fact compares true with the template's value:
// numbers by the operator (1 >, 2 >=, 3 =, 4 <=, 5 <: fact op value),
// other types for equality.

namespace ZOR
{
class BTDeciderFactCompare_Template : public BTDecider_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BTDeciderFactCompare_Template, BTDecider_Template)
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
    u32 m_type = 0;
    // BTFactCompareOp.
    u32 m_operator = 0;
};

class BTDeciderFactCompare : public BTDecider
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BTDeciderFactCompare, BTDecider)
    ZOR_DECLARE_SERIALIZE()

public:
    bool validate(Actor* actor) const override;
    bool decide(f32 dt) override;

private:
    const BTDeciderFactCompare_Template* ownTemplate() const { return getTemplateAs<BTDeciderFactCompare_Template>(); }
};
} // namespace ZOR
