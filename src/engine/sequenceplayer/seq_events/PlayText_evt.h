#pragma once

#include "core/math/Vec2d.h"
#include "core/string/LocalisationId.h"
#include "engine/sequenceplayer/SequenceEvent.h"

// Makes the bound actor say a text in its speech balloon, typed over the
// event's window, with a typing sound repeated while the event is active.
// The dialogue components live in the gameplay layer: it installs the
// hooks through which the event reaches them.

namespace ZOR
{
class SoundComponent;

class PlayText_evtTemplate : public SequenceEventWithActor_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(PlayText_evtTemplate, SequenceEventWithActor_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    i32 getType() const override { return SequenceEventType_PlayText; }

    String8 m_text;
    f32 m_charDelay = -1.0f;
    u32 m_styleIndex = 0;
    Vec2d m_balloonOffset = Vec2d(0.0f, 0.0f);
    LocalisationId m_textId;
    f32 m_textSize = 0.0f;
};

class PlayText_evt : public SequenceEventWithActor
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(PlayText_evt, SequenceEventWithActor)

public:
    // The dialogue side of an actor is the gameplay layer's (SequenceEventHooks).

    // The typing pace of a text of length characters shown over a window of
    // seconds: the delay per character and the time the whole text stays.
    static void computeTiming(f32 seconds, f32 charDelay, u32 length, f32& delay, f32& remain);

    using SequenceEventWithActor::SequenceEventWithActor;

    static SequenceEvent* create(SequencePlayerComponent* player, SequenceEvent_Template* eventTemplate);

    void onBecomeActive() override;
    void forceCurrentFrame(int frame) override;
    void onBecomeInactive() override;

    i32 getSoundInterval() const { return m_soundInterval; }
    i32 getSoundCountdown() const { return m_soundCountdown; }

private:
    SoundComponent* typingSoundComponent() const;

    SoundComponent* m_soundComponent = nullptr;
    i32 m_soundInterval = -1;
    i32 m_soundCountdown = -1;
    StringID m_soundId;
};
} // namespace ZOR
