#pragma once

#include "core/math/Vec3d.h"
#include "gameplay/AI/BTs/BTNode.h"

// The leaf that hops its actor in place into another depth layer: the actor
// rises along a sine arc to the template's height at half time and lands on
// its start height at the end, its z moved by the depth offset; the physics
// is held off by the ground controller meanwhile.

namespace ZOR
{
class BTActionJumpToBack_Template;
class AnimLightComponent;
class GroundAIControllerComponent;
class StickToPolylinePhysComponent;

class BTActionJumpToBack : public BTAction
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BTActionJumpToBack, BTAction)
    ZOR_DECLARE_SERIALIZE()

public:
    void init(BehaviorTree* tree, const BTNode_Template* nodeTemplate) override;
    bool validate(Actor* actor) const override;
    void onActivate() override;
    bool update(f32 dt) override;
    void onDeactivate() override;

private:
    const BTActionJumpToBack_Template* tpl() const;

    StickToPolylinePhysComponent* m_stickPhys = nullptr;
    AnimLightComponent* m_animComponent = nullptr;
    GroundAIControllerComponent* m_groundController = nullptr;
    Vec3d m_startPos = Vec3d::Zero();
    f32 m_elapsed = 0.0f;
};

class BTActionJumpToBack_Template : public BTAction_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BTActionJumpToBack_Template, BTAction_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_BTNODE_TEMPLATE_CREATION(BTActionJumpToBack)

public:
    // Played on activation; required.
    StringID m_anim;
    f32 m_duration = 1.0f;
    f32 m_depthOffset = 0.1f;
    f32 m_height = 2.0f;
};

inline const BTActionJumpToBack_Template* BTActionJumpToBack::tpl() const
{
    return getTemplateAs<BTActionJumpToBack_Template>();
}
} // namespace ZOR
