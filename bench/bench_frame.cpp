// Frame benchmark: the engine's fixed cost per frame. One display-link tick
// of the shell with an empty engine (see ShellBenchHarness.h), timed whole on
// real GL, against the least any frame of the shell must do on the same GL
// context and frame buffer: bind the frame buffer, set the viewport, clear
// colour, depth and stencil (the engine's frame does all of these; its GL
// calls are printed once) and present. Both are measured in CPU time of the
// main thread, after the previous frame's GL work is finished, so the
// software rasteriser's own threads count for neither and the baseline is a
// lower bound of the engine's frame; which one goes first alternates.
// Counters: "ratio" (engine / bare), "engine_us" and "bare_us" per frame,
// "engine_only_us" (the engine's part alone, the GPU work dropped, measured
// in the same loop), "allocs_per_frame" (engine allocations of the measured
// frames) and "hashes_per_frame" (names hashed at run time: goal 0, ids are
// computed at load or at compile time).

#include "ShellBenchHarness.h"

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace ZOR;

namespace
{
// The bare frame: the GL calls every frame of the shell makes, present
// included.
double bareFrame()
{
    ShellClock::nextRefresh();
    ShellClock::nextRefresh();
    ShellGLContext::setCurrentContext(MXL_IOSEngine::m_context);
    glFinish();
    const double start = Bench::threadCpuSeconds();
    glBindFramebuffer(GL_FRAMEBUFFER, MXL_IOSEngine::m_defaultFramebuffer);
    glViewport(0, 0, GLsizei(MXL_IOSEngine::m_engineDeviceWidth), GLsizei(MXL_IOSEngine::m_engineDeviceHeight));
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    MXL_IOSEngine::presentFramebuffer();
    return Bench::threadCpuSeconds() - start;
}

void printEngineFrameGLCalls()
{
    static bool printed = false;
    if (printed)
        return;
    printed = true;
    Test::GLCallCounter counter;
    Bench::engineFrame(Bench::FrameTiming::Whole);
    std::fprintf(stderr, "engine frame: %u GL calls:", counter.total());
    for (unsigned i = 0; i < GLFunctions::Count; ++i)
    {
        const GLFunctionIndex function = static_cast<GLFunctionIndex>(i);
        if (counter.count(function) != 0)
            std::fprintf(stderr, " %s %u", GLFunctions::name(function), counter.count(function));
    }
    std::fprintf(stderr, "\n");
}

void BM_EmptyEngineFrame(benchmark::State& state)
{
    AppDelegate* delegate = Bench::shellDelegate();
    if (delegate == nullptr || MXL_IOSEngine::m_MXLInitComplete == 0)
    {
        state.SkipWithError("the engine did not start (no GL context?)");
        return;
    }
    // Warm-up: the first frames grow the engine's lists.
    for (u32 i = 0; i < 10; ++i)
        Bench::engineFrame();
    printEngineFrameGLCalls();
    double ours = 0;
    double engineOnly = 0;
    double baseline = 0;
    u64 allocations = 0;
    u64 hashes = 0;
    const u64 presentsBefore = delegate->glView->layer().presentCount();
    bool oursFirst = true;
    const auto runOurs = [&]
    {
        const Bench::FrameCost cost = Bench::engineFrame(Bench::FrameTiming::Whole);
        ours += cost.seconds;
        allocations += cost.allocations;
        hashes += cost.hashes;
        engineOnly += Bench::engineFrame(Bench::FrameTiming::EngineOnly).seconds;
    };
    for (auto _ : state)
    {
        if (oursFirst)
            runOurs();
        baseline += bareFrame();
        if (!oursFirst)
            runOurs();
        oursFirst = !oursFirst;
    }
    if (delegate->glView->layer().presentCount() - presentsBefore != 3 * u64(state.iterations()))
        state.SkipWithError("a frame did not present");
    const double frames = static_cast<double>(state.iterations());
    state.counters["ratio"] = baseline > 0 ? ours / baseline : 0;
    state.counters["engine_us"] = ours * 1e6 / frames;
    state.counters["bare_us"] = baseline * 1e6 / frames;
    state.counters["engine_only_us"] = engineOnly * 1e6 / frames;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    state.counters["hashes_per_frame"] = static_cast<double>(hashes) / frames;
}
BENCHMARK(BM_EmptyEngineFrame);
} // namespace

ZOR_BENCH_MAIN_FUNCTION(int argc, char** argv)
{
    return Bench::runShellMain(argc, argv, {.repetitions = 5, .aggregatesOnly = true}, nullptr);
}
