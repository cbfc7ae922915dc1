// Checkpoint-save benchmark. A scene of 5,000 actors, each with its record in
// the actors manager, is saved the way a checkpoint saves it: the game
// manager's checkpointSaveSceneActorsData queues the scene and
// triggerCheckPointSceneOperation collects its content and runs the two save
// jobs through the scheduler (then the frame's end clears the pending save).
// The baseline, measured in the same run and interleaved with it, is a plain
// loop calling saveCheckpointData on the same actors in the same order. The
// ratio shows what the collection, the split and the jobs add to the saves
// themselves; the allocations of the manager's path are counted (after the
// first save the archives and the list are reused).
#include "core/object/IdServer.h"
#include "core/string/String8.h"
#include "core/thread/Thread.h"
#include "engine/actors/Actor.h"
#include "engine/actors/ActorsManager.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/Managers/GameManager.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace ZOR;

namespace
{
constexpr u32 kCheckpointActors = 5000;

void BM_CheckpointSceneSaveVsPlainLoop(benchmark::State& state)
{
    ThreadInfo::registerThreadEngineIndex(0);
    String8::createThreadsData();
    {
        IdServer ids;
        ActorsManager actors;
        ActorsManager* previousActors = Singletons::get().m_actorsManager;
        Singletons::get().m_actorsManager = &actors;
        Scheduler::initSingleton();

        std::vector<std::unique_ptr<Actor>> placed;
        placed.reserve(kCheckpointActors);
        World world;
        Scene* scene = new (MemoryId::mId_Scene) Scene();
        world.addScene(scene);
        for (u32 i = 0; i < kCheckpointActors; ++i)
        {
            placed.push_back(std::make_unique<Actor>());
            Actor* actor = placed.back().get();
            actor->setStatusBits(Pickable::Status_LevelData, true);
            actor->setPos(Vec3d(static_cast<f32>(i), 0.0f, 0.0f));
            scene->registerPickable(actor);
            actors.registerSerializeDataActor(actor);
        }
        GameManager manager;
        GameManager::s_instance = &manager;

        auto ours = [&]
        {
            manager.checkpointSaveSceneActorsData(scene);
            manager.triggerCheckPointSceneOperation();
            manager.waitCheckpointSceneOperation();
        };
        auto baseline = [&]
        {
            for (const std::unique_ptr<Actor>& actor : placed)
                actor->saveCheckpointData();
        };
        ours(); // the archives and the list exist from here on
        baseline();
        const Bench::Interleaved totals = Bench::runInterleaved(state, ours, baseline);
        const double saves = static_cast<double>(state.iterations());
        state.counters["ratio"] = totals.baseline > 0 ? totals.ours / totals.baseline : 0;
        state.counters["save_us"] = totals.ours * 1e6 / saves;
        state.counters["loop_us"] = totals.baseline * 1e6 / saves;
        state.counters["allocs_per_save"] = static_cast<double>(totals.allocations) / saves;
        state.counters["saved_per_save"] = static_cast<double>(manager.getCheckpointSceneAsyncInfo().pickables.size());

        for (const std::unique_ptr<Actor>& actor : placed)
        {
            actors.unregisterSerializeDataActor(actor.get());
            scene->unregisterPickable(actor.get(), false);
        }
        scene->processUnregisterPending(false);
        Scheduler::destroySingleton();
        Singletons::get().m_actorsManager = previousActors;
    }
    String8::deleteThreadsData();
    ThreadInfo::unregisterThreadEngineIndex();
}
benchmark::internal::Benchmark* const g_checkpointSave =
    Bench::withIterations(
        benchmark::RegisterBenchmark("BM_CheckpointSceneSaveVsPlainLoop", BM_CheckpointSceneSaveVsPlainLoop), 200)
        ->Unit(benchmark::kMicrosecond);
} // namespace

ZOR_BENCH_MAIN({.repetitions = 5, .aggregatesOnly = true})
