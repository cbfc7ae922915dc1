#pragma once

#include "gameplay/AI/BTs/BTDecider.h"

// Runs its children while the actor named by an object-reference fact, or
// the actors it links to, are alive (or, with m_expectDead, dead): at least
// one of them, or with m_all every one.

namespace ZOR
{
class BTDeciderHasActorsAlive_Template : public BTDecider_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BTDeciderHasActorsAlive_Template, BTDecider_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    BTNode* createBTNode() const override;
    u32 getBTNodeClassName() const override;

    bool m_expectDead = false;
    bool m_all = false;
    StringID m_actorFact;
};

class BTDeciderHasActorsAlive : public BTDecider
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BTDeciderHasActorsAlive, BTDecider)
    ZOR_DECLARE_SERIALIZE()

public:
    bool validate(Actor* actor) const override;
    bool decide(f32 dt) override;

private:
    const BTDeciderHasActorsAlive_Template* ownTemplate() const
    {
        return getTemplateAs<BTDeciderHasActorsAlive_Template>();
    }
};
} // namespace ZOR
