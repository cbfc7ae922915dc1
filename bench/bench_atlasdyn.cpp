// A frame of dynamic atlas quads: 5,461 quads (all the shared sprite index
// buffer describes) added from atlas entries, copied into the next vertex
// buffer of the pair and queued in a view's main list, against the simplest
// correct submission of the same quads: a plain loop that looks up each
// quad's atlas UVs and writes its vertices where they are drawn from.
//  - BM_AtlasDynamicQuads: an adapter that maps its vertex buffers to host
//    memory; the baseline writes the same 4 vertices a quad straight into
//    host memory of the frame's size. Wall-clock time of the CPU side;
//  - BM_AtlasDynamicQuadsGL: the OpenGL ES 2 adapter on the headless context,
//    the queued mesh drawn too (one draw through the sprite index buffer);
//    the baseline writes the quads as a triangle list in client memory (six
//    vertices a quad) and draws it with one DrawPrimitive through the same
//    adapter and material. Both show the same quads (checked on real GL
//    first); then both are timed in CPU time of the submitting thread with
//    the GPU work (draws, clears) dropped, so the software rasteriser's work
//    counts for neither. "gl_calls_per_frame" counts the GL calls of one frame.
// Counters: "ratio" (ours / baseline per frame), the CPU microseconds of
// each, "pack_ratio" (the addQuad loop against the baseline's vertex loop),
// "allocs_per_frame" (engine allocations of the measured frames of ours, none
// once the vertex array has grown).

#include "BenchSupport.h"
#include "GLBenchHarness.h"

#include "core/file/Path.h"
#include "core/object/ObjectRef.h"
#include "core/string/String8.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/display/AtlasDynamicObject.h"
#include "engine/display/DrawCallContext.h"
#include "engine/display/GFXMaterial.h"
#include "engine/display/GFXPrimitiveParam.h"
#include "engine/display/GFX_ZlistManager.h"
#include "engine/display/Texture.h"
#include "engine/display/UVAtlas.h"
#include "engine/display/VertexFormat.h"
#include "engine/display/View.h"
#include "engine/display/ZOR_VertexBuffer.h"

#include <benchmark/benchmark.h>

#include <map>
#include <vector>

using namespace ZOR;

namespace
{
constexpr u32 QuadCount = GFXAdapter::SpriteMaxQuads;
constexpr i32 EntryCount = 16;

// Vertex buffers locked into host memory.
class HostAdapter : public GFXAdapter
{
public:
    ~HostAdapter() override { m_vertexBufferManager.deleteDynamicRingVB(); }
    bool init() override { return true; }
    const char* getRenderName() override { return "host"; }
    void setVertexShaderConstantF(u32, const f32*, u32) override {}
    void setPixelShaderConstantF(u32, const f32*, u32) override {}
    void drawViewFrame(View&) override {}
    void createVertexBuffer(ZOR_VertexBuffer* buffer) override { buffer->m_deviceHandle = 1; }
    void LockVertexBuffer(ZOR_VertexBuffer* buffer, void** out, u32, u32 size, u32) override
    {
        std::vector<u8>& memory = m_memory[buffer];
        if (memory.size() < size)
            memory.resize(size);
        *out = memory.data();
    }
    void UnlockVertexBuffer(ZOR_VertexBuffer*) override {}

    std::map<const ZOR_VertexBuffer*, std::vector<u8>> m_memory;
};

class AtlasTexture : public Texture
{
public:
    explicit AtlasTexture(const UVAtlas* atlas) : Texture(Path("bench_atlas"))
    {
        m_physicallyLoaded = true;
        m_uvAtlas = atlas;
    }
};

// The 4 x 4 quarter-size cells of the texture as the atlas entries.
void fillAtlas(UVAtlas& atlas)
{
    for (i32 entry = 0; entry < EntryCount; ++entry)
    {
        const f32 u = static_cast<f32>(entry % 4) * 0.25f;
        const f32 v = static_cast<f32>(entry / 4) * 0.25f;
        atlas.m_uvData[entry].m_uvs.push_back(Vec2d(u, v));
        atlas.m_uvData[entry].m_uvs.push_back(Vec2d(u + 0.25f, v + 0.25f));
    }
}

// The baseline's vertex loop: each quad's four corners (in the order the
// object writes them) with the UVs of its atlas entry, `w` x `h` quads on
// rows of 128, white.
void writeQuads(const UVAtlas& atlas, VertexPCT* out, f32 w, f32 h, bool gapRow)
{
    const f32 step = gapRow ? h : w;
    Vec2d uv[4];
    for (u32 q = 0; q < QuadCount; ++q)
    {
        const f32 x = static_cast<f32>(q % 128) * w;
        const f32 y = static_cast<f32>(q / 128) * step;
        const f32 side = gapRow ? 2.0f : h;
        atlas.get4UVAt(static_cast<i32>(q % EntryCount), uv);
        out[0].setData(Vec3d(x, y, 0.0f), uv[0], 0xFFFFFFFFu);
        out[1].setData(Vec3d(x + side, y, 0.0f), uv[3], 0xFFFFFFFFu);
        out[2].setData(Vec3d(x + side, y + side, 0.0f), uv[2], 0xFFFFFFFFu);
        out[3].setData(Vec3d(x, y + side, 0.0f), uv[1], 0xFFFFFFFFu);
        out += 4;
    }
}

void BM_AtlasDynamicQuads(benchmark::State& state)
{
    String8::createThreadsData();
    {
        HostAdapter adapter;
        View* view = View::createView("main", View::MASK_MAIN, true, 0, nullptr);
        vector<View*> views;
        views.push_back(view);
        GFX_ZlistManager& lists = adapter.getZlistManager();
        view->setZListViewID(lists.getUnusedZListView());

        UVAtlas atlas;
        fillAtlas(atlas);
        AtlasTexture texture(&atlas);
        GFX_MATERIAL material;
        material.getTextureSet().setTexture(TEXSET_ID_DIFFUSE, &texture);
        ObjectRef owner;
        {
            AtlasDynamicObject object;
            object.initialize(material, QuadCount);

            const auto frame = [&]
            {
                for (u32 q = 0; q < QuadCount; ++q)
                {
                    const f32 x = static_cast<f32>(q % 128) * 4.0f;
                    const f32 y = static_cast<f32>(q / 128) * 4.0f;
                    object.addQuad(static_cast<i32>(q % EntryCount), Vec2d(x, y), Vec2d(x, y + 4), Vec2d(x + 4, y + 4),
                                   Vec2d(x + 4, y), 0.0f, 0xFFFFFFFFu);
                }
                object.draw(views, 0.0f, 0.0f, true, owner);
                lists.reset(view->getZListViewID());
                view->setZListViewID(lists.getUnusedZListView());
            };
            std::vector<VertexPCT> mapped(QuadCount * 4);
            double building = 0;
            const auto baseline = [&]
            {
                building += Bench::timed([&] { writeQuads(atlas, mapped.data(), 4.0f, 4.0f, false); });
                benchmark::DoNotOptimize(mapped.data());
                benchmark::ClobberMemory();
            };
            double adding = 0;
            const auto timedFrame = [&]
            {
                adding += Bench::timed(
                    [&]
                    {
                        for (u32 q = 0; q < QuadCount; ++q)
                        {
                            const f32 x = static_cast<f32>(q % 128) * 4.0f;
                            const f32 y = static_cast<f32>(q / 128) * 4.0f;
                            object.addQuad(static_cast<i32>(q % EntryCount), Vec2d(x, y), Vec2d(x, y + 4),
                                           Vec2d(x + 4, y + 4), Vec2d(x + 4, y), 0.0f, 0xFFFFFFFFu);
                        }
                    });
                object.draw(views, 0.0f, 0.0f, true, owner);
                lists.reset(view->getZListViewID());
                view->setZListViewID(lists.getUnusedZListView());
            };
            // Warm-up: the vertex array grows and the buffers are mapped.
            frame();
            frame();
            baseline();
            building = 0;
            const Bench::Interleaved totals = Bench::runInterleaved(state, timedFrame, baseline);
            const double frames = static_cast<double>(state.iterations());
            state.counters["ratio"] = totals.baseline > 0 ? totals.ours / totals.baseline : 0;
            state.counters["ours_us_per_frame"] = totals.ours * 1e6 / frames;
            state.counters["baseline_us_per_frame"] = totals.baseline * 1e6 / frames;
            state.counters["pack_ratio"] = building > 0 ? adding / building : 0;
            state.counters["allocs_per_frame"] = static_cast<double>(totals.allocations) / frames;
            state.counters["quads"] = static_cast<double>(QuadCount);
        }
        View::deleteAll();
        adapter.removeSpriteIndexBuffer();
        for (u32 i = 0; i < 4; ++i)
            adapter.getVertexBufferManager().cleanEndOfFrame();
        material.getTextureSet().clean();
    }
    String8::deleteThreadsData();
}

// The same frame through the GL adapter, the queued mesh drawn as well.
void BM_AtlasDynamicQuadsGL(benchmark::State& state)
{
    String8::createThreadsData();
    {
        Bench::GLBenchAdapter gl(256, 128);
        if (!gl.create())
        {
            state.SkipWithError("the adapter could not start on the headless context");
        }
        else
        {
            GFXAdapter_OpenGLES2* adapter = gl.adapter();
            GFX_ZlistManager& lists = adapter->getZlistManager();
            View* view = gl.view();
            UVAtlas atlas;
            fillAtlas(atlas);
            {
                AtlasTexture texture(&atlas);
                // 4 x 4 red texels (BGRA bytes).
                std::vector<u8> texels;
                for (u32 i = 0; i < 16; ++i)
                    texels.insert(texels.end(), {0, 0, 255, 255});
                adapter->loadFromMemory(texels.data(), Size(4.0f, 4.0f), &texture, Texture::PF_RGBA, false, 1);
                GFX_MATERIAL material;
                material.getTextureSet().setTexture(TEXSET_ID_DIFFUSE, &texture);
                ObjectRef owner;
                {
                    AtlasDynamicObject object;
                    object.initialize(material, QuadCount);
                    // 128 columns of 2 pixels, 43 rows of 3.
                    const auto addQuads = [&]
                    {
                        for (u32 q = 0; q < QuadCount; ++q)
                        {
                            const f32 x = static_cast<f32>(q % 128) * 2.0f;
                            const f32 y = static_cast<f32>(q / 128) * 3.0f;
                            object.addQuad(static_cast<i32>(q % EntryCount), Vec2d(x, y), Vec2d(x, y + 2),
                                           Vec2d(x + 2, y + 2), Vec2d(x + 2, y), 0.0f, 0xFFFFFFFFu);
                        }
                    };
                    // The object queued and its list drawn, then a fresh list.
                    const auto drawQueued = [&]
                    {
                        object.draw(gl.views(), 0.0f, 0.0f, true, owner);
                        const GFX_Zlist<GFXPrimitive>& list = lists.getNode(*view)->m_mainList;
                        for (u32 i = 0; i < list.getCount(); ++i)
                            list[i].m_element->directDraw(gl.pass(), adapter, 0.0f, 0.0f, 0.0f);
                        lists.reset(view->getZListViewID());
                        view->setZListViewID(lists.getUnusedZListView());
                    };
                    const auto draw = [&]
                    {
                        addQuads();
                        drawQueued();
                    };
                    for (u32 i = 0; i < 3; ++i)
                    {
                        gl.beginFrame();
                        draw();
                        gl.endFrame();
                    }
                    // Quads cover (0..2, 0..2) of every 2 x 3 cell; the row
                    // between stays clear.
                    const bool shown = gl.screenColor(1, 1) == 0xFF0000u && gl.screenColor(1, 2) == 0x0000FFu;
                    gl.beginFrame();
                    static bool printed = false;
                    const u32 calls = Bench::countGLCalls("atlas quads", !printed, draw);
                    printed = true;
                    gl.endFrame();

                    // The baseline: the same quads as a triangle list.
                    std::vector<VertexPCT> corners(QuadCount * 4);
                    std::vector<VertexPCT> triangles(QuadCount * 6);
                    GFXPrimitiveParam param;
                    const PrimitiveContext context(&gl.pass(), &param);
                    double building = 0;
                    const auto drawBaseline = [&]
                    {
                        building += Bench::cpuTimed(
                            [&]
                            {
                                writeQuads(atlas, corners.data(), 2.0f, 3.0f, true);
                                for (u32 q = 0; q < QuadCount; ++q)
                                {
                                    const VertexPCT* c = &corners[q * 4];
                                    VertexPCT* t = &triangles[q * 6];
                                    t[0] = c[0];
                                    t[1] = c[1];
                                    t[2] = c[2];
                                    t[3] = c[0];
                                    t[4] = c[2];
                                    t[5] = c[3];
                                }
                            });
                        DrawCallContext dc(&context);
                        if (!adapter->setGfxMaterial(dc, material))
                            return;
                        adapter->setVertexFormat(VertexFormat_PCT);
                        adapter->DrawPrimitive(dc, GFX_TRIANGLES, triangles.data(), QuadCount * 6);
                    };
                    for (u32 i = 0; i < 3; ++i)
                    {
                        gl.beginFrame();
                        drawBaseline();
                        gl.endFrame();
                    }
                    const bool baselineShown = gl.screenColor(1, 1) == 0xFF0000u && gl.screenColor(1, 2) == 0x0000FFu;
                    double adding = 0;
                    const auto timedDraw = [&]
                    {
                        adding += Bench::cpuTimed(addQuads);
                        drawQueued();
                    };
                    building = 0;
                    const Bench::Interleaved totals =
                        Bench::runInterleavedSubmissions(state, gl, shown && baselineShown, timedDraw, drawBaseline);
                    if (Bench::reportShownAgainstBaseline(state, totals, shown, baselineShown, "quads",
                                                          building > 0 ? adding / building : 0, calls))
                        state.counters["quads"] = static_cast<double>(QuadCount);
                    object.clear();
                }
                for (u32 i = 0; i < 4; ++i)
                    adapter->getVertexBufferManager().cleanEndOfFrame();
                material.getTextureSet().clean();
            }
        }
        gl.destroy();
    }
    String8::deleteThreadsData();
}

BENCHMARK(BM_AtlasDynamicQuads)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AtlasDynamicQuadsGL)->Unit(benchmark::kMicrosecond);
} // namespace

ZOR_BENCH_MAIN({.repetitions = 5, .aggregatesOnly = true})
