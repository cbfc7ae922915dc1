#include "engine/display/ZOR_IndexBuffer.h"

#include "engine/AdaptersInterfaces/GFXAdapter.h"

namespace ZOR
{
ZOR_IndexBuffer::~ZOR_IndexBuffer()
{
    release();
}

void ZOR_IndexBuffer::release()
{
    if (m_deviceHandle == 0 && m_platformValue == 0 && m_platformData == nullptr)
        return;
    if (GFXAdapter* adapter = GFXAdapter::getptr())
        adapter->releaseIndexBuffer(this);
    m_deviceHandle = 0;
    m_platformValue = 0;
    m_platformData = nullptr;
}

void ZOR_IndexBuffer::Lock(void** out)
{
    *out = nullptr;
    if (GFXAdapter* adapter = GFXAdapter::getptr())
        adapter->LockIndexBuffer(this, out);
}

void ZOR_IndexBuffer::Unlock()
{
    if (GFXAdapter* adapter = GFXAdapter::getptr())
        adapter->UnlockIndexBuffer(this);
}
} // namespace ZOR
