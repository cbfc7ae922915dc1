#pragma once

// The engine as the shell runs it, for the frame benchmarks: the shell's
// launch without its application loop (frames are driven by the benchmark,
// one per call, on the shell's virtual display clock), a frame timed whole or
// as the engine's part alone, and worlds loaded and deleted through the world
// manager by frames.

#include "../tests/support/GLCallCounter.h"
#include "BenchSupport.h"
#include "DroppedGPUWork.h"

#include "appFramework/iOS/MXL_Entry.h"
#include "appFramework/iOS/shell/AppDelegate.h"
#include "appFramework/iOS/shell/EAGLView.h"
#include "appFramework/iOS/shell/MXL_IOSEngine.h"
#include "core/file/DeviceFolders.h"
#include "core/log/Log.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/scene/World.h"
#include "engine/scene/WorldLoadInfo.h"
#include "engine/scene/WorldManager.h"
#include "platform/files/HomeFolders.h"
#include "platform/files/MainBundle.h"
#include "platform/shell/ShellClock.h"
#include "platform/shell/ShellGL.h"
#include "platform/shell/ShellOptions.h"
#include "platform/shell/ShellProcess.h"

#include <GLES2/gl2.h>

#include <cstdio>
#include <cstdlib>

namespace ZOR::Bench
{
inline AppDelegate*& shellDelegate()
{
    static AppDelegate* delegate = nullptr;
    return delegate;
}

inline void quietSink(LogLevel level, const char* line, void*)
{
    if (level == LogLevel::Error)
        std::fprintf(stderr, "%s\n", line);
}

inline i64 shellCounter(void*)
{
    return ShellClock::counter();
}

// Starts the engine on the shell with `dataFolder` as the package's resource
// folder (null: the shell's default, which holds nothing). False when it
// did not start (no GL context, say).
inline bool startShellEngine(const char* dataFolder)
{
    Log::setSink(&quietSink, nullptr);
    ShellOptions& options = ShellPlatform::options();
    std::snprintf(options.homeFolder, ShellOptions::kPathCapacity, "%s/zor_bench_home",
                  std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp");
    if (dataFolder != nullptr)
        ShellPlatform::copyText(options.dataFolder, sizeof(options.dataFolder), dataFolder);
    // The package and the home, as the shell's main sets them.
    MainBundle::setResourceFolder(ShellProcess::resourcePath());
    DeviceFolders::setResourceLookup(&MainBundle::findResource);
    HomeFolders::create(ShellProcess::homeDirectory());
    MXL_IOSEngine::setAppHomeDirectory(ShellProcess::homeDirectory());
    ShellClock::reset(false);
    SystemAdapter::setPerformanceClock(&shellCounter, ShellClock::kFrequency, nullptr);
    AppDelegate*& delegate = shellDelegate();
    delegate = new AppDelegate();
    if (!delegate->loadInterface() || !MXL_IOSEngine::m_context)
        return false;
    delegate->didFinishLaunching(ShellLaunchOptions());
    delegate->didBecomeActive();
    return MXL_IOSEngine::m_MXLInitComplete != 0;
}

inline void stopShellEngine()
{
    AppDelegate*& delegate = shellDelegate();
    if (delegate != nullptr)
    {
        delegate->willTerminate();
        delete delegate;
        delegate = nullptr;
        SystemAdapter::setPerformanceClock(nullptr, 0, nullptr);
    }
    Log::setSink(nullptr, nullptr);
}

// The main of a program of shell benchmarks: the engine runs around them.
inline int runShellMain(int argc, char** argv, const Defaults& defaults, const char* dataFolder)
{
    if (!initialize(argc, argv, defaults))
        return 1;
    if (!startShellEngine(dataFolder))
        std::fprintf(stderr, "%s: the engine did not start\n", argv[0]);
    benchmark::RunSpecifiedBenchmarks();
    stopShellEngine();
    benchmark::Shutdown();
    return 0;
}

// What one frame of the engine cost the main thread.
struct FrameCost
{
    double seconds = 0;  // CPU time of the timed part
    u64 allocations = 0; // engine allocations in it
    u64 hashes = 0;      // names hashed at run time in it
    u32 glCalls = 0;     // GL calls the engine made through its table
    u64 drawCalls = 0;   // draws among them (dropped, so engine-only timing)
    u64 primitives = 0;  // GL primitives (triangles...) of those draws
};

enum class FrameTiming
{
    // The whole tick on real GL, present included.
    Whole,
    // The engine's part alone: the GL calls that make the GPU work (draws,
    // clears, waits) are dropped (see DroppedGPUWork.h), every GL call of the
    // engine is counted, and the shell's present, which flushes the frame to
    // the rasteriser, is not timed.
    EngineOnly,
};

// One display-link tick as the shell makes it (MXL_IOSEngine::executeFrame:
// frame start, MXL_UpdateOnce with the update, gather, z-lists and draw
// submission, present, frame end), timed in CPU time of this thread after
// the previous frame's GL work is finished.
inline FrameCost engineFrame(FrameTiming timing = FrameTiming::EngineOnly)
{
    FrameCost cost;
    ShellClock::nextRefresh();
    ShellClock::nextRefresh();
    ShellGLContext::setCurrentContext(MXL_IOSEngine::m_context);
    glFinish();
    const bool engineOnly = timing == FrameTiming::EngineOnly;
    const auto part = [&](auto&& run)
    {
        DroppedGPUWork* dropped = engineOnly ? new DroppedGPUWork() : nullptr;
        Test::GLCallCounter* counter = engineOnly ? new Test::GLCallCounter(true) : nullptr;
        AllocationCounter::count = 0;
        HashCounter::count = 0;
        AllocationCounter::install();
        HashCounter::install();
        const double start = threadCpuSeconds();
        run();
        cost.seconds += threadCpuSeconds() - start;
        HashCounter::restore();
        AllocationCounter::restore();
        cost.allocations += AllocationCounter::count;
        cost.hashes += HashCounter::count;
        if (counter != nullptr)
            cost.glCalls += counter->total();
        if (dropped != nullptr)
        {
            cost.drawCalls += DroppedGPUWork::draws();
            cost.primitives += DroppedGPUWork::primitives();
        }
        delete counter;
        delete dropped;
    };
    part(
        [&]
        {
            MXL_IOSEngine::startFrame();
            MXL_UpdateOnce();
            if (!engineOnly)
                MXL_IOSEngine::presentFramebuffer();
        });
    if (engineOnly)
        MXL_IOSEngine::presentFramebuffer();
    part([] { MXL_EndDrawFrame(); });
    return cost;
}

// Whether the world is in the manager's live list and finalized.
inline bool isWorldLive(const World* world)
{
    WorldManager* manager = WorldManager::getptr();
    if (manager == nullptr || world == nullptr)
        return false;
    for (u32 i = 0; i < manager->getWorldCount(); ++i)
    {
        if (manager->getWorldAt(i) == world)
            return world->isFinalized();
    }
    return false;
}

// Loads the scene file `map` (on the loading thread, as the game does) and
// runs frames until the world is live, then activates it; at most
// `maxFrames`. Null when it did not become live.
inline World* loadWorldByFrames(const char* map, u32 maxFrames)
{
    WorldManager* manager = WorldManager::getptr();
    if (manager == nullptr)
        return nullptr;
    LoadWorldInfo info;
    info.path = Path(map);
    info.flags = LoadWorldInfo::Flag_LoadOnThread;
    World* world = manager->createAndLoadWorld(info);
    for (u32 frame = 0; world != nullptr && !isWorldLive(world); ++frame)
    {
        if (frame == maxFrames)
            return nullptr;
        engineFrame();
    }
    if (world != nullptr)
        world->setActive(true);
    return world;
}

// Deletes the world and runs frames until the manager holds no world and no
// load is pending (at most `maxFrames`).
inline void deleteWorldByFrames(World* world, u32 maxFrames)
{
    WorldManager* manager = WorldManager::getptr();
    if (manager == nullptr || world == nullptr)
        return;
    manager->deleteWorld(world);
    for (u32 frame = 0; frame < maxFrames && (manager->getWorldCount() != 0 || manager->isLoadingPending()); ++frame)
        engineFrame();
}
} // namespace ZOR::Bench
