#include "QD2/gameplay_3/BezierTree/Renderers/QD2_BezierBranchRendererPass.h"

namespace ZOR
{
void QD2_BezierBranchRendererSegment::update(f32 dt, f32 speed)
{
    m_frame += m_segmentDesc.m_frameStep + m_segmentDesc.m_frameStepPerSpeed * speed;
    if (m_frame >= static_cast<f32>(m_segmentDesc.m_lastFrame) + 1.0f)
        m_frame = static_cast<f32>(m_segmentDesc.m_firstFrame);
    m_scroll += m_segmentDesc.m_scrollSpeed * dt;
}

void QD2_BezierBranchRendererPass::update(f32 dt, f32 speed)
{
    for (QD2_BezierBranchRendererSegment& segment : m_segments)
        segment.update(dt, speed);
}
} // namespace ZOR
