#pragma once

#include "core/math/AABB.h"
#include "core/types.h"

// The fog boxes of the frame. The adapter starts a fog frame before the views
// are drawn; boxes are gathered by the fog primitives, which come with the
// renderer. Until then the manager counts the frames it was started for and
// holds no box.

namespace ZOR
{
class FogManager
{
public:
    // Begins a frame: the boxes of the previous frame are dropped.
    void startFrame()
    {
        ++m_frameCount;
        m_boxCount = 0;
    }

    // Whether the primitive about to draw with the given fog volume touches
    // a fog box of the frame; kept for the shader fog constants.
    bool computeBVVisibility(const AABB& volume)
    {
        m_currentVolume = volume;
        m_currentVisible = m_boxCount != 0;
        return m_currentVisible;
    }
    bool isCurrentVolumeVisible() const { return m_currentVisible; }
    const AABB& getCurrentVolume() const { return m_currentVolume; }

    bool isEnabled() const { return m_boxCount != 0; }
    u32 getBoxCount() const { return m_boxCount; }
    u32 getFrameCount() const { return m_frameCount; }

private:
    AABB m_currentVolume;
    bool m_currentVisible = false;
    u32 m_frameCount = 0;
    u32 m_boxCount = 0;
};
} // namespace ZOR
