#pragma once

#include "engine/sequenceplayer/SequenceEvent.h"

// Marks a zone of the timeline that the player may skip to its end: while
// active it is the player's current skip event and counts as an open skip
// zone. It keeps the resources of the zone's landing frame loaded.

namespace ZOR
{
class PlaySkip_evtTemplate : public SequenceEvent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(PlaySkip_evtTemplate, SequenceEvent_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    // A zone of this mode is skipped without asking the game whether the
    // sequence may be interrupted; the other modes behave alike.
    static constexpr i32 Mode_NoInterruptCheck = 1;

    i32 getType() const override { return SequenceEventType_PlaySkip; }

    i32 m_mode = 3;
};

class PlaySkip_evt : public SequenceEvent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(PlaySkip_evt, SequenceEvent)

public:
    using SequenceEvent::SequenceEvent;

    static SequenceEvent* create(SequencePlayerComponent* player, SequenceEvent_Template* eventTemplate);

    void onBecomeActive() override;
    void onBecomeInactive() override;
    // Prefetches the events active where a skip of the zone lands (the
    // frame argument is not used).
    bool prefetchResources(int frame) override;

    bool areResourcesReady() const { return m_resourcesReady; }
    i32 getMode() const { return static_cast<const PlaySkip_evtTemplate*>(m_template)->m_mode; }

private:
    bool m_resourcesReady = true;
};
} // namespace ZOR
