#pragma once

#include "core/container/vector.h"
#include "gameplay/AI/BTs/BTDecider.h"

// Runs its children while every required fact exists and no forbidden fact
// does, whatever their types.

namespace ZOR
{
class BTDeciderHasFact_Template : public BTDecider_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BTDeciderHasFact_Template, BTDecider_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    BTNode* createBTNode() const override;
    u32 getBTNodeClassName() const override;

    vector<StringID> m_requiredFacts;
    vector<StringID> m_forbiddenFacts;
};

class BTDeciderHasFact : public BTDecider
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BTDeciderHasFact, BTDecider)
    ZOR_DECLARE_SERIALIZE()

public:
    bool validate(Actor* actor) const override;
    bool decide(f32 dt) override;

private:
    const BTDeciderHasFact_Template* ownTemplate() const { return getTemplateAs<BTDeciderHasFact_Template>(); }
};
} // namespace ZOR
