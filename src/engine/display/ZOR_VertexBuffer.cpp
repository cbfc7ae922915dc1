#include "engine/display/ZOR_VertexBuffer.h"

#include "engine/AdaptersInterfaces/GFXAdapter.h"

namespace ZOR
{
ZOR_VertexBuffer::~ZOR_VertexBuffer()
{
    release();
}

void ZOR_VertexBuffer::initVertexBuffer(u32 count, i32 format, u32 stride, bool dynamic)
{
    m_nVertex = count;
    m_vertexFormat = format;
    m_stride = stride;
    m_dynamic = dynamic;
    m_size = count * stride;
    m_notInitialised = 0;
}

void ZOR_VertexBuffer::Lock(void** out)
{
    *out = nullptr;
    if (GFXAdapter* adapter = GFXAdapter::getptr())
        adapter->LockVertexBuffer(this, out, 0, m_nVertex * m_stride, 0);
    m_mapped = *out;
}

void ZOR_VertexBuffer::Unlock()
{
    if (GFXAdapter* adapter = GFXAdapter::getptr())
        adapter->UnlockVertexBuffer(this);
    m_lockValue = 0;
    m_mapped = nullptr;
}

void ZOR_VertexBuffer::release()
{
    GFXAdapter* adapter = GFXAdapter::getptr();
    if (m_deviceHandle != 0)
    {
        if (adapter != nullptr)
            adapter->releaseVertexBuffer(this);
        m_deviceHandle = 0;
    }
    else if (m_pendingCreation == PendingCreation)
    {
        if (adapter != nullptr)
            adapter->removePendingVertexBufferCreation(this);
        m_pendingCreation = 0;
    }
}

} // namespace ZOR
