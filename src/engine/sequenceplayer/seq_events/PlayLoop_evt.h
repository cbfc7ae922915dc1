#pragma once

#include "engine/sequenceplayer/SequenceEvent.h"

// Sends the clock back to the loop's own start when the playing timeline
// leaves the loop exactly at its end.

namespace ZOR
{
class PlayLoop_evtTemplate : public SequenceEvent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(PlayLoop_evtTemplate, SequenceEvent_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    i32 getType() const override { return SequenceEventType_PlayLoop; }

    // The events are refreshed at the loop's start when the clock goes back.
    bool m_refreshOnLoop = true;
};

class PlayLoop_evt : public SequenceEvent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(PlayLoop_evt, SequenceEvent)

public:
    using SequenceEvent::SequenceEvent;

    static SequenceEvent* create(SequencePlayerComponent* player, SequenceEvent_Template* eventTemplate);

    void onBecomeInactive() override;
};
} // namespace ZOR
