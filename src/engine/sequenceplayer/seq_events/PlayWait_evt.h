#pragma once

#include "engine/sequenceplayer/SequenceEvent.h"

// Holds a playing sequence at the wait's start frame (paused) until an
// actor or the game lets it go on (EventEndWait, a trigger switched on, a
// play command). The bound actor is told that the sequence waits for it.

namespace ZOR
{
class PlayWait_evtTemplate : public SequenceEventWithActor_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(PlayWait_evtTemplate, SequenceEventWithActor_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    i32 getType() const override { return SequenceEventType_PlayWait; }

    // Kept with the event; the sequence does not read it.
    u32 m_waitValue = 0;
};

class PlayWait_evt : public SequenceEventWithActor
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(PlayWait_evt, SequenceEventWithActor)

public:
    using SequenceEventWithActor::SequenceEventWithActor;

    static SequenceEvent* create(SequencePlayerComponent* player, SequenceEvent_Template* eventTemplate);

    void onBecomeActive() override;
    bool isEventAlwaysActive() override { return true; }
};
} // namespace ZOR
