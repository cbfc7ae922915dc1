#pragma once

// Keeps the index count of every glDrawElements the adapter makes through its
// function table (gGL) while it lives, and passes each call on to the entry
// that was there before. The destructor puts the previous table back. One
// recorder at a time; not thread-safe (GL is called from one thread only).

#include "adapters/GFXAdapter_OpenGLES2/GLFunctions.h"
#include "core/types.h"

#include <vector>

namespace ZOR::Test
{
struct DrawElementsRecorder
{
    DrawElementsRecorder() : m_previous(gGL)
    {
        current() = this;
        gGL.glDrawElements = &DrawElementsRecorder::record;
    }
    ~DrawElementsRecorder()
    {
        gGL = m_previous;
        current() = nullptr;
    }
    DrawElementsRecorder(const DrawElementsRecorder&) = delete;
    DrawElementsRecorder& operator=(const DrawElementsRecorder&) = delete;

    static DrawElementsRecorder*& current()
    {
        static DrawElementsRecorder* recorder = nullptr;
        return recorder;
    }
    static void GL_APIENTRY record(GLenum mode, GLsizei count, GLenum type, const void* indices)
    {
        DrawElementsRecorder* self = current();
        self->m_counts.push_back(static_cast<u32>(count));
        self->m_previous.glDrawElements(mode, count, type, indices);
    }

    GLFunctions m_previous;
    std::vector<u32> m_counts;
};
} // namespace ZOR::Test
