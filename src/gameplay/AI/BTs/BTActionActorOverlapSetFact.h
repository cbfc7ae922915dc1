#pragma once

#include "gameplay/AI/BTs/BTNode.h"

// Sets the bool fact m_fact while the tree's actor overlaps the actor named
// by the object-reference fact m_targetFact (both on one depth range; by
// their boxes, or with m_overlapMode 1 the other's position in this actor's
// box), removes it otherwise; m_invert swaps the two. When the target cannot
// be had, the fact is left as it is. Finished after its first update.

namespace ZOR
{
class AABB;
class Vec2d;

class BTActionActorOverlapSetFact_Template : public BTAction_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BTActionActorOverlapSetFact_Template, BTAction_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    BTNode* createBTNode() const override;
    u32 getBTNodeClassName() const override;

    StringID m_targetFact;
    StringID m_fact;
    bool m_invert = false;
    // 0: the boxes overlap; other values: the target's position is in the box.
    u32 m_overlapMode = 0;
};

class BTActionActorOverlapSetFact : public BTAction
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BTActionActorOverlapSetFact, BTAction)
    ZOR_DECLARE_SERIALIZE()

public:
    // Never valid on its own.
    bool validate(Actor* actor) const override;
    // The tree has an actor and the target fact exists.
    bool decide(f32 dt) override;
    void onActivate() override;
    bool update(f32 dt) override;

    // The test: true when the fact was set.
    bool testOverlap();
    // Whether the point lies in the box, bounds included.
    static bool testOverlapPivot(const AABB& box, const Vec2d& point);

private:
    const BTActionActorOverlapSetFact_Template* ownTemplate() const
    {
        return getTemplateAs<BTActionActorOverlapSetFact_Template>();
    }
};
} // namespace ZOR
