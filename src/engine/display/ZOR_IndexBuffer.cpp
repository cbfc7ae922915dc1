#include "engine/display/ZOR_IndexBuffer.h"

#include "engine/AdaptersInterfaces/GFXAdapter.h"

namespace ZOR
{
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
