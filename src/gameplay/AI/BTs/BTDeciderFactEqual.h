#pragma once

#include "core/string/String8.h"
#include "gameplay/AI/BTs/BTDecider.h"

// Runs its children while one fact equals the template's value; numbers may
// instead pass when greater or equal, or less or equal.

namespace ZOR
{
class BTDeciderFactEqual_Template : public BTDecider_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BTDeciderFactEqual_Template, BTDecider_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    BTNode* createBTNode() const override;
    u32 getBTNodeClassName() const override;
    // Logs settings that can never work (the node then does nothing).
    bool onTemplateLoaded(bool hotReload, const BehaviorTree_Template* treeTemplate,
                          const Actor_Template* actorTemplate) override;

    // The comparison the flags select (BTFactCompareOp).
    u32 comparison() const;

    StringID m_fact;
    String8 m_value;
    // Fact type code (BTFactType).
    u32 m_type = 0;
    // Cooked as 4-byte values of which only the lowest byte is the flag.
    bool m_greaterOrEqual = false;
    bool m_lessOrEqual = false;
};

class BTDeciderFactEqual : public BTDecider
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BTDeciderFactEqual, BTDecider)
    ZOR_DECLARE_SERIALIZE()

public:
    bool validate(Actor* actor) const override;
    bool decide(f32 dt) override;

private:
    const BTDeciderFactEqual_Template* ownTemplate() const { return getTemplateAs<BTDeciderFactEqual_Template>(); }
};
} // namespace ZOR
