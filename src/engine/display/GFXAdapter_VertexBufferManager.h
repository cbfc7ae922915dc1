#pragma once

#include "core/container/SafeArray.h"
#include "core/thread/Mutex.h"
#include "core/types.h"
#include "engine/display/ZOR_VertexBuffer.h"

// Creates and destroys the engine's vertex and index buffer objects, keeps the
// per-frame dynamic ring buffer and carries out delayed removals a given
// number of frames later (the GPU may still read a buffer for frames already
// submitted). Device work goes through the graphics adapter.

namespace ZOR
{
class ZOR_IndexBuffer;

class GFXAdapter_VertexBufferManager
{
public:
    struct RequestDelay
    {
        i32 m_frames = 0;
        void* m_buffer = nullptr;
    };

    GFXAdapter_VertexBufferManager() = default;
    ~GFXAdapter_VertexBufferManager();

    GFXAdapter_VertexBufferManager(const GFXAdapter_VertexBufferManager&) = delete;
    GFXAdapter_VertexBufferManager& operator=(const GFXAdapter_VertexBufferManager&) = delete;

    // A new buffer (size = count x stride); the adapter makes its device
    // buffer unless the size is 0.
    ZOR_VertexBuffer* createVertexBuffer(u32 count, i32 format, u32 stride, bool dynamic, dbEnumType type);
    ZOR_IndexBuffer* createIndexBuffer(u32 count, bool dynamic);
    // Null does nothing. A buffer sharing the ring buffer's device buffer
    // leaves that device buffer alive.
    void removeVertexBuffer(ZOR_VertexBuffer* buffer);
    void removeIndexBuffer(ZOR_IndexBuffer* buffer);
    void LockVertexBuffer(ZOR_VertexBuffer* buffer, void** out) { buffer->Lock(out); }
    void UnlockVertexBuffer(ZOR_VertexBuffer* buffer) { buffer->Unlock(); }

    // The removal is carried out by the (frames + 1)-th cleanEndOfFrame.
    void removeVertexBufferDelay(ZOR_VertexBuffer* buffer, i32 frames);
    void removeIndexBufferDelay(ZOR_IndexBuffer* buffer, i32 frames);
    void cleanEndOfFrame();
    // Carries out every pending delayed removal now (shutdown).
    void flushDelayedRemovals();

    void createDynamicRingVB(u32 size, u32 value);
    void deleteDynamicRingVB();
    void DynamicRingVBstartFrame() {}
    void DynamicRingVBendFrame() { m_ringMarkerEnd = static_cast<i32>(m_ringWritePos) - 1; }

    ZOR_VertexBuffer* getDynamicRingVB() const { return m_ringBuffer; }
    u32 getDynamicRingValue() const { return m_ringValue; }
    u32 getPendingVertexRemovals() const { return m_vertexRequests.size(); }
    u32 getPendingIndexRemovals() const { return m_indexRequests.size(); }

private:
    template <typename Buffer, typename Remove>
    void runDelayed(Mutex& lock, SafeArray<RequestDelay>& requests, Remove remove);

    Mutex m_vertexLock;
    Mutex m_indexLock;
    SafeArray<RequestDelay> m_vertexRequests;
    SafeArray<RequestDelay> m_indexRequests;
    ZOR_VertexBuffer* m_ringBuffer = nullptr;
    u32 m_ringValue = 0;
    u32 m_ringWritePos = 0;
    i32 m_ringMarkerStart = -1;
    i32 m_ringMarkerEnd = -1;
};
} // namespace ZOR
