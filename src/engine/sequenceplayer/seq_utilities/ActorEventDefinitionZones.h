#pragma once

#include "core/container/vector.h"
#include "core/string/StringID.h"
#include "core/types.h"

// Per actor of a sequence, the frame intervals in which its animation and
// trajectory events run, sorted by start with overlapping intervals merged.
// After a jump the player asks them for the actor's last completed interval
// before the new frame.

namespace ZOR
{
class SequenceEvent;
class SequenceEvent_Template;

struct BeginEndFrame
{
    i32 m_begin = 0;
    i32 m_end = 0;
    i32 m_eventIndex = -1;
};

class ActorEventDefinitionZones
{
public:
    using FrameList = vector<BeginEndFrame, MemoryId::mId_Vector>;

    // Sets the id and fills both lists from the events of that actor.
    void fillZones(const StringID& id, const vector<SequenceEvent_Template*, MemoryId::mId_Vector>& events);
    // Inserts [begin, end) by start, then merges overlapping (not touching)
    // intervals; a merge that extends an interval takes the later event.
    static void fillBeginEnd(i32 begin, i32 end, i32 eventIndex, FrameList& list);
    // The last interval that began before frame, when the frame lies at or
    // past its end and its event is enabled and not disabled for testing:
    // its end and event index; false otherwise.
    static bool getFrame(i32 frame, const vector<SequenceEvent*, MemoryId::mId_Vector>& runtimeEvents, i32* endFrame,
                         i32* eventIndex, const FrameList& list);

    StringID m_actorId;
    FrameList m_trajectoryZones;
    FrameList m_animZones;
};
} // namespace ZOR
