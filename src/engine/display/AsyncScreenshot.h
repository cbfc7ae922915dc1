#pragma once

#include "core/types.h"

// What the adapter hands back for an asynchronous screenshot
// (GFXAdapter::askAsyncScreenshotData): RGBA pixels, 4 bytes each.

namespace ZOR
{
struct GFX_AsyncScreenShotResultData
{
    // Owned by the receiver after the call; release with Memory::free.
    u32* m_pixels = nullptr;
    // width x height x 4.
    u32 m_size = 0;
    u32 m_width = 0;
    u32 m_height = 0;
};
} // namespace ZOR
