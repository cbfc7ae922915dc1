#pragma once

#include "core/string/LocalisationId.h"
#include "engine/events/IEventListener.h"
#include "engine/sequenceplayer/SequenceEvent.h"

// Posts a sound event to the audio middleware when it becomes active, with
// optional subtitles, and makes the sound follow the sequence: paused and
// resumed with it, stopped when the sequence stops before its last frame
// (or, without play-to-end, when the event leaves).

namespace ZOR
{
class EventManager;

class PlayWwise_evtTemplate : public SequenceEventWithActor_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(PlayWwise_evtTemplate, SequenceEventWithActor_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    i32 getType() const override { return SequenceEventType_PlayWwise; }
    bool hasSubtitles() const { return m_subtitleId.m_id != 0 && m_subtitleId.m_id != LocalisationId::InvalidId; }

    StringID m_soundEventGuid;
    i32 m_metronomeType = 4;
    bool m_requestFlagOff = false;
    i32 m_syncPlayAt = 0;
    StringID m_syncId;
    bool m_playToEnd = true;
    bool m_oncePerRun = false;
    LocalisationId m_subtitleId;
};

class PlayWwise_evt : public SequenceEventWithActor, public IEventListener
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(PlayWwise_evt, SequenceEventWithActor)

public:
    enum PlayState : u32
    {
        PlayState_None = 0,
        PlayState_Playing = 1,
        PlayState_Paused = 2,
    };

    using SequenceEventWithActor::SequenceEventWithActor;
    ~PlayWwise_evt() override;

    static SequenceEvent* create(SequencePlayerComponent* player, SequenceEvent_Template* eventTemplate);

    void forceCurrentFrame(int frame) override;
    void onStopSequence() override { m_played = false; }
    void onBecomeActive() override;
    void onBecomeInactive() override;
    bool isEventAlwaysActive() override { return false; }
    // Stops the posted sound, if any.
    void forceStop();
    // The player's state changes.
    void onEvent(Event* event) override;

    u32 getPlayingId() const { return m_playingId; }
    u32 getPlayState() const { return m_playState; }

private:
    const PlayWwise_evtTemplate* getWwiseTemplate() const
    {
        return static_cast<const PlayWwise_evtTemplate*>(m_template);
    }
    void listen(bool on);

    u32 m_playingId = 0;
    u32 m_playState = PlayState_None;
    bool m_played = false;
    EventManager* m_listeningTo = nullptr;
};
} // namespace ZOR
