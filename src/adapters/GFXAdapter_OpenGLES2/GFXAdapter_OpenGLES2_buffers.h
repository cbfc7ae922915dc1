#pragma once

#include "core/container/SafeArray.h"
#include "core/thread/Mutex.h"
#include "core/types.h"

// Buffer work that threads other than the graphics thread hand over to it:
// creations, uploads and releases of vertex and index buffers wait in these
// queues until the frame-start flush runs them on the graphics thread.

namespace ZOR
{
class ZOR_VertexBuffer;
class ZOR_IndexBuffer;

// What a release needs once the buffer object itself is gone: the GL name
// and the shadow copy to free.
struct ZOR_VertexBufferStruct
{
    u32 m_name = 0;
    void* m_shadow = nullptr;
};

struct ZOR_IndexBufferStruct
{
    u32 m_name = 0;
    void* m_shadow = nullptr;
};

// The queues of one buffer kind, guarded by their lock. Entries of the
// creation and upload queues may be null: a buffer that goes away before the
// flush is blanked out rather than removed, and the flush skips it.
template <typename Buffer, typename Record>
struct GLPendingBufferQueues
{
    GLPendingBufferQueues() = default;
    // Frees the shadow copies of releases that never ran; the GL names die
    // with the context.
    ~GLPendingBufferQueues();

    GLPendingBufferQueues(const GLPendingBufferQueues&) = delete;
    GLPendingBufferQueues& operator=(const GLPendingBufferQueues&) = delete;

    // Blanks every creation and upload entry of the buffer.
    void forget(Buffer* buffer);
    bool isEmpty() const { return m_creations.empty() && m_unlocks.empty() && m_releases.empty(); }

    Mutex m_lock;
    SafeArray<Buffer*> m_creations;
    SafeArray<Buffer*> m_unlocks;
    SafeArray<Record> m_releases;
};

using GLPendingVertexBuffers = GLPendingBufferQueues<ZOR_VertexBuffer, ZOR_VertexBufferStruct>;
using GLPendingIndexBuffers = GLPendingBufferQueues<ZOR_IndexBuffer, ZOR_IndexBufferStruct>;
} // namespace ZOR
