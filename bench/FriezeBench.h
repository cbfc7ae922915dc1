#pragma once

// The frieze builds of the benchmark programs: a builder's build against a
// plain copy of its shape's points, in the same run.

#include "BenchSupport.h"
#include "engine/display/frieze/FriseBuilder.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace ZOR::Bench
{
// Times the builder's build against a copy of the shape's points (one of each
// first, so both run warm) and writes "ratio" (build / copy) and
// "us_per_build".
inline void runBuildVsPointCopy(benchmark::State& state, FriseBuilder& builder, const FriseBuildShape& shape)
{
    std::vector<FriseBuildPoint> copy;
    const auto build = [&]
    {
        builder.build();
        benchmark::DoNotOptimize(builder.m_mesh.m_staticVertices.data());
    };
    const auto copyPoints = [&]
    {
        copy = std::vector<FriseBuildPoint>(shape.m_points.begin(), shape.m_points.end());
        benchmark::DoNotOptimize(copy.data());
    };
    build();
    copyPoints();
    const Interleaved totals = runInterleaved(state, build, copyPoints);
    const double runs = static_cast<double>(state.iterations());
    state.counters["ratio"] = totals.baseline > 0 ? totals.ours / totals.baseline : 0;
    state.counters["us_per_build"] = totals.ours * 1e6 / runs;
}
} // namespace ZOR::Bench
