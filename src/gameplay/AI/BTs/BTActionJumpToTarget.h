#pragma once

#include "core/math/Vec3d.h"
#include "gameplay/AI/BTs/BTNode.h"

// The leaf that jumps its actor to a target read from the blackboard (a
// target actor's position, else a position fact), along the ground
// controller's scripted curve or, with usePhysics, as the ballistic launch
// the controller solves. It starts the jump and then lasts as long as the
// controller's jump mode.

namespace ZOR
{
class BTActionJumpToTarget_Template;
class GroundAIControllerComponent;

class BTActionJumpToTarget : public BTAction
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BTActionJumpToTarget, BTAction)
    ZOR_DECLARE_SERIALIZE()

public:
    void init(BehaviorTree* tree, const BTNode_Template* nodeTemplate) override;
    bool validate(Actor* actor) const override;
    bool decide(f32 dt) override;
    void onActivate() override;
    bool update(f32 dt) override;
    void onDeactivate() override;

    // The target actor's position, else the position fact at the actor's
    // own depth; zero when neither is there.
    Vec3d getTargetPos() const;
    void playAnim();

protected:
    const BTActionJumpToTarget_Template* tpl() const;

    GroundAIControllerComponent* m_groundController = nullptr;
    Vec3d m_targetPos = Vec3d::Zero();
    bool m_jumpStarted = false;
    bool m_physicJumpStarted = false;
};

class BTActionJumpToTarget_Template : public BTAction_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BTActionJumpToTarget_Template, BTAction_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_BTNODE_TEMPLATE_CREATION(BTActionJumpToTarget)

public:
    // Played when the jump starts (none when invalid).
    StringID m_anim;
    StringID m_targetActorFact;
    StringID m_targetPosFact;
    // The target is read again every update.
    bool m_trackTarget = false;
    bool m_usePhysics = false;
};

inline const BTActionJumpToTarget_Template* BTActionJumpToTarget::tpl() const
{
    return getTemplateAs<BTActionJumpToTarget_Template>();
}
} // namespace ZOR
