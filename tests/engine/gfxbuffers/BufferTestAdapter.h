#pragma once

#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/display/ZOR_IndexBuffer.h"
#include "engine/display/ZOR_VertexBuffer.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace ZOR
{
// An adapter whose "device buffers" are heap blocks: it records every buffer
// call and maps the blocks on lock, so tests can read what was written.
class BufferTestAdapter : public GFXAdapter
{
public:
    using GFXAdapter::createIndexBuffer;
    using GFXAdapter::createVertexBuffer;

    ~BufferTestAdapter() override
    {
        removePatchGridInternalBuffers();
        removeSpriteIndexBuffer();
        m_vertexBufferManager.deleteDynamicRingVB();
    }

    bool init() override { return true; }
    const char* getRenderName() override { return "buffer test"; }
    void setVertexShaderConstantF(ZOR::u32, const ZOR::f32*, ZOR::u32) override {}
    void setPixelShaderConstantF(ZOR::u32, const ZOR::f32*, ZOR::u32) override {}
    void drawViewFrame(ZOR::View&) override {}

    void createVertexBuffer(ZOR_VertexBuffer* buffer) override
    {
        m_calls.push_back("createVB");
        buffer->m_cpuData = std::calloc(1, buffer->m_size);
        buffer->m_deviceHandle = ++m_nextHandle;
    }
    void releaseVertexBuffer(ZOR_VertexBuffer* buffer) override
    {
        m_calls.push_back("releaseVB");
        std::free(buffer->m_cpuData);
        buffer->m_cpuData = nullptr;
        buffer->m_deviceHandle = 0;
    }
    void LockVertexBuffer(ZOR_VertexBuffer* buffer, void** out, u32 offset, u32 size, u32) override
    {
        m_calls.push_back("lockVB");
        buffer->m_lockedOffset = offset;
        buffer->m_lockedSize = size;
        buffer->m_lockValue = 1;
        *out = buffer->m_cpuData;
    }
    void UnlockVertexBuffer(ZOR_VertexBuffer*) override { m_calls.push_back("unlockVB"); }
    void removePendingVertexBufferCreation(ZOR_VertexBuffer*) override { m_calls.push_back("dropPendingVB"); }
    void createIndexBuffer(ZOR_IndexBuffer* buffer) override
    {
        m_calls.push_back("createIB");
        buffer->m_platformData = std::calloc(buffer->m_nIndices + 1, sizeof(u16));
        buffer->m_deviceHandle = ++m_nextHandle;
    }
    void releaseIndexBuffer(ZOR_IndexBuffer* buffer) override
    {
        m_calls.push_back("releaseIB");
        std::free(buffer->m_platformData);
        buffer->m_platformData = nullptr;
    }
    void LockIndexBuffer(ZOR_IndexBuffer* buffer, void** out) override
    {
        m_calls.push_back("lockIB");
        *out = buffer->m_platformData;
    }
    void UnlockIndexBuffer(ZOR_IndexBuffer*) override { m_calls.push_back("unlockIB"); }

    static const u16* indices(const ZOR_IndexBuffer* buffer) { return static_cast<const u16*>(buffer->m_platformData); }

    // Bones one skinned draw can use: tests lower it to see meshes cut.
    u32 getSkinningPaletteSize() const override { return m_paletteSize; }

    std::vector<std::string> m_calls;
    u64 m_nextHandle = 0;
    u32 m_paletteSize = 70;
};
} // namespace ZOR
