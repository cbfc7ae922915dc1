// The dig region's rebuild: contours, islets (bevels and smoothing) and
// collision polylines of an 80 x 80 and a 200 x 200 grid dug into a maze of
// tunnels, against, in the same run, a plain pass over the same cells that
// counts the earth cells. Counters: "ratio" (ours / baseline),
// "rebuild_us" and "pass_us" per rebuild, "allocs_per_frame" (the rebuild,
// after warm-up rebuilds: goal none).

#include "BenchSupport.h"

#include "QD2/gameplay_5/Components/DigRegion/QD2_DigRegionComponent.h"
#include "engine/physics/PhysWorld.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace ZOR;

// Named: the test build batches the benchmarks' files into shared units.
namespace DigRegionBench
{
constexpr u32 kWarmUpRebuilds = 4;

// Horizontal tunnels three cells high every seven rows, joined at
// alternate ends, and short vertical shafts between them.
void digMaze(QD2_DigRegionComponent& region)
{
    const u32 cols = region.getCols();
    const u32 rows = region.getRows();
    u32 band = 0;
    for (u32 top = 3; top + 3 < rows - 1; top += 7, ++band)
    {
        for (u32 r = top; r < top + 3; ++r)
            for (u32 c = 3; c + 3 < cols; ++c)
                region.setCellSolid(c, r, false);
        const u32 joinCol = (band % 2 == 0) ? cols - 6 : 3;
        for (u32 r = top + 3; r < top + 7 && r + 1 < rows; ++r)
            for (u32 c = joinCol; c < joinCol + 3; ++c)
                region.setCellSolid(c, r, false);
        for (u32 c = 10; c + 10 < cols; c += 11)
            for (u32 r = top + 3; r < top + 5 && r + 1 < rows; ++r)
                region.setCellSolid(c, r, false);
    }
}

void BM_RebuildVsPass(benchmark::State& state)
{
    PhysWorld world;
    auto region = std::make_unique<QD2_DigRegionComponent>();
    const f32 side = static_cast<f32>(state.range(0)) * 0.25f;
    region->m_width = side;
    region->m_height = side;
    region->m_cellSize = 0.25f;
    region->onActorLoaded(Pickable::HotReloadType_None);
    digMaze(*region);
    const QD2_DigBorder& border = region->getBorder();
    auto rebuild = [&] { region->recomputeData(border); };
    u32 earth = 0;
    auto pass = [&]
    {
        earth = 0;
        for (u32 r = 0; r < region->getRows(); ++r)
            for (u32 c = 0; c < region->getCols(); ++c)
                earth += region->isCellSolid(c, r) ? 1u : 0u;
        benchmark::DoNotOptimize(earth);
    };
    for (u32 i = 0; i < kWarmUpRebuilds; ++i)
        rebuild();
    if (region->getIslets().empty())
    {
        state.SkipWithError("the maze gives no islet");
        return;
    }
    const Bench::Interleaved totals = Bench::runInterleaved(state, rebuild, pass);
    const double frames = static_cast<double>(state.iterations());
    state.counters["ratio"] = totals.baseline > 0 ? totals.ours / totals.baseline : 0;
    state.counters["rebuild_us"] = totals.ours * 1e6 / frames;
    state.counters["pass_us"] = totals.baseline * 1e6 / frames;
    state.counters["allocs_per_frame"] = static_cast<double>(totals.allocations) / frames;
    state.counters["islets"] = static_cast<double>(region->getIslets().size());
    region.reset();
}
BENCHMARK(BM_RebuildVsPass)->Arg(80)->Arg(200)->Unit(benchmark::kMicrosecond);
} // namespace DigRegionBench

ZOR_BENCH_MAIN({.repetitions = 5, .aggregatesOnly = true})
