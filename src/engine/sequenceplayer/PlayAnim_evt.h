#pragma once

#include "core/object/ObjectRef.h"
#include "core/types.h"
#include "engine/sequenceplayer/SequenceEvent.h"

// The sequence event that plays an animation on a bound actor. Only its
// forced-animation switch exists so far: while forced, the actor's
// animation component plays requests directly, without its blend tree.

namespace ZOR
{
class PlayAnim_evt : public SequenceEventWithActor
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(PlayAnim_evt, SequenceEventWithActor)

public:
    using SequenceEventWithActor::SequenceEventWithActor;

    void setBoundActor(const ActorRef& actor) { m_boundActor = actor; }
    const ActorRef& getBoundActor() const { return m_boundActor; }
    bool getForceAnim() const { return m_forceAnim; }

    // On a change, and when the bound actor has a loaded skeletal animation
    // component: raises (true) or lowers (false) its direct-play count and
    // clears its time-in-direct-play flag; switching off also gives it back
    // a time scale of 1.
    void setForceAnim(bool force);

private:
    bool m_forceAnim = false;
};
} // namespace ZOR
