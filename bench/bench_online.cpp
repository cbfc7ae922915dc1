// Online module benchmark, a ratio against a baseline measured in the same
// run and interleaved with it: the module manager's idle frame update of ten
// connected modules shaped like the game's table (roots and level-5
// children, nothing queued), against a loop of as many empty virtual calls.
// The idle update must allocate nothing.
#include "core/string/String8.h"
#include "engine/online/Module.h"
#include "engine/online/ModuleManager.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

namespace ZOR
{
namespace
{
constexpr u32 OnlineFrames = 10000;
constexpr u32 OnlineModuleCount = 10;

class BenchOnlineManager : public online::OLS_ModuleManager_Empty
{
public:
    void registerModules() override
    {
        using online::Module;
        // Parents by table position: -1 for a root.
        const int parents[OnlineModuleCount] = {-1, 0, -1, 2, 2, 2, -1, 2, -1, 4};
        for (u32 i = 0; i < OnlineModuleCount; ++i)
            addModule(new Module(parents[i] < 0 ? nullptr : getModule(parents[i]), Module::Level_Full, i == 4));
    }
};

// The baseline: one empty virtual call per module.
class EmptyCall
{
public:
    virtual ~EmptyCall() = default;
    virtual void update() {}
};

void BM_IdleModuleUpdateVsEmptyVirtualCalls(benchmark::State& state)
{
    String8::createThreadsData();
    BenchOnlineManager manager;
    manager.registerModules();
    manager.initialize();
    for (u32 frame = 0; frame < 8; ++frame)
        manager.update();
    bool connected = true;
    for (u32 i = 0; i < manager.getModuleCount(); ++i)
        connected &= manager.getModule(i32(i))->isFullyConnected();

    EmptyCall* calls[OnlineModuleCount];
    for (EmptyCall*& call : calls)
        call = new EmptyCall();
    const Bench::Interleaved totals = Bench::runInterleaved(
        state,
        [&]
        {
            for (u32 frame = 0; frame < OnlineFrames; ++frame)
                manager.update();
        },
        [&]
        {
            for (u32 frame = 0; frame < OnlineFrames; ++frame)
            {
                for (EmptyCall* call : calls)
                {
                    benchmark::DoNotOptimize(call);
                    call->update();
                }
            }
        });
    for (EmptyCall* call : calls)
        delete call;
    manager.terminate();
    String8::deleteThreadsData();
    if (!connected)
        state.SkipWithError("the modules did not connect");
    const double iterations = static_cast<double>(state.iterations());
    state.counters["ratio"] = totals.baseline > 0 ? totals.ours / totals.baseline : 0;
    state.counters["ns_per_frame"] = totals.ours * 1e9 / (iterations * OnlineFrames);
    state.counters["allocs_per_frame"] = static_cast<double>(totals.allocations) / (iterations * OnlineFrames);
    if (totals.allocations != 0)
        state.SkipWithError("the idle update allocated");
}
BENCHMARK(BM_IdleModuleUpdateVsEmptyVirtualCalls);
} // namespace
} // namespace ZOR

ZOR_BENCH_MAIN({.repetitions = 5, .aggregatesOnly = true})
