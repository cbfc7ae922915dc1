// Vertex and index buffers of the OpenGL ES 2 adapter on a real GL context:
// sizes and usages are read back from GL, uploads are caught through the
// adapter's GL function table, and buffer work from another thread is seen to
// wait for the frame-start flush.

#include "GLCallCounter.h"
#include "GLTestFixture.h"
#include "LogLineCapture.h"

#include "adapters/GFXAdapter_OpenGLES2/GFXAdapter_OpenGLES2.h"
#include "core/log/Log.h"
#include "core/memory/Memory.h"
#include "core/thread/Synchronize.h"
#include "core/thread/Thread.h"
#include "engine/display/View.h"
#include "engine/display/ZOR_IndexBuffer.h"
#include "engine/display/ZOR_VertexBuffer.h"

#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace ZOR
{
namespace
{
using Test::GLCallCounter;
using Fn = GLFunctionIndex;

struct GLBufferInfo
{
    bool exists = false;
    GLint size = -1;
    GLint usage = -1;
};

GLBufferInfo readBuffer(GLenum target, u64 name)
{
    GLBufferInfo info;
    info.exists = name != 0 && glIsBuffer(static_cast<GLuint>(name)) == GL_TRUE;
    if (!info.exists)
        return info;
    glBindBuffer(target, static_cast<GLuint>(name));
    glGetBufferParameteriv(target, GL_BUFFER_SIZE, &info.size);
    glGetBufferParameteriv(target, GL_BUFFER_USAGE, &info.usage);
    return info;
}

// Records the arguments of every glBufferData / glBufferSubData the adapter
// makes and passes the calls on to GL.
struct UploadRecorder
{
    struct Call
    {
        GLenum target;
        i64 offset;
        i64 size;
        bool hasData;
        std::vector<u8> bytes;
    };

    UploadRecorder() : m_previous(gGL)
    {
        current() = this;
        gGL.glBufferData = &bufferData;
        gGL.glBufferSubData = &bufferSubData;
    }
    ~UploadRecorder()
    {
        gGL = m_previous;
        current() = nullptr;
    }

    static UploadRecorder*& current()
    {
        static UploadRecorder* recorder = nullptr;
        return recorder;
    }
    static void GL_APIENTRY bufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage)
    {
        current()->m_data.push_back(Call{target, 0, size, data != nullptr, {}});
        current()->m_previous.glBufferData(target, size, data, usage);
    }
    static void GL_APIENTRY bufferSubData(GLenum target, GLintptr offset, GLsizeiptr size, const void* data)
    {
        const u8* bytes = static_cast<const u8*>(data);
        current()->m_subData.push_back(Call{target, offset, size, true, std::vector<u8>(bytes, bytes + size)});
        current()->m_previous.glBufferSubData(target, offset, size, data);
    }

    GLFunctions m_previous;
    std::vector<Call> m_data;
    std::vector<Call> m_subData;
};

// Makes GL report GL_OUT_OF_MEMORY right after the next glBufferData, as a
// driver short of memory would, and remembers the name that was bound.
struct OutOfMemoryAfterBufferData
{
    OutOfMemoryAfterBufferData() : m_previous(gGL)
    {
        current() = this;
        gGL.glBufferData = &bufferData;
        gGL.glGetError = &getError;
        gGL.glBindBuffer = &bindBuffer;
    }
    ~OutOfMemoryAfterBufferData()
    {
        gGL = m_previous;
        current() = nullptr;
    }

    static OutOfMemoryAfterBufferData*& current()
    {
        static OutOfMemoryAfterBufferData* self = nullptr;
        return self;
    }
    static void GL_APIENTRY bindBuffer(GLenum target, GLuint name)
    {
        if (name != 0)
            current()->m_boundName = name;
        current()->m_previous.glBindBuffer(target, name);
    }
    static void GL_APIENTRY bufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage)
    {
        current()->m_armed = true;
        current()->m_previous.glBufferData(target, size, data, usage);
    }
    static GLenum GL_APIENTRY getError()
    {
        const GLenum real = current()->m_previous.glGetError();
        if (!current()->m_armed)
            return real;
        current()->m_armed = false;
        return GL_OUT_OF_MEMORY;
    }

    GLFunctions m_previous;
    bool m_armed = false;
    GLuint m_boundName = 0;
};

// Refuses every allocation of the vertex-buffer category while it lives.
struct FailVertexBufferAllocations
{
    FailVertexBufferAllocations() : m_previous(Memory::m_mallocCategoryFunction)
    {
        Memory::m_mallocCategoryFunction = &fail;
    }
    ~FailVertexBufferAllocations() { Memory::m_mallocCategoryFunction = m_previous; }
    static void* fail(u64 size, MemoryId::ZOR_ALLOCATOR_IDS category)
    {
        if (category == MemoryId::mId_VertexBuffer)
            return nullptr;
        return Memory::defaultMallocCategory(size, category);
    }
    Memory::MallocCategoryFunction m_previous;
};

template <typename Work>
void runOnOtherThread(Work work)
{
    std::thread thread(work);
    thread.join();
}

class GLBuffersTest : public Test::GLTest
{
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_savedGraphicThread = ThreadInfo::m_graphicThreadId;
        ThreadInfo::m_graphicThreadId = Synchronize::getCurrentThreadId();
        gDefaultFrameBuffer = static_cast<i32>(m_frameBuffer.handle());
        ASSERT_TRUE(m_adapter.init());
    }

    void TearDown() override
    {
        m_adapter.destroy();
        ThreadInfo::m_graphicThreadId = m_savedGraphicThread;
        View::deleteAll();
        gDefaultFrameBuffer = 0;
        GLTest::TearDown();
    }

    GFXAdapter_OpenGLES2 m_adapter;
    i32 m_savedGraphicThread = -1;
};

// Every buffer gets GL storage of its byte size with the usage its dynamic
// flag asks for; removal deletes the GL buffer.
TEST_F(GLBuffersTest, BuffersGetTheirSizeAndUsageInGL)
{
    ZOR_VertexBuffer* ring = m_adapter.getVertexBufferManager().getDynamicRingVB();
    ASSERT_NE(ring, nullptr);
    const GLBufferInfo ringInfo = readBuffer(GL_ARRAY_BUFFER, ring->m_deviceHandle);
    EXPECT_EQ(ringInfo.size, GLint(GFXAdapter_OpenGLES2::DynamicRingVBSize));
    EXPECT_EQ(ringInfo.usage, GL_DYNAMIC_DRAW);
    EXPECT_EQ(ring->m_pendingCreation, 1u);

    struct Row
    {
        bool index;
        u32 count;
        u32 stride;
        bool dynamic;
        GLint size;
        GLint usage;
    };
    const Row rows[] = {
        {false, 100, 24, false, 2400, GL_STATIC_DRAW}, {false, 7, 64, true, 448, GL_DYNAMIC_DRAW},
        {false, 1, 12, false, 12, GL_STATIC_DRAW},     {true, 6, 0, false, 12, GL_STATIC_DRAW},
        {true, 4001, 0, true, 8002, GL_DYNAMIC_DRAW},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << (row.index ? "index" : "vertex") << " count " << row.count);
        u64 name = 0;
        if (row.index)
        {
            ZOR_IndexBuffer* buffer = m_adapter.createIndexBuffer(row.count, row.dynamic);
            ASSERT_NE(buffer, nullptr);
            EXPECT_EQ(buffer->m_platformValue, 1u);
            name = buffer->m_deviceHandle;
            const GLBufferInfo info = readBuffer(GL_ELEMENT_ARRAY_BUFFER, name);
            EXPECT_EQ(info.size, row.size);
            EXPECT_EQ(info.usage, row.usage);
            m_adapter.removeIndexBuffer(buffer);
        }
        else
        {
            ZOR_VertexBuffer* buffer = m_adapter.createVertexBuffer(row.count, 7, row.stride, row.dynamic, VB_T_NONE);
            ASSERT_NE(buffer, nullptr);
            EXPECT_EQ(buffer->m_pendingCreation, 1u);
            name = buffer->m_deviceHandle;
            const GLBufferInfo info = readBuffer(GL_ARRAY_BUFFER, name);
            EXPECT_EQ(info.size, row.size);
            EXPECT_EQ(info.usage, row.usage);
            m_adapter.removeVertexBuffer(buffer);
        }
        EXPECT_NE(name, 0u);
        EXPECT_FALSE(readBuffer(GL_ARRAY_BUFFER, name).exists);
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// Locks widen one dirty range that a single unlock uploads; the shadow copy
// stays, so a later small lock uploads only its own bytes. Unlocking with
// nothing locked costs no GL call.
TEST_F(GLBuffersTest, VertexUploadsCoverTheLockedRangeOnly)
{
    ZOR_VertexBuffer* buffer = m_adapter.createVertexBuffer(10, 7, 24, true, VB_T_NONE);
    ASSERT_NE(buffer, nullptr);
    {
        GLCallCounter counter;
        m_adapter.UnlockVertexBuffer(buffer);
        EXPECT_EQ(counter.total(), 0u) << "unlock of a never-locked buffer";
    }

    UploadRecorder recorder;
    void* first = nullptr;
    void* second = nullptr;
    m_adapter.LockVertexBuffer(buffer, &first, 100, 50, 0);
    m_adapter.LockVertexBuffer(buffer, &second, 20, 40, 0);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(static_cast<u8*>(first) - static_cast<u8*>(second), 80);
    std::memset(second, 0xAB, 40);
    std::memset(first, 0xCD, 50);
    m_adapter.UnlockVertexBuffer(buffer);
    ASSERT_EQ(recorder.m_subData.size(), 1u);
    EXPECT_EQ(recorder.m_subData[0].target, GLenum(GL_ARRAY_BUFFER));
    EXPECT_EQ(recorder.m_subData[0].offset, 20);
    EXPECT_EQ(recorder.m_subData[0].size, 130);
    EXPECT_EQ(recorder.m_subData[0].bytes[0], 0xAB);
    EXPECT_EQ(recorder.m_subData[0].bytes[129], 0xCD);

    m_adapter.UnlockVertexBuffer(buffer);
    EXPECT_EQ(recorder.m_subData.size(), 1u) << "second unlock with nothing locked";

    void* again = nullptr;
    m_adapter.LockVertexBuffer(buffer, &again, 100, 4, 0);
    EXPECT_EQ(again, first) << "the shadow copy is kept between locks";
    m_adapter.UnlockVertexBuffer(buffer);
    ASSERT_EQ(recorder.m_subData.size(), 2u);
    EXPECT_EQ(recorder.m_subData[1].offset, 100);
    EXPECT_EQ(recorder.m_subData[1].size, 4);
    EXPECT_EQ(recorder.m_subData[1].bytes[0], 0xCD);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    // A range reaching past the buffer is refused instead of writing past the copy.
    std::vector<std::string> errors;
    const ZOR::Test::LogLineCapture log(errors);
    void* outside = reinterpret_cast<void*>(1);
    m_adapter.LockVertexBuffer(buffer, &outside, 200, 41, 0);
    EXPECT_EQ(outside, nullptr);
    EXPECT_EQ(errors.size(), 1u);
    m_adapter.removeVertexBuffer(buffer);
}

// An index buffer is always locked and uploaded whole; the copy is freed by
// the unlock, so each lock rewrites all of it.
TEST_F(GLBuffersTest, IndexUploadsAreWholeBuffer)
{
    ZOR_IndexBuffer* buffer = m_adapter.createIndexBuffer(6, false);
    ASSERT_NE(buffer, nullptr);
    UploadRecorder recorder;
    void* out = nullptr;
    m_adapter.LockIndexBuffer(buffer, &out);
    ASSERT_NE(out, nullptr);
    const u16 indices[6] = {0, 1, 2, 2, 1, 3};
    std::memcpy(out, indices, sizeof(indices));
    m_adapter.UnlockIndexBuffer(buffer);
    EXPECT_EQ(buffer->m_platformData, nullptr);
    ASSERT_EQ(recorder.m_subData.size(), 1u);
    EXPECT_EQ(recorder.m_subData[0].target, GLenum(GL_ELEMENT_ARRAY_BUFFER));
    EXPECT_EQ(recorder.m_subData[0].offset, 0);
    EXPECT_EQ(recorder.m_subData[0].size, 12);
    EXPECT_EQ(std::memcmp(recorder.m_subData[0].bytes.data(), indices, sizeof(indices)), 0);

    m_adapter.UnlockIndexBuffer(buffer);
    EXPECT_EQ(recorder.m_subData.size(), 1u) << "unlock without a lock";
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    m_adapter.removeIndexBuffer(buffer);
}

// An index buffer its owner destroys gives back what the adapter holds for
// it: its GL buffer with the locked copy, or the creation and upload another
// thread queued, which the next flush then leaves alone (ASan sees a use of
// the deleted buffer otherwise).
TEST_F(GLBuffersTest, DestroyedIndexBufferReleasesWhatTheAdapterHolds)
{
    u64 name = 0;
    {
        ZOR_IndexBuffer indices;
        indices.m_nIndices = 6;
        m_adapter.createIndexBuffer(&indices);
        name = indices.m_deviceHandle;
        ASSERT_TRUE(readBuffer(GL_ELEMENT_ARRAY_BUFFER, name).exists);
        void* out = nullptr;
        m_adapter.LockIndexBuffer(&indices, &out);
        ASSERT_NE(out, nullptr);
    }
    EXPECT_FALSE(readBuffer(GL_ELEMENT_ARRAY_BUFFER, name).exists);

    ZOR_IndexBuffer* queued = new ZOR_IndexBuffer;
    queued->m_nIndices = 6;
    runOnOtherThread(
        [&]
        {
            m_adapter.createIndexBuffer(queued);
            void* out = nullptr;
            m_adapter.LockIndexBuffer(queued, &out);
            m_adapter.UnlockIndexBuffer(queued);
        });
    EXPECT_TRUE(m_adapter.hasPendingBufferWork());
    delete queued;
    GLCallCounter counter;
    GFXAdapter_OpenGLES2::FlushAllPendingCreateUnlock();
    EXPECT_EQ(counter.total(), 0u);
    EXPECT_FALSE(m_adapter.hasPendingBufferWork());
}

// Without memory for the temporary block the buffer is still created, with
// GL allocating the storage, and takes uploads like any other.
TEST_F(GLBuffersTest, BufferWithoutTemporaryBlockIsStillUsable)
{
    ZOR_VertexBuffer vertices;
    vertices.initVertexBuffer(16, 7, 24, false);
    ZOR_IndexBuffer indices;
    indices.m_nIndices = 30;
    {
        UploadRecorder recorder;
        FailVertexBufferAllocations failing;
        m_adapter.createVertexBuffer(&vertices);
        m_adapter.createIndexBuffer(&indices);
        ASSERT_EQ(recorder.m_data.size(), 2u);
        EXPECT_FALSE(recorder.m_data[0].hasData);
        EXPECT_FALSE(recorder.m_data[1].hasData);
    }
    EXPECT_EQ(vertices.m_pendingCreation, 1u);
    EXPECT_EQ(indices.m_platformValue, 1u);
    EXPECT_EQ(readBuffer(GL_ARRAY_BUFFER, vertices.m_deviceHandle).size, 384);
    EXPECT_EQ(readBuffer(GL_ELEMENT_ARRAY_BUFFER, indices.m_deviceHandle).size, 60);

    void* out = nullptr;
    m_adapter.LockVertexBuffer(&vertices, &out, 0, 384, 0);
    ASSERT_NE(out, nullptr);
    std::memset(out, 1, 384);
    m_adapter.UnlockVertexBuffer(&vertices);
    m_adapter.LockIndexBuffer(&indices, &out);
    ASSERT_NE(out, nullptr);
    std::memset(out, 0, 60);
    m_adapter.UnlockIndexBuffer(&indices);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    m_adapter.releaseIndexBuffer(&indices);
}

// A GL error while creating leaves no GL buffer behind: state 0, no name,
// the generated name deleted, one error line, and locks refused.
TEST_F(GLBuffersTest, GLErrorOnCreationLeavesNoBuffer)
{
    for (const bool index : {false, true})
    {
        SCOPED_TRACE(index ? "index buffer" : "vertex buffer");
        ZOR_VertexBuffer vertices;
        vertices.initVertexBuffer(8, 7, 24, false);
        ZOR_IndexBuffer indices;
        indices.m_nIndices = 12;
        std::vector<std::string> errors;
        const ZOR::Test::LogLineCapture log(errors);
        GLuint generated = 0;
        {
            glGetError(); // a stale error must not be taken for the creation's
            OutOfMemoryAfterBufferData outOfMemory;
            if (index)
                m_adapter.createIndexBuffer(&indices);
            else
                m_adapter.createVertexBuffer(&vertices);
            generated = outOfMemory.m_boundName;
        }
        ASSERT_NE(generated, 0u);
        EXPECT_EQ(glIsBuffer(generated), GLboolean(GL_FALSE));
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("0x505"), std::string::npos) << errors[0];
        void* out = reinterpret_cast<void*>(1);
        if (index)
        {
            EXPECT_EQ(indices.m_platformValue, 0u);
            EXPECT_EQ(indices.m_deviceHandle, 0u);
            m_adapter.LockIndexBuffer(&indices, &out);
        }
        else
        {
            EXPECT_EQ(vertices.m_pendingCreation, 0u);
            EXPECT_EQ(vertices.m_deviceHandle, 0u);
            m_adapter.LockVertexBuffer(&vertices, &out, 0, 24, 0);
        }
        EXPECT_EQ(out, nullptr);
        // An upload asked for on another thread queues nothing: there is no
        // GL buffer to take it, and a queued upload could outlive the buffer.
        runOnOtherThread(
            [&]
            {
                if (index)
                    m_adapter.UnlockIndexBuffer(&indices);
                else
                    m_adapter.UnlockVertexBuffer(&vertices);
            });
        EXPECT_FALSE(m_adapter.hasPendingBufferWork());
        m_adapter.releaseIndexBuffer(&indices);
    }
}

// Creations, uploads and releases asked for on another thread make no GL
// call there; the next frame-start flush runs all of them.
TEST_F(GLBuffersTest, OtherThreadsWorkWaitsForTheFrameStartFlush)
{
    ZOR_VertexBuffer* vertices = nullptr;
    ZOR_IndexBuffer* indices = nullptr;
    const u16 pattern[3] = {7, 8, 9};
    {
        GLCallCounter counter;
        runOnOtherThread(
            [&]
            {
                vertices = m_adapter.createVertexBuffer(4, 7, 24, false, VB_T_NONE);
                indices = m_adapter.createIndexBuffer(3, false);
                void* out = nullptr;
                m_adapter.LockVertexBuffer(vertices, &out, 24, 24, 0);
                if (out != nullptr)
                    std::memset(out, 0x5A, 24);
                m_adapter.UnlockVertexBuffer(vertices);
                m_adapter.LockIndexBuffer(indices, &out);
                if (out != nullptr)
                    std::memcpy(out, pattern, sizeof(pattern));
                m_adapter.UnlockIndexBuffer(indices);
            });
        EXPECT_EQ(counter.total(), 0u);
    }
    ASSERT_NE(vertices, nullptr);
    ASSERT_NE(indices, nullptr);
    EXPECT_EQ(vertices->m_pendingCreation, 2u);
    EXPECT_EQ(indices->m_platformValue, 2u);
    EXPECT_EQ(vertices->m_deviceHandle, 0u);
    EXPECT_TRUE(m_adapter.hasPendingBufferWork());

    {
        UploadRecorder recorder;
        GFXAdapter_OpenGLES2::FlushAllPendingCreateUnlock();
        ASSERT_EQ(recorder.m_subData.size(), 2u);
        EXPECT_EQ(recorder.m_subData[0].offset, 24);
        EXPECT_EQ(recorder.m_subData[0].size, 24);
        EXPECT_EQ(recorder.m_subData[0].bytes[23], 0x5A);
        EXPECT_EQ(recorder.m_subData[1].size, 6);
        EXPECT_EQ(std::memcmp(recorder.m_subData[1].bytes.data(), pattern, sizeof(pattern)), 0);
    }
    EXPECT_FALSE(m_adapter.hasPendingBufferWork());
    EXPECT_EQ(vertices->m_pendingCreation, 1u);
    EXPECT_EQ(indices->m_platformValue, 1u);
    EXPECT_EQ(readBuffer(GL_ARRAY_BUFFER, vertices->m_deviceHandle).size, 96);
    EXPECT_EQ(readBuffer(GL_ELEMENT_ARRAY_BUFFER, indices->m_deviceHandle).size, 6);

    const u64 vertexName = vertices->m_deviceHandle;
    const u64 indexName = indices->m_deviceHandle;
    {
        GLCallCounter counter;
        runOnOtherThread(
            [&]
            {
                m_adapter.releaseVertexBuffer(vertices);
                m_adapter.releaseIndexBuffer(indices);
            });
        EXPECT_EQ(counter.total(), 0u);
    }
    EXPECT_EQ(vertices->m_pendingCreation, 3u);
    EXPECT_EQ(indices->m_platformValue, 3u);
    EXPECT_TRUE(readBuffer(GL_ARRAY_BUFFER, vertexName).exists);
    GFXAdapter_OpenGLES2::FlushAllPendingCreateUnlock();
    EXPECT_FALSE(readBuffer(GL_ARRAY_BUFFER, vertexName).exists);
    EXPECT_FALSE(readBuffer(GL_ELEMENT_ARRAY_BUFFER, indexName).exists);
    m_adapter.removeVertexBuffer(vertices);
    m_adapter.removeIndexBuffer(indices);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// Buffers created on another thread and removed before the frame start
// never get a GL buffer, and the flush does not touch them (ASan sees a use
// of the deleted objects otherwise).
TEST_F(GLBuffersTest, BuffersRemovedBeforeTheFlushAreNeverCreated)
{
    runOnOtherThread(
        [&]
        {
            ZOR_VertexBuffer* vertices = m_adapter.createVertexBuffer(4, 7, 24, false, VB_T_NONE);
            ZOR_IndexBuffer* indices = m_adapter.createIndexBuffer(6, false);
            void* out = nullptr;
            m_adapter.LockVertexBuffer(vertices, &out, 0, 24, 0);
            m_adapter.UnlockVertexBuffer(vertices);
            m_adapter.LockIndexBuffer(indices, &out);
            m_adapter.UnlockIndexBuffer(indices);
            m_adapter.removeVertexBuffer(vertices);
            m_adapter.removeIndexBuffer(indices);
        });
    GLCallCounter counter;
    GFXAdapter_OpenGLES2::FlushAllPendingCreateUnlock();
    EXPECT_EQ(counter.total(), 0u);
    EXPECT_FALSE(m_adapter.hasPendingBufferWork());
}
// An adapter shut down with removals still waiting for their frame deletes
// their GL buffers before it goes.
TEST_F(GLBuffersTest, DestroyDeletesBuffersWhoseRemovalWasDelayed)
{
    ZOR_VertexBuffer* vertices = m_adapter.createVertexBuffer(4, 7, 24, false, VB_T_NONE);
    ZOR_IndexBuffer* indices = m_adapter.createIndexBuffer(6, false);
    GFXAdapter_OpenGLES2::FlushAllPendingCreateUnlock();
    const GLuint vertexName = static_cast<GLuint>(vertices->m_deviceHandle);
    const GLuint indexName = static_cast<GLuint>(indices->m_deviceHandle);
    ASSERT_TRUE(glIsBuffer(vertexName));
    ASSERT_TRUE(glIsBuffer(indexName));
    m_adapter.removeVertexBufferDelay(vertices, 5);
    m_adapter.removeIndexBufferDelay(indices, 5);

    m_adapter.destroy();
    EXPECT_FALSE(glIsBuffer(vertexName));
    EXPECT_FALSE(glIsBuffer(indexName));
    EXPECT_EQ(m_adapter.getVertexBufferManager().getPendingVertexRemovals(), 0u);
    EXPECT_EQ(m_adapter.getVertexBufferManager().getPendingIndexRemovals(), 0u);
}
} // namespace
} // namespace ZOR
