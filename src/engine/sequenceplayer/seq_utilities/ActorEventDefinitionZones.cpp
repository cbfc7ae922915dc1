#include "engine/sequenceplayer/seq_utilities/ActorEventDefinitionZones.h"

#include "engine/sequenceplayer/SequenceEvent.h"

namespace ZOR
{
void ActorEventDefinitionZones::fillZones(const StringID& id,
                                          const vector<SequenceEvent_Template*, MemoryId::mId_Vector>& events)
{
    m_actorId = id;
    for (u32 i = 0; i < events.size(); ++i)
    {
        const SequenceEvent_Template* event = events[i];
        if (event == nullptr || !event->IsClassCRC(SequenceEventWithActor_Template::GetClassCRCStatic()))
            continue;
        if (static_cast<const SequenceEventWithActor_Template*>(event)->m_actorId != id)
            continue;
        const i32 type = event->getType();
        if (type == SequenceEventType_PlayTrajectory)
            fillBeginEnd(event->getStartFrame(), event->getEndFrame(), static_cast<i32>(i), m_trajectoryZones);
        else if (type == SequenceEventType_PlayAnim)
            fillBeginEnd(event->getStartFrame(), event->getEndFrame(), static_cast<i32>(i), m_animZones);
    }
}

void ActorEventDefinitionZones::fillBeginEnd(i32 begin, i32 end, i32 eventIndex, FrameList& list)
{
    u32 at = 0;
    while (at < list.size() && list[at].m_begin < begin)
        ++at;
    BeginEndFrame entry;
    entry.m_begin = begin;
    entry.m_end = end;
    entry.m_eventIndex = eventIndex;
    list.insert(list.begin() + at, entry);

    bool merged = true;
    while (merged)
    {
        merged = false;
        for (u32 i = 0; i + 1 < list.size(); ++i)
        {
            BeginEndFrame& a = list[i];
            const BeginEndFrame& b = list[i + 1];
            if (a.m_end <= b.m_begin)
                continue;
            if (a.m_end < b.m_end)
            {
                a.m_end = b.m_end;
                a.m_eventIndex = b.m_eventIndex;
            }
            list.erase(list.begin() + i + 1);
            merged = true;
            break;
        }
    }
}

bool ActorEventDefinitionZones::getFrame(i32 frame, const vector<SequenceEvent*, MemoryId::mId_Vector>& runtimeEvents,
                                         i32* endFrame, i32* eventIndex, const FrameList& list)
{
    u32 count = 0;
    while (count < list.size() && list[count].m_begin < frame)
        ++count;
    if (count == 0)
        return false;
    const BeginEndFrame& entry = list[count - 1];
    if (entry.m_eventIndex < 0 || static_cast<u32>(entry.m_eventIndex) >= runtimeEvents.size())
        return false;
    const SequenceEvent* event = runtimeEvents[static_cast<u32>(entry.m_eventIndex)];
    if (event == nullptr || !event->isEnabled() || frame < entry.m_end)
        return false;
    if (event->getTemplate() != nullptr && event->getTemplate()->isDisableForTesting())
        return false;
    if (endFrame != nullptr)
        *endFrame = entry.m_end;
    if (eventIndex != nullptr)
        *eventIndex = entry.m_eventIndex;
    return true;
}
} // namespace ZOR
