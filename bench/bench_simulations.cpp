// Particle simulation benchmark: the fluid's force pass (gravity and
// neighbour repulsion over the 3 x 3 cells of each particle, in two halves
// with their own buffers) for 200, 500, 1000 and 2000 particles packed in a
// pool, against a naive loop over all pairs doing the same arithmetic on
// flat arrays. Figures: ratio (force pass / all pairs), us_per_pass and
// allocs_per_pass (goal 0: every buffer exists once the pool is set up).
#include "gameplay/AI/FluidSimulation/QD2_FluidSimulation.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

using namespace ZOR;

namespace
{
constexpr f32 kCell = 0.5f;
constexpr f32 kRadius = 0.25f;
constexpr f32 kSpacing = 0.3f;

// The same law over every pair of flat arrays.
struct AllPairs
{
    std::vector<f32> x, y, fx, fy, repulsion;

    void pass(f32 distSq, f32 scale, f32 gravity)
    {
        const size_t n = x.size();
        for (size_t i = 0; i < n; ++i)
        {
            fx[i] = 0.0f;
            fy[i] = gravity;
        }
        for (size_t p = 0; p < n; ++p)
            for (size_t q = 0; q < n; ++q)
            {
                if (p == q)
                    continue;
                const f32 dx = x[q] - x[p], dy = y[q] - y[p];
                const f32 dSq = dx * dx + dy * dy;
                if (dSq > distSq)
                    continue;
                const f32 k = (distSq - dSq) * repulsion[p] * scale / std::sqrt(dSq + 1e-5f);
                fx[q] += k * dx;
                fy[q] += k * dy;
            }
    }
};

void BM_FluidForcePassVsAllPairs(benchmark::State& state)
{
    const u32 n = static_cast<u32>(state.range(0));
    const u32 side = static_cast<u32>(std::ceil(std::sqrt(static_cast<f32>(n))));
    QD2_FluidSimulation fluid;
    fluid.m_gridWidth = static_cast<i32>(side * kSpacing / kCell) + 8;
    fluid.m_gridHeight = fluid.m_gridWidth;
    fluid.m_spawnRate = 0;
    fluid.initSimulation(nullptr, kCell);
    fluid.initFluidSimulationData(n, 9.81f, 1.0f, kRadius / kCell, kRadius / kCell, false);
    fluid.update(1.0f / 60.0f); // sets the step
    AllPairs plain;
    for (u32 i = 0; i < n; ++i)
    {
        const Vec2d pos(2.0f + kSpacing * static_cast<f32>(i % side), 2.0f + kSpacing * static_cast<f32>(i / side));
        QD2_FluidSimulationParticle* p = fluid.addFluidParticle(pos, 0.0f, Vec2d(0.0f, 0.0f), 0xFFFFFFFFu);
        p->m_repulsion = 500.0f;
        plain.x.push_back(pos.x);
        plain.y.push_back(pos.y);
        plain.repulsion.push_back(500.0f);
    }
    plain.fx.resize(n);
    plain.fy.resize(n);
    fluid.refreshParticlesOnGrid();
    const f32 scale = fluid.m_repulsionScale * fluid.m_particleInvMass;
    const f32 gravity = -9.81f * fluid.m_particleMass;
    const auto ours = [&]
    {
        fluid.computeParticlesForce();
        benchmark::DoNotOptimize(fluid.getParticle(0)->m_force.x);
    };
    const auto baseline = [&]
    {
        plain.pass(fluid.m_interactionDistSq, scale, gravity);
        benchmark::DoNotOptimize(plain.fx[0]);
    };
    const Bench::Interleaved totals = Bench::runInterleaved(state, ours, baseline);
    const double passes = static_cast<double>(state.iterations());
    state.counters["ratio"] = totals.baseline > 0 ? totals.ours / totals.baseline : 0;
    state.counters["us_per_pass"] = totals.ours * 1e6 / passes;
    state.counters["allocs_per_pass"] = static_cast<double>(totals.allocations) / passes;
    if (totals.allocations != 0)
        state.SkipWithError("a force pass allocated");
}
BENCHMARK(BM_FluidForcePassVsAllPairs)->Arg(200)->Arg(500)->Arg(1000)->Arg(2000);
} // namespace

ZOR_BENCH_MAIN({.repetitions = 5, .aggregatesOnly = true})
