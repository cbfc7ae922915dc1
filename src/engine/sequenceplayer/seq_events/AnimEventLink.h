#pragma once

#include "engine/sequenceplayer/SequenceEvent.h"

// Shared by the events that force their bound actor's animation: binding the
// template's actor again lifts the forcing from the actor held so far and
// lays it, as it was, on the actor bound afterwards.

namespace ZOR::SequenceAnimEvents
{
template <class AnimEvent>
bool linkKeepingForcedAnim(AnimEvent& event, bool force)
{
    const bool forced = event.getForceAnim();
    event.setForceAnim(false);
    const bool linked = event.SequenceEventWithActor::linkBindedActor(force);
    event.setForceAnim(forced);
    return linked;
}
} // namespace ZOR::SequenceAnimEvents
