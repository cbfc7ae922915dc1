// The dig region's rebuild: contours, islets (bevels and smoothing),
// collision polylines and the notice to an actor standing on them, for an
// 80 x 80 and a 200 x 200 grid dug into a maze of tunnels, against, in the
// same run, a plain pass over the same cells that counts the earth cells.
// Counters: "ratio" (ours / baseline), "rebuild_us" and "pass_us" per
// rebuild, "allocs_per_frame" (the rebuild, after warm-up rebuilds: goal
// none), "islets".

#include "BenchSupport.h"

#include "QD2/gameplay_5/Components/DigRegion/QD2_DigRegionComponent.h"
#include "core/object/IdServer.h"
#include "core/string/String8.h"
#include "core/thread/Thread.h"
#include "engine/actors/Actor.h"
#include "engine/physics/PhysWorld.h"
#include "gameplay/GameplayEvents.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace ZOR;

// Named: the test build batches the benchmarks' files into shared units.
namespace DigRegionBench
{
constexpr u32 kWarmUpRebuilds = 4;

// Horizontal tunnels three cells high every seven rows, joined at
// alternate ends into one winding hole, and shafts across the earth between
// two tunnels that cut it into blocks (islets inside the hole). The maze
// keeps two rows of earth above the grid's frame.
void digMaze(QD2_DigRegionComponent& region)
{
    const u32 cols = region.getCols();
    const u32 rows = region.getRows();
    u32 band = 0;
    for (u32 top = 3; top + 6 < rows; top += 7, ++band)
    {
        for (u32 r = top; r < top + 3; ++r)
            for (u32 c = 3; c + 3 < cols; ++c)
                region.setCellSolid(c, r, false);
        if (top + 14 > rows)
            break;
        const u32 joinCol = (band % 2 == 0) ? cols - 6 : 3;
        for (u32 r = top + 3; r < top + 7; ++r)
            for (u32 c = joinCol; c < joinCol + 3; ++c)
                region.setCellSolid(c, r, false);
        for (u32 c = 10; c + 10 < cols; c += 11)
            for (u32 r = top + 3; r < top + 7; ++r)
                region.setCellSolid(c, r, false);
    }
}

// A region actor of side x side cells of 0.25, active in a physics world,
// with an actor standing on its polylines.
struct DigWorld
{
    explicit DigWorld(u32 side)
    {
        ThreadInfo::registerThreadEngineIndex(0);
        String8::createThreadsData();
        m_idServer = std::make_unique<IdServer>();
        m_physics = std::make_unique<PhysWorld>();
        m_regionActor = std::make_unique<Actor>();
        m_walker = std::make_unique<Actor>();
        region = new QD2_DigRegionComponent();
        region->setActor(m_regionActor.get());
        m_regionActor->addComponent(region);
        region->m_width = static_cast<f32>(side) * 0.25f;
        region->m_height = region->m_width;
        region->m_cellSize = 0.25f;
        region->onActorLoaded(Pickable::HotReloadType_None);
        region->onBecomeActive();
        EventStickOnPolyline stick;
        stick.setSender(m_walker->getRef());
        stick.setIsSticked(true);
        region->onEvent(&stick);
        digMaze(*region);
    }
    ~DigWorld()
    {
        region->onBecomeInactive();
        region->onStartDestroy(false);
        m_regionActor.reset();
        m_walker.reset();
        m_physics.reset();
        m_idServer.reset();
        String8::deleteThreadsData();
        ThreadInfo::unregisterThreadEngineIndex();
    }
    DigWorld(const DigWorld&) = delete;
    DigWorld& operator=(const DigWorld&) = delete;

    std::unique_ptr<IdServer> m_idServer;
    std::unique_ptr<PhysWorld> m_physics;
    std::unique_ptr<Actor> m_regionActor;
    std::unique_ptr<Actor> m_walker;
    QD2_DigRegionComponent* region = nullptr; // owned by its actor
};

void BM_RebuildVsPass(benchmark::State& state)
{
    DigWorld world(static_cast<u32>(state.range(0)));
    QD2_DigRegionComponent& region = *world.region;
    const QD2_DigBorder& border = region.getBorder();
    auto rebuild = [&] { region.recomputeData(border); };
    u32 earth = 0;
    auto pass = [&]
    {
        earth = 0;
        for (u32 r = 0; r < region.getRows(); ++r)
            for (u32 c = 0; c < region.getCols(); ++c)
                earth += region.isCellSolid(c, r) ? 1u : 0u;
        benchmark::DoNotOptimize(earth);
    };
    for (u32 i = 0; i < kWarmUpRebuilds; ++i)
        rebuild();
    if (region.getIslets().empty() || region.getStuckActors().size() != 1)
    {
        state.SkipWithError("the maze gives no islet, or no actor stands on it");
        return;
    }
    const Bench::Interleaved totals = Bench::runInterleaved(state, rebuild, pass);
    const double frames = static_cast<double>(state.iterations());
    state.counters["ratio"] = totals.baseline > 0 ? totals.ours / totals.baseline : 0;
    state.counters["rebuild_us"] = totals.ours * 1e6 / frames;
    state.counters["pass_us"] = totals.baseline * 1e6 / frames;
    state.counters["allocs_per_frame"] = static_cast<double>(totals.allocations) / frames;
    state.counters["islets"] = static_cast<double>(region.getIslets().size());
}
BENCHMARK(BM_RebuildVsPass)->Arg(80)->Arg(200)->Unit(benchmark::kMicrosecond);
} // namespace DigRegionBench

ZOR_BENCH_MAIN({.repetitions = 5, .aggregatesOnly = true})
