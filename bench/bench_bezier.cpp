// A frame of 1,000 Bezier patches through the OpenGL ES 2 adapter on the
// headless context: clearList, 1,000 addBezierPatchToList and the container's
// directDraw (material, grid preparation, one constant upload and draw per
// buffer of 24, or one draw per patch in the per-patch mode), against the
// simplest correct submission of the same ribbons: every patch evaluated on
// the CPU into the vertices of its grid (two columns, one row per segment,
// as the vertex shader places them), all patches joined into one triangle
// strip and drawn with one DrawPrimitive through the same adapter and
// material. Both draw the same red ribbons (checked on real GL first); then
// both are timed in CPU time of the submitting thread with the GPU work
// (draws, clears) dropped, so the software rasteriser's vertex work counts for
// neither while the driver's bookkeeping of each call does.
// Counters: "ratio" (ours / baseline per frame), "ours_cpu_us_per_frame",
// "baseline_cpu_us_per_frame", "pack_ratio" (clearList and adds against the
// baseline's evaluation of the vertices: the CPU work each does before it
// submits), "gl_calls_per_frame" (ours, one frame), "allocs_per_frame" (the
// engine allocations of ours, none once the buffers have grown).

#include "BenchSupport.h"
#include "GLBenchHarness.h"

#include "core/string/String8.h"
#include "engine/display/DrawCallContext.h"
#include "engine/display/GFXMaterial.h"
#include "engine/display/GFXPrimitiveParam.h"
#include "engine/display/Primitives/BezierPatch.h"
#include "engine/display/VertexFormat.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

using namespace ZOR;

namespace
{
constexpr u32 Width = 256;
constexpr u32 Height = 128;
constexpr u32 PatchCount = 1000;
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

// The baseline: the patches evaluated on the CPU into one triangle strip.
class TessellatedPatches
{
public:
    static constexpr u32 Columns = 2;

    void build(const std::vector<BezierPatchParams>& patches)
    {
        m_vertices.clear();
        for (const BezierPatchParams& p : patches)
        {
            const Bezier4<Vec2d> curve = p.getPosCurve();
            const Bezier4<f32> width(p.m_points[0].m_width, p.m_points[1].m_width, p.m_points[2].m_width,
                                     p.m_points[3].m_width);
            const u32 rows = p.m_segmentCount;
            for (u32 column = 0; column < Columns; ++column)
            {
                const f32 across0 = static_cast<f32>(column) / Columns - 0.5f;
                const f32 across1 = static_cast<f32>(column + 1) / Columns - 0.5f;
                for (u32 row = 0; row <= rows; ++row)
                {
                    const f32 t = static_cast<f32>(row) / static_cast<f32>(rows);
                    const Vec2d pos = curve.getPos(t);
                    // The tangent from the derivative of the cubic.
                    const f32 s = 1.0f - t;
                    const Vec2d tangent = (curve.m_p1 - curve.m_p0) * (3.0f * s * s) +
                                          (curve.m_p2 - curve.m_p1) * (6.0f * s * t) +
                                          (curve.m_p3 - curve.m_p2) * (3.0f * t * t);
                    const f32 length = std::sqrt(tangent.x * tangent.x + tangent.y * tangent.y);
                    const Vec2d normal = length > 0.0f ? Vec2d(-tangent.y / length, tangent.x / length) : Vec2d(0, 1);
                    const f32 w = width.getPos(t);
                    const u32 color = lerpColor(p.m_startColor, p.m_endColor, t);
                    const Vec2d a = pos + normal * (w * across0);
                    const Vec2d b = pos + normal * (w * across1);
                    // A degenerate join from the previous strip.
                    if (row == 0 && !m_vertices.empty())
                    {
                        m_vertices.push_back(m_vertices.back());
                        push(a, Vec2d(across0 + 0.5f, t), color);
                    }
                    push(a, Vec2d(across0 + 0.5f, t), color);
                    push(b, Vec2d(across1 + 0.5f, t), color);
                }
            }
        }
    }

    void draw(GFXAdapter_OpenGLES2& adapter, const GFX_MATERIAL& material)
    {
        DrawCallContext dc(&m_context);
        if (!adapter.setGfxMaterial(dc, material))
            return;
        adapter.setVertexFormat(VertexFormat_PCT);
        adapter.DrawPrimitive(dc, GFX_TRIANGLE_STRIP, m_vertices.data(), static_cast<u32>(m_vertices.size()));
    }

    void setPass(const RenderPassContext& pass) { m_context = PrimitiveContext(&pass, &m_param); }
    u32 vertexCount() const { return static_cast<u32>(m_vertices.size()); }

private:
    static u32 lerpColor(const Color& a, const Color& b, f32 t)
    {
        const auto byte = [t](f32 x, f32 y) { return static_cast<u32>((x + (y - x) * t) * 255.0f + 0.5f) & 0xFF; };
        // Bytes r, g, b, a in memory order.
        return byte(a.m_r, b.m_r) | (byte(a.m_g, b.m_g) << 8) | (byte(a.m_b, b.m_b) << 16) | (byte(a.m_a, b.m_a) << 24);
    }
    void push(const Vec2d& pos, const Vec2d& uv, u32 color)
    {
        VertexPCT v;
        v.setData(Vec3d(pos.x, pos.y, 0.0f), uv, color);
        m_vertices.push_back(v);
    }

    std::vector<VertexPCT> m_vertices;
    GFXPrimitiveParam m_param;
    PrimitiveContext m_context;
};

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
        TessellatedPatches strip;
        strip.setPass(gl.pass());

        double packing = 0;
        double building = 0;
        const auto pack = [&]
        {
            container.clearList();
            for (const BezierPatchParams& p : patches)
                container.addBezierPatchToList(p);
        };
        const auto draw = [&]
        {
            packing += Bench::cpuTimed(pack);
            container.directDraw(gl.pass(), adapter, 0.0f, 0.0f, 0.0f);
        };
        const auto drawBaseline = [&]
        {
            building += Bench::cpuTimed([&] { strip.build(patches); });
            strip.draw(*adapter, material);
        };
        // What each side draws, on real GL: red ribbons over the clear
        // colour at the same places.
        const auto shows = [&](auto&& drawing)
        {
            for (u32 i = 0; i < WarmUpFrames; ++i)
            {
                gl.beginFrame();
                drawing();
                gl.endFrame();
            }
            return gl.screenColor(5, 3) == 0xFF0000u && gl.screenColor(1, 1) == 0x0000FFu;
        };
        const bool shown = shows(draw);
        const bool baselineShown = shows(drawBaseline);
        gl.beginFrame();
        const u32 calls = Bench::countGLCalls(label, !printed[mode], draw);
        gl.endFrame();
        printed[mode] = true;

        packing = 0;
        building = 0;
        const Bench::Interleaved totals =
            Bench::runInterleavedSubmissions(state, gl, shown && baselineShown, draw, drawBaseline);
        if (Bench::reportShownAgainstBaseline(state, totals, shown, baselineShown, "patches",
                                              building > 0 ? packing / building : 0, calls))
            state.counters["baseline_vertices"] = static_cast<double>(strip.vertexCount());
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

BENCHMARK(BM_BezierPatches2x8)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BezierPatches2xPerPatch)->Unit(benchmark::kMicrosecond);
} // namespace

ZOR_BENCH_MAIN({.repetitions = 5, .aggregatesOnly = true})
