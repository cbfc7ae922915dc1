#pragma once

#include "core/container/vector.h"
#include "core/string/StringID.h"
#include "core/types.h"

// A render pass of a branch: named, made of segments whose animation frame
// and UV scroll advance with time and with the branch's growth speed. The
// convertible branch writes the pass's visible and fade stretches.

namespace ZOR
{
struct QD2_BezierBranchRendererSegmentDesc
{
    u32 m_firstFrame = 0;
    u32 m_lastFrame = 0;
    // Frames per update, and per update and unit of growth speed.
    f32 m_frameStep = 0.0f;
    f32 m_frameStepPerSpeed = 0.0f;
    // Scroll per second.
    f32 m_scrollSpeed = 0.0f;
};

struct QD2_BezierBranchRendererSegment
{
    // Advances the frame (wrapping to the first frame, the excess dropped)
    // and the scroll.
    void update(f32 dt, f32 speed);

    QD2_BezierBranchRendererSegmentDesc m_segmentDesc;
    f32 m_frame = 0.0f;
    f32 m_scroll = 0.0f;
};

struct QD2_BezierBranchRendererPassDesc
{
    StringID m_name;
};

struct QD2_BezierBranchRendererPass
{
    void update(f32 dt, f32 speed);

    QD2_BezierBranchRendererPassDesc m_passDesc;
    vector<QD2_BezierBranchRendererSegment> m_segments;
    f32 m_visibleStart = 0.0f;
    f32 m_visibleEnd = 0.0f;
    f32 m_fadeInStart = 0.0f;
    f32 m_fadeInEnd = 0.0f;
    f32 m_fadeOutStart = 0.0f;
    f32 m_fadeOutEnd = 0.0f;
};
} // namespace ZOR
