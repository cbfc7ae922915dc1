#pragma once

#include "core/types.h"
#include "engine/display/Texture.h"

// Render targets: textures that the adapter creates from a RenderTargetInfo
// (reflection, mask, fluid and screenshot passes) instead of loading them
// from a file. They are born loaded and live until release.

namespace ZOR
{
// What the adapter creates a render target from: width and height, three
// further values, then what only the adapter reads.
struct RenderTargetInfo
{
    u32 m_width = 0;
    u32 m_height = 0;
    u32 m_value3 = 0;
    u32 m_value4 = 0;
    u32 m_value5 = 0;
    u32 m_adapterValues[4] = {};
};

class RenderTarget : public Texture
{
public:
    // Named "RenderTarget" with an empty file path; one client, one load,
    // ready and loaded; size and the three further values from the info.
    explicit RenderTarget(const RenderTargetInfo& info);
    // Deletes the platform object, then the resource base.
    ~RenderTarget() override;

    // Hands the render target back to the resource manager (deleted there).
    void release();
};
} // namespace ZOR
