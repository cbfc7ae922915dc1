// Frame benchmark: the engine's fixed cost per frame. One display-link tick
// of the shell with an empty engine (begin, MXL_UpdateOnce, present, end) is
// measured against the host's bare frame on the same GL context and frame
// buffer (bind, clear, present), interleaved with it in the same run. The
// figure is the counter "ratio" (engine frame time / bare frame time).
//
// Both run on the shell's virtual display clock, so the engine sees the same
// frame step every time.

#include "appFramework/iOS/MXL_Entry.h"
#include "appFramework/iOS/shell/AppDelegate.h"
#include "appFramework/iOS/shell/EAGLView.h"
#include "appFramework/iOS/shell/MXL_IOSEngine.h"
#include "core/log/Log.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "platform/shell/ShellClock.h"
#include "platform/shell/ShellGL.h"
#include "platform/shell/ShellOptions.h"

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

using namespace ZOR;

namespace
{
AppDelegate* g_delegate = nullptr;

void quietSink(LogLevel level, const char* line, void*)
{
    if (level == LogLevel::Error)
        std::fprintf(stderr, "%s\n", line);
}

i64 shellCounter(void*)
{
    return ShellClock::counter();
}

// The shell's launch without its application loop: the frames are driven
// here, one per call, as the display link would.
bool startEngine()
{
    std::snprintf(ShellPlatform::options().homeFolder, ShellOptions::kPathCapacity, "%s/zor_bench_home",
                  std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp");
    MXL_IOSEngine::setAppHomeDirectory(ShellPlatform::options().homeFolder);
    ShellClock::reset(false);
    SystemAdapter::setPerformanceClock(&shellCounter, ShellClock::kFrequency, nullptr);
    g_delegate = new AppDelegate();
    if (!g_delegate->loadInterface() || !MXL_IOSEngine::m_context)
        return false;
    g_delegate->didFinishLaunching(ShellLaunchOptions());
    g_delegate->didBecomeActive();
    return MXL_IOSEngine::m_MXLInitComplete != 0;
}

void stopEngine()
{
    if (!g_delegate)
        return;
    g_delegate->willTerminate();
    delete g_delegate;
    g_delegate = nullptr;
    SystemAdapter::setPerformanceClock(nullptr, 0, nullptr);
}

void engineFrame()
{
    ShellClock::nextRefresh();
    ShellClock::nextRefresh();
    g_delegate->glView->drawFrame();
}

void bareFrame()
{
    ShellClock::nextRefresh();
    ShellClock::nextRefresh();
    ShellGLContext::setCurrentContext(MXL_IOSEngine::m_context);
    glBindFramebuffer(GL_FRAMEBUFFER, MXL_IOSEngine::m_defaultFramebuffer);
    glViewport(0, 0, GLsizei(MXL_IOSEngine::m_engineDeviceWidth), GLsizei(MXL_IOSEngine::m_engineDeviceHeight));
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    MXL_IOSEngine::presentFramebuffer();
}

void BM_EmptyEngineFrame(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    if (!g_delegate)
    {
        state.SkipWithError("the engine did not start (no GL context?)");
        return;
    }
    double ours = 0;
    double baseline = 0;
    const u64 presentsBefore = g_delegate->glView->layer().presentCount();
    for (auto _ : state)
    {
        const auto start = Clock::now();
        engineFrame();
        const auto middle = Clock::now();
        bareFrame();
        const auto end = Clock::now();
        ours += std::chrono::duration<double>(middle - start).count();
        baseline += std::chrono::duration<double>(end - middle).count();
    }
    if (g_delegate->glView->layer().presentCount() - presentsBefore != 2 * u64(state.iterations()))
        state.SkipWithError("a frame did not present");
    state.counters["ratio"] = baseline > 0 ? ours / baseline : 0;
    state.counters["engine_us"] = ours * 1e6 / double(state.iterations());
    state.counters["bare_us"] = baseline * 1e6 / double(state.iterations());
}
BENCHMARK(BM_EmptyEngineFrame)->Repetitions(5)->ReportAggregatesOnly(true);
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Log::setSink(&quietSink, nullptr);
    if (!startEngine())
        std::fprintf(stderr, "bench_frame: the engine did not start\n");
    benchmark::RunSpecifiedBenchmarks();
    stopEngine();
    benchmark::Shutdown();
    Log::setSink(nullptr, nullptr);
    return 0;
}
