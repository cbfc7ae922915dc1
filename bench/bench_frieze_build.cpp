// Frieze build methods: the build of a 200-point closed frieze through the
// build-method dispatch, for every method 0 to 14, against copying the same
// 200 points into a fresh array, interleaved in the same run. The figure is
// the counter "ratio" (build time / copy time); "us_per_build" is the time
// of one build and "vertices" what the build emitted (0 would mean the
// method drew nothing and its time says nothing).

#include "FriezeBench.h"
#include "engine/display/UVAtlas.h"
#include "engine/display/frieze/FriseBuilder.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

using namespace ZOR;

namespace
{
constexpr u32 PointCount = 200;

// A closed wavy ring: edges in every direction, corners both ways.
FriseBuildShape ring()
{
    FriseBuildShape shape;
    for (u32 i = 0; i < PointCount; ++i)
    {
        const f32 a = 6.2831855f * f32(i) / f32(PointCount);
        const f32 r = 60.0f + 4.0f * std::sin(f32(i) * 0.9f);
        FriseBuildPoint point;
        point.m_pos = Vec2d(r * std::cos(a), r * std::sin(a));
        shape.m_points.push_back(point);
    }
    shape.m_points.push_back(shape.m_points.front());
    shape.m_loop = true;
    return shape;
}

void BM_FriezeMethodBuildVsPointCopy(benchmark::State& state)
{
    static UVAtlas atlas;
    if (atlas.getEntryCount() == 0)
    {
        atlas.m_uvData[0].m_uvs.push_back(Vec2d(0.0f, 0.0f));
        atlas.m_uvData[0].m_uvs.push_back(Vec2d(0.5f, 0.5f));
    }
    FriseBuildSettings settings;
    settings.m_buildMethod = u32(state.range(0));
    settings.m_height = 1.0f;
    settings.m_width = 2.0f;
    settings.m_collisionBuild = true;
    FriseBuildTexture band;
    band.m_collisionBuild = true;
    band.m_atlas = &atlas;
    settings.m_textures.push_back(band);
    settings.m_textures.push_back(FriseBuildTexture());
    settings.m_fillTextureIndex = 1;
    const FriseBuildShape shape = ring();

    FriseBuilder builder(settings, shape);
    Bench::runBuildVsPointCopy(state, builder, shape);
    state.counters["vertices"] =
        static_cast<double>(builder.m_mesh.m_staticVertices.size() + builder.m_mesh.m_animVertices.size());
}
BENCHMARK(BM_FriezeMethodBuildVsPointCopy)->DenseRange(0, 14)->ArgName("method");
} // namespace

ZOR_BENCH_MAIN({.repetitions = 5, .aggregatesOnly = true})
