// Frieze build benchmark: the generic build (edge list, band mesh, filling,
// collision) of a frieze of 10, 100 and 1,000 points, and of a pathological
// zigzag of 1,000 points whose every tooth folds the band (the edge-list walk
// then runs into its budget), against copying the same points into a fresh
// array, interleaved in the same run. The figure is the counter "ratio"
// (build time / copy time); "us_per_build" is the time of one build and
// "walk_visits" the edge-list walk's visits against "walk_budget".
//
// Static friezes after load: 200 built friezes updated frame after frame
// against an empty loop over them; "allocs_per_frame" and
// "rebuilds_per_frame" must both be 0.

#include "FriezeBench.h"
#include "engine/display/frieze/Frise.h"
#include "engine/display/frieze/FriseBuilder.h"
#include "engine/display/frieze/FriseConfig.h"
#include "engine/display/frieze/FriseData.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace ZOR;

namespace
{
FriseBuildSettings benchSettings()
{
    FriseBuildSettings settings;
    settings.m_height = 1.0f;
    settings.m_width = 2.0f;
    settings.m_collisionBuild = true;
    FriseBuildTexture band;
    band.m_collisionBuild = true;
    settings.m_textures.push_back(band);
    settings.m_textures.push_back(FriseBuildTexture());
    settings.m_fillTextureIndex = 1;
    return settings;
}

// A rolling hill line: corners both ways, every edge kept.
FriseBuildShape hills(u32 count)
{
    FriseBuildShape shape;
    for (u32 i = 0; i < count; ++i)
    {
        FriseBuildPoint point;
        point.m_pos = Vec2d(f32(i) * 2.0f, 1.5f * std::sin(f32(i) * 0.7f));
        shape.m_points.push_back(point);
    }
    return shape;
}

FriseBuildShape zigzag(u32 count)
{
    FriseBuildShape shape;
    for (u32 i = 0; i < count; ++i)
    {
        FriseBuildPoint point;
        point.m_pos = Vec2d(f32(i) * 0.05f, (i & 1u) != 0 ? 0.4f : 0.0f);
        shape.m_points.push_back(point);
    }
    return shape;
}

void runBuild(benchmark::State& state, const FriseBuildShape& shape)
{
    const FriseBuildSettings settings = benchSettings();
    FriseBuilder builder(settings, shape);
    Bench::runBuildVsPointCopy(state, builder, shape);
    state.counters["walk_visits"] = static_cast<double>(builder.m_walkVisits);
    state.counters["walk_budget"] = static_cast<double>(builder.m_walkBudget);
    if (builder.m_walkVisits > builder.m_walkBudget)
        state.SkipWithError("the edge-list walk went past its budget");
}

void BM_FriezeBuildVsPointCopy(benchmark::State& state)
{
    runBuild(state, hills(static_cast<u32>(state.range(0))));
}
BENCHMARK(BM_FriezeBuildVsPointCopy)->Arg(10)->Arg(100)->Arg(1000);

void BM_FriezeZigzagBuildVsPointCopy(benchmark::State& state)
{
    runBuild(state, zigzag(1000));
}
BENCHMARK(BM_FriezeZigzagBuildVsPointCopy);
class BenchFrise : public Frise
{
public:
    void setConfig(const FriseConfig* config) { m_template = config; }
};

void BM_StaticFriezeFrameVsEmptyLoop(benchmark::State& state)
{
    constexpr u32 FriezeCount = 200;
    FriseConfig config;
    config.m_height = 1.0f;
    config.m_width = 2.0f;
    config.m_collision.m_build = true;
    FriseTextureConfig texture;
    texture.m_gfxMaterial.getTexturePath(TextureSetSubID(0)) = Path("band.tga");
    config.m_textures.push_back(texture);
    std::vector<std::unique_ptr<BenchFrise>> friezes;
    for (u32 f = 0; f < FriezeCount; ++f)
    {
        auto frieze = std::make_unique<BenchFrise>();
        frieze->setConfig(&config);
        for (u32 i = 0; i < 20; ++i)
            frieze->m_pointList.addPoint(Vec2d(f32(i) * 2.0f, 1.5f * std::sin(f32(i + f) * 0.7f)));
        frieze->forceRecomputeData(false);
        friezes.push_back(std::move(frieze));
    }
    u64 rebuilds = 0;
    const auto frame = [&]
    {
        for (auto& frieze : friezes)
        {
            const Frise::MeshBuildData* before = frieze->getMeshBuildData();
            const Frise::CollisionData* collision = frieze->getCollisionData();
            frieze->update(1.0f / 60.0f);
            rebuilds += (frieze->getCollisionData() != collision || frieze->getMeshBuildData() != before) ? 1u : 0u;
        }
    };
    u64 visited = 0;
    const auto empty = [&]
    {
        for (auto& frieze : friezes)
            visited += frieze->isRecomputePending() ? 1u : 0u;
        benchmark::DoNotOptimize(visited);
    };
    frame();
    empty();
    rebuilds = 0;
    const Bench::Interleaved totals = Bench::runInterleaved(state, frame, empty);
    const double frames = static_cast<double>(state.iterations());
    state.counters["ratio"] = totals.baseline > 0 ? totals.ours / totals.baseline : 0;
    state.counters["allocs_per_frame"] = static_cast<double>(totals.allocations) / frames;
    state.counters["rebuilds_per_frame"] = static_cast<double>(rebuilds) / frames;
    if (totals.allocations != 0 || rebuilds != 0)
        state.SkipWithError("a static frieze cost something after load");
}
BENCHMARK(BM_StaticFriezeFrameVsEmptyLoop);
} // namespace

ZOR_BENCH_MAIN({.repetitions = 5, .aggregatesOnly = true})
