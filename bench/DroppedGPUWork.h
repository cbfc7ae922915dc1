#pragma once

// While one lives, the GL calls of the adapter's function table (gGL) that
// make the GPU work (draws, clears, waiting for the GPU) do nothing; every
// other call (state, bindings, uploads, object creation) still reaches the
// driver. A frame timed so costs its submission on the CPU, the driver's
// bookkeeping included, without the software rasteriser's shading, which
// runs partly on the submitting thread. The destructor puts the table back.
// The dropped draws are counted, with the GL primitives (triangles, lines,
// points) they would have made, so that a benchmark can tell that a frame
// submitted its drawing.

#include "adapters/GFXAdapter_OpenGLES2/GLFunctions.h"
#include "core/types.h"

namespace ZOR::Bench
{
class DroppedGPUWork
{
public:
    DroppedGPUWork() : m_saved(gGL)
    {
        draws() = 0;
        primitives() = 0;
        gGL.glDrawArrays = [](GLenum mode, GLint, GLsizei count) { countDraw(mode, count); };
        gGL.glDrawElements = [](GLenum mode, GLsizei count, GLenum, const void*) { countDraw(mode, count); };
        gGL.glClear = [](GLbitfield) {};
        gGL.glFinish = [] {};
    }
    ~DroppedGPUWork() { gGL = m_saved; }

    DroppedGPUWork(const DroppedGPUWork&) = delete;
    DroppedGPUWork& operator=(const DroppedGPUWork&) = delete;

    // Draw calls dropped since the latest one was made.
    static u64& draws()
    {
        static u64 value = 0;
        return value;
    }
    // GL primitives of those draws.
    static u64& primitives()
    {
        static u64 value = 0;
        return value;
    }

private:
    static void countDraw(GLenum mode, GLsizei count)
    {
        ++draws();
        if (count <= 0)
            return;
        const u64 n = static_cast<u64>(count);
        switch (mode)
        {
        case GL_TRIANGLES:
            primitives() += n / 3;
            break;
        case GL_TRIANGLE_STRIP:
        case GL_TRIANGLE_FAN:
            primitives() += n >= 3 ? n - 2 : 0;
            break;
        case GL_LINES:
            primitives() += n / 2;
            break;
        case GL_LINE_STRIP:
            primitives() += n - 1;
            break;
        case GL_LINE_LOOP:
            primitives() += n >= 2 ? n : 0;
            break;
        default: // GL_POINTS
            primitives() += n;
            break;
        }
    }

    GLFunctions m_saved;
};
} // namespace ZOR::Bench
