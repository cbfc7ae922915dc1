// Water benchmark: one surface step of a water volume of 20 joined edges of
// 128 segments with 3 height layers (actor pass, propagation sweeps forward
// and back across the joints), against a plain loop doing the same
// arithmetic on flat arrays. Figures: ratio (step / plain loop), us_per_step
// and allocs_per_step (goal 0 once the height arrays exist).
#include "engine/display/frieze/DataFluid.h"
#include "engine/display/frieze/FriseConfig.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace ZOR;

namespace
{
constexpr u32 kEdges = 20;
constexpr u32 kSegments = 128;
constexpr u32 kLayers = 3;

// The same sweeps over plain arrays: [layer][edge][point] of (v, h).
struct PlainSurface
{
    std::vector<f32> v = std::vector<f32>(kLayers * kEdges * FluidSampleMax, 0.0f);
    std::vector<f32> h = std::vector<f32>(kLayers * kEdges * FluidSampleMax, 0.0f);

    void step(const FluidConfig& c)
    {
        const f32 k0 = c.m_damping, k4 = c.m_integrationFactor, k8 = c.m_restoreFactor, k1 = c.m_propagationFactor;
        const u32 n = kSegments;
        for (u32 l = 0; l < kLayers; ++l)
        {
            const f32 rest = l == 0 ? c.m_restHeight : 0.0f;
            for (u32 e = 0; e < kEdges; ++e)
            {
                f32* pv = &v[(l * kEdges + e) * FluidSampleMax];
                f32* ph = &h[(l * kEdges + e) * FluidSampleMax];
                for (u32 k = 0; k < n; ++k)
                {
                    pv[k] = pv[k] * k0 + (ph[k + 1] - ph[k]) + (rest - ph[k]) * k8;
                    ph[k] += k4 * pv[k];
                    pv[k + 1] += k1 * pv[k];
                }
                const bool joined = e + 1 < kEdges;
                f32* qv = joined ? pv + FluidSampleMax : pv;
                f32* qh = joined ? ph + FluidSampleMax : ph;
                const f32 other = joined ? qh[1] : ph[n - 1];
                pv[n] = pv[n] * k0 + (other - ph[n]) + (rest - ph[n]) * k8;
                ph[n] += k4 * pv[n];
                if (joined)
                {
                    qv[1] += k1 * pv[n];
                    qv[0] = pv[n];
                    qh[0] = ph[n];
                }
                else
                {
                    pv[n - 1] -= k1 * pv[n];
                }
            }
        }
        for (u32 l = 0; l < kLayers; ++l)
        {
            const f32 rest = l == 0 ? c.m_restHeight : 0.0f;
            for (u32 e = kEdges; e-- > 0;)
            {
                f32* pv = &v[(l * kEdges + e) * FluidSampleMax];
                f32* ph = &h[(l * kEdges + e) * FluidSampleMax];
                for (u32 k = n - 1; k >= 1; --k)
                {
                    pv[k] = pv[k] * k0 + (ph[k - 1] - ph[k]) + (rest - ph[k]) * k8;
                    ph[k] += k4 * pv[k];
                    pv[k - 1] += k1 * pv[k];
                }
                const bool joined = e > 0;
                f32* qv = joined ? pv - FluidSampleMax : pv;
                f32* qh = joined ? ph - FluidSampleMax : ph;
                const f32 other = joined ? qh[n - 1] : ph[1];
                pv[0] = pv[0] * k0 + (other - ph[0]) + (rest - ph[0]) * k8;
                ph[0] += k4 * pv[0];
                if (joined)
                {
                    qv[n - 1] += k1 * pv[0];
                    qv[n] = pv[0];
                    qh[n] = ph[0];
                }
                else
                {
                    pv[1] -= k1 * pv[0];
                }
            }
        }
    }
};

void BM_FluidStepVsPlainLoop(benchmark::State& state)
{
    FriseConfig config;
    config.m_buildMethod = FriseConfig::BuildMethod_Fluid;
    config.m_fluid.m_layerCount = kLayers;
    DataFluid fluid;
    for (u32 e = 0; e < kEdges; ++e)
    {
        EdgeFluid edge;
        edge.m_corners[0] = Vec2d(f32(e) * 12.8f, 0.0f);
        edge.m_corners[1] = Vec2d(f32(e) * 12.8f, 1.0f);
        edge.m_corners[2] = Vec2d(f32(e + 1) * 12.8f, 0.0f);
        edge.m_corners[3] = Vec2d(f32(e + 1) * 12.8f, 1.0f);
        edge.m_pointCount = kSegments;
        fluid.m_edgeFluids.push_back(edge);
    }
    FluidFrame frame;
    frame.m_config = &config;
    PlainSurface plain;
    // A splash on every layer to keep waves running.
    fluid.processStep(frame, false, 1.0f / 60.0f, 1.0f / 60.0f);
    for (u32 l = 0; l < kLayers; ++l)
    {
        fluid.m_edgeFluids[kEdges / 2].points(0, l)[64].m_height += 0.3f;
        plain.h[(l * kEdges + kEdges / 2) * FluidSampleMax + 64] += 0.3f;
    }
    const auto ours = [&]
    {
        fluid.processStep(frame, false, 1.0f / 60.0f, 1.0f / 60.0f);
        benchmark::DoNotOptimize(fluid.m_edgeFluids[0].points(0, 0)[1].m_height);
    };
    const auto baseline = [&]
    {
        plain.step(config.m_fluid);
        benchmark::DoNotOptimize(plain.h[1]);
    };
    const Bench::Interleaved totals = Bench::runInterleaved(state, ours, baseline);
    const double steps = static_cast<double>(state.iterations());
    state.counters["ratio"] = totals.baseline > 0 ? totals.ours / totals.baseline : 0;
    state.counters["us_per_step"] = totals.ours * 1e6 / steps;
    state.counters["allocs_per_step"] = static_cast<double>(totals.allocations) / steps;
    if (totals.allocations != 0)
        state.SkipWithError("a water step allocated");
}
BENCHMARK(BM_FluidStepVsPlainLoop);
} // namespace

ZOR_BENCH_MAIN({.repetitions = 5, .aggregatesOnly = true})
