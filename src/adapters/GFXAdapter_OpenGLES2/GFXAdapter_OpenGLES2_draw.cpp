// Draw calls of the GL adapter: the vertex formats and the attribute slots
// they fill, the current vertex and index buffers, and the draw commands.

#include "adapters/GFXAdapter_OpenGLES2/GFXAdapter_OpenGLES2.h"

#include "adapters/GFXAdapter_OpenGLES2/GFXAdapter_OpenGLES2_shaders.h"
#include "adapters/GFXAdapter_OpenGLES2/GLFunctions.h"
#include "engine/display/DrawCallContext.h"
#include "engine/display/VertexFormat.h"
#include "engine/display/ZOR_IndexBuffer.h"
#include "engine/display/ZOR_VertexBuffer.h"

namespace ZOR
{
namespace
{
// One component of a vertex layout: the slot it fills, its value count, and
// whether it is four normalised bytes (else floats).
struct FormatComponent
{
    u8 m_slot;
    u8 m_count;
    bool m_bytes;
    u8 m_offset;
};

struct FormatLayout
{
    u32 m_format;
    u32 m_structSize;
    // Stride of the attributes (the structure size, or the vertex size of
    // the formats whose structure size is 0).
    u32 m_stride;
    u32 m_componentCount;
    FormatComponent m_components[6];
};

constexpr FormatComponent Pos{0, 3, false, 0};

const FormatLayout FormatLayouts[] = {
    {1, 0, 12, 1, {Pos}},
    {3, 16, 16, 2, {Pos, {2, 4, true, 12}}},
    {4, 8, 8, 1, {{5, 2, false, 0}}},
    {5, 20, 20, 2, {Pos, {5, 2, false, 12}}},
    {7, 24, 24, 3, {Pos, {2, 4, true, 12}, {5, 2, false, 16}}},
    {15, 32, 32, 5, {Pos, {1, 4, true, 12}, {10, 4, true, 16}, {2, 4, true, 20}, {5, 2, false, 24}}},
    {23, 28, 28, 4, {Pos, {2, 4, true, 12}, {3, 4, true, 16}, {5, 2, false, 20}}},
    {0x4005, 20, 20, 2, {Pos, {5, 2, false, 12}}},
    {0x8007, 32, 32, 4, {Pos, {2, 4, true, 12}, {5, 2, false, 16}, {6, 2, false, 24}}},
    {0x8017, 36, 36, 5, {Pos, {2, 4, true, 12}, {3, 4, true, 16}, {5, 2, false, 20}, {6, 2, false, 28}}},
    {0x8187,
     64,
     64,
     6,
     {Pos, {2, 4, true, 12}, {5, 2, false, 16}, {6, 4, false, 24}, {7, 4, false, 40}, {8, 2, false, 56}}},
    {0x20000, 0, 4, 1, {{3, 4, true, 0}}},
    {0x30007, 32, 32, 5, {Pos, {2, 4, true, 12}, {3, 4, true, 16}, {4, 4, true, 20}, {5, 2, false, 24}}},
    // The skinned mesh vertex: the static one's position, normal and colour
    // (its tangent word is not fed), blend weights, blend indices, uv.
    {0x3000F,
     40,
     40,
     6,
     {Pos, {1, 4, true, 12}, {2, 4, true, 20}, {4, 4, true, 24}, {3, 4, true, 28}, {5, 2, false, 32}}},
    {0xC8002, 28, 28, 4, {{5, 2, false, 0}, {6, 2, false, 8}, {7, 2, false, 16}, {2, 4, true, 24}}},
};

const FormatLayout* findLayout(u32 format)
{
    for (const FormatLayout& layout : FormatLayouts)
        if (layout.m_format == format)
            return &layout;
    return nullptr;
}
} // namespace

u32 GFXAdapter_OpenGLES2::VertexFormat_TO_StructSize(u32 format)
{
    const FormatLayout* layout = findLayout(format);
    return layout != nullptr ? layout->m_structSize : 0;
}

u32 GFXAdapter_OpenGLES2::PrimitiveToGLES2(PRIMITIVETYPE type)
{
    switch (static_cast<u32>(type))
    {
    case 1:
        return GL_LINES;
    case 3:
        return GL_LINE_STRIP;
    case 5:
        return GL_TRIANGLE_STRIP;
    case 6:
        return GL_TRIANGLE_FAN;
    default:
        return GL_TRIANGLES;
    }
}

void GFXAdapter_OpenGLES2::setVertexFormat(u32 format)
{
    m_currentVertexFormat = format;
    m_currentVertexStructSize = VertexFormat_TO_StructSize(format);
}

void GFXAdapter_OpenGLES2::setVertexBuffer(ZOR_VertexBuffer* buffer)
{
    setVertexBuffer(buffer, 0);
}

void GFXAdapter_OpenGLES2::setVertexBuffer(ZOR_VertexBuffer* buffer, u32 firstVertex)
{
    m_currentVertexBuffer = buffer;
    if (buffer == nullptr)
        return;
    const u32 format = static_cast<u32>(buffer->m_vertexFormat);
    setVertexFormat(format);
    m_currentVertexCount = buffer->m_nVertex;
    // A buffer held in GL takes offsets; a client-memory one (no GL name)
    // takes addresses in that memory. The pointers start at firstVertex:
    // the indices of a mesh run count from the run's own first vertex, and
    // from vertex 0 the second run of an anim-mesh-vertex batch (342
    // instances: vertex 1364 on) would draw the first run's quads again and
    // its own never.
    m_flushArrayBuffer = static_cast<u32>(buffer->m_deviceHandle);
    const u64 base = buffer->m_deviceHandle != 0 ? 0 : reinterpret_cast<uPtr>(buffer->m_cpuData);
    if (const FormatLayout* layout = findLayout(format))
    {
        u32 fed = 0;
        for (u32 i = 0; i < layout->m_componentCount; ++i)
        {
            const FormatComponent& c = layout->m_components[i];
            VertexAttribSlot& slot = m_vertexAttribSlots[c.m_slot];
            slot.m_count = c.m_count;
            slot.m_type = c.m_bytes ? GL_UNSIGNED_BYTE : GL_FLOAT;
            slot.m_normalized = c.m_bytes;
            slot.m_stride = layout->m_stride;
            slot.m_pointer = base + static_cast<u64>(firstVertex) * layout->m_stride + c.m_offset;
            fed |= 1u << c.m_slot;
        }
        m_fedAttribSlots = fed;
    }
    markStateDirty(DirtyVertexAttributes);
}

void GFXAdapter_OpenGLES2::setIndexBuffer(ZOR_IndexBuffer* buffer)
{
    m_currentIndexBuffer = buffer;
    if (buffer != nullptr && buffer->m_deviceHandle != 0)
        bindElementBuffer(static_cast<u32>(buffer->m_deviceHandle));
}

void GFXAdapter_OpenGLES2::bindArrayBuffer(u32 name)
{
    if (name == m_boundArrayBuffer)
        return;
    gGL.glBindBuffer(GL_ARRAY_BUFFER, name);
    m_boundArrayBuffer = name;
}

void GFXAdapter_OpenGLES2::bindElementBuffer(u32 name)
{
    if (name == m_boundElementBuffer)
        return;
    gGL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, name);
    m_boundElementBuffer = name;
}

void GFXAdapter_OpenGLES2::sendAttribArray(u32 location, const VertexAttribSlot& slot)
{
    // The array takes the buffer bound now: the same slot over another
    // buffer is another array.
    SentAttribArray& sent = m_sentAttribArrays[location];
    const u32 buffer = m_boundArrayBuffer;
    if (buffer != Unknown && sent.m_buffer == buffer && sent.m_count == slot.m_count && sent.m_type == slot.m_type &&
        sent.m_normalized == slot.m_normalized && sent.m_stride == slot.m_stride && sent.m_pointer == slot.m_pointer)
        return;
    gGL.glVertexAttribPointer(static_cast<GLuint>(location), static_cast<GLint>(slot.m_count), slot.m_type,
                              slot.m_normalized ? GL_TRUE : GL_FALSE, static_cast<GLsizei>(slot.m_stride),
                              reinterpret_cast<const void*>(static_cast<uPtr>(slot.m_pointer)));
    sent.m_buffer = buffer;
    sent.m_count = slot.m_count;
    sent.m_type = slot.m_type;
    sent.m_normalized = slot.m_normalized;
    sent.m_stride = slot.m_stride;
    sent.m_pointer = slot.m_pointer;
}

void GFXAdapter_OpenGLES2::bindUnitTexture(u32 unit, u32 name)
{
    GL_activeTexture(unit);
    if (unit < TextureUnitStates::UNIT_COUNT && m_boundTextures[unit] == name)
        return;
    gGL.glBindTexture(GL_TEXTURE_2D, name);
    if (unit < TextureUnitStates::UNIT_COUNT)
        m_boundTextures[unit] = name;
}

void GFXAdapter_OpenGLES2::forgetTextureBindings()
{
    for (u32& name : m_boundTextures)
        name = Unknown;
}

void GFXAdapter_OpenGLES2::forgetBufferBindings()
{
    forgetTextureBindings();
    m_boundArrayBuffer = Unknown;
    m_boundElementBuffer = Unknown;
    for (SentAttribArray& sent : m_sentAttribArrays)
        sent.m_buffer = Unknown;
}

void GFXAdapter_OpenGLES2::forgetBuffer(u32 name)
{
    if (name == 0)
        return;
    if (m_boundArrayBuffer == name)
        m_boundArrayBuffer = Unknown;
    if (m_boundElementBuffer == name)
        m_boundElementBuffer = Unknown;
    for (SentAttribArray& sent : m_sentAttribArrays)
        if (sent.m_buffer == name)
            sent.m_buffer = Unknown;
}

void GFXAdapter_OpenGLES2::SetDrawVertexBufferCommand(PRIMITIVETYPE type, u32 first, u32 count)
{
    gGL.glDrawArrays(PrimitiveToGLES2(type), static_cast<GLint>(first), static_cast<GLsizei>(count));
}

void GFXAdapter_OpenGLES2::SetDrawIndexedVertexBufferCommand(PRIMITIVETYPE type, u32 count, u32 startIndex)
{
    const uPtr byteOffset = static_cast<uPtr>(startIndex) * sizeof(u16);
    gGL.glDrawElements(PrimitiveToGLES2(type), static_cast<GLsizei>(count), GL_UNSIGNED_SHORT,
                       reinterpret_cast<const void*>(byteOffset));
}

bool GFXAdapter_OpenGLES2::beginDrawCall(DrawCallContext& dc)
{
    if (!GFXAdapter_Common<GFXAdapter_OpenGLES2>::beginDrawCall(dc))
        return false;
    if (flushCurrentProgram())
        return true;
    // The layer applied the draw's state: put the pass's state back.
    ++m_skippedDrawCount;
    GFXAdapter_Common<GFXAdapter_OpenGLES2>::endDrawCall(dc);
    return false;
}

void GFXAdapter_OpenGLES2::endDrawCall(DrawCallContext& dc)
{
    GFXAdapter_Common<GFXAdapter_OpenGLES2>::endDrawCall(dc);
}

void GFXAdapter_OpenGLES2::DrawVertexBuffer(DrawCallContext& dc, PRIMITIVETYPE type, u32 first, u32 count)
{
    if (count == 0 || !beginDrawCall(dc))
        return;
    SetDrawVertexBufferCommand(type, first, count);
    endDrawCall(dc);
}

void GFXAdapter_OpenGLES2::DrawIndexedVertexBuffer(DrawCallContext& dc, PRIMITIVETYPE type, u32 count, u32 startIndex)
{
    if (count == 0 || !beginDrawCall(dc))
        return;
    SetDrawIndexedVertexBufferCommand(type, count, startIndex);
    endDrawCall(dc);
}

void GFXAdapter_OpenGLES2::DrawPrimitive(DrawCallContext& dc, PRIMITIVETYPE type, const void* vertices, u32 count)
{
    if (count == 0 || vertices == nullptr)
        return;
    // A buffer description of the client memory: no GL name, so the
    // attribute pointers are addresses and array buffer 0 is bound.
    ZOR_VertexBuffer temporary;
    temporary.initVertexBuffer(count, static_cast<i32>(m_currentVertexFormat), m_currentVertexStructSize, true);
    temporary.m_cpuData = const_cast<void*>(vertices);
    setVertexBuffer(&temporary);
    if (beginDrawCall(dc))
    {
        gGL.glDrawArrays(PrimitiveToGLES2(type), 0, static_cast<GLsizei>(count));
        endDrawCall(dc);
    }
    // The description dies here: nothing may keep pointing at it.
    temporary.m_cpuData = nullptr;
    m_currentVertexBuffer = nullptr;
}
} // namespace ZOR
