#pragma once

#include "core/string/LocalisationId.h"
#include "engine/sequenceplayer/SequenceEvent.h"

// Shows one of up to six localised lines in the game's tutorial-text banner
// while the event is active. The line is the first one, or one drawn at
// random (the C library's rand) in the event's pick mode. The game manager
// that owns the banner installs the hooks that show and hide it.

namespace ZOR
{
class PlayTextBanner_evtTemplate : public SequenceEvent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(PlayTextBanner_evtTemplate, SequenceEvent_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr u32 LineCount = 6;

    enum PickMode : u32
    {
        PickMode_First = 0,
        // At random, never the line shown last.
        PickMode_NotLast = 1,
        PickMode_Random = 2,
        // At random, each line once before any is shown again.
        PickMode_EachOnce = 3,
    };

    i32 getType() const override { return SequenceEventType_PlayTextBanner; }

    // 0: no line; the lines are expected first.
    u32 m_lineIds[LineCount] = {0, 0, 0, 0, 0, 0};
    f32 m_spareValueA = 0.0f;
    f32 m_spareValueB = 0.0f;
    f32 m_spareValueC = 0.0f;
    u32 m_pickMode = PickMode_First;
    bool m_spareBool = false;
};

class PlayTextBanner_evt : public SequenceEvent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(PlayTextBanner_evt, SequenceEvent)

public:
    // The banner is the game manager's tutorial text (SequenceEventHooks).
    using SequenceEvent::SequenceEvent;

    static SequenceEvent* create(SequencePlayerComponent* player, SequenceEvent_Template* eventTemplate);

    void onBecomeActive() override;
    void onBecomeInactive() override;

    // The line to show in the template's pick mode; the invalid id when the
    // mode is unknown or no line can be picked.
    u32 getLineId() const;

    // Shared by every banner event for the whole run: the line last picked
    // in the not-last mode and the lines shown in the each-once mode (bit:
    // the line id modulo 32).
    static inline u32 m_lastLineId = 0;
    static inline u32 m_playState = 0;
};
} // namespace ZOR
