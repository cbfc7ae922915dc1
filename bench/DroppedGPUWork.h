#pragma once

// While one lives, the GL calls of the adapter's function table (gGL) that
// make the GPU work (draws, clears, waiting for the GPU) do nothing; every
// other call (state, bindings, uploads, object creation) still reaches the
// driver. A frame timed so costs its submission on the CPU, the driver's
// bookkeeping included, without the software rasteriser's shading, which
// runs partly on the submitting thread. The destructor puts the table back.

#include "adapters/GFXAdapter_OpenGLES2/GLFunctions.h"

namespace ZOR::Bench
{
class DroppedGPUWork
{
public:
    DroppedGPUWork() : m_saved(gGL)
    {
        gGL.glDrawArrays = [](GLenum, GLint, GLsizei) {};
        gGL.glDrawElements = [](GLenum, GLsizei, GLenum, const void*) {};
        gGL.glClear = [](GLbitfield) {};
        gGL.glFinish = [] {};
    }
    ~DroppedGPUWork() { gGL = m_saved; }

    DroppedGPUWork(const DroppedGPUWork&) = delete;
    DroppedGPUWork& operator=(const DroppedGPUWork&) = delete;

private:
    GLFunctions m_saved;
};
} // namespace ZOR::Bench
