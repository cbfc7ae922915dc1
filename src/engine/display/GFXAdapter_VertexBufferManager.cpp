#include "engine/display/GFXAdapter_VertexBufferManager.h"

#include "core/memory/Memory.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/display/ZOR_IndexBuffer.h"

namespace ZOR
{
GFXAdapter_VertexBufferManager::~GFXAdapter_VertexBufferManager()
{
    deleteDynamicRingVB();
    m_vertexRequests.setCapacity(0);
    m_indexRequests.setCapacity(0);
}

ZOR_VertexBuffer* GFXAdapter_VertexBufferManager::createVertexBuffer(u32 count, i32 format, u32 stride, bool dynamic,
                                                                     dbEnumType type)
{
    ZOR_VertexBuffer* buffer = new (MemoryId::mId_VertexBuffer) ZOR_VertexBuffer;
    if (buffer == nullptr)
        return nullptr;
    buffer->m_type = type;
    buffer->initVertexBuffer(count, format, stride, dynamic);
    if (buffer->m_size != 0)
    {
        if (GFXAdapter* adapter = GFXAdapter::getptr())
            adapter->createVertexBuffer(buffer);
    }
    return buffer;
}

ZOR_IndexBuffer* GFXAdapter_VertexBufferManager::createIndexBuffer(u32 count, bool dynamic)
{
    ZOR_IndexBuffer* buffer = new (MemoryId::mId_VertexBuffer) ZOR_IndexBuffer;
    if (buffer == nullptr)
        return nullptr;
    buffer->m_nIndices = count;
    buffer->m_dynamic = dynamic;
    if (GFXAdapter* adapter = GFXAdapter::getptr())
        adapter->createIndexBuffer(buffer);
    return buffer;
}

void GFXAdapter_VertexBufferManager::removeVertexBuffer(ZOR_VertexBuffer* buffer)
{
    if (buffer == nullptr)
        return;
    if (m_ringBuffer != nullptr && buffer != m_ringBuffer && buffer->m_deviceHandle == m_ringBuffer->m_deviceHandle)
        buffer->m_deviceHandle = 0;
    delete buffer;
}

void GFXAdapter_VertexBufferManager::removeIndexBuffer(ZOR_IndexBuffer* buffer)
{
    if (buffer == nullptr)
        return;
    // Always handed back: the platform may hold work for a buffer whose own
    // fields show nothing (a creation or an upload queued for the render
    // thread), and must drop it before the buffer goes.
    if (GFXAdapter* adapter = GFXAdapter::getptr())
        adapter->releaseIndexBuffer(buffer);
    // Released: the destructor has nothing left to hand back.
    buffer->m_deviceHandle = 0;
    buffer->m_platformValue = 0;
    buffer->m_platformData = nullptr;
    delete buffer;
}

void GFXAdapter_VertexBufferManager::removeVertexBufferDelay(ZOR_VertexBuffer* buffer, i32 frames)
{
    ScopeLock<Mutex> guard(m_vertexLock);
    m_vertexRequests.push_back(RequestDelay{frames, buffer});
}

void GFXAdapter_VertexBufferManager::removeIndexBufferDelay(ZOR_IndexBuffer* buffer, i32 frames)
{
    ScopeLock<Mutex> guard(m_indexLock);
    m_indexRequests.push_back(RequestDelay{frames, buffer});
}

template <typename Buffer, typename Remove>
void GFXAdapter_VertexBufferManager::runDelayed(Mutex& lock, SafeArray<RequestDelay>& requests, Remove remove)
{
    ScopeLock<Mutex> guard(lock);
    u32 i = 0;
    while (i < requests.size())
    {
        RequestDelay& request = requests[i];
        if (request.m_frames >= 1)
        {
            --request.m_frames;
        }
        else
        {
            // Due: the last request takes this slot and is examined next.
            Buffer* buffer = static_cast<Buffer*>(request.m_buffer);
            requests.removeAtUnordered(i);
            remove(buffer);
            continue;
        }
        ++i;
    }
    if (requests.empty())
        requests.setCapacity(0);
}

void GFXAdapter_VertexBufferManager::cleanEndOfFrame()
{
    runDelayed<ZOR_VertexBuffer>(m_vertexLock, m_vertexRequests,
                                 [this](ZOR_VertexBuffer* buffer) { removeVertexBuffer(buffer); });
    runDelayed<ZOR_IndexBuffer>(m_indexLock, m_indexRequests,
                                [this](ZOR_IndexBuffer* buffer) { removeIndexBuffer(buffer); });
}

void GFXAdapter_VertexBufferManager::flushDelayedRemovals()
{
    {
        ScopeLock<Mutex> guard(m_vertexLock);
        for (RequestDelay& request : m_vertexRequests)
            request.m_frames = 0;
    }
    {
        ScopeLock<Mutex> guard(m_indexLock);
        for (RequestDelay& request : m_indexRequests)
            request.m_frames = 0;
    }
    cleanEndOfFrame();
}

void GFXAdapter_VertexBufferManager::createDynamicRingVB(u32 size, u32 value)
{
    deleteDynamicRingVB();
    m_ringBuffer = new (MemoryId::mId_VertexBuffer) ZOR_VertexBuffer;
    if (m_ringBuffer != nullptr)
    {
        m_ringBuffer->initVertexBuffer(0, 0, 0, true);
        m_ringBuffer->m_size = size;
        if (GFXAdapter* adapter = GFXAdapter::getptr())
            adapter->createVertexBuffer(m_ringBuffer);
    }
    m_ringValue = value;
    m_ringWritePos = 0;
    m_ringMarkerStart = -1;
    m_ringMarkerEnd = -1;
}

void GFXAdapter_VertexBufferManager::deleteDynamicRingVB()
{
    delete m_ringBuffer;
    m_ringBuffer = nullptr;
}
} // namespace ZOR
