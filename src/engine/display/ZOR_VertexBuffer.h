#pragma once

#include "core/types.h"

// A vertex buffer as the engine sees it: format, count and stride of the
// vertices and the device buffer the graphics adapter made for it. The
// device work (create, lock, unlock, release) goes through GFXAdapter.

namespace ZOR
{
// Usage of a vertex buffer, given at creation.
enum dbEnumType : u32
{
    VB_T_NONE = 0,
    VB_T_PATCHGRID = 9,
};

class ZOR_VertexBuffer
{
public:
    // Creation state of the device buffer while the platform holds it in
    // its queue of work for the render thread.
    static constexpr u32 PendingCreation = 2;

    ZOR_VertexBuffer() = default;
    ~ZOR_VertexBuffer();

    ZOR_VertexBuffer(const ZOR_VertexBuffer&) = delete;
    ZOR_VertexBuffer& operator=(const ZOR_VertexBuffer&) = delete;

    // Sets count, format and stride (size = count x stride); makes no device
    // buffer.
    void initVertexBuffer(u32 count, i32 format, u32 stride, bool dynamic);

    // Locks the whole buffer through the adapter; *out (null when the device
    // has nothing to map) is remembered as the mapped pointer.
    void Lock(void** out);
    void Unlock();
    // Releases the device buffer, or drops its queued creation.
    void release();

    i32 m_vertexFormat = 0;
    u32 m_nVertex = 0;
    u32 m_stride = 0;
    u64 m_deviceHandle = 0;
    u32 m_pendingCreation = 0;
    u32 m_size = 0;
    u32 m_notInitialised = 1;
    // Kept by the platform between lock and unlock.
    void* m_cpuData = nullptr;
    u32 m_lockedOffset = 0;
    u32 m_lockedSize = 0;
    u32 m_lockValue = 0;
    dbEnumType m_type = VB_T_NONE;
    void* m_mapped = nullptr;
    bool m_dynamic = false;
};

} // namespace ZOR
