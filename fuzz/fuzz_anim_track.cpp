// Reads arbitrary bytes as a 2D animation track, with the position keys in
// plain and in packed form. A rejected track is left empty; an accepted one
// holds only key ranges inside its key lists and markers of the five kinds,
// samples every bone at a few times without leaving its arrays, and written
// back reads again to the same counts.
#include "FuzzSupport.h"
#include "core/archive/ArchiveMemory.h"
#include "engine/animation/AnimMarkerEvent.h"
#include "engine/animation/AnimTrack.h"

#include <cstddef>
#include <cstdint>

using namespace ZOR;
using Fuzz::check;

namespace
{
bool isEmpty(const AnimTrack& track)
{
    return track.m_pasKeys.empty() && track.m_zalKeys.empty() && track.m_bonesLists.empty() &&
           track.m_frameEvents.empty() && track.m_templateKeys.empty() && track.m_polylineKeys.empty() &&
           track.m_resourceIds.empty() && track.m_rootPositions.empty() && track.m_soundEvents.empty();
}

void checkAccepted(AnimTrack& track)
{
    for (const AnimTrackBonesList& bone : track.m_bonesLists)
    {
        check(bone.m_pasCount == 0 || u32(bone.m_firstPAS) + bone.m_pasCount <= track.m_pasKeys.size());
        check(bone.m_zalCount == 0 || u32(bone.m_firstZAL) + bone.m_zalCount <= track.m_zalKeys.size());
    }
    for (const AnimTrackFrameEvents& entry : track.m_frameEvents)
        for (const AnimMarkerEvent* event : entry.m_events)
            check(event && AnimMarkerEvent::isValidType(static_cast<u32>(event->getAnimEvtType())));

    const f32 times[] = {-3.0f, 0.0f, 0.5f, 7.25f, 1.0e9f, track.m_lastFrame};
    for (const AnimTrackBonesList& bone : track.m_bonesLists)
    {
        AnimTrackBonePASCut slots[3];
        for (f32 t : times)
        {
            AnimTrackBone values;
            track.fillTrackAtIndex(values, slots, bone, t);
        }
    }
    for (f32 t : times)
    {
        track.GetAnimBMLFrame(t);
        track.GetAnimPolylineFrame(t);
        AnimTrack::EventList events;
        track.GetEvents(t, t + 10.0f, &events, true);
    }

    ArchiveMemory written;
    track.serialize(written, true);
    check(!written.hasFailed());
    written.rewindForReading();
    AnimTrack copy;
    copy.serialize(written, true);
    check(!written.hasFailed());
    check(copy.m_pasKeys.size() == track.m_pasKeys.size());
    check(copy.m_zalKeys.size() == track.m_zalKeys.size());
    check(copy.m_bonesLists.size() == track.m_bonesLists.size());
    check(copy.m_frameEvents.size() == track.m_frameEvents.size());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::quietLog();
    if (size > (1u << 20))
        return 0;
    for (bool compressed : {false, true})
    {
        ArchiveMemory archive(data, static_cast<i32>(size));
        AnimTrack track;
        track.serialize(archive, compressed);
        if (archive.hasFailed())
            check(isEmpty(track));
        else
            checkAccepted(track);
    }
    return 0;
}
