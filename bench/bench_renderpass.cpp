// Render pass benchmark: one frame's render pass from the z-list to the
// adapter's calls, on the recording adapter keeping no records (the
// device-free back end only counting the calls, so that what is measured is
// the engine's side of drawing, neither a driver nor a call log). 10,000 world
// quads with two materials and a few hundred distinct depths are queued in
// the main view's list and drawn by GFXAdapter::drawPrimitives (sorting the
// lists, setting up the 3D and regular passes, one directDraw a primitive),
// against the least that drawing them takes: the same primitives, already in
// depth order in a plain array, each drawn by directDraw with one pass
// context, which ends in the same adapter calls. The view draws no
// reflection (its stamp is older than the frame), so both sides draw every
// primitive once, in the regular pass; both must draw all of them. Which one
// goes first alternates. Counters: "ratio" (pass / plain),
// "pass_ns_per_primitive", "plain_ns_per_primitive", "calls_per_primitive"
// (adapter calls per primitive made by the pass, the pass set-up included),
// "plain_calls_per_primitive" and "allocs_per_frame" (engine allocations of
// the pass once warmed up: goal 0).

#include "BenchSupport.h"

#include "adapters/GFXAdapter_Recording/GFXAdapter_Recording.h"
#include "core/object/ObjectRef.h"
#include "core/string/String8.h"
#include "engine/display/Camera.h"
#include "engine/display/GFXMaterial.h"
#include "engine/display/GFX_ZlistManager.h"
#include "engine/display/Primitives/Quad3DPrim.h"
#include "engine/display/RenderPass.h"
#include "engine/display/View.h"
#include "engine/singleton/Singletons.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

using namespace ZOR;

namespace
{
constexpr u32 PrimitiveCount = 10000;

void ensureRegistry()
{
    static Singletons registry;
    if (Singletons::m_this == nullptr)
        Singletons::m_this = &registry;
}

void BM_RenderPassVsPlainDraws(benchmark::State& state)
{
    ensureRegistry();
    String8::createThreadsData();
    {
        GFXAdapter_Recording adapter;
        // The recording adapter has nothing to fail at.
        static_cast<void>(adapter.init());
        adapter.setResolution(1280, 720, true);
        adapter.setKeepsRecords(false);
        // Frame 1: the view's reflection stamp (frame 0) is out of date, so
        // the pass draws no reflection pass.
        Singletons::get().advanceFrameCounters();
        View* view = View::createView("main", View::MASK_MAIN, false, 0, nullptr);
        view->createCamera();
        view->getCamera()->setPosition(Vec3d(0.0f, 0.0f, 10.0f));
        view->getCamera()->setFar(100.0f);
        view->setViewportDefinition(0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f);
        view->setActive(true);
        view->setMainView();
        view->setCurrentView();
        GFX_ZlistManager& lists = adapter.getZlistManager();

        GFX_MATERIAL materials[2];
        materials[0].setBlendMode(GFX_BLEND_ALPHA);
        materials[1].setBlendMode(GFX_BLEND_COPY);
        std::vector<Quad3DPrim> quads(PrimitiveCount);
        std::vector<f32> depths(PrimitiveCount);
        std::mt19937 random(77);
        std::uniform_int_distribution<int> depthPick(-200, 200);
        for (u32 i = 0; i < PrimitiveCount; ++i)
        {
            Quad3DPrim& quad = quads[i];
            quad.m_pos = Vec3d(static_cast<f32>(i % 100), static_cast<f32>(i / 100), 0.0f);
            quad.m_material = &materials[i % 2];
            depths[i] = static_cast<f32>(depthPick(random)) * 0.01f;
        }
        // The plain side: the same primitives in the order the pass draws
        // them (depth, then address).
        std::vector<u32> order(PrimitiveCount);
        for (u32 i = 0; i < PrimitiveCount; ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](u32 a, u32 b) { return depths[a] < depths[b]; });
        RenderPassContext plainContext;
        plainContext.m_pass = GFX_ZLIST_PASS_REGULAR;
        plainContext.m_viewport[0] = 1280.0f;
        plainContext.m_viewport[1] = 720.0f;

        const ObjectRef owner;
        const auto pass = [&]
        {
            view->setZListViewID(lists.getUnusedZListView());
            for (u32 i = 0; i < PrimitiveCount; ++i)
                lists.AddPrimitiveInZList<GFX_ZLIST_MAIN>(*view, &quads[i], depths[i], owner);
            adapter.drawPrimitives(*view);
            lists.reset(view->getZListViewID());
            view->setZListViewID(View::INVALID_ZLIST);
        };
        const auto plain = [&]
        {
            for (u32 i : order)
            {
                const f32 depth = depths[i];
                quads[i].directDraw(plainContext, &adapter, depth - 10.0f, depth, 10.0f - depth);
            }
        };
        // Warm-up: the lists reach their sizes. Both sides must draw every
        // primitive once.
        adapter.clearRecords();
        pass();
        const u32 passCalls = adapter.getCallCount();
        const u32 passDraws = adapter.getCallCount(GFXAdapter_Recording::Call_Draw3DQuad);
        adapter.clearRecords();
        plain();
        const u32 plainCalls = adapter.getCallCount();
        const u32 plainDraws = adapter.getCallCount(GFXAdapter_Recording::Call_Draw3DQuad);
        adapter.clearRecords();
        // A skipped run enters no iteration and reports nothing.
        if (passDraws != PrimitiveCount || plainDraws != PrimitiveCount)
            state.SkipWithError("the pass and the plain draws do not draw every primitive once");

        double ours = 0;
        double baseline = 0;
        u64 allocations = 0;
        bool oursFirst = true;
        for (auto _ : state)
        {
            const auto runOurs = [&]
            {
                Bench::AllocationCounter::count = 0;
                Bench::AllocationCounter::install();
                ours += Bench::timed(pass);
                Bench::AllocationCounter::restore();
                allocations += Bench::AllocationCounter::count;
                adapter.clearRecords();
            };
            if (oursFirst)
                runOurs();
            baseline += Bench::timed(plain);
            adapter.clearRecords();
            if (!oursFirst)
                runOurs();
            oursFirst = !oursFirst;
        }
        const double primitives = static_cast<double>(std::max<u64>(state.iterations(), 1)) * PrimitiveCount;
        state.counters["ratio"] = baseline > 0 ? ours / baseline : 0;
        state.counters["pass_ns_per_primitive"] = ours * 1e9 / primitives;
        state.counters["plain_ns_per_primitive"] = baseline * 1e9 / primitives;
        state.counters["calls_per_primitive"] = static_cast<double>(passCalls) / PrimitiveCount;
        state.counters["plain_calls_per_primitive"] = static_cast<double>(plainCalls) / PrimitiveCount;
        state.counters["allocs_per_frame"] =
            static_cast<double>(allocations) / static_cast<double>(std::max<u64>(state.iterations(), 1));
        lists.destroyAll();
        View::deleteAll();
    }
    String8::deleteThreadsData();
}
BENCHMARK(BM_RenderPassVsPlainDraws)->Unit(benchmark::kMillisecond);
} // namespace

ZOR_BENCH_MAIN({.repetitions = 5, .aggregatesOnly = true})
