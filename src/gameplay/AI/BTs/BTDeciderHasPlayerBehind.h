#pragma once

#include "gameplay/AI/BTs/BTDecider.h"

// Runs its children while enough living players of the actor's depth range
// are on the watched side: by default behind the actor (along the direction
// to the level target of m_levelTargetFact, else the facing direction) or
// ahead but nearer than m_radius; m_minDistance asks for players at least
// that far on the watched side, and m_ahead swaps the sides. Writes the
// nearest player ahead and the nearest behind into the facts AheadFact and
// BehindFact on every call.

namespace ZOR
{
class BTDeciderHasPlayerBehind_Template : public BTDecider_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BTDeciderHasPlayerBehind_Template, BTDecider_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    BTNode* createBTNode() const override;
    u32 getBTNodeClassName() const override;

    f32 m_radius = 1.0f;
    f32 m_minDistance = 0.0f;
    bool m_ahead = false;
    bool m_all = false;
    StringID m_levelTargetFact;
};

class BTDeciderHasPlayerBehind : public BTDecider
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BTDeciderHasPlayerBehind, BTDecider)
    ZOR_DECLARE_SERIALIZE()

public:
    // Names of the facts that receive the nearest player ahead and behind.
    static constexpr u32 AheadFact = 0x7576DE67u;
    static constexpr u32 BehindFact = 0x0F648F28u;

    bool validate(Actor* actor) const override;
    bool decide(f32 dt) override;

private:
    const BTDeciderHasPlayerBehind_Template* ownTemplate() const
    {
        return getTemplateAs<BTDeciderHasPlayerBehind_Template>();
    }
};
} // namespace ZOR
