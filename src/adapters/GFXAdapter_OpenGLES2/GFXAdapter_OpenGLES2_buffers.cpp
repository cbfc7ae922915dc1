#include "adapters/GFXAdapter_OpenGLES2/GFXAdapter_OpenGLES2_buffers.h"

#include "adapters/GFXAdapter_OpenGLES2/GFXAdapter_OpenGLES2.h"
#include "adapters/GFXAdapter_OpenGLES2/GLFunctions.h"
#include "core/log/Log.h"
#include "core/memory/Memory.h"
#include "core/thread/Synchronize.h"
#include "core/thread/Thread.h"
#include "engine/display/ZOR_IndexBuffer.h"
#include "engine/display/ZOR_VertexBuffer.h"

#include <EGL/egl.h>

#include <cstring>
#include <type_traits>

namespace ZOR
{
namespace
{
constexpr u32 StateNone = 0;
constexpr u32 StateCreated = 1;
constexpr u32 StatePendingCreation = 2;
constexpr u32 StatePendingRelease = 3;

// Shadow copies of vertex buffers are 16-byte aligned; index shadows use
// category 9.
constexpr u64 ShadowAlignment = 16;
constexpr MemoryId::ZOR_ALLOCATOR_IDS IndexShadowCategory = MemoryId::mId_FileBuffer;

// GL keeps a bounded set of error flags; more reads than that mean the
// function table does not clear them (a test wrapper, say).
constexpr u32 MaxQueuedGLErrors = 16;

bool onGraphicsThread()
{
    const i32 graphics = ThreadInfo::m_graphicThreadId;
    return graphics == -1 || graphics == Synchronize::getCurrentThreadId();
}

void clearGLErrors()
{
    for (u32 i = 0; i < MaxQueuedGLErrors && gGL.glGetError() != GL_NO_ERROR; ++i)
    {
    }
}

// Creates a GL buffer object of 'size' bytes bound to 'target'; 0 (with a
// log line) when GL reports an error, and then no name is left behind.
// Storage is given from a temporary block of the size; when that block
// cannot be had GL allocates the storage itself.
u32 createGLBuffer(GLenum target, u32 size, bool dynamic, const char* kind)
{
    clearGLErrors();
    GLuint name = 0;
    gGL.glGenBuffers(1, &name);
    if (name == 0)
    {
        ZOR_LOG_ERROR("GFXAdapter_OpenGLES2: no GL name for a %s buffer of %u bytes", kind, size);
        return 0;
    }
    gGL.glBindBuffer(target, name);
    void* initial = size != 0 ? Memory::mallocCategory(size, MemoryId::mId_VertexBuffer) : nullptr;
    if (initial != nullptr)
        std::memset(initial, 0, size);
    gGL.glBufferData(target, static_cast<GLsizeiptr>(size), initial, dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
    Memory::free(initial);
    const GLenum error = gGL.glGetError();
    if (error != GL_NO_ERROR)
    {
        ZOR_LOG_ERROR("GFXAdapter_OpenGLES2: creating a %s buffer of %u bytes failed (GL error 0x%x)", kind, size,
                      error);
        gGL.glBindBuffer(target, 0);
        gGL.glDeleteBuffers(1, &name);
        return 0;
    }
    return name;
}

// GL objects go with their context: without a current one there is nothing
// left to delete.
void deleteGLBuffer(u32 name)
{
    if (name == 0 || eglGetCurrentContext() == EGL_NO_CONTEXT)
        return;
    const GLuint glName = name;
    gGL.glDeleteBuffers(1, &glName);
}

template <typename Buffer>
void blank(SafeArray<Buffer*>& queue, Buffer* buffer)
{
    for (u32 i = 0; i < queue.size(); ++i)
        if (queue[i] == buffer)
            queue[i] = nullptr;
}

template <typename Buffer>
bool queue(Mutex& lock, SafeArray<Buffer*>& queue, Buffer* buffer)
{
    ScopeLock<Mutex> guard(lock);
    return queue.push_back(buffer);
}
} // namespace

template <typename Buffer, typename Record>
GLPendingBufferQueues<Buffer, Record>::~GLPendingBufferQueues()
{
    for (u32 i = 0; i < m_releases.size(); ++i)
    {
        Record& record = m_releases[i];
        if constexpr (std::is_same_v<Record, ZOR_VertexBufferStruct>)
            Memory::alignedFree(record.m_shadow);
        else
            Memory::free(record.m_shadow);
        record.m_shadow = nullptr;
    }
    m_creations.setCapacity(0);
    m_unlocks.setCapacity(0);
    m_releases.setCapacity(0);
}

template <typename Buffer, typename Record>
void GLPendingBufferQueues<Buffer, Record>::forget(Buffer* buffer)
{
    blank(m_creations, buffer);
    blank(m_unlocks, buffer);
}

template struct GLPendingBufferQueues<ZOR_VertexBuffer, ZOR_VertexBufferStruct>;
template struct GLPendingBufferQueues<ZOR_IndexBuffer, ZOR_IndexBufferStruct>;

// ---------------------------------------------------------------------------
// Frame-start flush

void GFXAdapter_OpenGLES2::FlushAllPendingCreateUnlock()
{
    if (GFXAdapter_OpenGLES2* adapter = dynamic_cast<GFXAdapter_OpenGLES2*>(GFXAdapter::getptr()))
    {
        // Texture uploads and deletions first, then the buffer work.
        adapter->flushPendingTextures();
        adapter->flushPendingBuffers();
    }
}

void GFXAdapter_OpenGLES2::flushPendingBuffers()
{
    {
        // The lock stays held while the work runs, so a buffer cannot leave
        // the queue (and be deleted) halfway through.
        GLPendingVertexBuffers& pending = m_pendingVertexBuffers;
        ScopeLock<Mutex> guard(pending.m_lock);
        for (u32 i = 0; i < pending.m_creations.size(); ++i)
            if (ZOR_VertexBuffer* buffer = pending.m_creations[i])
                createVertexBufferGL(buffer);
        for (u32 i = 0; i < pending.m_unlocks.size(); ++i)
            if (ZOR_VertexBuffer* buffer = pending.m_unlocks[i])
                unlockVertexBufferGL(buffer);
        for (u32 i = 0; i < pending.m_releases.size(); ++i)
            releaseVertexBufferGL(pending.m_releases[i]);
        pending.m_creations.clear();
        pending.m_unlocks.clear();
        pending.m_releases.clear();
    }
    {
        GLPendingIndexBuffers& pending = m_pendingIndexBuffers;
        ScopeLock<Mutex> guard(pending.m_lock);
        for (u32 i = 0; i < pending.m_creations.size(); ++i)
            if (ZOR_IndexBuffer* buffer = pending.m_creations[i])
                createIndexBufferGL(buffer);
        for (u32 i = 0; i < pending.m_unlocks.size(); ++i)
            if (ZOR_IndexBuffer* buffer = pending.m_unlocks[i])
                unlockIndexBufferGL(buffer);
        for (u32 i = 0; i < pending.m_releases.size(); ++i)
            releaseIndexBufferGL(pending.m_releases[i]);
        pending.m_creations.clear();
        pending.m_unlocks.clear();
        pending.m_releases.clear();
    }
}

bool GFXAdapter_OpenGLES2::hasPendingBufferWork()
{
    bool pending = false;
    {
        ScopeLock<Mutex> guard(m_pendingVertexBuffers.m_lock);
        pending = !m_pendingVertexBuffers.isEmpty();
    }
    ScopeLock<Mutex> guard(m_pendingIndexBuffers.m_lock);
    return pending || !m_pendingIndexBuffers.isEmpty();
}

// ---------------------------------------------------------------------------
// Vertex buffers

void GFXAdapter_OpenGLES2::createVertexBuffer(ZOR_VertexBuffer* buffer)
{
    if (buffer == nullptr)
        return;
    buffer->m_deviceHandle = 0;
    buffer->m_cpuData = nullptr;
    buffer->m_lockedSize = 0;
    if (onGraphicsThread())
    {
        createVertexBufferGL(buffer);
        return;
    }
    buffer->m_pendingCreation = StatePendingCreation;
    if (!queue(m_pendingVertexBuffers.m_lock, m_pendingVertexBuffers.m_creations, buffer))
    {
        ZOR_LOG_ERROR("GFXAdapter_OpenGLES2: no memory to queue a vertex buffer creation");
        buffer->m_pendingCreation = StateNone;
    }
}

void GFXAdapter_OpenGLES2::createVertexBufferGL(ZOR_VertexBuffer* buffer)
{
    const u32 name = createGLBuffer(GL_ARRAY_BUFFER, buffer->m_size, buffer->m_dynamic, "vertex");
    // The creation bound the new buffer (or none, if it failed).
    m_boundArrayBuffer = Unknown;
    buffer->m_deviceHandle = name;
    buffer->m_pendingCreation = name != 0 ? StateCreated : StateNone;
}

void GFXAdapter_OpenGLES2::LockVertexBuffer(ZOR_VertexBuffer* buffer, void** out, u32 offset, u32 size, u32)
{
    *out = nullptr;
    if (buffer == nullptr)
        return;
    if (u64(offset) + size > buffer->m_size)
    {
        ZOR_LOG_ERROR("GFXAdapter_OpenGLES2: lock of bytes %u..%llu of a %u-byte vertex buffer refused", offset,
                      static_cast<unsigned long long>(u64(offset) + size), buffer->m_size);
        return;
    }
    // A buffer whose GL creation failed gets no shadow: nothing would ever
    // upload or free it.
    if (buffer->m_deviceHandle == 0 && buffer->m_pendingCreation != StatePendingCreation)
    {
        ZOR_LOG_ERROR("GFXAdapter_OpenGLES2: lock of a vertex buffer that has no GL buffer refused");
        return;
    }
    if (buffer->m_cpuData == nullptr)
    {
        buffer->m_cpuData = Memory::alignedMallocCategory(buffer->m_size != 0 ? buffer->m_size : 1, ShadowAlignment,
                                                          MemoryId::mId_VertexBuffer);
        if (buffer->m_cpuData == nullptr)
        {
            ZOR_LOG_ERROR("GFXAdapter_OpenGLES2: no memory for the %u-byte copy of a vertex buffer", buffer->m_size);
            return;
        }
        buffer->m_lockedOffset = offset;
        buffer->m_lockedSize = size;
    }
    else if (buffer->m_lockedSize == 0)
    {
        buffer->m_lockedOffset = offset;
        buffer->m_lockedSize = size;
    }
    else
    {
        const u32 start = offset < buffer->m_lockedOffset ? offset : buffer->m_lockedOffset;
        const u32 oldEnd = buffer->m_lockedOffset + buffer->m_lockedSize;
        const u32 newEnd = offset + size;
        buffer->m_lockedOffset = start;
        buffer->m_lockedSize = (oldEnd > newEnd ? oldEnd : newEnd) - start;
    }
    *out = static_cast<u8*>(buffer->m_cpuData) + offset;
}

void GFXAdapter_OpenGLES2::UnlockVertexBuffer(ZOR_VertexBuffer* buffer)
{
    if (buffer == nullptr)
        return;
    // No GL buffer and none to come: nothing to upload, and nothing queued
    // that could outlive the buffer (which need not come back here first).
    if (buffer->m_deviceHandle == 0 && buffer->m_pendingCreation != StatePendingCreation)
        return;
    // A buffer whose creation is queued is uploaded by the flush that creates it.
    if (onGraphicsThread() && buffer->m_pendingCreation != StatePendingCreation)
    {
        unlockVertexBufferGL(buffer);
        return;
    }
    if (!queue(m_pendingVertexBuffers.m_lock, m_pendingVertexBuffers.m_unlocks, buffer))
        ZOR_LOG_ERROR("GFXAdapter_OpenGLES2: no memory to queue a vertex buffer upload");
}

void GFXAdapter_OpenGLES2::UnlockVertexBuffer(ZOR_VertexBuffer*, u32, u32) {}

void GFXAdapter_OpenGLES2::unlockVertexBufferGL(ZOR_VertexBuffer* buffer)
{
    if (buffer->m_lockedSize == 0 || buffer->m_cpuData == nullptr || buffer->m_deviceHandle == 0)
        return;
    bindArrayBuffer(static_cast<u32>(buffer->m_deviceHandle));
    gGL.glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(buffer->m_lockedOffset),
                        static_cast<GLsizeiptr>(buffer->m_lockedSize),
                        static_cast<const u8*>(buffer->m_cpuData) + buffer->m_lockedOffset);
    buffer->m_lockedSize = 0;
}

void GFXAdapter_OpenGLES2::releaseVertexBuffer(ZOR_VertexBuffer* buffer)
{
    if (buffer == nullptr)
        return;
    if (buffer->m_pendingCreation == StatePendingCreation)
    {
        removePendingVertexBufferCreation(buffer);
        buffer->m_pendingCreation = StateNone;
    }
    ZOR_VertexBufferStruct record{static_cast<u32>(buffer->m_deviceHandle), buffer->m_cpuData};
    buffer->m_cpuData = nullptr;
    buffer->m_lockedSize = 0;
    if (onGraphicsThread())
    {
        // An upload this thread queued for it earlier must not outlive it.
        {
            ScopeLock<Mutex> guard(m_pendingVertexBuffers.m_lock);
            m_pendingVertexBuffers.forget(buffer);
        }
        releaseVertexBufferGL(record);
        buffer->m_deviceHandle = 0;
        buffer->m_pendingCreation = StateNone;
        return;
    }
    ScopeLock<Mutex> guard(m_pendingVertexBuffers.m_lock);
    m_pendingVertexBuffers.forget(buffer);
    if (!m_pendingVertexBuffers.m_releases.push_back(record))
    {
        // Better a GL buffer left for the context's end than a shadow lost.
        ZOR_LOG_ERROR("GFXAdapter_OpenGLES2: no memory to queue a vertex buffer release");
        Memory::alignedFree(record.m_shadow);
    }
    buffer->m_deviceHandle = 0;
    buffer->m_pendingCreation = StatePendingRelease;
}

void GFXAdapter_OpenGLES2::releaseVertexBufferGL(ZOR_VertexBufferStruct& record)
{
    forgetBuffer(record.m_name);
    deleteGLBuffer(record.m_name);
    record.m_name = 0;
    Memory::alignedFree(record.m_shadow);
    record.m_shadow = nullptr;
}

void GFXAdapter_OpenGLES2::removePendingVertexBufferCreation(ZOR_VertexBuffer* buffer)
{
    ScopeLock<Mutex> guard(m_pendingVertexBuffers.m_lock);
    m_pendingVertexBuffers.forget(buffer);
    // Its shadow copy would otherwise be left to no one.
    Memory::alignedFree(buffer->m_cpuData);
    buffer->m_cpuData = nullptr;
    buffer->m_lockedSize = 0;
}

// ---------------------------------------------------------------------------
// Index buffers

void GFXAdapter_OpenGLES2::createIndexBuffer(ZOR_IndexBuffer* buffer)
{
    if (buffer == nullptr)
        return;
    buffer->m_deviceHandle = 0;
    buffer->m_platformData = nullptr;
    if (onGraphicsThread())
    {
        createIndexBufferGL(buffer);
        return;
    }
    buffer->m_platformValue = StatePendingCreation;
    if (!queue(m_pendingIndexBuffers.m_lock, m_pendingIndexBuffers.m_creations, buffer))
    {
        ZOR_LOG_ERROR("GFXAdapter_OpenGLES2: no memory to queue an index buffer creation");
        buffer->m_platformValue = StateNone;
    }
}

void GFXAdapter_OpenGLES2::createIndexBufferGL(ZOR_IndexBuffer* buffer)
{
    if (u64(buffer->m_nIndices) * 2 > 0xFFFFFFFFu)
    {
        ZOR_LOG_ERROR("GFXAdapter_OpenGLES2: index buffer of %u indices is too large", buffer->m_nIndices);
        buffer->m_deviceHandle = 0;
        buffer->m_platformValue = StateNone;
        return;
    }
    const u32 name = createGLBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer->m_nIndices * 2, buffer->m_dynamic, "index");
    m_boundElementBuffer = Unknown;
    buffer->m_deviceHandle = name;
    buffer->m_platformValue = name != 0 ? StateCreated : StateNone;
}

void GFXAdapter_OpenGLES2::LockIndexBuffer(ZOR_IndexBuffer* buffer, void** out)
{
    *out = nullptr;
    if (buffer == nullptr)
        return;
    if (buffer->m_deviceHandle == 0 && buffer->m_platformValue != StatePendingCreation)
    {
        ZOR_LOG_ERROR("GFXAdapter_OpenGLES2: lock of an index buffer that has no GL buffer refused");
        return;
    }
    if (buffer->m_platformData == nullptr)
    {
        const u64 bytes = u64(buffer->m_nIndices) * 2;
        buffer->m_platformData = Memory::mallocCategory(bytes != 0 ? bytes : 2, IndexShadowCategory);
        if (buffer->m_platformData == nullptr)
        {
            ZOR_LOG_ERROR("GFXAdapter_OpenGLES2: no memory for the copy of an index buffer of %u indices",
                          buffer->m_nIndices);
            return;
        }
    }
    *out = buffer->m_platformData;
}

void GFXAdapter_OpenGLES2::UnlockIndexBuffer(ZOR_IndexBuffer* buffer)
{
    if (buffer == nullptr)
        return;
    // No GL buffer and none to come: nothing to upload or to queue.
    if (buffer->m_deviceHandle == 0 && buffer->m_platformValue != StatePendingCreation)
        return;
    if (onGraphicsThread() && buffer->m_platformValue != StatePendingCreation)
    {
        unlockIndexBufferGL(buffer);
        return;
    }
    if (!queue(m_pendingIndexBuffers.m_lock, m_pendingIndexBuffers.m_unlocks, buffer))
        ZOR_LOG_ERROR("GFXAdapter_OpenGLES2: no memory to queue an index buffer upload");
}

void GFXAdapter_OpenGLES2::unlockIndexBufferGL(ZOR_IndexBuffer* buffer)
{
    if (buffer->m_platformData == nullptr || buffer->m_deviceHandle == 0)
        return;
    bindElementBuffer(static_cast<u32>(buffer->m_deviceHandle));
    gGL.glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(u64(buffer->m_nIndices) * 2),
                        buffer->m_platformData);
    Memory::free(buffer->m_platformData);
    buffer->m_platformData = nullptr;
}

void GFXAdapter_OpenGLES2::releaseIndexBuffer(ZOR_IndexBuffer* buffer)
{
    if (buffer == nullptr)
        return;
    if (buffer->m_deviceHandle == 0 || buffer->m_platformValue == StateNone ||
        buffer->m_platformValue == StatePendingCreation)
    {
        // No GL buffer yet: leave the queues, which must not touch it again.
        {
            ScopeLock<Mutex> guard(m_pendingIndexBuffers.m_lock);
            m_pendingIndexBuffers.forget(buffer);
        }
        Memory::free(buffer->m_platformData);
        buffer->m_platformData = nullptr;
        buffer->m_platformValue = StateNone;
        return;
    }
    ZOR_IndexBufferStruct record{static_cast<u32>(buffer->m_deviceHandle), buffer->m_platformData};
    buffer->m_platformData = nullptr;
    if (onGraphicsThread())
    {
        {
            ScopeLock<Mutex> guard(m_pendingIndexBuffers.m_lock);
            m_pendingIndexBuffers.forget(buffer);
        }
        releaseIndexBufferGL(record);
        buffer->m_deviceHandle = 0;
        buffer->m_platformValue = StateNone;
        return;
    }
    ScopeLock<Mutex> guard(m_pendingIndexBuffers.m_lock);
    m_pendingIndexBuffers.forget(buffer);
    if (!m_pendingIndexBuffers.m_releases.push_back(record))
    {
        ZOR_LOG_ERROR("GFXAdapter_OpenGLES2: no memory to queue an index buffer release");
        Memory::free(record.m_shadow);
    }
    buffer->m_deviceHandle = 0;
    buffer->m_platformValue = StatePendingRelease;
}

void GFXAdapter_OpenGLES2::releaseIndexBufferGL(ZOR_IndexBufferStruct& record)
{
    forgetBuffer(record.m_name);
    deleteGLBuffer(record.m_name);
    record.m_name = 0;
    Memory::free(record.m_shadow);
    record.m_shadow = nullptr;
}
} // namespace ZOR
