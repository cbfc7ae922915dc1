#pragma once

#include "engine/sequenceplayer/SequenceEvent.h"

// A script slot of the timeline: it becomes active and inactive and does
// nothing else (no script is stored or run).

namespace ZOR
{
class ExecuteLUA_evtTemplate : public SequenceEvent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(ExecuteLUA_evtTemplate, SequenceEvent_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    i32 getType() const override { return SequenceEventType_ExecuteLUA; }
};

class ExecuteLUA_evt : public SequenceEvent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(ExecuteLUA_evt, SequenceEvent)

public:
    using SequenceEvent::SequenceEvent;

    static SequenceEvent* create(SequencePlayerComponent* player, SequenceEvent_Template* eventTemplate);
};
} // namespace ZOR
