#pragma once

#include "core/file/Path.h"
#include "engine/sequenceplayer/SequenceEvent.h"

// Story data carried on the timeline; it does nothing at run time.

namespace ZOR
{
class PlayStory_evtTemplate : public SequenceEvent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(PlayStory_evtTemplate, SequenceEvent_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    i32 getType() const override { return SequenceEventType_PlayStory; }

    Path m_storyPath;
    bool m_storyOption = false;
    f32 m_storyParamA = 0.5f;
    f32 m_storyParamB = 1.0f;
};

class PlayStory_evt : public SequenceEvent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(PlayStory_evt, SequenceEvent)

public:
    using SequenceEvent::SequenceEvent;

    static SequenceEvent* create(SequencePlayerComponent* player, SequenceEvent_Template* eventTemplate);
};
} // namespace ZOR
