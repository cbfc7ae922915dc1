// Z-list benchmark: one frame of 50,000 primitives queued into a view's main
// list and sorted by depth, against std::sort of the same (depth, element)
// keys in a plain std::vector, interleaved in the same run (which one goes
// first alternates). The figure is the
// counter "ratio" (z-list frame time / plain sort time). "allocs_per_frame"
// counts the engine allocations of the measured frames, which follow a
// warm-up frame: it must be 0.

#include "BenchSupport.h"
#include "core/object/ObjectRef.h"
#include "engine/display/GFX_ZlistManager.h"
#include "engine/display/Primitives/GFXPrimitive.h"
#include "engine/display/View.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <random>
#include <vector>

using namespace ZOR;

namespace
{
constexpr u32 PrimitiveCount = 50000;

class BenchPrimitive final : public GFXPrimitive
{
public:
    void directDraw(const RenderPassContext&, GFXAdapter*, f32, f32, f32) override {}
};

struct PlainKey
{
    f32 depth;
    const GFXPrimitive* element;
};

void BM_ZlistQueueAndSortVsStdSort(benchmark::State& state)
{
    std::vector<BenchPrimitive> prims(PrimitiveCount);
    std::vector<f32> depths(PrimitiveCount);
    std::mt19937 random(2024);
    // A few hundred distinct depths, so that equal depths (address order) are common.
    std::uniform_int_distribution<int> depthPick(-200, 200);
    for (f32& depth : depths)
        depth = static_cast<f32>(depthPick(random)) * 0.25f;

    View* view = View::createView("bench", View::MASK_MAIN, true, 0, nullptr);
    GFX_ZlistManager manager;
    const ObjectRef owner;
    std::vector<PlainKey> plain;
    plain.reserve(PrimitiveCount);

    const auto zlistFrame = [&]
    {
        view->setZListViewID(manager.getUnusedZListView());
        for (u32 i = 0; i < PrimitiveCount; ++i)
            manager.AddPrimitiveInZList<GFX_ZLIST_MAIN>(*view, &prims[i], depths[i], owner);
        ZListViewNode* node = manager.getNode(*view);
        node->m_mainList.sort();
        benchmark::DoNotOptimize(node->m_mainList[0].m_element);
        manager.resetAll();
        view->setZListViewID(View::INVALID_ZLIST);
    };
    const auto plainFrame = [&]
    {
        plain.clear();
        for (u32 i = 0; i < PrimitiveCount; ++i)
            plain.push_back({depths[i], &prims[i]});
        std::sort(plain.begin(), plain.end(),
                  [](const PlainKey& a, const PlainKey& b) {
                      return a.depth < b.depth ||
                             (a.depth == b.depth && std::less<const GFXPrimitive*>()(a.element, b.element));
                  });
        benchmark::DoNotOptimize(plain[0].element);
    };

    zlistFrame(); // warm-up: nodes and list storage are created here
    plainFrame();

    const Bench::Interleaved totals = Bench::runInterleaved(state, zlistFrame, plainFrame);
    const double frames = static_cast<double>(state.iterations());
    state.counters["ratio"] = totals.baseline > 0 ? totals.ours / totals.baseline : 0;
    state.counters["allocs_per_frame"] = static_cast<double>(totals.allocations) / frames;
    state.counters["zlist_us"] = totals.ours * 1e6 / frames;
    state.counters["plain_us"] = totals.baseline * 1e6 / frames;
    if (totals.allocations != 0)
        state.SkipWithError("a warmed-up frame allocated");

    manager.destroyAll();
    View::deleteAll();
}
BENCHMARK(BM_ZlistQueueAndSortVsStdSort);
} // namespace

ZOR_BENCH_MAIN({.repetitions = 5, .aggregatesOnly = true})
