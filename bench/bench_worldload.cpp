// World loading benchmark: a level of 10,000 placed objects is read on the
// scene-loading thread and finalized by the world manager in slices, frame by
// frame, while the frame loop keeps running. Reported, as counters:
// - frames_to_live: frames from the load request until the world is live
//   (those spent while the thread reads depend on the machine), and
//   finalize_frames: those after the thread handed the world back, when the
//   main thread finalizes it 300 objects a frame;
// - worst_frame_ratio: the longest of those frames against the mean frame of
//   the live world measured right after, in the same run (the baseline). The
//   slices of 300 objects exist to keep this ratio small;
// - worst_finalize_ratio: the same for the finalize frames alone (the frames
//   of the read compete with the loading thread for the processor, and on a
//   busy machine their worst one mostly measures the scheduler);
// - worst_finalize_ms: that worst finalize frame in milliseconds, the figure a
//   frame budget is held against, beside steady_frame_ms (the live world's
//   mean frame).
#include "../tests/support/PlainGFXAdapter.h"
#include "core/archive/ArchiveMemory.h"
#include "core/object/IdServer.h"
#include "core/string/String8.h"
#include "core/thread/Thread.h"
#include "engine/actors/ActorsManager.h"
#include "engine/display/Camera.h"
#include "engine/display/FrustumDesc.h"
#include "engine/display/View.h"
#include "engine/display/frieze/Frise.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/scene/WorldManager.h"
#include "engine/singleton/Singletons.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <thread>

using namespace ZOR;

namespace
{
using Bench::timed;

constexpr u32 kObjects = 10000;
constexpr u32 kSteadyFrames = 60;
constexpr f32 kWorldLoadStep = 1.0f / 60.0f;

using BenchAdapter = Test::PlainGFXAdapter;

FrustumDesc boxFrustum(f32 minX, f32 maxX, f32 minY, f32 maxY)
{
    FrustumDesc frustum;
    frustum.m_planes[FrustumDesc::Plane_Left] = Plane(Vec3d(-1.0f, 0.0f, 0.0f), -minX);
    frustum.m_planes[FrustumDesc::Plane_Right] = Plane(Vec3d(1.0f, 0.0f, 0.0f), maxX);
    frustum.m_planes[FrustumDesc::Plane_Top] = Plane(Vec3d(0.0f, 1.0f, 0.0f), maxY);
    frustum.m_planes[FrustumDesc::Plane_Bottom] = Plane(Vec3d(0.0f, -1.0f, 0.0f), -minY);
    return frustum;
}

// The scene file of the level: friezes on a grid, a third of them inside the
// main view's loading frustum.
ArchiveMemory makeLevel()
{
    Scene scene;
    const u32 columns = 100;
    for (u32 i = 0; i < kObjects; ++i)
    {
        Frise* frise = new Frise();
        const f32 x = -3000.0f + 60.0f * static_cast<f32>(i % columns);
        const f32 y = -2000.0f + 40.0f * static_cast<f32>(i / columns);
        frise->setLocalInitialPos(Vec3d(x, y, 0.0f));
        frise->setTemplatePath(Path("bench/ground.fcg"));
        String8 name;
        name.setTextFormat("ground_%u", i);
        frise->setUserFriendly(name);
        scene.addFrise(frise);
    }
    ArchiveMemory archive;
    // The tests check the writer; here only its cost counts.
    static_cast<void>(scene.writeSceneFile(archive));
    return archive;
}

// The engine as the frame loop sees it: id server, actors manager, a main
// view and the world manager with its loading thread.
struct LoadBench
{
    LoadBench()
    {
        ThreadInfo::registerThreadEngineIndex(0);
        String8::createThreadsData();
        m_idServer = std::make_unique<IdServer>();
        m_actors = std::make_unique<ActorsManager>();
        Singletons::get().m_actorsManager = m_actors.get();
        m_adapter.setResolution(1280, 720, true);
        Singletons::get().m_gfxAdapter = &m_adapter;
        View* view = View::createView("main", View::MASK_MAIN, true, 0, nullptr);
        view->createCamera();
        view->setActive(true);
        Camera* camera = view->getCamera();
        camera->setViewFrustum(boxFrustum(-700.0f, 700.0f, -450.0f, 450.0f));
        camera->setUpdateFrustum(boxFrustum(-1000.0f, 1000.0f, -650.0f, 650.0f));
        camera->setLoadingFrustum(boxFrustum(-1500.0f, 1500.0f, -900.0f, 900.0f));
        m_manager = std::make_unique<WorldManager>();
        m_manager->init();
        m_level = makeLevel();
    }
    ~LoadBench()
    {
        m_manager->destroy();
        m_manager.reset();
        Singletons::get().m_gfxAdapter = nullptr;
        View::deleteAll();
        Singletons::get().m_actorsManager = nullptr;
        m_actors.reset();
        m_idServer.reset();
    }

    double frame()
    {
        return timed(
            [this]
            {
                Singletons::get().advanceFrameCounters();
                m_manager->startFrame();
                m_manager->update(kWorldLoadStep);
                m_manager->draw();
                m_manager->endFrame();
            });
    }

    bool isLive(const World* world) const
    {
        for (u32 i = 0; i < m_manager->getWorldCount(); ++i)
        {
            if (m_manager->getWorldAt(i) == world)
                return world->isFinalized();
        }
        return false;
    }

    BenchAdapter m_adapter;
    std::unique_ptr<IdServer> m_idServer;
    std::unique_ptr<ActorsManager> m_actors;
    std::unique_ptr<WorldManager> m_manager;
    ArchiveMemory m_level;
};

void BM_WorldLoad(benchmark::State& state)
{
    LoadBench bench;
    double frames = 0.0;
    double finalizeFrames = 0.0;
    double ratio = 0.0;
    double finalizeRatio = 0.0;
    double worstFinalizeSeconds = 0.0;
    double steadySeconds = 0.0;
    u32 runs = 0;
    for (auto _ : state)
    {
        LoadWorldInfo info;
        info.path = Path("bench/level.isc");
        info.archive = bench.m_level;
        info.flags = LoadWorldInfo::Flag_LoadOnThread;
        World* world = bench.m_manager->createAndLoadWorld(info);
        u32 count = 0;
        u32 finalizing = 0;
        double worst = 0.0;
        double worstFinalize = 0.0;
        while (world != nullptr && !bench.isLive(world))
        {
            // The slice cursor is the main thread's alone: reading it races
            // with nothing the loading thread writes.
            const bool wasSlicing = world->isSlicedOperationInProgress();
            const double time = bench.frame();
            worst = std::max(worst, time);
            ++count;
            const bool slicing = world->isSlicedOperationInProgress();
            if (wasSlicing || slicing || bench.isLive(world))
                worstFinalize = std::max(worstFinalize, time);
            if (slicing)
                ++finalizing;
            else
                std::this_thread::yield(); // the loading thread reads the file meanwhile
        }
        if (count != 0)
            ++finalizing; // the frame that finished the last slice
        if (world != nullptr)
            world->setActive(true);
        double steady = 0.0;
        for (u32 i = 0; i < kSteadyFrames; ++i)
            steady += bench.frame();
        steady /= kSteadyFrames;

        frames += count;
        finalizeFrames += finalizing;
        ratio += steady > 0.0 ? worst / steady : 0.0;
        finalizeRatio += steady > 0.0 ? worstFinalize / steady : 0.0;
        worstFinalizeSeconds += worstFinalize;
        steadySeconds += steady;
        ++runs;

        state.PauseTiming();
        bench.m_manager->deleteWorld(world);
        while (bench.m_manager->getWorldCount() != 0 || bench.m_manager->isLoadingPending())
            bench.frame();
        state.ResumeTiming();
    }
    if (runs != 0)
    {
        state.counters["frames_to_live"] = frames / runs;
        state.counters["finalize_frames"] = finalizeFrames / runs;
        state.counters["worst_frame_ratio"] = ratio / runs;
        state.counters["worst_finalize_ratio"] = finalizeRatio / runs;
        state.counters["worst_finalize_ms"] = 1000.0 * worstFinalizeSeconds / runs;
        state.counters["steady_frame_ms"] = 1000.0 * steadySeconds / runs;
    }
}
benchmark::internal::Benchmark* const g_worldLoad =
    Bench::withIterations(benchmark::RegisterBenchmark("BM_WorldLoad", BM_WorldLoad), 3)->Unit(benchmark::kMillisecond);
} // namespace

ZOR_BENCH_MAIN({.repetitions = 3, .aggregatesOnly = false})
