#pragma once

#include "gameplay/AI/BTs/BTActionStayIdle.h"

// Stays idle as BTActionStayIdle does and turns the actor to face a target:
// the actor named by the object-reference fact m_targetActorFact, else the
// position of the Vec2d fact m_targetPosFact. A turn is played through the
// animation input TurnInput and ends, flipping the actor, when the turn
// animation has finished. Runs until its parent stops it.

namespace ZOR
{
class BTActionStayIdleLookAt_Template : public BTActionStayIdle_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BTActionStayIdleLookAt_Template, BTActionStayIdle_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    BTNode* createBTNode() const override;
    u32 getBTNodeClassName() const override;

    StringID m_targetActorFact;
    StringID m_targetPosFact;
};

class BTActionStayIdleLookAt : public BTActionStayIdle
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BTActionStayIdleLookAt, BTActionStayIdle)
    ZOR_DECLARE_SERIALIZE()

public:
    // The animation input that receives the turning flag.
    static constexpr u32 TurnInput = 0x67B78DD5u;

    // The base's check, and at least one of the two fact names is valid.
    bool validate(Actor* actor) const override;
    void onActivate() override;
    bool update(f32 dt) override;
    void updateAnimInput() override;

    // Starts a turn when the target lies on the side the actor turns its
    // back to.
    void lookAt();

    bool isTurning() const { return m_turning; }

private:
    const BTActionStayIdleLookAt_Template* getLookAtTemplate() const
    {
        return getTemplateAs<BTActionStayIdleLookAt_Template>();
    }

    bool m_turning = false;
};
} // namespace ZOR
