#pragma once

#include "core/string/String8.h"
#include "engine/sequenceplayer/SequenceEvent.h"

// The sequence event that sends gameplay events: its start event while it
// is active (once per activation, or on every frame), its end event when it
// becomes inactive; to the bound actor when the event names one, else to
// every listener.

namespace ZOR
{
class Event;

class PlayGameplay_evtTemplate : public SequenceEventWithActor_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(PlayGameplay_evtTemplate, SequenceEventWithActor_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    ~PlayGameplay_evtTemplate() override;
    i32 getType() const override { return SequenceEventType_GameplayEvent; }

    String8 m_startText;
    Event* m_startEvent = nullptr;
    String8 m_endText;
    Event* m_endEvent = nullptr;
    bool m_once = true;
    bool m_spareFlag = false;
};

class PlayGameplay_evt : public SequenceEventWithActor
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(PlayGameplay_evt, SequenceEventWithActor)

public:
    using SequenceEventWithActor::SequenceEventWithActor;
    static SequenceEvent* create(SequencePlayerComponent* player, SequenceEvent_Template* eventTemplate);

    void forceCurrentFrame(int frame) override;
    void onBecomeInactive() override;
    // Acts on every frame of its window, bound or not: an actorless one
    // broadcasts, and a named actor found late still gets the event.
    bool isEventAlwaysActive() override { return true; }
    bool isSent() const { return m_sent; }

private:
    // To the bound actor with a named actor (false when none is bound), else
    // broadcast; the player's actor is the sender while it goes.
    bool deliver(Event* event, bool link);

    bool m_sent = false;
};
} // namespace ZOR
