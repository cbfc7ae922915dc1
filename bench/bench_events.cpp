// Event benchmarks. Every figure is a ratio against a baseline measured in
// the same run, interleaved with it:
// - EventManager::broadcastEvent to 100 listeners against 100 direct virtual
//   onEvent calls through a plain array of the same listeners. spread:0 puts
//   all listeners in one entry of the event's class; spread:1 spreads them
//   over the event's class and its base and adds eight entries of unrelated
//   classes (one class test each). The allocations made by the broadcasts are
//   counted through the engine's memory hooks (goal: none).
#include "core/memory/Memory.h"
#include "engine/events/EventManager.h"
#include "engine/events/IEventListener.h"
#include "engine/events/TriggerEvents.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

using namespace ZOR;

namespace
{
using Bench::AllocationCounter;
using Bench::timed;
struct CountingListener : IEventListener
{
    void onEvent(Event* event) override
    {
        benchmark::DoNotOptimize(event);
        ++calls;
    }
    u64 calls = 0;
};

constexpr int kListeners = 100;
constexpr int kRounds = 100;

__attribute__((noinline)) void callDirect(IEventListener* const* listeners, int count, Event* event)
{
    for (int i = 0; i < count; ++i)
        listeners[i]->onEvent(event);
}

void BM_BroadcastVsDirectCalls(benchmark::State& state)
{
    const bool spread = state.range(0) != 0;
    std::vector<CountingListener> listeners(kListeners);
    std::vector<IEventListener*> direct;
    EventManager manager;
    if (spread)
    {
        // Unrelated classes first: each costs one class test per broadcast.
        const u32 others[] = {EventGeneric::GetClassCRCStatic(),       EventPause::GetClassCRCStatic(),
                              EventTeleport::GetClassCRCStatic(),      EventFlip::GetClassCRCStatic(),
                              EventReset::GetClassCRCStatic(),         EventDie::GetClassCRCStatic(),
                              EventSetFloatInput::GetClassCRCStatic(), EventSetUintInput::GetClassCRCStatic()};
        for (u32 id : others)
            manager.registerEvent(id, &listeners[0]);
    }
    for (int i = 0; i < kListeners; ++i)
    {
        const u32 classId = spread && (i % 2) ? Event::GetClassCRCStatic() : EventTrigger::GetClassCRCStatic();
        manager.registerEvent(classId, &listeners[static_cast<size_t>(i)]);
    }
    // The baseline calls the listeners in the order the broadcast does.
    for (u32 e = 0; e < manager.getRegisteredEventCount(); ++e)
    {
        const EventManager::RegisteredEvent& entry = manager.getRegisteredEvent(e);
        if (!EventTrigger::IsClassCRCStatic(entry.classId))
            continue;
        for (u32 l = 0; l < entry.listeners.size(); ++l)
            direct.push_back(entry.listeners[l]);
    }

    EventTrigger event;
    double ours = 0;
    double baseline = 0;
    bool oursFirst = true;
    u64 allocations = 0;
    auto broadcast = [&]
    {
        for (int r = 0; r < kRounds; ++r)
            manager.broadcastEvent(&event);
    };
    auto calls = [&]
    {
        for (int r = 0; r < kRounds; ++r)
            callDirect(direct.data(), static_cast<int>(direct.size()), &event);
    };
    for (auto _ : state)
    {
        if (oursFirst)
        {
            AllocationCounter::count = 0;
            AllocationCounter::install();
            ours += timed(broadcast);
            AllocationCounter::restore();
            allocations += AllocationCounter::count;
            baseline += timed(calls);
        }
        else
        {
            baseline += timed(calls);
            AllocationCounter::count = 0;
            AllocationCounter::install();
            ours += timed(broadcast);
            AllocationCounter::restore();
            allocations += AllocationCounter::count;
        }
        oursFirst = !oursFirst;
    }
    const double broadcasts = static_cast<double>(state.iterations()) * kRounds;
    state.counters["ratio"] = baseline > 0 ? ours / baseline : 0;
    state.counters["broadcast_ns"] = ours * 1e9 / broadcasts;
    state.counters["direct_ns"] = baseline * 1e9 / broadcasts;
    state.counters["allocs_per_broadcast"] = static_cast<double>(allocations) / broadcasts;
}
BENCHMARK(BM_BroadcastVsDirectCalls)->ArgName("spread")->Arg(0)->Arg(1);
} // namespace

ZOR_BENCH_MAIN({.repetitions = 5, .aggregatesOnly = true})
