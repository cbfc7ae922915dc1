#pragma once

#include "core/math/Spline.h"
#include "engine/sequenceplayer/SequenceEvent.h"

// The sequence event that sets, along a curve over its local frames, the
// time factor of its bound actor or, without one, the speed of the game.
// The last factor sent stays in force after the event.

namespace ZOR
{
class PlayTimeFactor_evtTemplate : public SequenceEventWithActor_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(PlayTimeFactor_evtTemplate, SequenceEventWithActor_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    i32 getType() const override { return SequenceEventType_PlayTimeFactor; }

    Spline m_timeFactorCurve;
};

class PlayTimeFactor_evt : public SequenceEventWithActor
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(PlayTimeFactor_evt, SequenceEventWithActor)

public:
    using SequenceEventWithActor::SequenceEventWithActor;
    static SequenceEvent* create(SequencePlayerComponent* player, SequenceEvent_Template* eventTemplate);

    void forceCurrentFrame(int frame) override;
    // Acts on every frame of its window, bound or not: without an actor the
    // game speed follows the curve.
    bool isEventAlwaysActive() override { return true; }
};
} // namespace ZOR
