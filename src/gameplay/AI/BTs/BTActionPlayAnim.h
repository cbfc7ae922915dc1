#pragma once

#include "gameplay/AI/BTs/BTNode.h"

// Plays one animation on the actor's animation component until it ends (a
// non-looping one, with m_finishOnAnimEnd), until m_duration has passed or
// until the parent stops it; optionally moves the actor by the animation's
// root motion or holds the ground controller's physics off meanwhile.

namespace ZOR
{
class AnimLightComponent;
class GroundAIControllerComponent;

class BTActionPlayAnim_Template : public BTAction_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BTActionPlayAnim_Template, BTAction_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    BTNode* createBTNode() const override;
    u32 getBTNodeClassName() const override;

    StringID m_anim;
    // While a fact of this name exists, the animation restarts on every
    // update but the first.
    StringID m_restartFact;
    bool m_finishOnAnimEnd = true;
    // Longest run in seconds; negative: no limit.
    f32 m_duration = -1.0f;
    bool m_rootMotion = false;
    bool m_holdPhysicsOff = false;
};

class BTActionPlayAnim : public BTAction
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BTActionPlayAnim, BTAction)
    ZOR_DECLARE_SERIALIZE()

public:
    // Finds the animation component and the ground controller.
    void init(BehaviorTree* tree, const BTNode_Template* nodeTemplate) override;
    // m_anim is valid and there is an animation component.
    bool validate(Actor* actor) const override;
    void onActivate() override;
    bool update(f32 dt) override;
    void onDeactivate() override;

protected:
    const BTActionPlayAnim_Template* ownTemplate() const { return getTemplateAs<BTActionPlayAnim_Template>(); }

    AnimLightComponent* m_animComponent = nullptr;
    GroundAIControllerComponent* m_controller = nullptr;
    bool m_firstUpdate = false;
    f32 m_elapsed = 0.0f;
    bool m_rootMotionActive = false;
    // The controller's keep-physics-disabled flag as found on activation.
    bool m_savedPhysicsOff = false;
};
} // namespace ZOR
