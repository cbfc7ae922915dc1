// Trigger benchmark: one update of 200 triggers, each reading a detector
// that holds the same 8 actors every frame (the steady state of a level's
// zones: every trigger compares its detector list with the one it saw last
// frame and sends nothing), against a flat loop comparing the same 200
// pairs of 8-entry id arrays and copying them. Figures: ratio (triggers /
// flat loop), update_us and allocs_per_update (goal 0 after warm-up).
#include "core/object/IdServer.h"
#include "core/string/String8.h"
#include "core/thread/Thread.h"
#include "engine/actors/Actor.h"
#include "gameplay/Components/Trigger/Detector/DetectorComponent.h"
#include "gameplay/Components/Trigger/TriggerComponent.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

using namespace ZOR;

namespace
{
constexpr u32 kTriggers = 200;
constexpr u32 kInside = 8;

struct TriggerScene
{
    TriggerScene()
    {
        ThreadInfo::registerThreadEngineIndex(0);
        String8::createThreadsData();
        ids = std::make_unique<IdServer>();
        // Fires every time: the entry half walks the list on every update.
        tpl.m_perActor = true;
        for (u32 i = 0; i < kInside; ++i)
            inside.push_back(std::make_unique<Actor>());
        for (u32 t = 0; t < kTriggers; ++t)
        {
            auto owner = std::make_unique<Actor>();
            auto* detector = new DetectorComponent();
            auto* trigger = new TriggerComponent();
            trigger->m_mode = TriggerComponent::Mode_Always;
            detector->setActor(owner.get());
            detector->setTemplate(&detectorTpl);
            trigger->setActor(owner.get());
            trigger->setTemplate(&tpl);
            owner->addComponent(detector);
            owner->addComponent(trigger);
            trigger->onActorLoaded(Pickable::HotReloadType_None);
            for (u32 i = 0; i < kInside; ++i)
                detector->m_actorsInside.push_back(ActorRef(inside[i]->getRef()));
            detectors.push_back(detector);
            triggers.push_back(trigger);
            owners.push_back(std::move(owner));
        }
        for (u32 t = 0; t < kTriggers; ++t)
            for (u32 i = 0; i < kInside; ++i)
                current[t][i] = previous[t][i] = inside[i]->getRef().getValue();
    }
    ~TriggerScene()
    {
        owners.clear(); // an actor deletes its components
        inside.clear();
        ids.reset();
        String8::deleteThreadsData();
        ThreadInfo::unregisterThreadEngineIndex();
    }

    void update()
    {
        for (TriggerComponent* trigger : triggers)
            trigger->Update(1.0f / 60.0f);
    }

    // The same comparisons on plain arrays: each current id looked up in
    // the previous array, each previous id in the current one, then the
    // copy. Returns the misses (0 in the steady state).
    u32 flat()
    {
        u32 misses = 0;
        for (u32 t = 0; t < kTriggers; ++t)
        {
            const std::array<u32, kInside>& now = current[t];
            std::array<u32, kInside>& before = previous[t];
            for (u32 i = 0; i < kInside; ++i)
            {
                bool found = false;
                for (u32 j = 0; j < kInside && !found; ++j)
                    found = before[j] == now[i];
                misses += found ? 0 : 1;
            }
            for (u32 i = 0; i < kInside; ++i)
            {
                bool found = false;
                for (u32 j = 0; j < kInside && !found; ++j)
                    found = now[j] == before[i];
                misses += found ? 0 : 1;
            }
            before = now;
            benchmark::DoNotOptimize(before.data());
        }
        return misses;
    }

    std::unique_ptr<IdServer> ids;
    DetectorComponent_Template detectorTpl;
    TriggerComponent_Template tpl;
    std::vector<std::unique_ptr<Actor>> inside;
    std::vector<std::unique_ptr<Actor>> owners;
    std::vector<DetectorComponent*> detectors;
    std::vector<TriggerComponent*> triggers;
    std::array<std::array<u32, kInside>, kTriggers> current{};
    std::array<std::array<u32, kInside>, kTriggers> previous{};
};

void BM_TriggersVsFlatIdLoop(benchmark::State& state)
{
    TriggerScene scene;
    // Warm-up: the lists reach their size.
    scene.update();
    scene.update();
    const Bench::Interleaved totals = Bench::runInterleaved(
        state, [&] { scene.update(); }, [&] { benchmark::DoNotOptimize(scene.flat()); });
    const double iterations = static_cast<double>(state.iterations());
    state.counters["ratio"] = totals.baseline > 0 ? totals.ours / totals.baseline : 0.0;
    state.counters["update_us"] = totals.ours / iterations * 1e6;
    state.counters["allocs_per_update"] = static_cast<double>(totals.allocations) / iterations;
}
BENCHMARK(BM_TriggersVsFlatIdLoop)->Unit(benchmark::kMicrosecond);
} // namespace

ZOR_BENCH_MAIN({})
