#pragma once

// The OpenGL ES 2 adapter on its own headless context for the GL benchmarks:
// the packed shader groups served from memory, one main view, a frame begun
// and ended around the drawing that is measured, the calling thread's CPU
// time, the GL calls of one drawing by function, and the measuring loops of a
// frame against a memcpy baseline or against another drawing.

#include "../tests/support/GLCallCounter.h"
#include "../tests/support/MemoryFileManager.h"
#include "../tests/support/PackedShaders.h"
#include "BenchSupport.h"
#include "DroppedGPUWork.h"

#include "adapters/GFXAdapter_OpenGLES2/GFXAdapter_OpenGLES2.h"
#include "adapters/GFXAdapter_OpenGLES2/GLFunctions.h"
#include "engine/display/RenderPass.h"
#include "engine/display/View.h"
#include "platform/egl/GLContext.h"
#include "platform/egl/OffscreenFrameBuffer.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace ZOR::Bench
{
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

    bool makeCurrent() { return m_context.makeCurrent(); }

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

// Prints the GL calls `counter` saw by function, each divided by `per` (the
// draws of one frame, say) when that is above 1.
inline void printGLCalls(const Test::GLCallCounter& counter, const char* label, u32 per = 1, const char* unit = "frame")
{
    if (per <= 1)
        std::fprintf(stderr, "%s: %u GL calls per %s:", label, counter.total(), unit);
    else
        std::fprintf(stderr, "%s: %.2f GL calls per %s:", label, static_cast<double>(counter.total()) / per, unit);
    for (unsigned i = 0; i < GLFunctions::Count; ++i)
    {
        const GLFunctionIndex function = static_cast<GLFunctionIndex>(i);
        const u32 n = counter.count(function);
        if (n == 0)
            continue;
        if (per <= 1)
            std::fprintf(stderr, " %s %u", GLFunctions::name(function), n);
        else
            std::fprintf(stderr, " %s %.2f", GLFunctions::name(function), static_cast<double>(n) / per);
    }
    std::fprintf(stderr, "\n");
}

// The GL calls `draw` makes (printed by function with `label` when `print`);
// returns their total.
template <typename Draw>
u32 countGLCalls(const char* label, bool print, Draw&& draw)
{
    Test::GLCallCounter counter;
    draw();
    if (print)
        printGLCalls(counter, label);
    return counter.total();
}

// The baseline of the GL benchmarks: a memcpy of as many bytes as ours
// produces per frame.
class MemcpyBaseline
{
public:
    explicit MemcpyBaseline(u32 bytes) : m_source(bytes, 0x5A), m_target(bytes) {}

    void operator()()
    {
        std::memcpy(m_target.data(), m_source.data(), m_source.size());
        benchmark::DoNotOptimize(m_target.data());
        benchmark::ClobberMemory();
    }

private:
    std::vector<u8> m_source;
    std::vector<u8> m_target;
};

// Runs the benchmark loop, once per iteration timing (CPU time of this
// thread) `ours` inside a frame of `gl`, the frame's begin and end untimed,
// and the baseline, alternating which goes first so neither always finds the
// caches warm from the other; counts the engine allocations ours makes. Does
// nothing per iteration unless `valid` (the frame was seen to draw).
template <typename Ours, typename Baseline>
Interleaved runInterleavedFrames(benchmark::State& state, GLBenchAdapter& gl, bool valid, Ours&& ours,
                                 Baseline&& baseline)
{
    Interleaved totals;
    const auto runOurs = [&]
    {
        gl.beginFrame();
        AllocationCounter::count = 0;
        AllocationCounter::install();
        const double start = threadCpuSeconds();
        ours();
        totals.ours += threadCpuSeconds() - start;
        AllocationCounter::restore();
        totals.allocations += AllocationCounter::count;
        gl.endFrame();
    };
    const auto runBaseline = [&]
    {
        const double start = threadCpuSeconds();
        baseline();
        totals.baseline += threadCpuSeconds() - start;
    };
    bool oursFirst = true;
    for (auto _ : state)
    {
        if (!valid)
            continue;
        if (oursFirst)
        {
            runOurs();
            runBaseline();
        }
        else
        {
            runBaseline();
            runOurs();
        }
        oursFirst = !oursFirst;
    }
    return totals;
}

// Runs the benchmark loop timing ours and the baseline once per iteration,
// each as the drawing of a frame of `gl` (the frame's begin and end untimed),
// in CPU time of this thread with the GPU work dropped (DroppedGPUWork.h):
// the figure is then the submission, driver bookkeeping included, whatever
// the software rasteriser would do with the draws (what they draw is checked
// on real GL before). Which side goes first alternates; the engine
// allocations of ours are counted. Does nothing per iteration unless `valid`.
template <typename Ours, typename Baseline>
Interleaved runInterleavedSubmissions(benchmark::State& state, GLBenchAdapter& gl, bool valid, Ours&& ours,
                                      Baseline&& baseline)
{
    Interleaved totals;
    const auto runSide = [&](auto&& side, double& total, bool countAllocations)
    {
        gl.beginFrame();
        {
            const DroppedGPUWork dropped;
            AllocationCounter::count = 0;
            if (countAllocations)
                AllocationCounter::install();
            const double start = threadCpuSeconds();
            side();
            total += threadCpuSeconds() - start;
            AllocationCounter::restore();
            if (countAllocations)
                totals.allocations += AllocationCounter::count;
        }
        gl.endFrame();
    };
    bool oursFirst = true;
    for (auto _ : state)
    {
        if (!valid)
            continue;
        if (oursFirst)
            runSide(ours, totals.ours, true);
        runSide(baseline, totals.baseline, false);
        if (!oursFirst)
            runSide(ours, totals.ours, true);
        oursFirst = !oursFirst;
    }
    return totals;
}

// The counters of a frame against the memcpy baseline: "ratio" (ours /
// memcpy), CPU microseconds per frame of each, "gl_calls_per_frame" and
// "allocs_per_frame".
inline void reportAgainstMemcpy(benchmark::State& state, const Interleaved& totals, u32 glCalls)
{
    const double frames = static_cast<double>(state.iterations());
    state.counters["ratio"] = totals.baseline > 0 ? totals.ours / totals.baseline : 0;
    state.counters["ours_cpu_us_per_frame"] = totals.ours * 1e6 / frames;
    state.counters["memcpy_cpu_us_per_frame"] = totals.baseline * 1e6 / frames;
    state.counters["gl_calls_per_frame"] = static_cast<double>(glCalls);
    state.counters["allocs_per_frame"] = static_cast<double>(totals.allocations) / frames;
}

// The counters of a frame against a baseline drawing the same `what`, once
// both frames were seen to show it over the clear colour (the benchmark is
// skipped otherwise): "ratio" (ours / baseline), CPU microseconds per frame
// of each, "pack_ratio", "gl_calls_per_frame" and "allocs_per_frame".
// Returns whether both showed it.
inline bool reportShownAgainstBaseline(benchmark::State& state, const Interleaved& totals, bool shown,
                                       bool baselineShown, const char* what, double packRatio, u32 glCalls)
{
    if (!shown || !baselineShown)
    {
        const std::string message = std::string(shown ? "the baseline's" : "the adapter's") +
                                    " frame does not show the " + what + " over the clear colour";
        state.SkipWithError(message.c_str());
        return false;
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["ratio"] = totals.baseline > 0 ? totals.ours / totals.baseline : 0;
    state.counters["ours_cpu_us_per_frame"] = totals.ours * 1e6 / frames;
    state.counters["baseline_cpu_us_per_frame"] = totals.baseline * 1e6 / frames;
    state.counters["pack_ratio"] = packRatio;
    state.counters["gl_calls_per_frame"] = static_cast<double>(glCalls);
    state.counters["allocs_per_frame"] = static_cast<double>(totals.allocations) / frames;
    return true;
}
} // namespace ZOR::Bench
