#pragma once

#include "core/object/ObjectRef.h"
#include "gameplay/AI/BTs/BTDecider.h"

// Runs its children while the distance from the actor to a target actor
// compares true with a set distance (1 >, 2 >=, 3 =, 4 <=, 5 <). A target
// that is gone answers false.

namespace ZOR
{
class BTDeciderDistance_Template : public BTDecider_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BTDeciderDistance_Template, BTDecider_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    BTNode* createBTNode() const override;
    u32 getBTNodeClassName() const override;
    // Logs settings that can never work (the node then does nothing).
    bool onTemplateLoaded(bool hotReload, const BehaviorTree_Template* treeTemplate,
                          const Actor_Template* actorTemplate) override;

    ObjectRef m_target;
    f32 m_distance = 0.0f;
    // BTFactCompareOp.
    u32 m_comparison = 0;
};

class BTDeciderDistance : public BTDecider
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BTDeciderDistance, BTDecider)
    ZOR_DECLARE_SERIALIZE()

public:
    bool validate(Actor* actor) const override;
    bool decide(f32 dt) override;

private:
    const BTDeciderDistance_Template* ownTemplate() const { return getTemplateAs<BTDeciderDistance_Template>(); }
};
} // namespace ZOR
