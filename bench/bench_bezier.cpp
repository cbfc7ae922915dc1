// A frame of 1,000 Bezier patches through the OpenGL ES 2 adapter on the
// headless context: clearList, 1,000 addBezierPatchToList and the container's
// directDraw (material, grid preparation, one constant upload and draw per
// buffer of 24, or one draw per patch in the per-patch mode), against a
// memcpy of the same packed bytes (42 shader buffers of 4,112 bytes) in the
// same run. The GPU here is the software rasteriser, whose time says nothing:
// the figure is the CPU time of the submitting thread, counter "ratio"
// (ours / memcpy); "pack_ratio" is the clearList and adds alone against the
// memcpy (the software rasteriser shades vertices on the submitting thread,
// so directDraw's CPU time includes GPU work). "gl_calls_per_frame" counts the GL calls of one frame's
// directDraw; "allocs_per_frame" the engine allocations of the measured
// frames (none once the buffers have grown).

#include "BenchSupport.h"
#include "GLBenchHarness.h"

#include "core/string/String8.h"
#include "engine/display/GFXMaterial.h"
#include "engine/display/Primitives/BezierPatch.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace ZOR;

namespace
{
constexpr u32 Width = 256;
constexpr u32 Height = 128;
constexpr u32 PatchCount = 1000;
constexpr u32 BufferCount =
    (PatchCount + BezierPatchContainer::PatchesPerBuffer - 1) / BezierPatchContainer::PatchesPerBuffer;
constexpr u32 PackedBytes = BufferCount * sizeof(GFXAdapter_shaderBuffer);
constexpr u32 WarmUpFrames = 3;

// Short red S-curves on a 40 x 25 grid over the screen.
std::vector<BezierPatchParams> makePatches()
{
    std::vector<BezierPatchParams> patches(PatchCount);
    for (u32 i = 0; i < PatchCount; ++i)
    {
        BezierPatchParams& p = patches[i];
        const f32 x = static_cast<f32>((i % 40) * 6 + 4);
        const f32 y = static_cast<f32>((i / 40) * 5 + 3);
        const f32 xs[4] = {0.0f, 1.5f, 3.0f, 4.5f};
        const f32 ys[4] = {0.0f, 1.0f, -1.0f, 0.0f};
        for (u32 k = 0; k < 4; ++k)
        {
            p.m_points[k].m_pos = Vec2d(x + xs[k], y + ys[k]);
            p.m_points[k].m_width = 3.0f;
        }
        p.m_startColor = Color(1.0f, 0.0f, 0.0f, 1.0f);
        p.m_endColor = Color(1.0f, 0.0f, 0.0f, 1.0f);
        p.m_segmentCount = 8;
    }
    return patches;
}

void runPatches(benchmark::State& state, BezierDivMode mode, const char* label)
{
    static bool printed[8] = {};
    Bench::GLBenchAdapter gl(Width, Height);
    if (!gl.create())
    {
        state.SkipWithError("the adapter could not start on the headless context");
        return;
    }
    GFXAdapter_OpenGLES2* adapter = gl.adapter();
    GFX_MATERIAL material;
    material.getTextureSet().setTexture(TEXSET_ID_DIFFUSE, adapter->getWhiteOpaqueTexture());
    const std::vector<BezierPatchParams> patches = makePatches();
    {
        BezierPatchContainer container;
        container.m_material = &material;
        container.setDivMode(mode);

        const auto pack = [&]
        {
            container.clearList();
            for (const BezierPatchParams& p : patches)
                container.addBezierPatchToList(p);
        };
        const auto draw = [&]
        {
            pack();
            container.directDraw(gl.pass(), adapter, 0.0f, 0.0f, 0.0f);
        };
        for (u32 i = 0; i < WarmUpFrames; ++i)
        {
            gl.beginFrame();
            draw();
            gl.endFrame();
        }
        const bool shown = gl.screenColor(5, 3) == 0xFF0000u && gl.screenColor(1, 1) == 0x0000FFu;
        gl.beginFrame();
        const u32 calls = Bench::countGLCalls(label, !printed[mode], draw);
        gl.endFrame();
        printed[mode] = true;

        // The clearList and adds timed apart as well, for "pack_ratio".
        double packing = 0;
        const auto drawTimingPack = [&]
        {
            const double start = Bench::threadCpuSeconds();
            pack();
            packing += Bench::threadCpuSeconds() - start;
            container.directDraw(gl.pass(), adapter, 0.0f, 0.0f, 0.0f);
        };
        const Bench::Interleaved totals =
            Bench::runInterleavedFrames(state, gl, shown, drawTimingPack, Bench::MemcpyBaseline(PackedBytes));
        if (!shown)
        {
            state.SkipWithError("the adapter's frame does not show the patches over the clear colour");
        }
        else
        {
            Bench::reportAgainstMemcpy(state, totals, calls);
            state.counters["pack_ratio"] = totals.baseline > 0 ? packing / totals.baseline : 0;
        }
    }
    material.getTextureSet().clean();
    gl.destroy();
}

void BM_BezierPatches2x8(benchmark::State& state)
{
    String8::createThreadsData();
    runPatches(state, BezierDiv_2x8, "2x8");
    String8::deleteThreadsData();
}

void BM_BezierPatches2xPerPatch(benchmark::State& state)
{
    String8::createThreadsData();
    runPatches(state, BezierDiv_2xPerPatch, "2 x per patch");
    String8::deleteThreadsData();
}

BENCHMARK(BM_BezierPatches2x8)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BezierPatches2xPerPatch)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
