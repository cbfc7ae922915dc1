#pragma once

#include "gameplay/AI/Actions/AIFollowActorAction.h"

// A follower that hops off the ground: while it stands on an edge it is
// pushed away from the edge and alternately along it to either side; the
// push fades out over half a second once it leaves the ground. Its class
// identity and its overridden steps are those of a plain action (not of the
// follower): its load does not take the follower's offset, and it acts under
// the follower's guard (something to follow, a positive step, a physics
// component).

namespace ZOR
{
class AIFollowCollideActorAction : public AIFollowActorAction
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AIFollowCollideActorAction, AIAction)

public:
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    void update(f32 dt) override;
    void onActivate() override;

    const Vec2d& getPushVector() const { return m_pushVector; }
    f32 getPushTimeLeft() const { return m_pushTimeLeft; }
    f32 getSideSign() const { return m_sideSign; }

private:
    f32 m_pushStrength = 300.0f;
    Vec2d m_pushVector = Vec2d(0.0f, 0.0f);
    f32 m_pushTimeLeft = 0.0f;
    f32 m_pushDuration = 0.5f;
    f32 m_sideSign = 1.0f;
};

class AIFollowCollideActorAction_Template : public AIFollowActorAction_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AIFollowCollideActorAction_Template, AIFollowActorAction_Template)
    ZOR_DECLARE_AIACTION_TEMPLATE_CREATION(AIFollowCollideActorAction)
};
} // namespace ZOR
