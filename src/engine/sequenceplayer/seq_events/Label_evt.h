#pragma once

#include "engine/sequenceplayer/SequenceEvent.h"

// A named frame of the timeline: the start frame of the event. Play commands
// and gotos find it by name; it never becomes active.

namespace ZOR
{
class Label_evtTemplate : public SequenceEvent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(Label_evtTemplate, SequenceEvent_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    i32 getType() const override { return SequenceEventType_Label; }

    String8 m_labelName;
};

class Label_evt : public SequenceEvent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(Label_evt, SequenceEvent)

public:
    using SequenceEvent::SequenceEvent;

    static SequenceEvent* create(SequencePlayerComponent* player, SequenceEvent_Template* eventTemplate);

    void onBecomeActive() override {}
    void onBecomeInactive() override {}

    const String8& getLabelName() const { return static_cast<const Label_evtTemplate*>(m_template)->m_labelName; }
};
} // namespace ZOR
