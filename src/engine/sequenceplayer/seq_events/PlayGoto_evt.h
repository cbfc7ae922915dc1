#pragma once

#include "engine/sequenceplayer/SequenceEvent.h"

// Jumps the timeline to a label, at once or only while a fact of the
// player's blackboard has a wanted value. The test runs when the goto
// becomes active and on every frame it stays active; a jump is made at the
// end of the processed frame and the goto leaves until its window is
// entered again.

namespace ZOR
{
class PlayGoto_evtTemplate : public SequenceEvent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(PlayGoto_evtTemplate, SequenceEvent_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    // How the fact is tested.
    enum Condition : i32
    {
        Condition_Exists = 0,
        Condition_Bool = 1,
        Condition_Int = 2,
        Condition_UInt = 3,
        Condition_Float = 4,
        Condition_StringID = 5,
        Condition_Vec2d = 6,
        Condition_Vec3d = 7,
        Condition_Exists8 = 8,
        Condition_Exists9 = 9,
    };

    i32 getType() const override { return SequenceEventType_PlayGoto; }

    String8 m_targetLabel;
    StringID m_factName;
    String8 m_factValue;
    i32 m_condition = Condition_Exists;
};

class PlayGoto_evt : public SequenceEvent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(PlayGoto_evt, SequenceEvent)

public:
    using SequenceEvent::SequenceEvent;

    static SequenceEvent* create(SequencePlayerComponent* player, SequenceEvent_Template* eventTemplate);

    void onBecomeActive() override;
    void forceCurrentFrame(int frame) override;

    // True when the fact condition holds (always without a fact name).
    bool conditionHolds() const;

private:
    void gotoTest();
    const PlayGoto_evtTemplate* getGotoTemplate() const { return static_cast<const PlayGoto_evtTemplate*>(m_template); }
};
} // namespace ZOR
