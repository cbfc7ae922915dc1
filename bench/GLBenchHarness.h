#pragma once

// The OpenGL ES 2 adapter on its own headless context for the GL benchmarks:
// the packed shader groups served from memory, one main view, a frame begun
// and ended around the drawing that is measured, the calling thread's CPU
// time, and the GL calls of one drawing by function.

#include "../tests/support/GLCallCounter.h"
#include "../tests/support/MemoryFileManager.h"
#include "../tests/support/PackedShaders.h"

#include "adapters/GFXAdapter_OpenGLES2/GFXAdapter_OpenGLES2.h"
#include "adapters/GFXAdapter_OpenGLES2/GLFunctions.h"
#include "engine/display/RenderPass.h"
#include "engine/display/View.h"
#include "platform/egl/GLContext.h"
#include "platform/egl/OffscreenFrameBuffer.h"

#include <cstdio>
#include <ctime>
#include <vector>

namespace ZOR::Bench
{
// Seconds of CPU time the calling thread has used.
inline double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

class GLBenchAdapter
{
public:
    GLBenchAdapter(u32 width, u32 height) : m_width(width), m_height(height) {}
    ~GLBenchAdapter() { destroy(); }

    bool create()
    {
        if (!m_context.create() || !m_frameBuffer.create(m_width, m_height) ||
            !Test::servePackedShaders(m_files, ZOR_TEST_SHADER_FOLDER))
            return false;
        m_frameBuffer.bind();
        gDefaultFrameBuffer = static_cast<i32>(m_frameBuffer.handle());
        m_adapter = new GFXAdapter_OpenGLES2();
        if (m_adapter == nullptr || !m_adapter->init())
            return false;
        m_view = View::createView("main", View::MASK_MAIN, true, 0, nullptr);
        if (m_view == nullptr)
            return false;
        m_view->createCamera();
        m_view->setZListViewID(m_adapter->getZlistManager().getUnusedZListView());
        m_views.push_back(m_view);
        m_adapter->updateRenderBuffers();
        m_pass.m_viewport[0] = static_cast<f32>(m_width);
        m_pass.m_viewport[1] = static_cast<f32>(m_height);
        return true;
    }

    // Screen pixels as coordinates (y up), the regular pass, default
    // primitive parameters.
    void beginFrame()
    {
        m_adapter->beginDisplay(1.0f / 60.0f);
        m_adapter->setClearColor(Color(0.0f, 0.0f, 1.0f, 1.0f));
        m_adapter->beginViewportRendering(*m_view);
        m_adapter->setCurrentPass(GFX_ZLIST_PASS_REGULAR);
        m_adapter->setOrthoView(0.0f, static_cast<f32>(m_width), 0.0f, static_cast<f32>(m_height));
        m_adapter->setDefaultGFXPrimitiveParam();
    }

    void endFrame()
    {
        m_adapter->endViewportRendering(*m_view);
        m_adapter->endDisplay();
        m_adapter->present();
    }

    // The screen pixel (x, y), y up, as 0xRRGGBB.
    u32 screenColor(u32 x, u32 y)
    {
        std::vector<u8> pixels(m_frameBuffer.pixelBytes());
        if (!m_frameBuffer.readPixels(pixels.data(), pixels.size()))
            return 0xFFFFFFFFu;
        const u8* p = pixels.data() + (u64(y) * m_width + x) * 4;
        return (u32(p[0]) << 16) | (u32(p[1]) << 8) | u32(p[2]);
    }

    void destroy()
    {
        if (!m_context.isCreated())
            return;
        m_context.makeCurrent();
        View::deleteAll();
        m_view = nullptr;
        m_views.clear();
        delete m_adapter;
        m_adapter = nullptr;
        gDefaultFrameBuffer = 0;
        m_frameBuffer.destroy();
        m_context.destroy();
    }

    GFXAdapter_OpenGLES2* adapter() { return m_adapter; }
    View* view() { return m_view; }
    const vector<View*>& views() const { return m_views; }
    const RenderPassContext& pass() const { return m_pass; }

private:
    u32 m_width;
    u32 m_height;
    GLContext m_context;
    OffscreenFrameBuffer m_frameBuffer;
    InMemoryFileManager m_files;
    GFXAdapter_OpenGLES2* m_adapter = nullptr;
    View* m_view = nullptr;
    vector<View*> m_views;
    RenderPassContext m_pass;
};

// The GL calls `draw` makes (printed by function with `label` when `print`);
// returns their total.
template <typename Draw>
u32 countGLCalls(const char* label, bool print, Draw&& draw)
{
    Test::GLCallCounter counter;
    draw();
    if (!print)
        return counter.total();
    std::fprintf(stderr, "%s: %u GL calls per frame:", label, counter.total());
    for (unsigned i = 0; i < GLFunctions::Count; ++i)
    {
        const u32 n = counter.count(static_cast<GLFunctionIndex>(i));
        if (n != 0)
            std::fprintf(stderr, " %s %u", GLFunctions::name(static_cast<GLFunctionIndex>(i)), n);
    }
    std::fprintf(stderr, "\n");
    return counter.total();
}
} // namespace ZOR::Bench
