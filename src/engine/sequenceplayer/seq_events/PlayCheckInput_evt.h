#pragma once

#include "core/string/String8.h"
#include "core/string/StringID.h"
#include "engine/sequenceplayer/SequenceEvent.h"
#include "engine/zinput/ZInputManager.h"

// The sequence event that waits for an input action of the main controller
// while active: when it comes, the player jumps to a label; while it has not
// come, the event's window starts over at its last frame (when it waits).

namespace ZOR
{
class PlayCheckInput_evtTemplate : public SequenceEvent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(PlayCheckInput_evtTemplate, SequenceEvent_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    i32 getType() const override { return SequenceEventType_PlayCheckInput; }

    String8 m_labelName;
    StringID m_inputAction;
    bool m_waitForInput = true;
};

class PlayCheckInput_evt : public SequenceEvent, public IInputListener
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(PlayCheckInput_evt, SequenceEvent)

public:
    PlayCheckInput_evt(SequencePlayerComponent* player, SequenceEvent_Template* eventTemplate);
    ~PlayCheckInput_evt() override;
    static SequenceEvent* create(SequencePlayerComponent* player, SequenceEvent_Template* eventTemplate);

    void forceCurrentFrame(int frame) override;
    void onBecomeActive() override;
    void onBecomeInactive() override;
    void Receive(u32 controller, f32 value, const StringID& action) override;
    // The receive flag is on from creation.
    bool canReceive(u32) const override { return true; }
    bool hasReceived() const { return m_received; }

private:
    bool m_received = false;
};
} // namespace ZOR
