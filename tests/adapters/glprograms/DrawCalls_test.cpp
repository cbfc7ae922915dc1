// Vertex formats and their attribute slots, the draw commands, and draws
// read back from the frame buffer.

#include "GLCallCounter.h"
#include "GLProgramsFixture.h"
#include "LogLineCapture.h"

#include "adapters/GFXAdapter_OpenGLES2/GLFunctions.h"
#include "engine/display/VertexFormat.h"
#include "engine/display/ZOR_IndexBuffer.h"
#include "engine/display/ZOR_VertexBuffer.h"

#include <cstring>

namespace T = ZOR::Test;

namespace ZOR
{
namespace
{
using Program = GFXAdapter_OpenGLES2::GLES2Program;
using Slot = GFXAdapter_OpenGLES2::VertexAttribSlot;

constexpr u32 Red = 0xFF0000FFu;
constexpr u32 Green = 0x00FF00FFu;
constexpr u32 Blue = 0x0000FFFFu;

VertexPCT vertex(f32 x, f32 y, u32 rgba)
{
    VertexPCT v;
    v.m_pos = Vec3d(x, y, -1.0f);
    // Colour bytes red, green, blue, alpha in memory order.
    v.m_color = ColorInteger(((rgba >> 24) & 0xFF) | (((rgba >> 16) & 0xFF) << 8) | (((rgba >> 8) & 0xFF) << 16) |
                             ((rgba & 0xFF) << 24));
    v.m_uv = Vec2d(0.0f, 0.0f);
    return v;
}

TEST(GLDrawTables, StructureSizesAndPrimitiveModes)
{
    const std::pair<u32, u32> sizes[] = {{1, 0},       {3, 16},       {4, 8},        {5, 20},
                                         {6, 0},       {7, 24},       {15, 32},      {23, 28},
                                         {0x4005, 20}, {0x8007, 32},  {0x8017, 36},  {0x8187, 64},
                                         {0x20000, 0}, {0x30007, 32}, {0xC8002, 28}, {0x3000F, 40}};
    for (const auto& [format, size] : sizes)
        EXPECT_EQ(GFXAdapter_OpenGLES2::VertexFormat_TO_StructSize(format), size) << "format " << format;

    const u32 modes[] = {GL_TRIANGLES, GL_LINES,          GL_TRIANGLES,    GL_LINE_STRIP,
                         GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_TRIANGLE_FAN, GL_TRIANGLES};
    for (u32 type = 0; type < 8; ++type)
        EXPECT_EQ(GFXAdapter_OpenGLES2::PrimitiveToGLES2(static_cast<PRIMITIVETYPE>(type)), modes[type])
            << "type " << type;
}

class DrawCallsTest : public T::GLProgramsTest
{
protected:
    void expectSlot(u32 slot, u32 count, u32 type, u32 stride, u64 pointer)
    {
        SCOPED_TRACE(slot);
        const Slot& s = m_adapter->getVertexAttribSlot(slot);
        EXPECT_EQ(s.m_count, count);
        EXPECT_EQ(s.m_type, type);
        EXPECT_EQ(s.m_normalized, type == GL_UNSIGNED_BYTE);
        EXPECT_EQ(s.m_stride, stride);
        EXPECT_EQ(s.m_pointer, pointer);
    }

    GLint arrayEnabled(i32 location)
    {
        GLint enabled = -1;
        glGetVertexAttribiv(static_cast<GLuint>(location), GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
        return enabled;
    }
};

TEST_F(DrawCallsTest, EachFormatFillsItsSlots)
{
    ZOR_VertexBuffer buffer;
    std::vector<u8> memory(256);
    const u64 base = reinterpret_cast<uPtr>(memory.data());
    buffer.m_cpuData = memory.data();

    // Client memory: addresses into it.
    buffer.initVertexBuffer(4, 0x8187, 64, true);
    m_adapter->setVertexBuffer(&buffer);
    expectSlot(0, 3, GL_FLOAT, 64, base);
    expectSlot(2, 4, GL_UNSIGNED_BYTE, 64, base + 12);
    expectSlot(5, 2, GL_FLOAT, 64, base + 16);
    expectSlot(6, 4, GL_FLOAT, 64, base + 24);
    expectSlot(7, 4, GL_FLOAT, 64, base + 40);
    expectSlot(8, 2, GL_FLOAT, 64, base + 56);
    EXPECT_EQ(m_adapter->getFedAttribSlots(), 0x1E5u);
    EXPECT_EQ(m_adapter->getCurrentVertexStructSize(), 64u);
    EXPECT_EQ(m_adapter->getFlushArrayBuffer(), 0u);
    EXPECT_NE(m_adapter->getStateDirty() & GFXAdapter_OpenGLES2::DirtyVertexAttributes, 0u);

    // A GL buffer: offsets. Slots 6 to 8 keep what the earlier format wrote,
    // but the format no longer feeds them.
    buffer.m_deviceHandle = 77;
    buffer.initVertexBuffer(4, 7, 24, false);
    m_adapter->setVertexBuffer(&buffer);
    expectSlot(0, 3, GL_FLOAT, 24, 0);
    expectSlot(2, 4, GL_UNSIGNED_BYTE, 24, 12);
    expectSlot(5, 2, GL_FLOAT, 24, 16);
    expectSlot(6, 4, GL_FLOAT, 64, base + 24);
    EXPECT_EQ(m_adapter->getFedAttribSlots(), 0x25u);
    EXPECT_EQ(m_adapter->getFlushArrayBuffer(), 77u);

    struct Case
    {
        u32 format;
        u32 slot, count, type, stride, offset;
    };
    const Case cases[] = {
        {1, 0, 3, GL_FLOAT, 12, 0},
        {0x20000, 3, 4, GL_UNSIGNED_BYTE, 4, 0},
        {15, 10, 4, GL_UNSIGNED_BYTE, 32, 16},
        {15, 1, 4, GL_UNSIGNED_BYTE, 32, 12},
        {0x4005, 5, 2, GL_FLOAT, 20, 12},
        {0xC8002, 2, 4, GL_UNSIGNED_BYTE, 28, 24},
        {0xC8002, 7, 2, GL_FLOAT, 28, 16},
        {0x30007, 4, 4, GL_UNSIGNED_BYTE, 32, 20},
        {0x8017, 6, 2, GL_FLOAT, 36, 28},
        {23, 3, 4, GL_UNSIGNED_BYTE, 28, 16},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.format);
        buffer.initVertexBuffer(4, static_cast<i32>(c.format), c.stride, false);
        m_adapter->setVertexBuffer(&buffer);
        expectSlot(c.slot, c.count, c.type, c.stride, c.offset);
    }

    // A format without layout leaves the table alone.
    buffer.initVertexBuffer(4, 6, 0, false);
    m_adapter->setVertexBuffer(&buffer);
    expectSlot(6, 2, GL_FLOAT, 36, 28);
    buffer.m_deviceHandle = 0;
    buffer.m_cpuData = nullptr;
    m_adapter->setVertexBuffer(nullptr);
}

TEST_F(DrawCallsTest, AQuadDrawnFromClientMemoryReadsBackExactly)
{
    clearScreen();
    select(T::VS_Plain, T::PS_Plain);
    m_adapter->setVertexFormat(VertexFormat_PCT);
    // Left half of the screen, as a strip.
    const VertexPCT quad[4] = {vertex(-1, -1, Red), vertex(0, -1, Red), vertex(-1, 1, Red), vertex(0, 1, Red)};
    {
        T::GLCallCounter calls;
        m_adapter->DrawPrimitive(m_dc, GFX_TRIANGLE_STRIP, quad, 4);
        EXPECT_EQ(calls.count(GLFunctionIndex::glDrawArrays), 1u);
    }
    const std::vector<u8> pixels = readBack();
    for (u32 y : {0u, 15u, 31u})
    {
        EXPECT_EQ(T::pixelAt(pixels, 64, 0, y), Red);
        EXPECT_EQ(T::pixelAt(pixels, 64, 31, y), Red);
        EXPECT_EQ(T::pixelAt(pixels, 64, 32, y), Blue);
        EXPECT_EQ(T::pixelAt(pixels, 64, 63, y), Blue);
    }
    // Nothing keeps pointing at the description of the client memory.
    EXPECT_EQ(m_adapter->getCurrentVertexBuffer(), nullptr);
    // A count of 0 makes no GL call.
    T::GLCallCounter calls;
    m_adapter->DrawPrimitive(m_dc, GFX_TRIANGLE_STRIP, quad, 0);
    EXPECT_EQ(calls.total(), 0u);
}

TEST_F(DrawCallsTest, BufferDrawsStartAtTheirFirstVertexAndIndex)
{
    // Vertices 0-3 cover the left half, 4-7 the right half.
    const VertexPCT data[8] = {vertex(-1, -1, Green), vertex(0, -1, Green), vertex(-1, 1, Green), vertex(0, 1, Green),
                               vertex(0, -1, Red),    vertex(1, -1, Red),   vertex(0, 1, Red),    vertex(1, 1, Red)};
    ZOR_VertexBuffer vb;
    vb.initVertexBuffer(8, VertexFormat_PCT, 24, false);
    m_adapter->createVertexBuffer(&vb);
    ASSERT_NE(vb.m_deviceHandle, 0u);
    void* out = nullptr;
    m_adapter->LockVertexBuffer(&vb, &out, 0, sizeof(data), 0);
    ASSERT_NE(out, nullptr);
    std::memcpy(out, data, sizeof(data));
    m_adapter->UnlockVertexBuffer(&vb);

    // Indices 0-2 draw a right-half triangle; 3-8 the left quad.
    const u16 indices[9] = {4, 5, 6, 0, 1, 2, 2, 1, 3};
    ZOR_IndexBuffer ib;
    ib.m_nIndices = 9;
    m_adapter->createIndexBuffer(&ib);
    ASSERT_NE(ib.m_deviceHandle, 0u);
    void* indexOut = nullptr;
    m_adapter->LockIndexBuffer(&ib, &indexOut);
    ASSERT_NE(indexOut, nullptr);
    std::memcpy(indexOut, indices, sizeof(indices));
    m_adapter->UnlockIndexBuffer(&ib);

    select(T::VS_Plain, T::PS_Plain);
    clearScreen();
    m_adapter->setVertexBuffer(&vb);
    m_adapter->setIndexBuffer(&ib);
    m_adapter->DrawIndexedVertexBuffer(m_dc, GFX_TRIANGLE_LIST, 6, 3);
    std::vector<u8> pixels = readBack();
    EXPECT_EQ(T::pixelAt(pixels, 64, 10, 10), Green);
    EXPECT_EQ(T::pixelAt(pixels, 64, 60, 5), Blue) << "the indices before the start were drawn";

    // The right half from vertex 4 on.
    clearScreen();
    m_adapter->setVertexBuffer(&vb);
    m_adapter->DrawVertexBuffer(m_dc, GFX_TRIANGLE_STRIP, 4, 4);
    pixels = readBack();
    EXPECT_EQ(T::pixelAt(pixels, 64, 10, 10), Blue);
    EXPECT_EQ(T::pixelAt(pixels, 64, 50, 10), Red);

    m_adapter->setIndexBuffer(nullptr);
    m_adapter->setVertexBuffer(nullptr);
    m_adapter->releaseIndexBuffer(&ib);
    vb.release();
}

TEST_F(DrawCallsTest, ArraysTheFormatDoesNotFeedAreDisabled)
{
    Program* twoUV = program(T::VS_TwoUV, T::PS_Plain);
    ASSERT_NE(twoUV, nullptr);
    ASSERT_NE(twoUV->m_program, 0u);
    const i32 uv1 = twoUV->m_attributeLocations[Program::Attribute_TexCoord1];
    const i32 position = twoUV->m_attributeLocations[Program::Attribute_Position];
    ASSERT_NE(uv1, -1);

    // Format 0x8007 feeds the second texture coordinates.
    std::vector<u8> memory(4 * 32);
    ZOR_VertexBuffer buffer;
    buffer.m_cpuData = memory.data();
    buffer.initVertexBuffer(4, 0x8007, 32, true);
    m_adapter->setVertexBuffer(&buffer);
    twoUV->flushStates(m_adapter);
    EXPECT_EQ(arrayEnabled(uv1), GL_TRUE);

    // Format 7 does not: the array goes instead of keeping a stale pointer.
    buffer.initVertexBuffer(4, 7, 24, true);
    m_adapter->setVertexBuffer(&buffer);
    twoUV->flushStates(m_adapter);
    EXPECT_EQ(arrayEnabled(uv1), GL_FALSE);
    EXPECT_EQ(arrayEnabled(position), GL_TRUE);

    // A program without texture coordinates leaves only its own arrays on.
    buffer.initVertexBuffer(4, 0x8007, 32, true);
    m_adapter->setVertexBuffer(&buffer);
    twoUV->flushStates(m_adapter);
    Program* plain = program(T::VS_Plain, T::PS_Plain);
    plain->flushStates(m_adapter);
    GLint maxAttributes = 0;
    glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &maxAttributes);
    u32 enabled = 0;
    for (GLint i = 0; i < maxAttributes && i < 32; ++i)
        if (arrayEnabled(i) == GL_TRUE)
            ++enabled;
    EXPECT_EQ(enabled, 2u);
    buffer.m_cpuData = nullptr;
    m_adapter->setVertexBuffer(nullptr);
}

TEST_F(DrawCallsTest, DrawsWithoutAUsableProgramAreSkippedAndReportedOnce)
{
    const VertexPCT quad[4] = {vertex(-1, -1, Red), vertex(1, -1, Red), vertex(-1, 1, Red), vertex(1, 1, Red)};
    m_adapter->setVertexFormat(VertexFormat_PCT);
    clearScreen();
    ZOR::Test::LogLineCapture log;
    T::GLCallCounter calls;
    for (u32 i = 0; i < 2; ++i)
    {
        // An entry the group does not have: no vertex variant.
        m_adapter->setShaderGroup(m_group);
        m_adapter->setVertexShaderEntry(T::VS_EntryCount, 0);
        m_adapter->setPixelShaderEntry(T::PS_Plain, 0);
        m_adapter->setShadersForDrawCall(m_group, T::VS_EntryCount, 0, T::PS_Plain, 0);
        m_adapter->DrawPrimitive(m_dc, GFX_TRIANGLE_STRIP, quad, 4);
        // A pair that does not link.
        select(T::VS_BadLink, T::PS_Plain);
        m_adapter->DrawPrimitive(m_dc, GFX_TRIANGLE_STRIP, quad, 4);
    }
    EXPECT_EQ(calls.count(GLFunctionIndex::glDrawArrays), 0u);
    EXPECT_EQ(m_adapter->getSkippedDrawCount(), 4u);
    // One line for the missing variant, the link log, one line for the pair.
    EXPECT_EQ(log.errors, 3);
    const std::vector<u8> pixels = readBack();
    EXPECT_EQ(T::pixelAt(pixels, 64, 10, 10), Blue);
}

TEST_F(DrawCallsTest, ReleasingTheCoreShadersDeletesThePrograms)
{
    const VertexPCT quad[4] = {vertex(-1, -1, Red), vertex(1, -1, Red), vertex(-1, 1, Red), vertex(1, 1, Red)};
    select(T::VS_Plain, T::PS_Plain);
    m_adapter->setVertexFormat(VertexFormat_PCT);
    clearScreen();
    m_adapter->DrawPrimitive(m_dc, GFX_TRIANGLE_STRIP, quad, 4);
    ASSERT_NE(m_adapter->getCurrentProgram(), nullptr);
    const GLuint name = m_adapter->getCurrentProgram()->m_program;
    ASSERT_NE(name, 0u);
    EXPECT_EQ(glIsProgram(name), GL_TRUE);

    m_adapter->releaseCoreShaders();
    EXPECT_EQ(m_adapter->getProgramCount(), 0u);
    EXPECT_EQ(m_adapter->getCurrentProgram(), nullptr);
    EXPECT_EQ(glIsProgram(name), GL_FALSE);

    // Loaded again, the same draw links anew and draws. The fixture's files
    // hold only the test group, so the core load reports the others missing.
    static_cast<void>(m_adapter->loadCoreShaders());
    ASSERT_TRUE(m_adapter->getShaderManager().loadShaderGroup(String8(GroupName)));
    m_group = m_adapter->getShaderManager().getShaderKey(GroupName);
    select(T::VS_Plain, T::PS_Plain);
    clearScreen();
    m_adapter->DrawPrimitive(m_dc, GFX_TRIANGLE_STRIP, quad, 4);
    EXPECT_EQ(T::pixelAt(readBack(), 64, 40, 20), Red);
    EXPECT_EQ(m_adapter->getProgramCount(), 1u);
}

TEST_F(DrawCallsTest, ASecondDrawOfThePairSendsOnlyReMarkedRegisters)
{
    Program* p = program(T::VS_Bindings, T::PS_Texture);
    ASSERT_NE(p, nullptr);
    const f32 identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const VertexPCT quad[4] = {vertex(-1, -1, Red), vertex(1, -1, Red), vertex(-1, 1, Red), vertex(1, 1, Red)};
    m_adapter->setVertexFormat(VertexFormat_PCT);
    m_adapter->setVertexShaderConstantF(0, identity, 4);
    m_adapter->DrawPrimitive(m_dc, GFX_TRIANGLE_STRIP, quad, 4);

    // The same registers again: no uniform goes out.
    select(T::VS_Bindings, T::PS_Texture);
    m_adapter->setVertexShaderConstantF(0, identity, 4);
    {
        T::GLCallCounter calls;
        m_adapter->DrawPrimitive(m_dc, GFX_TRIANGLE_STRIP, quad, 4);
        EXPECT_EQ(calls.count(GLFunctionIndex::glUseProgram), 0u);
        EXPECT_EQ(calls.count(GLFunctionIndex::glUniform4fv), 0u);
        EXPECT_EQ(calls.count(GLFunctionIndex::glDrawArrays), 1u);
    }
    // A changed register: only the uniforms holding it. (The draw writes
    // registers 0 to 20 itself, with the values it sent before: a register
    // past them is changed.)
    select(T::VS_Bindings, T::PS_Texture);
    const f32 last[4] = {0.5f, 0.0f, 0.0f, 0.0f};
    m_adapter->setVertexShaderConstantF(248, last, 1);
    u32 holding = 0;
    for (const auto& b : p->m_vertexBindings)
        holding += b.m_firstRegister <= 248 && 248 < b.m_firstRegister + b.m_registerCount ? 1u : 0u;
    ASSERT_GT(holding, 0u);
    T::GLCallCounter calls;
    m_adapter->DrawPrimitive(m_dc, GFX_TRIANGLE_STRIP, quad, 4);
    EXPECT_EQ(calls.count(GLFunctionIndex::glUseProgram), 0u);
    EXPECT_GE(calls.count(GLFunctionIndex::glUniform4fv), holding);
    EXPECT_LT(calls.count(GLFunctionIndex::glUniform4fv), p->m_vertexBindings.size() + p->m_pixelBindings.size());
    EXPECT_EQ(calls.count(GLFunctionIndex::glDrawArrays), 1u);
}

// The adapter keeps what GL holds: a draw from the same client array, a
// return to a program whose uniforms, sampler units and texture wraps hold
// what the draw needs, send none of them again; a changed array or wrap mode
// is sent, and buffers made, drawn and deleted one after the other are each
// bound and pointed at, so every draw shows its own vertices.
TEST_F(DrawCallsTest, EqualBindingsAreNotSentAgainAndChangedOnesAre)
{
    using Fn = GLFunctionIndex;
    clearScreen();
    select(T::VS_Plain, T::PS_Plain);
    m_adapter->setVertexFormat(VertexFormat_PCT);
    const VertexPCT left[4] = {vertex(-1, -1, Red), vertex(0, -1, Red), vertex(-1, 1, Red), vertex(0, 1, Red)};
    const VertexPCT right[4] = {vertex(0, -1, Green), vertex(1, -1, Green), vertex(0, 1, Green), vertex(1, 1, Green)};
    m_adapter->DrawPrimitive(m_dc, GFX_TRIANGLE_STRIP, left, 4);
    {
        SCOPED_TRACE("the same array again");
        T::GLCallCounter calls;
        m_adapter->DrawPrimitive(m_dc, GFX_TRIANGLE_STRIP, left, 4);
        EXPECT_EQ(calls.count(Fn::glVertexAttribPointer), 0u);
        EXPECT_EQ(calls.count(Fn::glBindBuffer), 0u);
        EXPECT_EQ(calls.count(Fn::glDrawArrays), 1u);
    }
    {
        SCOPED_TRACE("another array");
        T::GLCallCounter calls;
        m_adapter->DrawPrimitive(m_dc, GFX_TRIANGLE_STRIP, right, 4);
        EXPECT_GE(calls.count(Fn::glVertexAttribPointer), 2u);
    }
    std::vector<u8> pixels = readBack();
    EXPECT_EQ(T::pixelAt(pixels, 64, 10, 10), Red);
    EXPECT_EQ(T::pixelAt(pixels, 64, 50, 10), Green);

    // Buffers made, drawn and deleted one after the other, each holding other
    // vertices (a name GL gives again must not be taken for the deleted
    // buffer's binding): each draw shows its own.
    const u32 colours[3] = {Green, Red, Green};
    for (u32 round = 0; round < 3; ++round)
    {
        SCOPED_TRACE(round);
        const u32 c = colours[round];
        const VertexPCT whole[4] = {vertex(-1, -1, c), vertex(1, -1, c), vertex(-1, 1, c), vertex(1, 1, c)};
        ZOR_VertexBuffer vb;
        vb.initVertexBuffer(4, VertexFormat_PCT, 24, false);
        m_adapter->createVertexBuffer(&vb);
        ASSERT_NE(vb.m_deviceHandle, 0u);
        void* out = nullptr;
        m_adapter->LockVertexBuffer(&vb, &out, 0, sizeof(whole), 0);
        ASSERT_NE(out, nullptr);
        std::memcpy(out, whole, sizeof(whole));
        m_adapter->UnlockVertexBuffer(&vb);
        clearScreen();
        m_adapter->setVertexBuffer(&vb);
        m_adapter->DrawVertexBuffer(m_dc, GFX_TRIANGLE_STRIP, 0, 4);
        pixels = readBack();
        EXPECT_EQ(T::pixelAt(pixels, 64, 10, 10), c);
        EXPECT_EQ(T::pixelAt(pixels, 64, 50, 20), c);
        m_adapter->setVertexBuffer(nullptr);
        vb.release();
    }

    // A program, another, and the first again with the same registers and
    // textures: only the switch goes out.
    const f32 tint[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    Texture* white = m_adapter->getWhiteOpaqueTexture();
    const auto drawWithTexture = [&]
    {
        select(T::VS_Bindings, T::PS_Texture);
        m_adapter->setPixelShaderConstantF(2, tint, 1);
        m_adapter->DrawPrimitive(m_dc, GFX_TRIANGLE_STRIP, left, 4);
    };
    m_adapter->bindTexture(3, white, true, GFXTADDRESS_CLAMP, GFXTADDRESS_CLAMP);
    drawWithTexture();
    select(T::VS_Plain, T::PS_Plain);
    m_adapter->DrawPrimitive(m_dc, GFX_TRIANGLE_STRIP, left, 4);
    {
        SCOPED_TRACE("back to the first program");
        T::GLCallCounter calls;
        drawWithTexture();
        EXPECT_EQ(calls.count(Fn::glUseProgram), 1u);
        EXPECT_EQ(calls.count(Fn::glUniform4fv), 0u);
        EXPECT_EQ(calls.count(Fn::glUniform1i), 0u);
        EXPECT_EQ(calls.count(Fn::glBindTexture), 0u);
        EXPECT_EQ(calls.count(Fn::glTexParameteri), 0u);
        EXPECT_EQ(calls.count(Fn::glDrawArrays), 1u);
    }
    {
        SCOPED_TRACE("another wrap mode");
        m_adapter->bindTexture(3, white, true, GFXTADDRESS_WRAP, GFXTADDRESS_CLAMP);
        T::GLCallCounter calls;
        drawWithTexture();
        EXPECT_EQ(calls.count(Fn::glTexParameteri), 1u);
        GLint wrapS = 0;
        glActiveTexture(GL_TEXTURE3);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrapS);
        EXPECT_EQ(wrapS, GL_REPEAT);
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}
} // namespace
} // namespace ZOR
