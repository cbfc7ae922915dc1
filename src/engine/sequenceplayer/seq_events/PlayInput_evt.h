#pragma once

#include "core/math/Spline.h"
#include "engine/sequenceplayer/SequenceEvent.h"

// Feeds a curve into a named float input: every frame of its window the
// curve's value at the event's local time goes to the bound actor (or to
// everyone listening, without one) as an EventSetFloatInput.

namespace ZOR
{
class PlayInput_evtTemplate : public SequenceEventWithActor_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(PlayInput_evtTemplate, SequenceEventWithActor_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    i32 getType() const override { return SequenceEventType_PlayInput; }
    bool insertTimeAtPos(int pos, int length) override;
    bool removeTimeAtPos(int pos, int length) override;

    String8 m_inputName;
    Spline m_curve;
};

class PlayInput_evt : public SequenceEventWithActor
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(PlayInput_evt, SequenceEventWithActor)

public:
    using SequenceEventWithActor::SequenceEventWithActor;

    static SequenceEvent* create(SequencePlayerComponent* player, SequenceEvent_Template* eventTemplate);

    void onBecomeActive() override;
    void forceCurrentFrame(int frame) override;

    const StringID& getInputId() const { return m_inputId; }

private:
    StringID m_inputId;
};
} // namespace ZOR
