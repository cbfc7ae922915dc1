#pragma once

#include "core/math/Vec3d.h"
#include "core/object/ObjectRef.h"
#include "gameplay/AI/Actions/AIAction.h"

// Pulls the actor towards another actor's position (plus an offset,
// mirrored when that actor is flipped) with a damped spring force, against
// the actor's weight. The action acts only once it has been given an actor
// to follow (setFollowActor); without one, without physics or with a zero
// step it does nothing.

namespace ZOR
{
class PhysComponent;

class AIFollowActorAction : public AIAction
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AIFollowActorAction, AIAction)

public:
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    void update(f32 dt) override;
    void onActivate() override;
    // The followed actor's position plus the offset (x mirrored when that
    // actor is flipped); the actor's own position when it does not resolve.
    virtual Vec3d getFollowPos() const;

    // The followed actor, or null when the reference does not resolve to an
    // actor.
    Actor* getFollowActor() const;
    // Follows actor (an empty reference stops following).
    void setFollowActor(const ActorRef& actor);
    bool isFollowing() const { return m_followHandle != nullptr; }

    ActorRef m_followActor;

protected:
    PhysComponent* m_physComponent = nullptr;
    // Set while the action has something to follow.
    const void* m_followHandle = nullptr;
    Vec3d m_followOffset = Vec3d(0.0f, 0.0f, 0.0f);
};

class AIFollowActorAction_Template : public AIAction_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AIFollowActorAction_Template, AIAction_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_AIACTION_TEMPLATE_CREATION(AIFollowActorAction)

public:
    Vec3d m_followOffset = Vec3d(0.0f, 0.0f, 0.0f);
    // Read from data; not used by the follow actions.
    Vec3d m_secondOffset = Vec3d(0.0f, 0.0f, 0.0f);
    f32 m_stiffness = 0.0f;
    f32 m_damping = 0.0f;
    bool m_faceTarget = true;
};
} // namespace ZOR
