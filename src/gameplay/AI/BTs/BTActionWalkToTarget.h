#pragma once

#include "core/object/ObjectRef.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/AI/BTs/BTNode.h"

// The leaf that brings its actor to a target read from the blackboard: the
// position of a target actor (an ObjectRef fact) or a target position (a
// Vec2d fact). It never moves the actor itself: every update it writes a
// unit move direction (or zero) and jump wishes into the actor's ground AI
// controller, hands it the water it swims in, plays the animation of its
// walk state, turns the actor towards the target (through the U-turn
// animation when asked) and jumps over what blocks the way. It ends on
// arrival, set exactly onto the target one radius off the edge.

namespace ZOR
{
class BTActionWalkToTarget_Template;
class AnimLightComponent;
class GroundAIControllerComponent;
class PolyLineEdge;
class StickToPolylinePhysComponent;
struct SCollidableContact;

class BTActionWalkToTarget : public BTAction
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BTActionWalkToTarget, BTAction)
    ZOR_DECLARE_SERIALIZE()

public:
    enum WalkState : u32
    {
        WalkState_None = 0,
        WalkState_Walk = 1,
        WalkState_Fall = 2,
        WalkState_Jump = 3,
        WalkState_Swim = 4,
    };
    // The animation input that reads 1 while the actor turns round.
    static constexpr u32 UTurnInputId = 0x67B78DD5u;

    void init(BehaviorTree* tree, const BTNode_Template* nodeTemplate) override;
    bool validate(Actor* actor) const override;
    bool decide(f32 dt) override;
    void onActivate() override;
    bool update(f32 dt) override;
    void updateAnimInput() override;

    // The target: the target actor's position, else the position fact
    // (zero when neither is there). With an edge, a target above the edge
    // is projected onto the edge's line.
    Vec2d getTargetPoint(const PolyLineEdge* edge) const;
    // The actor's position, projected onto the edge's line when there is
    // an edge; zero without an actor.
    Vec2d getCurrentPoint(const PolyLineEdge* edge) const;

    WalkState getWalkState() const { return m_walkState; }
    bool isInUTurn() const { return m_inUTurn; }

protected:
    void setState(WalkState state);
    bool checkStateChange();
    bool updateGround(f32 dt);
    bool updateFall(f32 dt);
    bool updateJump(f32 dt);
    bool updateSwim(f32 dt);
    void resetUTurn();
    bool updateCheckContactsBlocking(const Vec2d& dir) const;
    bool canJumpOverObstacle(const SCollidableContact& contact) const;
    bool swimHandleInsideOutside(f32 dt, const PolyLineEdge* edge);
    bool swimAdjustMoveToCollisions(f32 dt, Vec2d& dir);

private:
    const BTActionWalkToTarget_Template* tpl() const;
    void writeMove(const Vec2d& dir) const;
    void playAnim(const StringID& anim) const;
    void readRegions();

    GroundAIControllerComponent* m_groundController = nullptr;
    StickToPolylinePhysComponent* m_stickPhys = nullptr;
    AnimLightComponent* m_animComponent = nullptr;
    AIUtils::PolylineRegions m_regions;
    WalkState m_walkState = WalkState_Walk;
    f32 m_jumpTimer = 0.0f;
    ObjectRef m_swimPolyline;
    u32 m_surfaceEdge = 0xFFFFFFFFu;
    f32 m_surfaceT = 0.0f;
    u32 m_closestEdge = 0xFFFFFFFFu;
    f32 m_closestT = 0.0f;
    bool m_atSurface = false;
    bool m_insideWater = false;
    bool m_inUTurn = false;
};

class BTActionWalkToTarget_Template : public BTAction_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BTActionWalkToTarget_Template, BTAction_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_BTNODE_TEMPLATE_CREATION(BTActionWalkToTarget)

public:
    StringID m_walkAnim;
    StringID m_swimAnim;
    StringID m_fallAnim;
    StringID m_jumpAnim;
    StringID m_targetActorFact;
    StringID m_targetPosFact;
    bool m_useUTurn = true;
    bool m_surfaceWalk = false;
    bool m_sprint = false;
    bool m_jumpObstacles = true;
    // When above 0, only obstacles lower than this above the actor are
    // jumped over.
    f32 m_maxObstacleHeight = 0.0f;
};

inline const BTActionWalkToTarget_Template* BTActionWalkToTarget::tpl() const
{
    return getTemplateAs<BTActionWalkToTarget_Template>();
}
} // namespace ZOR
