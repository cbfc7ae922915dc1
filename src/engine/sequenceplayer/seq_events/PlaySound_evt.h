#pragma once

#include "core/file/Path.h"
#include "engine/sequenceplayer/SequenceEvent.h"

// Plays a sound of the bound actor's sound list while the event is active:
// started when it becomes active, stopped when it leaves (or when the
// player jumps and asks for sounds to stop).

namespace ZOR
{
class PlaySound_evtTemplate : public SequenceEventWithActor_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(PlaySound_evtTemplate, SequenceEventWithActor_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    i32 getType() const override { return SequenceEventType_PlaySound; }

    // Its file name without extension names the sound in the actor's list.
    Path m_soundPath;
};

class PlaySound_evt : public SequenceEventWithActor
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(PlaySound_evt, SequenceEventWithActor)

public:
    using SequenceEventWithActor::SequenceEventWithActor;

    static SequenceEvent* create(SequencePlayerComponent* player, SequenceEvent_Template* eventTemplate);

    // Plays on the binding made when the sequence started (no new lookup).
    void onBecomeActive() override;
    void forceCurrentFrame(int) override {}
    void onBecomeInactive() override;
    // Stops the sound it plays, if any.
    void forceStop();

    u32 getPlayingId() const { return m_playingId; }

private:
    u32 m_playingId = 0;
};
} // namespace ZOR
