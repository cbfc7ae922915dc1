#pragma once

#include "core/container/SafeArray.h"
#include "core/serializer/SerializerMacros.h"
#include "core/types.h"

// The time cursor of one playing sub-animation: the current time inside the
// sub-animation's window [startTime, stopTime], advanced by the clock or
// driven by an external cursor or a metronome, wrapping or clamping at the
// window's ends. Each move collects the frame events of the track that the
// time crossed.
//
// Frames are counted at 60 per second: a time t is frame
// floor(t / FrameDuration + 0.5), with the f32 FrameDuration below (not the
// exact 1/60).

namespace ZOR
{
class AnimMarkerEvent;
class SubAnim;
class SubAnimSet;

// A range of crossed frames [from, to) whose events are collected.
struct SubAnimFrameRange
{
    i32 m_from = 0;
    i32 m_to = 0;
};

// The ranges a move crosses, in collection order (at most two).
struct SubAnimFrameRanges
{
    SubAnimFrameRange m_ranges[2];
    u32 m_count = 0;

    // Keeps (from, to) when both frames are >= 0.
    void add(i32 from, i32 to)
    {
        if (from >= 0 && to >= 0 && m_count < 2)
            m_ranges[m_count++] = {from, to};
    }
};

class SubAnimFrameInfo
{
    ZOR_DECLARE_SERIALIZE_STRUCT(SubAnimFrameInfo)

public:
    using MarkerList = SafeArray<AnimMarkerEvent*>;

    // Seconds per frame (bits 0x3C888889).
    static constexpr f32 FrameDuration = 0.016666668f;

    // The frame of a time; times beyond the 32-bit frame range clamp to it
    // and a NaN is frame 0.
    static i32 timeToFrame(f32 t);

    // Stores the index; when it designates a sub-animation of the set, takes
    // the template's playback options (procedural when procedural or
    // metronome-synchronised, loop, play rate, reverse) and rewinds by
    // startOffset.
    void setSubAnimIndex(i32 index, f32 startOffset);
    // To the start point (stopTime when reversed), then offset (a fraction
    // of the window; a negative offset draws one from the shared generator)
    // times the window's length further. Nothing without a sub-animation.
    void resetCurTime(f32 startOffset);
    // Advances by one frame step, or takes the time from the cursor or the
    // metronome; markers may be null.
    void updateAnimTime(f32 dt, MarkerList* markers);
    // Moves to t and collects the events of the crossed frames; markers may
    // be null.
    void setCurTime(f32 t, MarkerList* markers);
    // Moves to t, wrapping or clamping at the window, and returns the frame
    // ranges crossed (the ranges setCurTime collects). Nothing moves without
    // a sub-animation.
    SubAnimFrameRanges moveCurTime(f32 t);

    // Null when set is null or the index lies outside it.
    SubAnim* getSubAnim() const;
    // stopTime when reversed, else startTime (0 without a sub-animation).
    f32 getStart() const;
    // Reversed: at or before the start frame; else at or past the stop
    // frame. Looping is not considered. True without a sub-animation.
    bool isSubAnimFinished() const;
    // |curTime - start point| / window length; 0 for a window of length 0
    // and without a sub-animation.
    f32 calculateT() const;

    // Not owned; must outlive the cursor.
    SubAnimSet* m_set = nullptr;
    i32 m_subAnimIndex = -1;
    // External position in the window, 0 to 1, for procedural cursors.
    f32 m_cursor = 0.0f;
    f32 m_playRate = 1.0f;
    // Seconds on the track's time line.
    f32 m_curTime = 0.0f;
    bool m_procedural = false;
    bool m_loop = false;
    bool m_reverse = false;

private:
    // Appends the track's events of the ranges to markers and stamps the
    // sub-animation's name on every event of markers.
    void collectEvents(const SubAnim& subAnim, const SubAnimFrameRanges& ranges, MarkerList& markers) const;
};
} // namespace ZOR
