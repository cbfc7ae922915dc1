#pragma once

#include "core/types.h"

// A buffer of 16-bit indices as the engine sees it; the device work goes
// through GFXAdapter. Destroying it releases what the adapter holds for it
// (its device buffer, a queued creation or upload, a locked copy).

namespace ZOR
{
class ZOR_IndexBuffer
{
public:
    ZOR_IndexBuffer() = default;
    ~ZOR_IndexBuffer();

    ZOR_IndexBuffer(const ZOR_IndexBuffer&) = delete;
    ZOR_IndexBuffer& operator=(const ZOR_IndexBuffer&) = delete;

    void Lock(void** out);
    void Unlock();
    // Hands the buffer back to the adapter when the adapter holds anything
    // for it; afterwards it holds nothing.
    void release();

    u32 m_nIndices = 0;
    u64 m_deviceHandle = 0;
    // Owned by the platform.
    u32 m_platformValue = 0;
    void* m_platformData = nullptr;
    bool m_dynamic = false;
};
} // namespace ZOR
