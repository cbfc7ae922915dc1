#pragma once

#include "gameplay/AI/AIUtils.h"
#include "gameplay/AI/BTs/BTNode.h"

// Keeps a walking actor idle with the animation that suits where it is
// (standing on an edge, in the air, in a swim region), and makes it step
// aside, along the ground, from still neighbours that stand on one side of
// it within m_avoidanceDistance. Runs for m_duration (negative: until its
// parent stops it).

namespace ZOR
{
class AnimLightComponent;
class GroundAIControllerComponent;
class PhantomComponent;
class PolyLine;
class StickToPolylinePhysComponent;

class BTActionStayIdle_Template : public BTAction_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BTActionStayIdle_Template, BTAction_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    BTNode* createBTNode() const override;
    u32 getBTNodeClassName() const override;

    StringID m_groundAnim;
    StringID m_swimAnim;
    StringID m_airAnim;
    f32 m_avoidanceDistance = 0.4f;
    f32 m_duration = -1.0f;
};

class BTActionStayIdle : public BTAction
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BTActionStayIdle, BTAction)
    ZOR_DECLARE_SERIALIZE()

public:
    enum StayState : u32
    {
        StayState_Ground = 0,
        StayState_Air = 1,
        StayState_Swim = 2,
    };

    // Finds the polyline physics, animation, ground controller and phantom.
    void init(BehaviorTree* tree, const BTNode_Template* nodeTemplate) override;
    // All four components are there.
    bool validate(Actor* actor) const override;
    void onActivate() override;
    bool update(f32 dt) override;

    // Plays the state's animation (and hands a swim state's water to the
    // controller).
    virtual void changeState(StayState state);
    // Called on updates that stay in the same state.
    virtual void updateState() {}

    // Looks for still neighbours to step away from; sets the controller's
    // move wish when there are some on one side only.
    void checkAvoidance();

    StayState getState() const { return m_state; }
    bool isAvoiding() const { return m_avoiding; }

protected:
    const BTActionStayIdle_Template* ownTemplate() const { return getTemplateAs<BTActionStayIdle_Template>(); }
    // The state the actor's place asks for: swim in the first "SWIM" region
    // with a polyline, else ground on an edge, else air.
    StayState detectState();

    StickToPolylinePhysComponent* m_physComponent = nullptr;
    AnimLightComponent* m_animComponent = nullptr;
    GroundAIControllerComponent* m_controller = nullptr;
    PhantomComponent* m_phantom = nullptr;
    PolyLine* m_swimPolyline = nullptr;
    AIUtils::PolylineRegions m_regions;
    StayState m_state = StayState_Ground;
    bool m_avoiding = false;
    f32 m_avoidanceTimer = 0.0f;
    f32 m_elapsed = 0.0f;
};
} // namespace ZOR
