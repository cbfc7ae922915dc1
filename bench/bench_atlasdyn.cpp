// A frame of dynamic atlas quads: 5,461 quads (all the shared sprite index
// buffer describes) added from atlas entries, copied into the next vertex
// buffer of the pair and queued in a view's main list, against a memcpy of the
// same vertex bytes (5,461 x 4 x 24) in the same run.
//  - BM_AtlasDynamicQuads: an adapter that maps its vertex buffers to host
//    memory, so the figure is the CPU side of the frame;
//  - BM_AtlasDynamicQuadsGL: the OpenGL ES 2 adapter on the headless context,
//    the queued mesh drawn too (one draw through the sprite index buffer).
//    The GPU is the software rasteriser, whose time says nothing: the figure
//    is the CPU time of the submitting thread; "gl_calls_per_frame" counts
//    the GL calls of one frame.
// Counter "ratio" (ours / memcpy), "allocs_per_frame" (engine allocations of
// the measured frames, none once the vertex array has grown).

#include "BenchSupport.h"
#include "GLBenchHarness.h"

#include "core/file/Path.h"
#include "core/object/ObjectRef.h"
#include "core/string/String8.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/display/AtlasDynamicObject.h"
#include "engine/display/GFXMaterial.h"
#include "engine/display/GFX_ZlistManager.h"
#include "engine/display/Texture.h"
#include "engine/display/UVAtlas.h"
#include "engine/display/View.h"
#include "engine/display/ZOR_VertexBuffer.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <map>
#include <vector>

using namespace ZOR;

namespace
{
constexpr u32 QuadCount = GFXAdapter::SpriteMaxQuads;
constexpr u32 FrameBytes = QuadCount * 4 * sizeof(VertexPCT);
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
            std::vector<u8> source(FrameBytes, 0x5A);
            std::vector<u8> target(FrameBytes);
            const auto baseline = [&]
            {
                std::memcpy(target.data(), source.data(), FrameBytes);
                benchmark::DoNotOptimize(target.data());
                benchmark::ClobberMemory();
            };
            // Warm-up: the vertex array grows and the buffers are mapped.
            frame();
            frame();
            const Bench::Interleaved totals = Bench::runInterleaved(state, frame, baseline);
            const double frames = static_cast<double>(state.iterations());
            state.counters["ratio"] = totals.baseline > 0 ? totals.ours / totals.baseline : 0;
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
                    const auto draw = [&]
                    {
                        for (u32 q = 0; q < QuadCount; ++q)
                        {
                            const f32 x = static_cast<f32>(q % 128) * 2.0f;
                            const f32 y = static_cast<f32>(q / 128) * 3.0f;
                            object.addQuad(static_cast<i32>(q % EntryCount), Vec2d(x, y), Vec2d(x, y + 2),
                                           Vec2d(x + 2, y + 2), Vec2d(x + 2, y), 0.0f, 0xFFFFFFFFu);
                        }
                        object.draw(gl.views(), 0.0f, 0.0f, true, owner);
                        const GFX_Zlist<GFXPrimitive>& list = lists.getNode(*view)->m_mainList;
                        for (u32 i = 0; i < list.getCount(); ++i)
                            list[i].m_element->directDraw(gl.pass(), adapter, 0.0f, 0.0f, 0.0f);
                        lists.reset(view->getZListViewID());
                        view->setZListViewID(lists.getUnusedZListView());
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

                    const Bench::Interleaved totals =
                        Bench::runInterleavedFrames(state, gl, shown, draw, Bench::MemcpyBaseline(FrameBytes));
                    if (!shown)
                    {
                        state.SkipWithError("the adapter's frame does not show the quads over the clear colour");
                    }
                    else
                    {
                        Bench::reportAgainstMemcpy(state, totals, calls);
                        state.counters["quads"] = static_cast<double>(QuadCount);
                    }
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

BENCHMARK(BM_AtlasDynamicQuads)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AtlasDynamicQuadsGL)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
