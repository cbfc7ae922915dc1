#pragma once

#include "LKF/Basic/GameSequences/LKF_GameSequenceWithFade.h"
#include "core/object/ObjectRef.h"

// Moves the main active player to a target actor once the region around it
// is prefetched; no fade is started.

namespace ZOR
{
class LKF_GameSequence_SimpleTeleport : public LKF_GameSequenceWithFade
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_GameSequence_SimpleTeleport, LKF_GameSequenceWithFade)

public:
    enum State : u32
    {
        State_None = 0,
        State_WaitPrefetch = 2,
        State_WaitCollision = 3,
    };

    // Updates with a non-zero step between the prefetch and the placement.
    static constexpr u32 CollisionDelay = 2;

    // Ends at once without a target.
    void start() override;
    void update(f32 dt) override;

    void setTarget(ActorRef target) { m_target = target; }
    ActorRef getTarget() const { return m_target; }
    u32 getCollisionDelay() const { return m_collisionDelay; }

protected:
    ActorRef m_target;
    u32 m_collisionDelay = 0;
};
} // namespace ZOR
